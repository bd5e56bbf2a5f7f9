#pragma once

// Pictures decoded from files, kept once per process: every image that reads the same file (the
// display cuts dozens of sprites from one sheet, four background panels show one picture) shares
// one decode and one pixel buffer. An image that changes its pixels takes a copy of its own first
// (fk_Image copies on write), so sharing never shows through.
//
// An entry is keyed by the reader and the path as given, and holds the identity of the file it
// was decoded from (device, inode, size, change and modification times) and a hash of its bytes.
// It is served again only while the file opened under that path keeps that identity; a file
// changed within the filesystem's timestamp resolution of the decode could keep it, so until
// its times lie clearly before the last check its bytes are read and compared as well. A decode
// that fails is kept the same way, so the same unchanged file answers Malformed again without
// being decoded (a damaged sheet cut into many sprites costs one decode); a changed file is tried
// anew. A file that cannot be opened or read whole keeps nothing: the next read tries it again.
// Only regular files are read (kit/data_file.h). Memory: one decoded picture per distinct path
// and reader.

#include <cstddef>
#include <memory>
#include <vector>

enum class fk_PictureFormat { PNG, BMP, JPEG };

// What a read answered: the picture's size and its pixels (RGBA, rows from the top), shared with
// the cache and every other image that read the same file. Pixels are null for an empty picture.
struct fk_SharedPicture {
    int width = 0, height = 0;
    std::shared_ptr<std::vector<unsigned char>> rgba;
};

enum class fk_PictureRead {
    Decoded,      // the file read and decoded
    Unopened,     // the file is missing, cannot be opened, or is no regular file
    Unreadable,   // it opens but cannot be read whole (a read fault, too long)
    Malformed,    // its bytes do not decode
};

// Reads and decodes path with the given reader, or answers the picture decoded earlier from the
// same unchanged file. out is written only on Decoded.
fk_PictureRead fk_ReadPicture(const char* path, fk_PictureFormat format, fk_SharedPicture& out);

namespace fk_PictureCache {

// Forgets every entry (images keep the pixels they hold); the next read of each file decodes it.
void clear();
// Entries held now.
std::size_t entryCount();
// Files decoded since the process started (reads served from an entry are not counted).
unsigned long decodeCount();

}   // namespace fk_PictureCache
