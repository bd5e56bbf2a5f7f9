#pragma once

#include <string>

#include "tools/picture.h"

// Writes a 24-bit uncompressed Windows bitmap (bottom-up rows, padded to 4 bytes); alpha is
// dropped. The mask companion of a texture is such a bitmap whose red channel is the alpha.
bool encodeBMP(const Picture& picture, std::string& bytes);
bool writeBMP(const std::string& path, const Picture& picture);
// The alpha channel of the picture as a grey bitmap (red = green = blue = alpha).
Picture alphaMask(const Picture& picture);
