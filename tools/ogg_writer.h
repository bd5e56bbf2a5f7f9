#pragma once

#include <string>

#include "tools/synth.h"

// Encodes the sound as an Ogg Vorbis stream (mono, variable bit rate at the quality, -0.1..1)
// with a fixed stream serial number, so the same sound gives the same bytes. False when the
// encoder refuses the settings.
bool encodeOgg(const Sound& sound, double quality, std::string& bytes);
bool writeOgg(const std::string& path, const Sound& sound, double quality);
