#pragma once

#include <string>

#include "tools/characters.h"

// Writes a rig into folder: the model file, the joint file (when fkcName is not empty), every
// motion file under its own name, and the texture pictures (PNG, or BMP with its _a.bmp mask).
bool writeRigFiles(const std::string& folder, const std::string& mqoName, const std::string& fkcName, const Rig& rig,
                   const TextureSet& textures);

// Writes preview sheets of the rig into folder: one picture per motion showing every key from
// the front and from behind and the right side, plus the rest pose.
bool writeRigPreviews(const std::string& folder, const std::string& name, const Rig& rig, const TextureSet& textures,
                      double height);
