/*
 * These tests hand fk_ParseWav WAV files built in memory by the audio_fixtures helpers and check
 * what it reports. Accepted layouts must yield the right channel count, bit depth, rate, frame
 * count and length, with samples pointing into the caller's own buffer at the data chunk.
 * Malformed files must answer false and leave the output untouched with samples null. The
 * RIFF-size and cut tests require that only whole frames lying inside both the buffer and the
 * declared RIFF size are counted.
 */
#include "kit/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/kit/audio_fixtures.h"

namespace {

using namespace audio_fixtures;

// Where the data chunk's samples start in a file made of the given chunks (12 bytes of RIFF
// header, then each chunk before data, then data's 8-byte header).
std::size_t samplesOffset(const std::vector<Bytes>& chunksBeforeData) {
    // The 12 bytes are the "RIFF" tag, the size field and the "WAVE" form type. With one fmt chunk
    // of 8 + 16 bytes, samples start at 12 + 24 + 8 = 44.
    std::size_t at = 12;
    // Each chunk's size already includes its pad byte, so a 7-byte body counts as 16 here.
    for (const Bytes& c : chunksBeforeData) at += c.size();
    return at + 8;
}

// Overwrites the little-endian RIFF size at bytes 4 to 7; 0x7FFFFFF0 becomes F0 FF FF 7F.
Bytes withRiffSize(Bytes file, std::uint32_t size) {
    file[4] = static_cast<unsigned char>(size & 0xFF);
    file[5] = static_cast<unsigned char>((size >> 8) & 0xFF);
    file[6] = static_cast<unsigned char>((size >> 16) & 0xFF);
    file[7] = static_cast<unsigned char>((size >> 24) & 0xFF);
    return file;
}

// One accepted file layout together with the header values and whole-frame count the reader must
// report for it.
struct GoodCase {
    const char* name;
    std::vector<Bytes> chunksBeforeData;
    Bytes samples;          // what the data chunk holds
    long declaredData;      // the data chunk's declared size, -1 for the true one
    std::size_t cutAtEnd;   // bytes removed from the end of the file
    int channels;
    int bits;
    int rate;
    std::size_t frames;
};

TEST(AudioWavReader, ReadsEachAcceptedLayout) {
    const Bytes fmt8m = chunk("fmt ", formatBody(1, 1, 11025, 8));
    const Bytes fmt8s = chunk("fmt ", formatBody(1, 2, 22050, 8));
    const Bytes fmt16m = chunk("fmt ", formatBody(1, 1, 44100, 16));
    const Bytes fmt16s = chunk("fmt ", formatBody(1, 2, 8000, 16));
    Bytes fmt18 = formatBody(1, 2, 8000, 16);
    put16(fmt18, 0);                                  // the 18-byte form many writers use
    // This chunk is 8 header bytes, 7 body bytes and one pad byte, so the reader must skip the pad
    // to find fmt.
    const Bytes odd = chunk("LIST", Bytes(7, 'x'));   // padded to 8
    // Frame counts for the truncated cases follow from whole frames. A 120-byte stereo 16-bit data
    // chunk cut by 3 leaves 117 / 4 = 29 frames. A 7-byte mono 16-bit chunk holds 7 / 2 = 3
    // frames. A data chunk declaring 4000 bytes is clamped to the 120 actually present, giving 30.
    const GoodCase cases[] = {
        {"8-bit mono", {fmt8m}, toneSamples(1, 8, 11025, 100), -1, 0, 1, 8, 11025, 100},
        {"8-bit stereo", {fmt8s}, toneSamples(2, 8, 22050, 64), -1, 0, 2, 8, 22050, 64},
        {"16-bit mono", {fmt16m}, toneSamples(1, 16, 44100, 300), -1, 0, 1, 16, 44100, 300},
        {"16-bit stereo", {fmt16s}, toneSamples(2, 16, 8000, 80), -1, 0, 2, 16, 8000, 80},
        {"18-byte fmt", {chunk("fmt ", fmt18)}, toneSamples(2, 16, 8000, 10), -1, 0, 2, 16, 8000, 10},
        {"extensible 16-bit stereo",
         {chunk("fmt ", extensibleBody(2, 48000, 16))},
         toneSamples(2, 16, 48000, 50),
         -1,
         0,
         2,
         16,
         48000,
         50},
        {"extensible 8-bit mono",
         {chunk("fmt ", extensibleBody(1, 8000, 8))},
         toneSamples(1, 8, 8000, 9),
         -1,
         0,
         1,
         8,
         8000,
         9},
        {"odd chunks padded, unknown skipped",
         {odd, fmt16m, chunk("fact", Bytes(3, 1))},
         toneSamples(1, 16, 44100, 20),
         -1,
         0,
         1,
         16,
         44100,
         20},
        {"data claims more than the file holds", {fmt16s}, toneSamples(2, 16, 8000, 30), 4000, 0, 2, 16, 8000, 30},
        {"data size never patched", {fmt8m}, toneSamples(1, 8, 11025, 6), 0xFFFFFFFFL, 0, 1, 8, 11025, 6},
        {"file cut inside a frame", {fmt16s}, toneSamples(2, 16, 8000, 30), -1, 3, 2, 16, 8000, 29},
        {"odd data chunk of 16-bit mono", {fmt16m}, Bytes(7, 0), -1, 0, 1, 16, 44100, 3},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> chunks = c.chunksBeforeData;
        // A declared size of -1 lets chunk() write the true size; any other value overrides the
        // size field, so the body and its stated length can disagree.
        chunks.push_back(chunk("data", c.samples, c.declaredData));
        Bytes file = riff(chunks);
        // The cut comes after riff() has set the RIFF size, so that size still claims the bytes
        // that were removed.
        file.resize(file.size() - c.cutAtEnd);

        fk_WavData wav;
        // ASSERT stops the case here, so a failed parse never reaches the checks that read
        // wav.samples.
        ASSERT_TRUE(fk_ParseWav(file.data(), file.size(), wav));
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.bitsPerSample, c.bits);
        EXPECT_EQ(wav.sampleRate, c.rate);
        EXPECT_EQ(wav.frameCount, c.frames);
        EXPECT_DOUBLE_EQ(wav.lengthSeconds(), static_cast<double>(c.frames) / c.rate);
        // This is checked before the memcmp so that a wrong size cannot make it read past
        // c.samples. For 80 stereo 16-bit frames it is 80 * 2 * 2 = 320 bytes.
        ASSERT_EQ(wav.sampleBytes, c.frames * c.channels * (c.bits / 8));
        // The reader points into the caller's buffer, so the result is only usable while that
        // buffer lives.
        EXPECT_EQ(wav.samples, file.data() + samplesOffset(c.chunksBeforeData));
        EXPECT_EQ(0, std::memcmp(wav.samples, c.samples.data(), wav.sampleBytes));
    }
}

// The RIFF size bounds the chunks unless it runs past the buffer; a zero size (a writer that
// never patched it) falls back to the buffer.
TEST(AudioWavReader, RiffSizeBoundsTheChunks) {
    const Bytes fmt = chunk("fmt ", formatBody(1, 1, 8000, 8));
    const Bytes good = riff({fmt, chunk("data", toneSamples(1, 8, 8000, 40))});
    // The RIFF size counts from byte 8, so 4 covers "WAVE". With a 24-byte fmt chunk, 4 + 24 + 8 +
    // 10 ends ten 1-byte mono samples into the data. A size of 4 + 24 ends before the data header,
    // so the file is refused.
    struct Case {
        const char* name;
        std::uint32_t riffSize;
        std::size_t frames;   // 0: answers false
    } cases[] = {
        {"true size", static_cast<std::uint32_t>(good.size() - 8), 40},
        {"past the buffer", 0x7FFFFFF0u, 40},
        {"never patched", 0, 40},
        {"ends 10 frames into the data", static_cast<std::uint32_t>(4 + fmt.size() + 8 + 10), 10},
        {"ends before the data chunk", static_cast<std::uint32_t>(4 + fmt.size()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = withRiffSize(good, c.riffSize);
        fk_WavData wav;
        EXPECT_EQ(fk_ParseWav(file.data(), file.size(), wav), c.frames != 0);
        // For the refused case this expects 0 from a default-constructed fk_WavData, since a
        // failed read leaves it alone.
        EXPECT_EQ(wav.frameCount, c.frames);
    }
}

TEST(AudioWavReader, RefusesMalformedFiles) {
    const Bytes fmt = chunk("fmt ", formatBody(1, 2, 22050, 16));
    const Bytes data = chunk("data", toneSamples(2, 16, 22050, 16));
    const Bytes good = riff({fmt, data});
    Bytes badRiff = good;
    // Byte 3 is the last letter of the "RIFF" tag.
    badRiff[3] = 'X';
    Bytes notWave = good;
    // Bytes 8 to 11 hold the form type.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    Bytes extensibleShortExtension = extensibleBody(2, 22050, 16);
    // Byte 16 of the body is the extension length after the 16-byte base form; 10 claims less
    // extension than the extensible form needs.
    extensibleShortExtension[16] = 10;
    Bytes shortFmt = formatBody(1, 1, 8000, 8);
    // Fourteen bytes cut off the bits-per-sample field at bytes 14 to 15.
    shortFmt.resize(14);

    // "cut inside fmt" keeps 30 bytes: 12 header bytes, 8 chunk-header bytes and only 10 of fmt's
    // 16 body bytes. "less than one frame" holds 3 bytes against a 4-byte stereo 16-bit frame.
    const struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"shorter than the RIFF header", Bytes(good.begin(), good.begin() + 11)},
        {"header only", Bytes(good.begin(), good.begin() + 12)},
        {"cut inside fmt", Bytes(good.begin(), good.begin() + 30)},
        {"cut inside the data chunk header", Bytes(good.begin(), good.begin() + 12 + fmt.size() + 5)},
        {"not RIFF", badRiff},
        {"not WAVE", notWave},
        {"fmt size past the end", riff({chunk("fmt ", formatBody(1, 2, 22050, 16), 1000)})},
        {"absurd chunk size before fmt", riff({chunk("LIST", Bytes(4, 0), 0xFFFFFFF0L), fmt, data})},
        {"fmt too short", riff({chunk("fmt ", shortFmt), data})},
        {"zero channels", riff({chunk("fmt ", formatBody(1, 0, 22050, 16)), data})},
        {"three channels", riff({chunk("fmt ", formatBody(1, 3, 22050, 16)), data})},
        {"24 bits", riff({chunk("fmt ", formatBody(1, 2, 22050, 24)), data})},
        {"32 bits", riff({chunk("fmt ", formatBody(1, 2, 22050, 32)), data})},
        {"4 bits", riff({chunk("fmt ", formatBody(1, 1, 22050, 4)), data})},
        {"zero rate", riff({chunk("fmt ", formatBody(1, 2, 0, 16)), data})},
        {"rate beyond an int", riff({chunk("fmt ", formatBody(1, 2, 0x80000000u, 16)), data})},
        {"ADPCM", riff({chunk("fmt ", formatBody(2, 2, 22050, 16)), data})},
        {"IEEE float", riff({chunk("fmt ", formatBody(3, 2, 22050, 16)), data})},
        {"extensible float", riff({chunk("fmt ", extensibleBody(2, 22050, 16, 3)), data})},
        {"extensible without its extension", riff({chunk("fmt ", formatBody(0xFFFE, 2, 22050, 16)), data})},
        {"extensible extension too short", riff({chunk("fmt ", extensibleShortExtension), data})},
        {"extensible three channels", riff({chunk("fmt ", extensibleBody(3, 22050, 16)), data})},
        {"fmt missing", riff({data})},
        {"data missing", riff({fmt})},
        {"data before fmt", riff({data, fmt})},
        {"empty data", riff({fmt, chunk("data", {})})},
        {"less than one frame", riff({fmt, chunk("data", Bytes(3, 0))})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fk_WavData wav;
        // These are sentinel values; any write the reader makes on its failure path shows up as a
        // changed value.
        wav.channels = -7;   // a failed read must leave these alone
        wav.frameCount = 99;
        EXPECT_FALSE(fk_ParseWav(c.file.data(), c.file.size(), wav));
        EXPECT_EQ(wav.channels, -7);
        EXPECT_EQ(wav.frameCount, 99u);
        // samples is not preset, so this expects a default-constructed fk_WavData to hold nullptr
        // and the failure path not to set it.
        EXPECT_EQ(wav.samples, nullptr);
    }
    fk_WavData wav;
    // A null buffer with a nonzero length must be refused.
    EXPECT_FALSE(fk_ParseWav(nullptr, 100, wav));
}

// Every cut of a good file reads no byte past the cut: before the first whole frame it answers
// false, after it the whole frames that are left.
TEST(AudioWavReader, EveryCutOfAFileAnswersItsWholeFrames) {
    // A 3-byte body padded to 4 places fmt and data after a pad byte, so every cut also lands
    // inside padding.
    const Bytes odd = chunk("note", Bytes(3, 'n'));
    const Bytes fmt = chunk("fmt ", formatBody(1, 2, 8000, 16));
    const Bytes file = riff({odd, fmt, chunk("data", toneSamples(2, 16, 8000, 12))});
    // dataStart = 12 + 12 + 24 + 8 = 56 bytes.
    const std::size_t dataStart = samplesOffset({odd, fmt});
    for (std::size_t length = 0; length <= file.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly the cut size lets AddressSanitizer catch any read past the cut.
        const Bytes cut(file.begin(), file.begin() + static_cast<long>(length));   // exact-size copy for ASan
        fk_WavData wav;
        const bool read = fk_ParseWav(cut.data(), cut.size(), wav);
        // Each frame is 2 channels * 2 bytes = 4 bytes. Length 63 gives (63 - 56) / 4 = 1 frame;
        // length 56 or less gives 0, which the reader must refuse.
        const std::size_t frames = length > dataStart ? (length - dataStart) / 4 : 0;
        EXPECT_EQ(read, frames > 0);
        EXPECT_EQ(wav.frameCount, frames);
    }
}

}   // namespace
