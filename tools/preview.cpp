/*
 * A software rasteriser for rigs that works in several stages. It first composes each joint's turn
 * and key position into a world placement. It then carries every mesh vertex by its joint and
 * projects each face's triangles through a pinhole camera. Each pixel is shaded with one
 * directional light, the material colour and an optional texture sample. A single depth buffer,
 * shared by all objects, decides which triangle owns each pixel.
 */
#include "tools/preview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A joint's world rotation and position.
struct Placement {
    Quat rot;
    Vec3 pos;
};

// Applies b inside a's frame: the rotations multiply, and b's position is turned by a and then
// offset by a's position.
Placement compose(const Placement& a, const Placement& b) { return {a.rot * b.rot, a.pos + rotate(a.rot, b.pos)}; }

// Pixel position, camera depth and texture coordinates of one projected corner.
struct ScreenVertex {
    double x, y, depth;
    double u, v;
};

}   // namespace

void renderRig(Picture& picture, const Rig& rig, const RigPose& pose, const PreviewCamera& camera,
               const std::map<std::string, Picture>& textures) {
    const int w = picture.width(), h = picture.height();
    // Starts at infinity so the first triangle covering a pixel always passes the depth test.
    std::vector<double> zbuf(static_cast<size_t>(w) * h, std::numeric_limits<double>::infinity());

    std::vector<Placement> global(rig.joints.size());
    for (size_t k = 0; k < rig.joints.size(); ++k) {
        Placement local{eulerRotation(pose.angles[k]), rig.keyPosition(static_cast<int>(k), pose)};
        // This reads the parent's entry, so the result is right only when each parent's number is
        // below its child's.
        global[k] = k == 0 ? local : compose(global[static_cast<size_t>(rig.joints[k].parent)], local);
    }

    Vec3 forward = normalized(camera.target - camera.eye);
    Vec3 right = normalized(cross(forward, {0, 1, 0}));
    // This is a right-handed camera basis built from world up: right is forward × up, and the true
    // up is right × forward.
    Vec3 up = cross(right, forward);
    // Pixels per unit at depth 1: with height 450 and 40°, 225 / tan 20° ≈ 618.
    double focal = (h * 0.5) / std::tan(degrees(camera.fovDegrees) * 0.5);
    Vec3 light = normalized({-0.4, 0.8, 0.6});

    for (size_t o = 0; o < rig.model.objects.size(); ++o) {
        const MeshObject& obj = rig.model.objects[o];
        // Object o belongs to joint o + 1, since joint 0 is the base.
        const Placement& g = global[o + 1];
        Vec3 pivot = rig.joints[o + 1].pivot;
        std::vector<Vec3> world(obj.vertices.size());
        // Subtracting the pivot turns each vertex about its joint's pivot. In the rest pose the
        // joint's world position equals its pivot, so every vertex stays where the model put it.
        for (size_t i = 0; i < obj.vertices.size(); ++i) world[i] = g.pos + rotate(g.rot, obj.vertices[i] - pivot);
        for (const MeshFace& f : obj.faces) {
            const MqoMaterial& m = rig.model.materials[static_cast<size_t>(f.material)];
            auto tex = textures.find(m.texture);
            // A texture is used only when the material names one and that name is in the map.
            const Picture* texture = (!m.texture.empty() && tex != textures.end()) ? &tex->second : nullptr;
            // Fans each face from corner 0: a quad gives triangles (0,1,2) and (0,2,3).
            for (int t = 0; t + 2 < f.corners; ++t) {
                int idx[3] = {0, t + 1, t + 2};
                Vec3 p[3];
                ScreenVertex s[3];
                bool visible = true;
                for (int c = 0; c < 3; ++c) {
                    p[c] = world[static_cast<size_t>(f.vertex[idx[c]])];
                    Vec3 d = p[c] - camera.eye;
                    double z = dot(d, forward);
                    // With no clipping, any corner closer than depth 1 drops the whole triangle.
                    if (z < 1.0) visible = false;
                    // Screen y is flipped because picture rows run downward.
                    s[c] = {w * 0.5 + focal * dot(d, right) / z, h * 0.5 - focal * dot(d, up) / z, z, f.u[idx[c]],
                            f.v[idx[c]]};
                }
                if (!visible) continue;
                Vec3 n = normalized(cross(p[1] - p[0], p[2] - p[0]));
                // The normal follows the corner winding; triangles facing away from the eye are
                // skipped.
                if (dot(n, camera.eye - p[0]) <= 0) continue;   // back face
                // Ambient 0.4 plus up to 0.6 diffuse light, so unlit sides are never black.
                double shade = 0.4 + 0.6 * std::max(0.0, dot(n, light));
                // This is twice the signed screen area. Dividing by it makes the barycentric
                // weights positive inside whatever the winding, and triangles with near-zero area
                // are skipped.
                double area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
                if (std::fabs(area) < 1e-9) continue;
                int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
                int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
                int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
                int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        // Coverage is tested at the pixel's centre.
                        double px = x + 0.5, py = y + 0.5;
                        double b0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                        double b1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                        double b2 = 1.0 - b0 - b1;
                        if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                        double z = b0 * s[0].depth + b1 * s[1].depth + b2 * s[2].depth;
                        double& zb = zbuf[static_cast<size_t>(y) * w + x];
                        // A nearer depth wins; at equal depth the triangle drawn first keeps the
                        // pixel.
                        if (z >= zb) continue;
                        zb = z;
                        double r = m.r, gg = m.g, b = m.b;
                        if (texture && texture->width() > 0) {
                            // Perspective-correct texture coordinates.
                            double iw = b0 / s[0].depth + b1 / s[1].depth + b2 / s[2].depth;
                            // Interpolates u/z and 1/z linearly in screen space, then divides, so
                            // textures do not swim under perspective.
                            double u =
                                (b0 * s[0].u / s[0].depth + b1 * s[1].u / s[1].depth + b2 * s[2].u / s[2].depth) / iw;
                            double v =
                                (b0 * s[0].v / s[0].depth + b1 * s[1].v / s[1].depth + b2 * s[2].v / s[2].depth) / iw;
                            // There is no wrapping: u = 1.0 gives width and is clamped to the last
                            // texel.
                            int tx = std::clamp(static_cast<int>(u * texture->width()), 0, texture->width() - 1);
                            int ty = std::clamp(static_cast<int>(v * texture->height()), 0, texture->height() - 1);
                            Rgba c = texture->get(tx, ty);
                            r *= c.r / 255.0;
                            gg *= c.g / 255.0;
                            b *= c.b / 255.0;
                        }
                        // A material with diffuse 0.8, full light and no emissive gives exactly
                        // 1.0.
                        double lit = std::min(1.0, shade * m.diffuse / 0.8 + m.emissive);
                        picture.set(x, y,
                                    rgba(static_cast<int>(std::min(255.0, r * lit * 255)),
                                         static_cast<int>(std::min(255.0, gg * lit * 255)),
                                         static_cast<int>(std::min(255.0, b * lit * 255))));
                    }
            }
        }
    }
}
