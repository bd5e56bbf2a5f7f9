#pragma once

// Opening and reading the game's data files (pictures, sounds, models, joint and motion files).
// Only a regular file is read: a folder, a FIFO, a device or a socket in a data file's place fails
// as a missing file does, and opening one never blocks nor touches it. The type is checked before
// the file is opened and again on the opened descriptor (opened without waiting for a writer),
// so one swapped in between cannot slip through. A file longer than the bound fails too, by its
// size, before anything is allocated for it.

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Longest data file any reader takes: far beyond the game's largest (under a megabyte), far short
// of what would exhaust memory.
constexpr std::size_t fk_DataFileMaxBytes = std::size_t{256} << 20;
// Longest text data file (models, joint and motion files). Their readers keep every line and field
// apart, several times the file's own size (a file of empty lines thirtyfold), so text is bounded
// lower than pictures and sounds, still far beyond any character (the game's largest is 100 KB).
constexpr std::size_t fk_TextFileMaxBytes = std::size_t{16} << 20;

enum class fk_DataFile {
    Ready,      // opened (or read whole)
    Unopened,   // missing, unreadable, or not a regular file
    TooLong,    // longer than the bound
    Faulted,    // a read failed, or the file grew past the bound while it was read
};

// Opens the regular file at path for reading, at most maxBytes long. On Ready, file is the open
// stream (the caller closes it) and status the opened file's status; both are untouched otherwise.
fk_DataFile fk_OpenDataFile(const char* path, std::size_t maxBytes, std::FILE*& file, struct stat& status);

// Reads an open data file from where it stands to its end, at most maxBytes; bytes is written only
// on Ready.
fk_DataFile fk_ReadDataStream(std::FILE* file, std::size_t maxBytes, std::vector<unsigned char>& bytes);

// Opens and reads the whole data file at path; bytes is written only on Ready.
fk_DataFile fk_ReadDataFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes);
fk_DataFile fk_ReadDataFile(const char* path, std::size_t maxBytes, std::string& bytes);
