#pragma once

// A data folder of links to the real files with one file left out or made anew, or several left
// out, for tests that run the game on damaged or missing files. It goes with its contents when it
// is destroyed.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/tools/data_folder.h"

namespace patched_data {

namespace fs = std::filesystem;

class PatchedDataFolder {
public:
    // Writes the file in place of the original at target; none leaves the file out.
    using Maker = std::function<void(const fs::path& target, const fs::path& original)>;

    // Files are relative to the data folder.
    PatchedDataFolder(const std::string& file, const Maker& make) : PatchedDataFolder(std::vector{file}, make) {}
    explicit PatchedDataFolder(const std::vector<std::string>& leftOut) : PatchedDataFolder(leftOut, Maker()) {}
    ~PatchedDataFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    PatchedDataFolder(const PatchedDataFolder&) = delete;
    PatchedDataFolder& operator=(const PatchedDataFolder&) = delete;

    fs::path root;
    bool found = false;   // the data folder holds every file named

private:
    PatchedDataFolder(const std::vector<std::string>& files, const Maker& make) {
        char pattern[] = "/tmp/quorvane-damaged-XXXXXX";
        root = mkdtemp(pattern);
        const fs::path source = dataFolder();
        size_t met = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(root / relative);
            } else if (std::find(files.begin(), files.end(), relative.string()) == files.end()) {
                fs::create_symlink(fs::absolute(entry.path()), root / relative);
            } else {
                ++met;
                if (make) make(root / relative, entry.path());
            }
        }
        found = met == files.size();
    }
};

}   // namespace patched_data
