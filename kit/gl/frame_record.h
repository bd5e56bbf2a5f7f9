#pragma once

#include <vector>

class fk_World;

// What decides the picture that fk_Renderer::drawScene draws of a scene: the window and its
// framebuffer size, the blending switch, the camera's global placement, each light's direction
// and colours, and in drawing order each model that draws something (its shape and the shape's
// revision, its global placement through the whole parent chain, material, shading, draw flags,
// and its picture with the picture's revision, filter and combine mode) and each sprite that
// draws something (its picture and the picture's revision, cut, size and place). Two scenes
// whose records are equal draw the same pixels; a record says nothing of models, overlays or
// sprites that draw nothing. Once its lists have grown to the scene's size it allocates nothing.
class fk_FrameRecord {
public:
    // Whether the scene as it stands would draw the recorded picture; false while nothing is
    // recorded. Stops at the first difference.
    bool matches(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight) const;
    // Records the scene as it stands.
    void take(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight);
    // Records nothing: the next matches answers false.
    void clear() { taken_ = false; }

    // --- kept in arrays of plain numbers, compared byte for byte (no padding) ---
    struct Frame {
        double camera[9];   // eye, direction, up
        int size[4];        // width, height, pixel width, pixel height
        int flags[4];       // has a scene, has a camera, blends, 0
    };
    struct Light {
        double direction[3];
        float colours[9];   // ambient, diffuse, specular
        float unused = 0.0f;
    };
    struct Model {
        const void* shape;
        const void* picture;
        unsigned long revisions[2];   // shape's, picture's
        double matrix[16];
        float material[14];   // alpha, shininess, ambient, diffuse, specular, emission
        int settings[4];      // draw flags, shading, filter, combine mode
    };
    struct Sprite {
        const void* picture;
        unsigned long revision;
        double place[4];   // left, top, width, height
        int cut[4];
    };

private:
    bool taken_ = false;
    Frame frame_{};
    std::vector<Light> lights_;
    std::vector<Model> models_;
    std::vector<Sprite> sprites_;
};
