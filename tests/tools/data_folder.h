#pragma once

#include <cstdlib>
#include <string>

// The data folder the build writes: ${QUORVANE_BINARY_DIR}/data. Without the variable the
// test runs in the build's tests folder, one below the build folder.
inline std::string dataFolder() {
    const char* bin = std::getenv("QUORVANE_BINARY_DIR");
    return std::string(bin && *bin ? bin : "..") + "/data";
}

inline std::string dataPath(const std::string& relative) { return dataFolder() + "/" + relative; }
