#pragma once

#include <string>

// Writing the data set's files. Every writer answers false when the file cannot be written.

// Creates the folder and every missing parent folder; true when it exists afterwards (never for
// an empty path).
bool makeFolders(const std::string& path);

// Writes bytes to path, replacing the file.
bool writeFileBytes(const std::string& path, const std::string& bytes);
