/*
 * Parses a RIFF/WAVE image in memory. It checks the 12-byte header, walks the chunks to find the
 * first fmt chunk and then the data chunk, and checks the format before describing the samples.
 * readFormat accepts only the plain PCM tag, or the extensible tag whose subformat bytes match
 * pcmSubformat, and only then applies the channel, bit and rate limits. The result points into the
 * caller's buffer, so no samples are copied.
 */
#include "kit/audio/wav_reader.h"

#include <cstring>

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
constexpr std::size_t chunkHeaderBytes = 8;
constexpr std::size_t plainFormatBytes = 16;
constexpr std::size_t extensibleFormatBytes = 40;

// KSDATAFORMAT_SUBTYPE_PCM as it lies in the file.
constexpr unsigned char pcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian reads done byte by byte, so they hold whatever the machine's byte order or the
// pointer's alignment.
std::uint16_t read16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
};

// The fmt chunk's body, `size` bytes all inside the buffer.
bool readFormat(const unsigned char* body, std::size_t size, Format& format) {
    if (size < plainFormatBytes) return false;
    const std::uint16_t tag = read16(body);
    const std::uint16_t channels = read16(body + 2);
    const std::uint32_t rate = read32(body + 4);
    const std::uint16_t bits = read16(body + 14);
    if (tag == formatExtensible) {
        if (size < extensibleFormatBytes) return false;
        const std::uint16_t extraBytes = read16(body + 16);
        // The extension must declare at least 22 bytes (40 - 16 - 2), because the size field
        // itself is not counted.
        if (extraBytes < extensibleFormatBytes - plainFormatBytes - 2) return false;
        // The subformat begins at offset 24: after the 16 plain bytes, the 2-byte extension size,
        // 2 bytes of valid bits and a 4-byte channel mask.
        if (std::memcmp(body + 24, pcmSubformat, sizeof pcmSubformat) != 0) return false;
    } else if (tag != formatPcm) {
        return false;
    }
    if (channels != 1 && channels != 2) return false;
    if (bits != 8 && bits != 16) return false;
    // The player hands the rate to OpenAL as an int.
    if (rate == 0 || rate > 0x7FFFFFFFu) return false;
    format.channels = channels;
    format.bitsPerSample = bits;
    format.sampleRate = static_cast<int>(rate);
    return true;
}

}   // namespace

bool fk_ParseWav(const unsigned char* bytes, std::size_t size, fk_WavData& out) {
    if (bytes == nullptr || size < 12) return false;
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;

    // The chunks end where the RIFF header says, or at the end of the buffer if that is sooner.
    std::size_t end = size;
    const std::uint32_t riffSize = read32(bytes + 4);
    // riffSize counts from byte 8, so once the 4 WAVE bytes are taken off, the chunks fill
    // riffSize - 4 bytes after byte 12. For example, riffSize 36 in a 100-byte buffer gives an end
    // of 44. Comparing differences rather than sums keeps the arithmetic from overflowing.
    if (riffSize >= 4 && riffSize - 4 < size - 12) end = 12 + (riffSize - 4);

    Format format;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    std::size_t dataBytes = 0;

    std::size_t at = 12;
    // end - at cannot wrap, because a chunk is skipped only when declared <= left and a pad byte
    // only while at < end, so at never passes end.
    while (end - at >= chunkHeaderBytes && data == nullptr) {
        const unsigned char* header = bytes + at;
        const std::size_t declared = read32(header + 4);
        at += chunkHeaderBytes;
        const std::size_t left = end - at;
        if (std::memcmp(header, "data", 4) == 0) {
            // Samples are the last thing the player needs, so the walk stops here.
            data = bytes + at;
            // A data chunk longer than what remains is cut to the bytes present. It ends the walk,
            // so a file whose data chunk comes before any fmt chunk fails.
            dataBytes = declared < left ? declared : left;
            break;
        }
        if (declared > left) return false;
        if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
            if (!readFormat(bytes + at, declared, format)) return false;
            haveFormat = true;
        }
        at += declared;
        // An odd-sized body is followed by a pad byte. A 3-byte body at offset 20 ends at 23, and
        // the next header is read at 24.
        if ((declared & 1u) != 0 && at < end) ++at;
    }
    if (!haveFormat || data == nullptr) return false;

    const std::size_t frameBytes =
        static_cast<std::size_t>(format.channels) * static_cast<std::size_t>(format.bitsPerSample / 8);
    // A trailing partial frame is dropped. 1001 bytes of 16-bit stereo (4 bytes a frame) give 250
    // frames and 1000 sample bytes.
    const std::size_t frames = dataBytes / frameBytes;
    if (frames == 0) return false;

    out.channels = format.channels;
    out.bitsPerSample = format.bitsPerSample;
    out.sampleRate = format.sampleRate;
    out.frameCount = frames;
    out.samples = data;
    out.sampleBytes = frames * frameBytes;
    return true;
}
