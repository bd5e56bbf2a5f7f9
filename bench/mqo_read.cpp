// Metasequoia object read per megabyte: a generated model of about 1 MB (a smooth-shaded grid
// of textured quads, as the character models are), written once to a temporary file and read
// whole on every iteration.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/shape/mesh.h"

namespace {

// A side x side grid of vertices, gently curved so that smoothing has work to do.
std::string gridModel(int side) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(4);
    out << "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"grid\" {\n\tshading 1\n\tfacet 59.5\n";
    out << "\tvertex " << side * side << " {\n";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            out << "\t\t" << x * 10.0 << ' ' << (x * x + y * y) * 0.01 << ' ' << y * -10.0 << '\n';
    out << "\t}\n\tface " << (side - 1) * (side - 1) << " {\n";
    out.precision(5);
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int v = y * side + x;
            const double u0 = double(x) / side, v0 = double(y) / side, d = 1.0 / side;
            out << "\t\t4 V(" << v << ' ' << v + 1 << ' ' << v + side + 1 << ' ' << v + side
                << ") M(0) UV(" << u0 << ' ' << v0 << ' ' << u0 + d << ' ' << v0 << ' ' << u0 + d
                << ' ' << v0 + d << ' ' << u0 << ' ' << v0 + d << ")\n";
        }
    out << "\t}\n}\nEof\n";
    return out.str();
}

void MqoObjectRead(benchmark::State& state) {
    const std::string text = gridModel(90);   // about 1 MB
    const std::string path = "/tmp/quorvane_bench_" + std::to_string(getpid()) + ".mqo";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    for (auto _ : state) {
        fk_MeshData mesh;
        if (!fk_ReadMQOObject(path.c_str(), "grid", -1, true, mesh)) {
            state.SkipWithError("the generated model did not read");
            break;
        }
        benchmark::DoNotOptimize(mesh.triangles.data());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(MqoObjectRead)->Unit(benchmark::kMillisecond);

}  // namespace
