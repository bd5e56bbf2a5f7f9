// Reading a character from a Metasequoia model of 20 objects and 5,000 faces: as the first user
// (every mesh and picture read from its file), as a later user of the same file (the caches
// answer; only the pre-read runs), and the pre-read alone on lines already in memory.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "characters/character_model.h"
#include "characters/mqo_loader.h"
#include "characters/text_fields.h"

namespace {

constexpr int kObjects = 20;
constexpr int kFacesPerObject = 250;   // 20 x 250 = 5,000 faces

// A 24-bit BMP of a grey ramp.
void writeBMP(const std::string& path, int size) {
    const int rowBytes = (3 * size + 3) / 4 * 4;
    std::vector<unsigned char> b(54 + rowBytes * size, 0);
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xff;
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, b.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, size);
    put32(22, size);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) b[54 + y * rowBytes + 3 * x + c] = static_cast<unsigned char>(x + y);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// Each object is a strip of kFacesPerObject triangles; even objects use the textured material.
std::string modelText() {
    std::string text =
        "Metasequoia Document\nFormat Text Ver 1.0\n\nMaterial 2 {\n"
        "\t\"skin\" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) "
        "power(5.00) tex(\"skin.bmp\")\n"
        "\t\"plain\" col(0.500 0.500 0.500 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00)\n"
        "}\n";
    const int vertices = kFacesPerObject + 2;
    char buffer[160];
    for (int k = 0; k < kObjects; ++k) {
        text += "Object \"part" + std::to_string(k) + "\" {\n\tshading 1\n\tfacet 59.5\n";
        text += "\tvertex " + std::to_string(vertices) + " {\n";
        for (int v = 0; v < vertices; ++v) {
            std::snprintf(buffer, sizeof buffer, "\t\t%.4f %.4f %.4f\n", k * 10.0 + v / 2, (v % 2) * 5.0, v * 0.25);
            text += buffer;
        }
        text += "\t}\n\tface " + std::to_string(kFacesPerObject) + " {\n";
        for (int f = 0; f < kFacesPerObject; ++f) {
            std::snprintf(buffer, sizeof buffer,
                          "\t\t3 V(%d %d %d) M(%d) UV(0.00000 0.00000 1.00000 0.00000 0.00000 1.00000)\n", f, f + 1,
                          f + 2, k % 2);
            text += buffer;
        }
        text += "\t}\n}\n";
    }
    return text + "Eof\n";
}

// The model, its texture and its mask in a temporary folder, removed at exit.
const std::string& modelPath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/character_load_XXXXXX";
        const char* dir = mkdtemp(pattern);
        const std::string folder = dir ? std::string(dir) + "/" : std::string("./");
        writeBMP(folder + "skin.bmp", 64);
        writeBMP(folder + "skin_a.bmp", 64);
        std::ofstream(folder + "figure.mqo", std::ios::binary) << modelText();
        static const std::string remove = folder;
        std::atexit([] {
            for (const char* name : {"figure.mqo", "skin.bmp", "skin_a.bmp"}) std::remove((remove + name).c_str());
            std::remove(remove.c_str());
        });
        return folder + "figure.mqo";
    }();
    return path;
}

void BM_ReadModelFirstUser(benchmark::State& state) {
    CharacterModel model;
    for (auto _ : state) {
        if (!model.readMQO(modelPath())) state.SkipWithError("readMQO failed");
        model.clear();   // the next read finds nothing in the caches
    }
}
BENCHMARK(BM_ReadModelFirstUser)->Unit(benchmark::kMillisecond);

void BM_ReadModelSharedWithAnotherCharacter(benchmark::State& state) {
    CharacterModel holder, model;
    if (!holder.readMQO(modelPath())) state.SkipWithError("readMQO failed");
    for (auto _ : state)
        if (!model.readMQO(modelPath())) state.SkipWithError("readMQO failed");
}
BENCHMARK(BM_ReadModelSharedWithAnotherCharacter)->Unit(benchmark::kMicrosecond);

void BM_PreReadOfLinesInMemory(benchmark::State& state) {
    std::vector<std::string> lines;
    readTextFile(modelPath(), lines);
    for (auto _ : state) {
        CharacterModel model;
        benchmark::DoNotOptimize(scanMQOLines(lines, model));
    }
}
BENCHMARK(BM_PreReadOfLinesInMemory)->Unit(benchmark::kMicrosecond);

}   // namespace
