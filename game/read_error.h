#pragma once

#include <string>

// The texts that tell the user a file could not be read, shared by every record that reads one.
// Both name the file without its folder.

// Character files (models, joint files, motion files): "[vevodi.mqo] Read Error.".
std::string characterReadError(const std::string& path);
// Pictures and sounds: "error read[pause.png]".
std::string mediaReadError(const std::string& path);

// Shows characterReadError(path) or mediaReadError(path) through showUserMessage.
void reportCharacterReadError(const std::string& path);
void reportMediaReadError(const std::string& path);
