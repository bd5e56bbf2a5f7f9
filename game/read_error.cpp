/*
 * Builds the two file-read error texts from the file's name alone and shows them through
 * showUserMessage.
 */
#include "game/read_error.h"

#include "game/user_message.h"

namespace {

// With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept;
// "music/jump.wav" gives "jump.wav".
std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}   // namespace

std::string characterReadError(const std::string& path) { return "[" + fileName(path) + "] Read Error."; }

std::string mediaReadError(const std::string& path) { return "error read[" + fileName(path) + "]"; }

void reportCharacterReadError(const std::string& path) { showUserMessage(characterReadError(path)); }

void reportMediaReadError(const std::string& path) { showUserMessage(mediaReadError(path)); }
