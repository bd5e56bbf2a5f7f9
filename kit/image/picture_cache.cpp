#include "kit/image/picture_cache.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "kit/data_file.h"
#include "kit/image/picture_codec.h"

namespace {

// Two files with equal identities are taken as the same unchanged file.
struct FileIdentity {
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    long long modifiedNs = 0, changedNs = 0;
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }
};

long long nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// Filesystems stamp times more coarsely than they store them (a clock tick, or two seconds on
// some): a file rewritten this soon after a check may keep its times, so only a file whose times
// lie this far before the check is recognised by its identity alone.
constexpr long long TimestampResolutionNs = 2000000000LL;

struct Entry {
    FileIdentity identity;
    long long checkedNs = 0;   // wall-clock time just before the bytes were last read
    std::uint64_t bytesHash = 0;
    bool decoded = false;       // false: the file's bytes do not decode
    fk_SharedPicture picture;   // what they decoded to
};

struct Cache {
    std::map<std::pair<int, std::string>, Entry> entries;
    unsigned long decodes = 0;
};

Cache& cache() {
    // Never destroyed: images with static storage may still read while other statics go at exit.
    static Cache* const instance = new Cache;
    return *instance;
}

long long wallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

FileIdentity identityOf(const struct stat& status) {
    FileIdentity out;
    out.device = static_cast<unsigned long long>(status.st_dev);
    out.inode = static_cast<unsigned long long>(status.st_ino);
    out.size = static_cast<long long>(status.st_size);
    out.modifiedNs = nanoseconds(status.st_mtim);
    out.changedNs = nanoseconds(status.st_ctim);
    return out;
}

bool trustedByIdentity(const Entry& e) {
    const long long latest =
        e.identity.modifiedNs > e.identity.changedNs ? e.identity.modifiedNs : e.identity.changedNs;
    return latest < e.checkedNs - TimestampResolutionNs;
}

// 64-bit FNV-1a over 8-byte words, then the tail byte by byte.
std::uint64_t hashBytes(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 1469598103934665603ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 32;
    }
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

bool decode(fk_PictureFormat format, const std::vector<unsigned char>& bytes, fk_Picture& picture) {
    switch (format) {
    case fk_PictureFormat::PNG: return fk_DecodePNG(bytes.data(), bytes.size(), picture);
    case fk_PictureFormat::BMP: return fk_DecodeBMP(bytes.data(), bytes.size(), picture);
    case fk_PictureFormat::JPEG: return fk_DecodeJPEG(bytes.data(), bytes.size(), picture);
    }
    return false;
}

fk_SharedPicture share(fk_Picture& picture) {
    fk_SharedPicture out;
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.empty()) return out;
    out.width = picture.width;
    out.height = picture.height;
    out.rgba = std::make_shared<std::vector<unsigned char>>(std::move(picture.rgba));
    return out;
}

// What the entry says of its file.
fk_PictureRead answer(const Entry& e, fk_SharedPicture& out) {
    if (!e.decoded) return fk_PictureRead::Malformed;
    out = e.picture;
    return fk_PictureRead::Decoded;
}

}   // namespace

fk_PictureRead fk_ReadPicture(const char* path, fk_PictureFormat format, fk_SharedPicture& out) {
    std::FILE* file = nullptr;
    struct stat status {};
    switch (fk_OpenDataFile(path, fk_DataFileMaxBytes, file, status)) {
    case fk_DataFile::Ready: break;
    case fk_DataFile::TooLong:
    case fk_DataFile::Faulted: return fk_PictureRead::Unreadable;
    case fk_DataFile::Unopened: return fk_PictureRead::Unopened;
    }

    Cache& c = cache();
    const auto key = std::make_pair(static_cast<int>(format), std::string(path));
    auto found = c.entries.find(key);
    const FileIdentity identity = identityOf(status);
    if (found != c.entries.end() && !(found->second.identity == identity)) {
        c.entries.erase(found);
        found = c.entries.end();
    }
    if (found != c.entries.end() && trustedByIdentity(found->second)) {
        std::fclose(file);
        return answer(found->second, out);
    }

    const long long checked = wallClockNs();
    std::vector<unsigned char> bytes;
    const fk_DataFile read = fk_ReadDataStream(file, fk_DataFileMaxBytes, bytes);
    std::fclose(file);
    if (read != fk_DataFile::Ready) {
        if (found != c.entries.end()) c.entries.erase(found);
        return fk_PictureRead::Unreadable;
    }
    const std::uint64_t hash = hashBytes(bytes);
    if (found != c.entries.end() && found->second.bytesHash == hash) {
        found->second.checkedNs = checked;
        return answer(found->second, out);
    }

    fk_Picture picture;
    ++c.decodes;
    Entry& e = c.entries[key];
    e.identity = identity;
    e.checkedNs = checked;
    e.bytesHash = hash;
    e.decoded = decode(format, bytes, picture);
    e.picture = e.decoded ? share(picture) : fk_SharedPicture();
    return answer(e, out);
}

namespace fk_PictureCache {

void clear() { cache().entries.clear(); }

std::size_t entryCount() { return cache().entries.size(); }

unsigned long decodeCount() { return cache().decodes; }

}   // namespace fk_PictureCache
