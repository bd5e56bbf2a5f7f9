// Reading a smooth-shaded, textured mesh of 1,000, 10,000 and 100,000 faces: our Metasequoia
// reader (faces split into triangles, smooth normals by the facet angle, texture coordinates)
// against the same geometry as Wavefront OBJ through assimp, with its triangulation, smooth
// normals and the joining of identical corners into shared vertices (which our reader gets for
// free from the file's own vertex list). Each file is written once and read whole, from the file
// system, on every iteration; both sides must answer the same vertex and triangle counts.
//
// Two ways: reads one after another in the benchmark's process (memory the allocator gave back
// to the system after one read is asked for again by the next), and a single read in a process
// of its own, as a program reads a model once at start-up (every page it needs is fresh).
//
// The mesh is a bumpy closed body like the characters' parts: rings of quads between two caps
// of triangles, one texture over it all. Every vertex has one texture coordinate (the seam and
// the poles carry their own copies), so joining corners in assimp gives back the file's
// vertices exactly.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "kit/shape/mesh.h"

#ifdef QUORVANE_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

// Segments around and rings from pole to pole; faces = segments x rings.
struct Layout {
    int segments, rings;
};
Layout layoutFor(int faces) {
    switch (faces) {
    case 1000: return {40, 25};
    case 10000: return {100, 100};
    default: return {400, 250};   // 100,000
    }
}

struct Body {
    std::string mqoPath, objPath;
    long mqoBytes = 0, objBytes = 0;
    int vertices = 0, triangles = 0;   // as both readers must answer them
};

struct Point {
    double x, y, z, u, v;
};

// The point at segment i (0 .. segments, the last one the seam's copy of the first) and ring j
// (0 and rings are the poles).
Point bodyPoint(const Layout& l, double i, double j) {
    const double theta = 2.0 * kPi * i / l.segments, phi = kPi * j / l.rings;
    const double bump = 1.0 + 0.08 * std::sin(3.0 * theta) * std::sin(4.0 * phi);
    const double r = 40.0 * bump;
    return {r * std::sin(phi) * std::cos(theta), 60.0 * bump * std::cos(phi), r * std::sin(phi) * std::sin(theta),
            i / l.segments, j / l.rings};
}

// Writes both files for a body of `faces` faces and answers their paths and counts.
Body writeBody(int faces) {
    const Layout l = layoutFor(faces);
    // Vertex numbers: the top pole's copies (one per segment), the inner rings (segments + 1
    // each), the bottom pole's copies.
    const int top = 0, inner = l.segments, bottom = inner + (l.rings - 1) * (l.segments + 1);
    auto ring = [&](int j, int i) { return inner + (j - 1) * (l.segments + 1) + i; };
    std::vector<Point> points;
    for (int i = 0; i < l.segments; ++i) points.push_back(bodyPoint(l, i + 0.5, 0));
    for (int j = 1; j < l.rings; ++j)
        for (int i = 0; i <= l.segments; ++i) points.push_back(bodyPoint(l, i, j));
    for (int i = 0; i < l.segments; ++i) points.push_back(bodyPoint(l, i + 0.5, l.rings));

    // Faces with their corners as the outside sees them counter-clockwise.
    std::vector<std::vector<int>> polygons;
    for (int i = 0; i < l.segments; ++i) polygons.push_back({top + i, ring(1, i + 1), ring(1, i)});
    for (int j = 1; j + 1 < l.rings; ++j)
        for (int i = 0; i < l.segments; ++i)
            polygons.push_back({ring(j, i), ring(j, i + 1), ring(j + 1, i + 1), ring(j + 1, i)});
    for (int i = 0; i < l.segments; ++i)
        polygons.push_back({bottom + i, ring(l.rings - 1, i), ring(l.rings - 1, i + 1)});

    Body body;
    const std::string stem = "/tmp/quorvane_bench_" + std::to_string(getpid()) + "_" + std::to_string(faces);
    body.mqoPath = stem + ".mqo";
    body.objPath = stem + ".obj";
    body.vertices = static_cast<int>(points.size());
    for (const auto& p : polygons) body.triangles += static_cast<int>(p.size()) - 2;

    // Metasequoia lists corners clockwise and texture v downward, as the modeller writes them.
    std::string mqo =
        "Metasequoia Document\nFormat Text Ver 1.0\n\nMaterial 1 {\n"
        "\t\"rock\" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600) emi(0.000) "
        "spc(0.000) power(5.00) tex(\"rock.png\")\n}\n"
        "Object \"body\" {\n\tdepth 0\n\tvisible 15\n\tshading 1\n\tfacet 59.5\n";
    std::string obj = "# the same body\n";
    char line[256];
    mqo += "\tvertex " + std::to_string(points.size()) + " {\n";
    for (const Point& p : points) {
        std::snprintf(line, sizeof line, "\t\t%.4f %.4f %.4f\n", p.x, p.y, p.z);
        mqo += line;
        std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", p.x, p.y, p.z);
        obj += line;
    }
    for (const Point& p : points) {
        std::snprintf(line, sizeof line, "vt %.5f %.5f\n", p.u, 1.0 - p.v);
        obj += line;
    }
    mqo += "\t}\n\tface " + std::to_string(polygons.size()) + " {\n";
    for (const auto& p : polygons) {
        std::string v = "\t\t" + std::to_string(p.size()) + " V(", uv = " M(0) UV(";
        std::string f = "f";
        for (std::size_t k = 0; k < p.size(); ++k) {
            const int corner = p[p.size() - 1 - k];
            v += std::to_string(corner) + (k + 1 < p.size() ? " " : ")");
            std::snprintf(line, sizeof line, "%.5f %.5f%s", points[corner].u, points[corner].v,
                          k + 1 < p.size() ? " " : ")\n");
            uv += line;
            f += " " + std::to_string(p[k] + 1) + "/" + std::to_string(p[k] + 1);
        }
        mqo += v + uv;
        obj += f + "\n";
    }
    mqo += "\t}\n}\nEof\n";
    std::ofstream(body.mqoPath, std::ios::binary | std::ios::trunc) << mqo;
    std::ofstream(body.objPath, std::ios::binary | std::ios::trunc) << obj;
    body.mqoBytes = static_cast<long>(mqo.size());
    body.objBytes = static_cast<long>(obj.size());
    return body;
}

// Written on first use, removed at exit.
const Body& body(int faces) {
    struct Written {
        std::map<int, Body> bodies;
        ~Written() {
            for (const auto& b : bodies) {
                std::remove(b.second.mqoPath.c_str());
                std::remove(b.second.objPath.c_str());
            }
        }
    };
    static Written written;
    auto found = written.bodies.find(faces);
    if (found == written.bodies.end()) found = written.bodies.emplace(faces, writeBody(faces)).first;
    return found->second;
}

using fresh_process::minorFaults;

// Besides the counts: the pages the process had to be given afresh per read (memory the
// allocator handed back to the system after the last read and asked for again).
void countersFor(benchmark::State& state, const Body& b, long bytes, long faults) {
    state.counters["page_faults_per_read"] =
        state.iterations() > 0 ? static_cast<double>(faults) / state.iterations() : 0.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["vertices"] = b.vertices;
    state.counters["triangles"] = b.triangles;
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

template <class Read>
void freshReads(benchmark::State& state, const Body& b, long bytes, Read read) {
    long faults = 0;
    for (auto _ : state) {
        const fresh_process::Run r = fresh_process::runInChild(read);
        if (r.seconds < 0) {
            state.SkipWithError("the read in a process of its own failed or gave other counts");
            return;
        }
        state.SetIterationTime(r.seconds);
        faults += r.faults;
    }
    countersFor(state, b, bytes, faults);
}

// Reads the body's Metasequoia file; true when it read with the file's counts.
bool oursReads(const Body& b) {
    fk_MeshData mesh;
    const bool read = fk_ReadMQOObject(b.mqoPath.c_str(), "body", -1, true, mesh) && mesh.vertexCount() == b.vertices &&
                      mesh.triangleCount() == b.triangles;
    benchmark::DoNotOptimize(mesh.cornerNormals.data());
    return read;
}

void BM_MqoRead(benchmark::State& state) {
    const Body& b = body(static_cast<int>(state.range(0)));
    const long faults = minorFaults();
    for (auto _ : state) {
        if (!oursReads(b)) {
            state.SkipWithError("the generated model did not read, or not with the file's counts");
            return;
        }
    }
    countersFor(state, b, b.mqoBytes, minorFaults() - faults);
}
BENCHMARK(BM_MqoRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MqoReadFresh(benchmark::State& state) {
    const Body& b = body(static_cast<int>(state.range(0)));
    freshReads(state, b, b.mqoBytes, [&b] { return oursReads(b); });
}
BENCHMARK(BM_MqoReadFresh)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef QUORVANE_BENCH_ASSIMP
// Reads the body's OBJ file with assimp's triangulation, smooth normals and joining of identical
// corners; answers what was wrong, or nullptr when it read with normals and our counts.
const char* assimpReads(Assimp::Importer& importer, const Body& b) {
    const unsigned steps = aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices;
    const aiScene* scene = importer.ReadFile(b.objPath, steps);
    if (scene == nullptr) return "assimp did not read the generated model";
    long vertices = 0, triangles = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        vertices += scene->mMeshes[m]->mNumVertices;
        triangles += scene->mMeshes[m]->mNumFaces;
        if (!scene->mMeshes[m]->HasNormals()) return "assimp made no normals";
    }
    if (vertices != b.vertices || triangles != b.triangles)
        return "assimp's vertex or triangle count differs from ours";
    benchmark::DoNotOptimize(scene->mMeshes[0]->mNormals);
    return nullptr;
}

void BM_AssimpObjRead(benchmark::State& state) {
    const Body& b = body(static_cast<int>(state.range(0)));
    Assimp::Importer importer;   // built once: its set-up is not part of a read
    const long faults = minorFaults();
    for (auto _ : state) {
        if (const char* wrong = assimpReads(importer, b)) {
            state.SkipWithError(wrong);
            return;
        }
    }
    countersFor(state, b, b.objBytes, minorFaults() - faults);
}
BENCHMARK(BM_AssimpObjRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AssimpObjReadFresh(benchmark::State& state) {
    const Body& b = body(static_cast<int>(state.range(0)));
    freshReads(state, b, b.objBytes, [&b] {
        Assimp::Importer importer;   // set up before the clock starts
        return assimpReads(importer, b) == nullptr;
    });
}
BENCHMARK(BM_AssimpObjReadFresh)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}   // namespace
