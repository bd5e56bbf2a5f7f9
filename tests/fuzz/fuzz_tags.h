#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzzer's bytes as text, with the bytes 1 to 5 standing for five tags of the format, so
// that short inputs reach every part of a reader.
inline std::string withTags(const uint8_t* data, size_t size, const char* const (&tags)[5]) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] >= 1 && data[i] <= 5) text += tags[data[i] - 1];
        else text += static_cast<char>(data[i]);
    }
    return text;
}
