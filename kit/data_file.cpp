#include "kit/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

bool longerThan(const struct stat& status, std::size_t maxBytes) {
    return status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes;
}

template <class Bytes>
fk_DataFile readStream(std::FILE* file, std::size_t maxBytes, Bytes& bytes) {
    if (file == nullptr) return fk_DataFile::Unopened;
    Bytes read;
    // Room for the whole of a regular file at once; the reading below does not rely on it.
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        !longerThan(status, maxBytes))
        read.reserve(static_cast<std::size_t>(status.st_size) + 1);
    unsigned char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got > maxBytes - read.size()) return fk_DataFile::Faulted;   // it grew past the bound
        read.insert(read.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (std::ferror(file) != 0) return fk_DataFile::Faulted;
            break;
        }
    }
    bytes = std::move(read);
    return fk_DataFile::Ready;
}

template <class Bytes>
fk_DataFile readFile(const char* path, std::size_t maxBytes, Bytes& bytes) {
    std::FILE* file = nullptr;
    struct stat status {};
    const fk_DataFile opened = fk_OpenDataFile(path, maxBytes, file, status);
    if (opened != fk_DataFile::Ready) return opened;
    const fk_DataFile read = readStream(file, maxBytes, bytes);
    std::fclose(file);
    return read;
}

}   // namespace

fk_DataFile fk_OpenDataFile(const char* path, std::size_t maxBytes, std::FILE*& file, struct stat& status) {
    if (path == nullptr) return fk_DataFile::Unopened;
    // Never opened unless it is a regular file: opening a FIFO waits for a writer, and opening
    // some devices does something.
    struct stat named {};
    if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) return fk_DataFile::Unopened;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fk_DataFile::Unopened;
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return fk_DataFile::Unopened;
    }
    if (longerThan(opened, maxBytes)) {
        close(fd);
        return fk_DataFile::TooLong;
    }
    // A regular file never waits; the descriptor goes on as an ordinary one all the same.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        close(fd);
        return fk_DataFile::Unopened;
    }
    file = stream;
    status = opened;
    return fk_DataFile::Ready;
}

fk_DataFile fk_ReadDataStream(std::FILE* file, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    return readStream(file, maxBytes, bytes);
}

fk_DataFile fk_ReadDataFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    return readFile(path, maxBytes, bytes);
}

fk_DataFile fk_ReadDataFile(const char* path, std::size_t maxBytes, std::string& bytes) {
    return readFile(path, maxBytes, bytes);
}
