#pragma once

// A data folder of links to the real files with one file left out or made anew, for tests that
// run the game on one damaged file. It goes with its contents when it is destroyed.

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "tests/tools/data_folder.h"

namespace patched_data {

namespace fs = std::filesystem;

class PatchedDataFolder {
public:
    // Writes the file in place of the original at target; none leaves the file out.
    using Maker = std::function<void(const fs::path& target, const fs::path& original)>;

    // file is relative to the data folder.
    PatchedDataFolder(const std::string& file, const Maker& make) {
        char pattern[] = "/tmp/quorvane-damaged-XXXXXX";
        root = mkdtemp(pattern);
        const fs::path source = dataFolder();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(root / relative);
            } else if (relative.string() != file) {
                fs::create_symlink(fs::absolute(entry.path()), root / relative);
            } else {
                found = true;
                if (make) make(root / relative, entry.path());
            }
        }
    }
    ~PatchedDataFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    PatchedDataFolder(const PatchedDataFolder&) = delete;
    PatchedDataFolder& operator=(const PatchedDataFolder&) = delete;

    fs::path root;
    bool found = false;   // the data folder holds the file
};

}   // namespace patched_data
