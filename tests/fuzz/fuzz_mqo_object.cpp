// Any bytes as a Metasequoia file: the reader answers true or false, and a true answer is a
// mesh whose every index and array size agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit/shape/mesh.h"

namespace {
void check(bool ok, const fk_MeshData& mesh, bool wantUVs) {
    if (!ok) {
        if (!mesh.positions.empty() || !mesh.triangles.empty()) std::abort();
        return;
    }
    const std::size_t corners = mesh.triangles.size();
    if (corners % 3 != 0 || mesh.positions.size() % 3 != 0) std::abort();
    if (mesh.cornerNormals.size() != corners * 3) std::abort();
    if (mesh.cornerUVs.size() != (wantUVs ? corners * 2 : 0)) std::abort();
    for (int v : mesh.triangles)
        if (v < 0 || v >= mesh.vertexCount()) std::abort();
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the material filter and the flags; names the fuzzer can find quickly,
    // and two that the data set's models hold.
    if (size == 0) return 0;
    const int material = static_cast<int>(data[0] % 4) - 1;
    const bool wantUVs = (data[0] & 0x10) != 0;
    const bool smooth = (data[0] & 0x20) != 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    for (const char* name : {"a", "body", "cube"}) {
        fk_MeshData mesh;
        const bool ok = fk_ParseMQOObject(text, size - 1, name, material, wantUVs, mesh, smooth);
        check(ok, mesh, wantUVs);
    }
    return 0;
}
