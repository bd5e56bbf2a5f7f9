// Fuzzes the Ogg Vorbis stream's open and read path: any bytes opened as music either answer
// false and leave the stream closed, or open with a positive length and then decode (play,
// looping, seek, stop) without reading outside what the decoder hands back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kit/audio/audio.h"
#include "tests/kit/audio_fixtures.h"

namespace {

fk_AudioStream* stream = nullptr;
std::string streamPath;

// A few small files as a starting point: mono, stereo, a chained file of two links of one
// layout and one of two layouts (which open refuses). Each is written once, beside the data set's
// music and whatever earlier runs found.
void writeSeeds(const std::string& folder) {
    using audio_fixtures::Bytes;
    using audio_fixtures::toneOgg;
    Bytes chained = toneOgg(1, 8000, 0.1);
    const Bytes second = toneOgg(1, 8000, 0.05, 0.3, 0, 777);
    chained.insert(chained.end(), second.begin(), second.end());
    Bytes mixed = toneOgg(1, 8000, 0.05);
    const Bytes stereo = toneOgg(2, 8000, 0.05, 0.5, 0, 778);
    mixed.insert(mixed.end(), stereo.begin(), stereo.end());
    const Bytes seeds[] = {toneOgg(1, 8000, 0.2), toneOgg(2, 11025, 0.1), chained, mixed};
    int n = 0;
    std::error_code error;
    for (const Bytes& seed : seeds) {
        const std::string path = folder + "/seed" + std::to_string(n++) + ".ogg";
        if (!std::filesystem::exists(path, error)) audio_fixtures::writeFile(path, seed);
    }
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A silent device that mixes in real time, so that play decodes and queues as on a sound
    // card; a run with its own choice of device keeps it.
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::error_code error;
    for (int i = *argc - 1; i > 0; --i) {
        const std::string arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-') continue;
        if (std::filesystem::is_directory(arg, error)) writeSeeds(arg);
        break;
    }
    streamPath = "fuzz_ogg_stream_" + std::to_string(getpid()) + ".ogg";
    stream = new fk_AudioStream;   // lives for the whole run, with the device it opened
    std::atexit([] {
        delete stream;   // closes the device before the sound library's own clean-up
        std::remove(streamPath.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!audio_fixtures::writeFile(streamPath, audio_fixtures::Bytes(data, data + size))) std::abort();
    fk_AudioStream& music = *stream;
    music.setLooping(false);
    const bool opened = music.open(streamPath);
    if (music.isOpen() != opened) std::abort();
    const double length = music.getLengthSeconds();
    if (!opened) {
        if (length != 0.0 || music.play() || music.isPlaying()) std::abort();   // a failed open leaves it closed
        return 0;
    }
    if (!(length > 0.0)) std::abort();
    // Decode through the whole read path: the first buffers, a looping wrap past the end of a
    // short stream, a seek into the middle and back to the start.
    music.play();
    music.update();
    music.stop();
    music.setLooping(true);
    music.play();
    music.update();
    music.seek(length / 2.0);
    music.play();
    music.seek(0.0);
    if (music.isPlaying()) std::abort();   // seeking stops it
    return 0;
}
