// Start-up against the raw decode of the same files (goal: under 3 times). BM_StartupLoad builds
// every game object as the entry point does, through the fight driver, in the data folder: the
// floor, both characters with their motions, the circling cubes, the turret, the enemy and its
// bars, the sound set and the display (the objects are destroyed again outside the timing).
// BM_StartupRawDecode reads every file of the data set once, straight through the libraries:
// pictures in PNG decoded to RGBA pixels by libpng, bitmaps decoded to RGBA pixels by the kit's
// decoder (no library reads them), the Ogg Vorbis music opened and its first eighth of a second
// decoded by libvorbisfile (what the sound set's streams do when they open), every other file
// (models, joints, motions, WAV effects) read into memory. Every file of the data set is one
// the game reads, each counted once, however many of the game's objects read it.
//
// The game keeps each picture it decoded for the rest of the process (kit/image/picture_cache.h),
// so BM_StartupLoad forgets them between runs, outside the timing: each run decodes every
// picture, as a start-up after launch does.
//
// Each both ways: again and again in the benchmark's process, and once in a process of its own
// (the ...Fresh forms), as the game starts once after launch with nothing warmed but the files
// in the system's cache. The fresh forms are registered first, so that they fork from a process
// that has not loaded anything yet.

#include <dirent.h>
#include <sys/stat.h>

#include <benchmark/benchmark.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "kit/image/picture_cache.h"
#include "kit/image/picture_codec.h"
#include "tests/game/fight_driver.h"

namespace {

// Every regular file under folder, as paths from it, in name order.
void listFiles(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat status;
        const std::string path = folder + "/" + name;
        if (stat(path.c_str(), &status) != 0) continue;
        if (S_ISDIR(status.st_mode)) listFiles(path, prefix + name + "/", out);
        else if (S_ISREG(status.st_mode)) out.push_back(prefix + name);
    }
}

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Bytes of the file, or -1.
long readWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return -1;
    bytes.clear();
    unsigned char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    return static_cast<long>(bytes.size());
}

bool decodePNG(const std::string& path, std::vector<unsigned char>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

bool decodeBMP(const std::string& path, std::vector<unsigned char>& pixels) {
    std::vector<unsigned char> bytes;
    if (readWhole(path, bytes) < 0) return false;
    fk_Picture picture;
    if (!fk_DecodeBMP(bytes.data(), bytes.size(), picture)) return false;
    pixels.swap(picture.rgba);
    return true;
}

bool openOgg(const std::string& path, std::vector<unsigned char>& samples) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    bool ok = info != nullptr && ov_time_total(&file, -1) > 0.0;
    if (ok) {
        samples.resize(static_cast<std::size_t>(info->rate / 8) * info->channels * 2);
        std::size_t filled = 0;
        int section = 0;
        while (filled < samples.size()) {
            const long got = ov_read(&file, reinterpret_cast<char*>(samples.data()) + filled,
                                     static_cast<int>(samples.size() - filled), 0, 2, 1, &section);
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
        ok = filled > 0;
    }
    ov_clear(&file);
    return ok;
}

bool gameLoaded(const fight_test::Game& game) {
    return game.working.entered && game.playerCharacter.motions.size() == 12 &&
           game.enemyCharacter.motions.size() == 4 && fight_test::recordedMessages().empty();
}

// The files of the data set and what decoding them once gave.
struct DataSet {
    std::string folder = dataFolder();
    std::vector<std::string> files;
    long decodedBytes = 0;
    DataSet() { listFiles(folder, "", files); }

    // Answers the first file that did not decode, or an empty name.
    std::string decodeAll(std::vector<unsigned char>& buffer) {
        decodedBytes = 0;
        for (const std::string& name : files) {
            const std::string path = folder + "/" + name;
            bool ok = true;
            if (endsWith(name, ".png")) ok = decodePNG(path, buffer);
            else if (endsWith(name, ".bmp")) ok = decodeBMP(path, buffer);
            else if (endsWith(name, ".ogg")) ok = openOgg(path, buffer);
            else ok = readWhole(path, buffer) >= 0;
            if (!ok) return name;
            decodedBytes += static_cast<long>(buffer.size());
            benchmark::DoNotOptimize(buffer.data());
        }
        return std::string();
    }
};

template <class Work>
void freshRuns(benchmark::State& state, Work work) {
    long faults = 0;
    for (auto _ : state) {
        const fresh_process::Run run = fresh_process::runInChild(work);
        if (run.seconds < 0) {
            state.SkipWithError("the run in a process of its own failed (is the data set built?)");
            return;
        }
        state.SetIterationTime(run.seconds);
        faults += run.faults;
    }
    state.counters["page_faults_per_run"] =
        state.iterations() > 0 ? static_cast<double>(faults) / state.iterations() : 0.0;
}

void BM_StartupLoadFresh(benchmark::State& state) {
    freshRuns(state, [] {
        fight_test::Game game;
        return gameLoaded(game);
    });
}
BENCHMARK(BM_StartupLoadFresh)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_StartupRawDecodeFresh(benchmark::State& state) {
    freshRuns(state, [] {
        DataSet data;
        std::vector<unsigned char> buffer;
        return !data.files.empty() && data.decodeAll(buffer).empty();
    });
}
BENCHMARK(BM_StartupRawDecodeFresh)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_StartupLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<fight_test::Game>();
        state.PauseTiming();
        const bool loaded = gameLoaded(*game);
        game.reset();
        fk_PictureCache::clear();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the data set did not load: build the data first");
            return;
        }
    }
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_StartupRawDecode(benchmark::State& state) {
    DataSet data;
    if (data.files.empty()) {
        state.SkipWithError("no data folder: build the data first");
        return;
    }
    std::vector<unsigned char> buffer;
    for (auto _ : state) {
        const std::string failed = data.decodeAll(buffer);
        if (!failed.empty()) {
            state.SkipWithError(("a file of the data set did not decode: " + failed).c_str());
            return;
        }
    }
    state.counters["files"] = static_cast<double>(data.files.size());
    state.counters["decoded_bytes"] = static_cast<double>(data.decodedBytes);
}
BENCHMARK(BM_StartupRawDecode)->Unit(benchmark::kMillisecond);

}   // namespace
