// Fuzzes the WAV reader. Whatever the bytes, it must answer without reading outside them, and a
// true answer must describe samples that lie wholly inside them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/audio/wav_reader.h"

namespace {

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A small well-formed file of the given layout, optionally extensible, as a starting point.
std::vector<unsigned char> seedFile(unsigned channels, unsigned bits, bool extensible) {
    std::vector<unsigned char> fmt;
    put16(fmt, extensible ? 0xFFFE : 1);
    put16(fmt, channels);
    put32(fmt, 8000);
    put32(fmt, 8000 * channels * bits / 8);
    put16(fmt, channels * bits / 8);
    put16(fmt, bits);
    if (extensible) {
        put16(fmt, 22);
        put16(fmt, bits);
        put32(fmt, 3);
        const unsigned char pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), pcm, pcm + 16);
    }
    std::vector<unsigned char> body = {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3,   0,
                                       0,   0,   'a', 'b', 'c', 0,   'f', 'm', 't', ' '};
    put32(body, static_cast<unsigned>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    put32(body, 16);
    for (int i = 0; i < 16; ++i) body.push_back(static_cast<unsigned char>(i * 29));
    std::vector<unsigned char> file = {'R', 'I', 'F', 'F'};
    put32(file, static_cast<unsigned>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}   // namespace

// Gives the corpus folder (the last argument that is not a flag) a few valid files, each once,
// so that the run starts from every layout instead of searching for "RIFF".
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::error_code error;
    for (int i = *argc - 1; i > 0; --i) {
        const std::string arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-') continue;
        if (!std::filesystem::is_directory(arg, error)) break;
        int n = 0;
        for (unsigned channels : {1u, 2u})
            for (unsigned bits : {8u, 16u})
                for (bool extensible : {false, true}) {
                    const std::string path = arg + "/seed" + std::to_string(n++);
                    if (std::filesystem::exists(path, error)) continue;
                    const std::vector<unsigned char> seed = seedFile(channels, bits, extensible);
                    std::ofstream out(path, std::ios::binary);
                    out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
                }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so that any read past the end is caught by AddressSanitizer.
    std::vector<unsigned char> bytes(data, data + size);
    fk_WavData wav;
    if (!fk_ParseWav(bytes.data(), bytes.size(), wav)) return 0;
    const unsigned char* begin = bytes.data();
    const unsigned char* end = begin + bytes.size();
    const std::size_t frameBytes = static_cast<std::size_t>(wav.channels) * (wav.bitsPerSample / 8);
    if (wav.samples < begin || wav.samples > end || wav.sampleBytes > static_cast<std::size_t>(end - wav.samples) ||
        (wav.channels != 1 && wav.channels != 2) || (wav.bitsPerSample != 8 && wav.bitsPerSample != 16) ||
        wav.sampleRate <= 0 || wav.frameCount == 0 || wav.sampleBytes != wav.frameCount * frameBytes)
        std::abort();
    // Touch every sample byte.
    static volatile unsigned sink = 0;
    unsigned sum = 0;
    for (std::size_t i = 0; i < wav.sampleBytes; ++i) sum += wav.samples[i];
    sink = sink + sum;
    return 0;
}
