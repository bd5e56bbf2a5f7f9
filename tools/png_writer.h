#pragma once

#include <string>

#include "tools/picture.h"

// Encodes a picture as an 8-bit RGBA PNG with no time or text chunks, so the same picture always
// gives the same bytes. Answers false when libpng fails.
bool encodePNG(const Picture& picture, std::string& bytes);
bool writePNG(const std::string& path, const Picture& picture);
