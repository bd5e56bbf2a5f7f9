#pragma once

#include <string>
#include <vector>

#include "tools/geometry.h"

// One face of a mesh object: 3 or 4 corners counter-clockwise seen from outside, each with a
// texture coordinate (u to the right, v downward from the picture's top, both 0..1).
struct MeshFace {
    int corners = 0;
    int vertex[4] = {0, 0, 0, 0};
    double u[4] = {0, 0, 0, 0};
    double v[4] = {0, 0, 0, 0};
    int material = 0;
};

// A rectangle of a texture picture in 0..1 coordinates (u0, v0 top-left).
struct UVRect {
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A named object of a Metasequoia model: vertices in model coordinates and faces.
struct MeshObject {
    std::string name;
    bool smooth = false;   // smoothed normals (rounded rock) or flat facets
    std::vector<Vec3> vertices;
    std::vector<MeshFace> faces;

    int addVertex(Vec3 p);
    void addQuad(int a, int b, int c, int d, int material, UVRect uv);
    void addTriangle(int a, int b, int c, int material, double u[3], double v[3]);

    // A box between two corners; each of the six sides shows the whole rectangle uv.
    void addBox(Vec3 lo, Vec3 hi, int material, UVRect uv = {});
    // Sides of a box, as bits of a mask.
    enum BoxSide : unsigned { SideFront = 1, SideBack = 2, SideRight = 4, SideLeft = 8, SideTop = 16, SideBottom = 32 };
    // The sides of a box between two corners that the mask names (sides that can never be seen
    // left out), with one rectangle per side in the order +z, -z, +x, -x, +y, -y as in
    // addFrustumSides.
    void addBoxSides(Vec3 lo, Vec3 hi, int material, const UVRect sides[6], unsigned mask);
    // A box whose y-sides are the rectangles [bottom centre +- bottom half size] and
    // [top centre +- top half size] (x and z half sizes): tapered limbs and slabs.
    void addFrustum(Vec3 bottom, double bottomHalfX, double bottomHalfZ, Vec3 top, double topHalfX, double topHalfZ,
                    int material, UVRect uv = {});
    // The same with one rectangle per side, in the order +z, -z, +x, -x, +y, -y.
    void addFrustumSides(Vec3 bottom, double bottomHalfX, double bottomHalfZ, Vec3 top, double topHalfX,
                         double topHalfZ, int material, const UVRect sides[6], unsigned mask = 63);
    // A frustum along +z: back face centred on back with half sizes (x, y), front face on
    // back + (0, 0, length): blades and toes.
    void addFrustumZ(Vec3 back, double backHalfX, double backHalfY, double length, double frontHalfX, double frontHalfY,
                     int material, UVRect uv = {});
    // A sphere of slices x stacks quads scaled by radii, with each vertex pushed out by
    // 1 + roughness * (noise in -1..1) from the seed: rocks when roughness > 0. uv wraps around.
    void addBlob(Vec3 centre, Vec3 radii, int slices, int stacks, double roughness, unsigned seed, int material,
                 UVRect uv = {});
    // A flat ring in the plane y = height around centre, from inner to outer half size (square).
    void addSquareRing(Vec3 centre, double inner, double outer, double height, int material, UVRect uv = {});
};
