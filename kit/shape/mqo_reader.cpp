// Metasequoia text model files ("Metasequoia Document", "Format Text Ver 1.0" and 1.1): one named
// object's vertices and faces into a triangle mesh. The reader trusts nothing in the file: counts
// only bound what is reserved by what the remaining bytes can hold, every index is checked
// before use, and any malformed line ends the read with false.

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "kit/data_file.h"
#include "kit/shape/mesh.h"

namespace {

using std::string_view;

// Metasequoia's defaults for an object that does not state them.
constexpr bool kDefaultSmooth = true;
constexpr double kDefaultFacetDegrees = 59.5;
constexpr double kPi = 3.14159265358979323846;
// Smoothing compares every pair of faces that share a vertex. Past this many comparisons (a
// vertex shared by thousands of faces) each vertex takes the plain average of its faces, which
// costs one pass, so no file can make the read quadratic.
constexpr std::size_t kMostSmoothingComparisons = 20'000'000;
// The fewest bytes a vertex line ("0 0 0" and a line feed) and a face line ("3 V(0 0 0)" and a
// line feed) take: what is reserved for a block never exceeds what the rest of the file holds.
constexpr std::size_t kLeastVertexLine = 6;
constexpr std::size_t kLeastFaceLine = 11;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

string_view trim(string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The next blank-separated word of s, removed from s; empty at the end.
string_view nextWord(string_view& s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    std::size_t n = 0;
    while (n < s.size() && !isBlank(s[n])) ++n;
    string_view word = s.substr(0, n);
    s.remove_prefix(n);
    return word;
}

bool readInt(string_view word, int& out) {
    if (word.empty()) return false;
    long long value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return false;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool readFloat(string_view word, float& out) {
    if (word.empty()) return false;
    float value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Lines of the text; a line ends at a line feed, a carriage return before it is dropped.
class Lines {
public:
    Lines(const char* text, std::size_t size) : at_(text), end_(text + size) {}
    bool next(string_view& line) {
        if (at_ >= end_) return false;
        const char* feed = static_cast<const char*>(std::memchr(at_, '\n', end_ - at_));
        const char* stop = feed != nullptr ? feed : end_;
        line = string_view(at_, stop - at_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at_ = feed != nullptr ? feed + 1 : end_;
        return true;
    }
    std::size_t bytesLeft() const { return static_cast<std::size_t>(end_ - at_); }

private:
    const char* at_;
    const char* end_;
};

// Change of block depth across a line: braces outside double-quoted names.
int braceBalance(string_view line) {
    int balance = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '{') ++balance;
        else if (!quoted && c == '}') --balance;
    }
    return balance;
}

// `Object "name" {`: answers the name, from after the first double quote to the last one.
bool objectLine(string_view line, string_view& name, bool& opens) {
    line = trim(line);
    constexpr string_view kObject = "Object";
    if (line.substr(0, kObject.size()) != kObject) return false;
    line.remove_prefix(kObject.size());
    if (line.empty() || !isBlank(line.front())) return false;
    line = trim(line);
    if (line.empty() || line.front() != '"') return false;
    const std::size_t last = line.rfind('"');
    if (last == 0) return false;
    name = line.substr(1, last - 1);
    opens = trim(line.substr(last + 1)) == "{";
    return true;
}

// `keyword N {` opening a block of N lines.
bool blockHeader(string_view rest, int& count) {
    if (!readInt(nextWord(rest), count) || count < 0) return false;
    return trim(rest) == "{";
}

struct Face {
    int corners = 0;
    int v[4] = {0, 0, 0, 0};
    float uv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int material = -1;   // -1: the face names no material
};

// `n V(...) M(m) UV(...)` and attributes that are not read (COL, CRS, ...).
bool faceLine(string_view line, Face& face) {
    string_view rest = line;
    if (!readInt(nextWord(rest), face.corners)) return false;
    // Two corners are an edge; Metasequoia writes no other counts for its text format.
    if (face.corners < 2 || face.corners > 4) return false;
    bool haveCorners = false, haveMaterial = false, haveUVs = false;
    for (;;) {
        rest = trim(rest);
        if (rest.empty()) break;
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.find(')');
        if (open == string_view::npos || close == string_view::npos || close < open) return false;
        const string_view key = rest.substr(0, open);
        string_view values = rest.substr(open + 1, close - open - 1);
        rest.remove_prefix(close + 1);
        if (key == "V") {
            if (haveCorners) return false;
            haveCorners = true;
            for (int i = 0; i < face.corners; ++i)
                if (!readInt(nextWord(values), face.v[i]) || face.v[i] < 0) return false;
        } else if (key == "M") {
            if (haveMaterial) return false;
            haveMaterial = true;
            if (!readInt(nextWord(values), face.material)) return false;
        } else if (key == "UV") {
            if (haveUVs) return false;
            haveUVs = true;
            for (int i = 0; i < face.corners * 2; ++i)
                if (!readFloat(nextWord(values), face.uv[i])) return false;
        } else {
            if (key.empty() || key.find_first_of(" \t") != string_view::npos) return false;
            continue;
        }
        if (!trim(values).empty()) return false;   // more numbers than the face has corners
    }
    return haveCorners;
}

struct ObjectData {
    bool smooth = kDefaultSmooth;
    double facetDegrees = kDefaultFacetDegrees;
    std::vector<float> positions;
    std::vector<Face> faces;
    bool haveVertices = false, haveFaces = false;
};

bool vertexBlock(Lines& lines, int count, ObjectData& object) {
    object.positions.reserve(3 * std::min<std::size_t>(count, lines.bytesLeft() / kLeastVertexLine));
    string_view line;
    int read = 0;
    while (lines.next(line)) {
        string_view rest = trim(line);
        if (rest.empty()) continue;
        if (rest == "}") return read == count;
        if (read == count) return false;
        float xyz[3];
        for (float& c : xyz)
            if (!readFloat(nextWord(rest), c)) return false;
        if (!rest.empty() && !trim(rest).empty()) return false;
        object.positions.insert(object.positions.end(), xyz, xyz + 3);
        ++read;
    }
    return false;
}

bool faceBlock(Lines& lines, int count, ObjectData& object) {
    object.faces.reserve(std::min<std::size_t>(count, lines.bytesLeft() / kLeastFaceLine));
    string_view line;
    int read = 0;
    while (lines.next(line)) {
        string_view rest = trim(line);
        if (rest.empty()) continue;
        if (rest == "}") return read == count;
        if (read == count) return false;
        Face face;
        if (!faceLine(rest, face)) return false;
        object.faces.push_back(face);
        ++read;
    }
    return false;
}

// The body of the object after its opening line, up to its closing brace.
bool objectBody(Lines& lines, ObjectData& object) {
    string_view line;
    int depth = 1;   // inside the object's braces
    while (lines.next(line)) {
        if (depth == 1) {
            string_view rest = trim(line);
            const string_view key = nextWord(rest);
            int count = 0;
            if (key == "vertex") {
                if (object.haveVertices || !blockHeader(rest, count)) return false;
                object.haveVertices = true;
                if (!vertexBlock(lines, count, object)) return false;
                continue;
            }
            if (key == "face") {
                if (object.haveFaces || !blockHeader(rest, count)) return false;
                object.haveFaces = true;
                if (!faceBlock(lines, count, object)) return false;
                continue;
            }
            if (key == "shading") {
                int shading = 0;
                if (!readInt(nextWord(rest), shading)) return false;
                object.smooth = shading != 0;
                continue;
            }
            if (key == "facet") {
                float facet = 0;
                if (!readFloat(nextWord(rest), facet)) return false;
                object.facetDegrees = facet;
                continue;
            }
        }
        depth += braceBalance(line);
        if (depth <= 0) return depth == 0;
    }
    return false;   // the file ended inside the object
}

struct Normal {
    double x = 0, y = 0, z = 0;
    void add(const Normal& o) {
        x += o.x;
        y += o.y;
        z += o.z;
    }
    double dot(const Normal& o) const { return x * o.x + y * o.y + z * o.z; }
    bool unit() {
        const double length = std::sqrt(x * x + y * y + z * z);
        if (!(length > 1e-12) || !std::isfinite(length)) return false;
        x /= length;
        y /= length;
        z /= length;
        return true;
    }
};

// A face's corners as they go into the mesh: reversed, so counter-clockwise from the front.
void counterClockwise(const Face& face, int order[4]) {
    for (int i = 0; i < face.corners; ++i) order[i] = face.corners - 1 - i;
}

// Newell's normal of a face, unit length, or zero for a face without area.
Normal faceNormal(const Face& face, const std::vector<float>& positions) {
    int order[4];
    counterClockwise(face, order);
    Normal n;
    for (int i = 0; i < face.corners; ++i) {
        const float* a = &positions[3 * static_cast<std::size_t>(face.v[order[i]])];
        const float* b = &positions[3 * static_cast<std::size_t>(face.v[order[(i + 1) % face.corners]])];
        n.x += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
        n.y += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
        n.z += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
    }
    if (!n.unit()) return Normal();
    return n;
}

// Normals of the taken faces' corners by the object's shading: flat, or smoothed at each vertex
// over the faces around it within the facet angle.
class CornerNormals {
public:
    CornerNormals(const std::vector<const Face*>& faces, const ObjectData& object, bool smooth)
        : faces_(faces), smooth_(smooth) {
        normals_.resize(faces.size());
        for (std::size_t f = 0; f < faces.size(); ++f) normals_[f] = faceNormal(*faces[f], object.positions);
        if (!smooth) return;

        // Faces around each vertex, as offsets into one array (each face once per vertex).
        const std::size_t vertexCount = object.positions.size() / 3;
        start_.assign(vertexCount + 1, 0);
        for (const Face* face : faces)
            for (int c = 0; c < face->corners; ++c)
                if (!usesEarlier(*face, c)) ++start_[face->v[c] + 1];
        for (std::size_t v = 0; v < vertexCount; ++v) start_[v + 1] += start_[v];
        around_.resize(start_[vertexCount]);
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t f = 0; f < faces.size(); ++f)
            for (int c = 0; c < faces[f]->corners; ++c)
                if (!usesEarlier(*faces[f], c)) around_[fill[faces[f]->v[c]]++] = f;

        std::size_t comparisons = 0;
        for (std::size_t v = 0; v < vertexCount; ++v) {
            const std::size_t n = start_[v + 1] - start_[v];
            comparisons += n * n;
            if (comparisons > kMostSmoothingComparisons) break;
        }
        byFacet_ = comparisons <= kMostSmoothingComparisons;
        facetCos_ = std::cos(object.facetDegrees * kPi / 180.0);
        if (!byFacet_) {
            average_.resize(vertexCount);
            for (std::size_t v = 0; v < vertexCount; ++v)
                for (std::size_t i = start_[v]; i < start_[v + 1]; ++i) average_[v].add(normals_[around_[i]]);
        }
    }

    // The normal at corner c of taken face f.
    Normal at(std::size_t f, int c) const {
        if (!smooth_) return normals_[f];
        const std::size_t v = faces_[f]->v[c];
        Normal sum;
        if (byFacet_) {
            for (std::size_t i = start_[v]; i < start_[v + 1]; ++i) {
                const Normal& other = normals_[around_[i]];
                if (around_[i] == f || other.dot(normals_[f]) >= facetCos_ - 1e-9) sum.add(other);
            }
        } else {
            sum = average_[v];
        }
        return sum.unit() ? sum : normals_[f];
    }

private:
    static bool usesEarlier(const Face& face, int c) {
        for (int e = 0; e < c; ++e)
            if (face.v[e] == face.v[c]) return true;
        return false;
    }

    const std::vector<const Face*>& faces_;
    bool smooth_;
    std::vector<Normal> normals_;       // per taken face
    std::vector<std::size_t> start_;    // per vertex, its first entry in around_
    std::vector<std::size_t> around_;   // taken faces around each vertex
    std::vector<Normal> average_;       // per vertex, when comparisons would be too many
    bool byFacet_ = true;
    double facetCos_ = 0.0;
};

bool buildMesh(ObjectData& object, int materialIndex, bool wantUVs, bool smoothByFile, fk_MeshData& mesh) {
    const std::size_t vertexCount = object.positions.size() / 3;
    std::vector<const Face*> taken;
    for (const Face& face : object.faces) {
        for (int c = 0; c < face.corners; ++c)
            if (static_cast<std::size_t>(face.v[c]) >= vertexCount) return false;
        if (face.corners < 3) continue;
        if (materialIndex >= 0 && face.material != materialIndex) continue;
        taken.push_back(&face);
    }
    const CornerNormals normals(taken, object, smoothByFile && object.smooth);

    std::size_t corners = 0;
    for (const Face* face : taken) corners += 3 * static_cast<std::size_t>(face->corners - 2);
    fk_MeshData built;
    built.triangles.reserve(corners);
    built.cornerNormals.reserve(corners * 3);
    if (wantUVs) built.cornerUVs.reserve(corners * 2);
    for (std::size_t f = 0; f < taken.size(); ++f) {
        const Face& face = *taken[f];
        Normal cornerNormal[4];
        for (int c = 0; c < face.corners; ++c) cornerNormal[c] = normals.at(f, c);
        int order[4];
        counterClockwise(face, order);
        const int fan[2][3] = {{order[0], order[1], order[2]}, {order[0], order[2], order[3]}};
        for (int t = 0; t < face.corners - 2; ++t)
            for (int corner : fan[t]) {
                built.triangles.push_back(face.v[corner]);
                const Normal& n = cornerNormal[corner];
                built.cornerNormals.insert(built.cornerNormals.end(), {float(n.x), float(n.y), float(n.z)});
                if (wantUVs)
                    built.cornerUVs.insert(built.cornerUVs.end(),
                                           {face.uv[2 * corner], 1.0f - face.uv[2 * corner + 1]});
            }
    }
    built.positions = std::move(object.positions);
    mesh = std::move(built);
    return true;
}

}   // namespace

bool fk_ParseMQOObject(const char* text, std::size_t size, const char* objectName, int materialIndex, bool wantUVs,
                       fk_MeshData& mesh, bool smoothByFile) {
    mesh.clear();
    if (text == nullptr || objectName == nullptr) return false;
    const string_view wanted(objectName);
    Lines lines(text, size);
    string_view line;
    int depth = 0;
    while (lines.next(line)) {
        string_view name;
        bool opens = false;
        if (depth == 0 && objectLine(line, name, opens) && name == wanted) {
            ObjectData object;
            if (!opens || !objectBody(lines, object)) return false;
            return buildMesh(object, materialIndex, wantUVs, smoothByFile, mesh);
        }
        depth += braceBalance(line);
        if (depth < 0) depth = 0;   // a stray closing brace closes nothing
    }
    return false;
}

bool fk_ReadMQOObject(const char* path, const char* objectName, int materialIndex, bool wantUVs, fk_MeshData& mesh,
                      bool smoothByFile) {
    mesh.clear();
    std::string text;
    if (fk_ReadDataFile(path, fk_TextFileMaxBytes, text) != fk_DataFile::Ready) return false;
    return fk_ParseMQOObject(text.data(), text.size(), objectName, materialIndex, wantUVs, mesh, smoothByFile);
}
