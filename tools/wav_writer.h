#pragma once

#include <string>

#include "tools/synth.h"

// A RIFF WAVE file: one fmt chunk (PCM, mono, 16 bits) and one data chunk.
std::string wavBytes(const Sound& sound);
bool writeWAV(const std::string& path, const Sound& sound);
