/*
 * Builds a mono 16-bit PCM WAVE file in memory as a 44-byte header plus little-endian samples;
 * writeWAV passes those bytes to writeFileBytes.
 */
#include "tools/wav_writer.h"

#include "tools/file_output.h"

namespace {

// Appends the low 16 bits little-endian, low byte first; higher bits are dropped.
void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

}   // namespace

std::string wavBytes(const Sound& sound) {
    std::vector<int16_t> pcm = toPcm16(sound);
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    uint32_t rate = static_cast<uint32_t>(sound.rate);
    std::string s = "RIFF";
    // The RIFF size counts bytes after this field: 36 header bytes plus sample data, so 100
    // samples give 236.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);   // PCM
    put16(s, 1);   // mono
    put32(s, rate);
    put32(s, rate * 2);   // bytes per second
    put16(s, 2);          // bytes per frame
    put16(s, 16);         // bits per sample
    s += "data";
    put32(s, dataBytes);
    // The unsigned cast keeps the two's-complement bits, so -1 is written as ff ff.
    for (int16_t v : pcm) put16(s, static_cast<uint16_t>(v));
    return s;
}

bool writeWAV(const std::string& path, const Sound& sound) { return writeFileBytes(path, wavBytes(sound)); }
