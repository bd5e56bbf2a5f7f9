/*
 * Creates folder chains and writes whole files, using stdio and POSIX stat and mkdir.
 */
#include "tools/file_output.h"

#include <cstdio>
#include <sys/stat.h>

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;   // no folder: the writers would put their files under the root
    // Each prefix ending at a '/' or at the path's end is checked in turn. Starting at 1 skips the
    // empty prefix of an absolute path, so "/a/b" tries "/a", then "/a/b".
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            struct stat st {};
            if (stat(part.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) return false;
                continue;
            }
            if (mkdir(part.c_str(), 0755) != 0) return false;
        }
    }
    return true;
}

bool writeFileBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The result of fclose counts, since buffered bytes can fail to reach the file on closing.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
