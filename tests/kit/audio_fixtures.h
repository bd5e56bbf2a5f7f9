#pragma once

// Sound files built by the tests themselves: WAV bytes chunk by chunk (so that a test can break
// any field), Ogg Vorbis encoded with libvorbisenc, and a temporary folder that cleans up.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace audio_fixtures {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// The 16 bytes of a plain fmt chunk body.
inline Bytes formatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes body;
    put16(body, tag);
    put16(body, channels);
    put32(body, rate);
    put32(body, rate * channels * (bits / 8u));
    put16(body, static_cast<std::uint16_t>(channels * (bits / 8u)));
    put16(body, bits);
    return body;
}

constexpr unsigned char pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The 40 bytes of a WAVE_FORMAT_EXTENSIBLE fmt body; `subformat` is its first GUID byte (1 = PCM,
// 3 = IEEE float).
inline Bytes extensibleBody(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                            unsigned char subformat = 1) {
    Bytes body = formatBody(0xFFFE, channels, rate, bits);
    put16(body, 22);                            // extension size
    put16(body, bits);                          // valid bits
    put32(body, channels == 1 ? 0x4u : 0x3u);   // speaker mask
    body.insert(body.end(), pcmGuid, pcmGuid + 16);
    body[24] = subformat;
    return body;
}

// A chunk with its id, a declared size (the body's own unless given) and the body, padded to an
// even length as RIFF requires.
inline Bytes chunk(const char* id, const Bytes& body, long declared = -1) {
    Bytes out(id, id + 4);
    put32(out, declared < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(declared));
    append(out, body);
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

inline Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) append(body, c);
    Bytes out{'R', 'I', 'F', 'F'};
    put32(out, static_cast<std::uint32_t>(body.size()));
    append(out, body);
    return out;
}

// A sine tone as the file stores it: 8 bits unsigned around 128, 16 bits signed little-endian,
// channels interleaved (every channel the same tone).
inline Bytes toneSamples(int channels, int bits, int rate, int frames, double hertz = 440.0, double amplitude = 0.5) {
    Bytes out;
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * hertz * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                out.push_back(static_cast<unsigned char>(std::lround(128.0 + 127.0 * v)));
            } else {
                put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(32767.0 * v))));
            }
        }
    }
    return out;
}

// A whole, well-formed PCM WAV of a tone.
inline Bytes toneWav(int channels, int bits, int rate, double seconds, double amplitude = 0.5, double hertz = 440.0) {
    const int frames = static_cast<int>(std::lround(seconds * rate));
    return riff({chunk("fmt ", formatBody(1, static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate),
                                          static_cast<std::uint16_t>(bits))),
                 chunk("data", toneSamples(channels, bits, rate, frames, hertz, amplitude))});
}

// An Ogg Vorbis file of a tone, encoded at quality 0.3. A `claimedRate` other than 0 replaces the
// rate its identification header states (the sound is encoded at `rate` all the same). Files of
// different `serial` numbers joined one after another make a chained file.
inline Bytes toneOgg(int channels, long rate, double seconds, double amplitude = 0.5, std::uint32_t claimedRate = 0,
                     int serial = 12345) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    auto writePage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    if (claimedRate != 0 && header.bytes > 16) {   // "\x01vorbis", version, channels, then the rate
        for (int i = 0; i < 4; ++i) header.packet[12 + i] = static_cast<unsigned char>(claimedRate >> (8 * i));
    }
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
            }
        }
    };
    const long frames = std::lround(seconds * rate);
    const long step = 1024;
    for (long done = 0; done < frames; done += step) {
        const long count = done + step <= frames ? step : frames - done;
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            const float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 440.0 * (done + i) / rate));
            for (int c = 0; c < channels; ++c) buffer[c][i] = v;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);   // the end of the stream
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

inline bool writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool good = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && good;
}

inline Bytes readFile(const std::string& path) {
    Bytes bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    unsigned char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane_audio_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}   // namespace audio_fixtures
