/*
 * Builds the vertex and face lists of a MeshObject from shape primitives. Every shape appends its
 * vertices through addVertex and stores the returned indices in its faces, so shapes never share
 * or renumber earlier vertices. Boxes reduce to frustums, and frustums reduce to eight corners and
 * up to six quads made by addQuad. addFrustumZ reuses the y-axis frustum and turns only the
 * vertices it just added. addBlob and addSquareRing build their faces with per-corner texture
 * coordinates spread over a UVRect.
 */
#include "tools/mesh.h"

#include "tools/random.h"

int MeshObject::addVertex(Vec3 p) {
    vertices.push_back(p);
    // The new vertex is last, so its index is size - 1; faces refer to vertices by this index.
    return static_cast<int>(vertices.size()) - 1;
}

void MeshObject::addQuad(int a, int b, int c, int d, int material, UVRect uv) {
    MeshFace f;
    f.corners = 4;
    f.material = material;
    int idx[4] = {a, b, c, d};
    // Corners a, b, c, d are taken as top-left, bottom-left, bottom-right, top-right of the
    // picture, so they get (u0, v0), (u0, v1), (u1, v1), (u1, v0); with the default rectangle a
    // gets (0, 0) and c gets (1, 1).
    double us[4] = {uv.u0, uv.u0, uv.u1, uv.u1};
    double vs[4] = {uv.v0, uv.v1, uv.v1, uv.v0};
    for (int i = 0; i < 4; ++i) {
        f.vertex[i] = idx[i];
        f.u[i] = us[i];
        f.v[i] = vs[i];
    }
    faces.push_back(f);
}

// Unlike addQuad, the caller gives each corner's u and v; the face's fourth slot keeps its zeros.
void MeshObject::addTriangle(int a, int b, int c, int material, double u[3], double v[3]) {
    MeshFace f;
    f.corners = 3;
    f.material = material;
    int idx[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        f.vertex[i] = idx[i];
        f.u[i] = u[i];
        f.v[i] = v[i];
    }
    faces.push_back(f);
}

void MeshObject::addBox(Vec3 lo, Vec3 hi, int material, UVRect uv) {
    // The two corners become a frustum with equal ends: lo (0, 0, 0) and hi (2, 3, 4) give bottom
    // centre (1, 0, 2), top centre (1, 3, 2) and half sizes 1 and 2.
    Vec3 bottom{(lo.x + hi.x) * 0.5, lo.y, (lo.z + hi.z) * 0.5};
    Vec3 top{bottom.x, hi.y, bottom.z};
    double hx = (hi.x - lo.x) * 0.5, hz = (hi.z - lo.z) * 0.5;
    addFrustum(bottom, hx, hz, top, hx, hz, material, uv);
}

void MeshObject::addFrustum(Vec3 bottom, double bx, double bz, Vec3 top, double tx, double tz, int material,
                            UVRect uv) {
    // The same rectangle goes on all six sides, and the mask keeps its default, so every side is
    // built.
    UVRect sides[6] = {uv, uv, uv, uv, uv, uv};
    addFrustumSides(bottom, bx, bz, top, tx, tz, material, sides);
}

void MeshObject::addFrustumZ(Vec3 back, double bx, double by, double length, double fx, double fy, int material,
                             UVRect uv) {
    // Vertices from this index on are the ones this call adds; faces hold indices, so moving these
    // vertices afterwards moves the faces too.
    size_t first = vertices.size();
    // Built along +y at the origin, so before the turn the back half sizes bx and by lie on x and
    // z.
    addFrustum({0, 0, 0}, bx, by, {0, length, 0}, fx, fy, material, uv);
    // A quarter turn about x takes +y to +z and keeps the faces' winding: (x, y, z) -> (x, -z, y).
    for (size_t i = first; i < vertices.size(); ++i) {
        Vec3 p = vertices[i];
        // Example: the front centre (0, length, 0) goes to back + (0, 0, length), and a corner at
        // z = by goes to y = back.y - by.
        vertices[i] = {back.x + p.x, back.y - p.z, back.z + p.y};
    }
}

void MeshObject::addBoxSides(Vec3 lo, Vec3 hi, int material, const UVRect sides[6], unsigned mask) {
    // Same conversion as addBox, but the mask is passed on, so only the named sides get faces.
    Vec3 bottom{(lo.x + hi.x) * 0.5, lo.y, (lo.z + hi.z) * 0.5};
    Vec3 top{bottom.x, hi.y, bottom.z};
    double hx = (hi.x - lo.x) * 0.5, hz = (hi.z - lo.z) * 0.5;
    addFrustumSides(bottom, hx, hz, top, hx, hz, material, sides, mask);
}

void MeshObject::addFrustumSides(Vec3 bottom, double bx, double bz, Vec3 top, double tx, double tz, int material,
                                 const UVRect sides[6], unsigned mask) {
    // Corner (sx, sy, sz) with each sign 0 (low) or 1 (high).
    int c[2][2][2];
    // All eight corners are added whatever the mask says, so corners of left-out sides still stay
    // in the vertex list.
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx)
            for (int sz = 0; sz < 2; ++sz) {
                Vec3 centre = sy ? top : bottom;
                // The bottom corners use the bottom half sizes and the top corners the top ones,
                // which is what makes the shape taper.
                double hx = sy ? tx : bx, hz = sy ? tz : bz;
                c[sx][sy][sz] = addVertex({centre.x + (sx ? hx : -hx), centre.y, centre.z + (sz ? hz : -hz)});
            }
    // Each side as top-left, bottom-left, bottom-right, top-right seen from outside.
    if (mask & SideFront) addQuad(c[0][1][1], c[0][0][1], c[1][0][1], c[1][1][1], material, sides[0]);    // +z
    if (mask & SideBack) addQuad(c[1][1][0], c[1][0][0], c[0][0][0], c[0][1][0], material, sides[1]);     // -z
    if (mask & SideRight) addQuad(c[1][1][1], c[1][0][1], c[1][0][0], c[1][1][0], material, sides[2]);    // +x
    if (mask & SideLeft) addQuad(c[0][1][0], c[0][0][0], c[0][0][1], c[0][1][1], material, sides[3]);     // -x
    if (mask & SideTop) addQuad(c[0][1][0], c[0][1][1], c[1][1][1], c[1][1][0], material, sides[4]);      // +y
    if (mask & SideBottom) addQuad(c[0][0][1], c[0][0][0], c[1][0][0], c[1][0][1], material, sides[5]);   // -y
}

void MeshObject::addBlob(Vec3 centre, Vec3 radii, int slices, int stacks, double roughness, unsigned seed, int material,
                         UVRect uv) {
    auto bump = [&](int j, int i) {
        // Seeding from i % slices gives the seam column i = slices the same noise as i = 0, so the
        // duplicated seam vertices land on the same spot and the surface closes; the same seed, j
        // and i always give the same bump.
        Random r(seed * 7777ull + static_cast<uint64_t>(j) * 131ull + static_cast<uint64_t>(i % slices));
        return 1.0 + roughness * (r.unit() * 2.0 - 1.0);
    };
    auto point = [&](double theta, double phi, double scale) {
        // theta runs from 0 at the +y pole to pi at the -y pole, and phi runs around y; theta =
        // pi/2 with phi = 0 gives direction (1, 0, 0), so the point is centre + (radii.x * scale,
        // 0, 0).
        Vec3 d{std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)};
        return Vec3{centre.x + radii.x * d.x * scale, centre.y + radii.y * d.y * scale,
                    centre.z + radii.z * d.z * scale};
    };
    int top = addVertex(point(0, 0, bump(0, 0)));
    std::vector<std::vector<int>> rings;
    // Rings are stacks 1 .. stacks - 1, so rings[j] is stack j + 1 and there are stacks - 1 of
    // them; rings[0] and rings.back() below need stacks to be at least 2.
    for (int j = 1; j < stacks; ++j) {
        std::vector<int> ring;
        double theta = kPi * j / stacks;
        // Each ring has slices + 1 vertices: the last repeats the first position but carries u1
        // instead of u0, so the texture wraps without running backwards.
        for (int i = 0; i <= slices; ++i) ring.push_back(addVertex(point(theta, 2 * kPi * i / slices, bump(j, i))));
        rings.push_back(ring);
    }
    int bottom = addVertex(point(kPi, 0, bump(stacks, 0)));
    // U and V spread the rectangle evenly: with 8 slices and the default rectangle, U(2) = 0.25;
    // V(0) is the top pole and V(stacks) the bottom pole.
    auto U = [&](int i) { return uv.u0 + (uv.u1 - uv.u0) * i / slices; };
    auto V = [&](int j) { return uv.v0 + (uv.v1 - uv.v0) * j / stacks; };
    for (int i = 0; i < slices; ++i) {
        // The pole corner takes the middle u of its column.
        double u[3] = {(U(i) + U(i + 1)) * 0.5, U(i), U(i + 1)};
        double v[3] = {V(0), V(1), V(1)};
        addTriangle(top, rings[0][static_cast<size_t>(i)], rings[0][static_cast<size_t>(i) + 1], material, u, v);
    }
    // Quad bands between neighbouring rings: with stacks 4 there are 3 rings and 2 quad bands,
    // which with the two triangle fans makes four bands in all.
    for (size_t j = 0; j + 1 < rings.size(); ++j)
        for (int i = 0; i < slices; ++i) {
            size_t a = static_cast<size_t>(i);
            MeshFace f;
            f.corners = 4;
            f.material = material;
            int idx[4] = {rings[j][a], rings[j + 1][a], rings[j + 1][a + 1], rings[j][a + 1]};
            double us[4] = {U(i), U(i), U(i + 1), U(i + 1)};
            // rings[j] is stack j + 1, so its quads span the rows V(j + 1) to V(j + 2).
            int jj = static_cast<int>(j) + 1;
            double vs[4] = {V(jj), V(jj + 1), V(jj + 1), V(jj)};
            for (int k = 0; k < 4; ++k) {
                f.vertex[k] = idx[k];
                f.u[k] = us[k];
                f.v[k] = vs[k];
            }
            faces.push_back(f);
        }
    const std::vector<int>& last = rings.back();
    for (int i = 0; i < slices; ++i) {
        double u[3] = {U(i), (U(i) + U(i + 1)) * 0.5, U(i + 1)};
        double v[3] = {V(stacks - 1), V(stacks), V(stacks - 1)};
        // In the bottom fan the pole is the middle corner, which matches the middle u and
        // V(stacks) given to it.
        addTriangle(last[static_cast<size_t>(i)], bottom, last[static_cast<size_t>(i) + 1], material, u, v);
    }
}

void MeshObject::addSquareRing(Vec3 centre, double inner, double outer, double height, int material, UVRect uv) {
    // The strip on the +z side, then the same strip turned a quarter at a time about y.
    double xz[4][2] = {{-inner, inner}, {-outer, outer}, {outer, outer}, {inner, inner}};
    for (int turn = 0; turn < 4; ++turn) {
        int idx[4];
        for (int k = 0; k < 4; ++k) {
            double x = xz[k][0], z = xz[k][1];
            for (int t = 0; t < turn; ++t) {
                // (x, z) -> (z, -x) is one quarter turn; applying it turn times carries the +z
                // strip to the other three sides.
                double nx = z, nz = -x;
                x = nx;
                z = nz;
            }
            // y is height itself, not centre.y + height; each strip adds its own four vertices, so
            // the ring has 16 vertices and 4 quads, and each quad shows the whole uv.
            idx[k] = addVertex({centre.x + x, height, centre.z + z});
        }
        addQuad(idx[0], idx[1], idx[2], idx[3], material, uv);
    }
}
