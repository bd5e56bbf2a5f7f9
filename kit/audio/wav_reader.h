#pragma once

#include <cstddef>
#include <cstdint>

// The RIFF/WAVE reader behind fk_AudioWavBuffer, on a memory buffer so that it can be tested and
// fuzzed without files or a device.
//
// Accepted: format 1 (PCM) or WAVE_FORMAT_EXTENSIBLE with the PCM subformat; 8 bits (unsigned)
// or 16 bits (signed, little-endian); 1 or 2 channels; any positive sample rate.
// Chunks are walked in order; every size is checked against the bytes left before it is used,
// odd-sized chunks are followed by their pad byte, unknown chunks are skipped, the fmt chunk
// must come before the data chunk (the first of each counts), and a RIFF size
// larger than the buffer is clamped to it. A data chunk that claims more bytes than remain (a
// file cut short, or a writer that never patched the size) is clamped to the whole frames
// present; any other chunk running past the end makes the file malformed. A file with no whole
// frame of samples answers false.
struct fk_WavData {
    int channels = 0;        // 1 or 2
    int bitsPerSample = 0;   // 8 or 16
    int sampleRate = 0;      // frames per second, > 0
    std::size_t frameCount = 0;
    // The sample bytes inside the parsed buffer (valid while that buffer lives), frameCount
    // whole frames of channels * bitsPerSample / 8 bytes each, in the file's byte order.
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;

    double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frameCount) / sampleRate : 0.0; }
};

// Answers false on anything it does not accept and then leaves `out` as it was.
bool fk_ParseWav(const unsigned char* bytes, std::size_t size, fk_WavData& out);
