#pragma once

class fk_World;

// Draws a scene into the current GL context (the scene window makes it current and tells
// fk_GpuCache which context it is). Clears to black; models in list order with depth test,
// the listed lights, their draw flags, materials and shading; then the overlays in list order
// without depth test, in window pixels (origin at the centre, y up). Allocates nothing once
// every shape and picture has been uploaded.
namespace fk_Renderer {

// Perspective of the scene camera: vertical field of view in degrees, near and far planes.
constexpr double FieldOfView = 45.0;
constexpr double NearPlane = 1.0;
constexpr double FarPlane = 10000.0;

// width x height is the window in its own units (the overlay frame), pixelWidth x pixelHeight
// its framebuffer. A null scene clears to black.
void drawScene(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight);

// Draws every model and every sprite alive, listed or not, through the scene's camera and lights
// and with its blending, into one pixel of the current buffer, and clears the buffer again: a
// software GL builds its code for a combination of drawing states the first time it draws with
// it, so a frame that then first shows them draws at its usual pace. Each model is drawn with its
// draw flags (its shape's own while it has none, as a hidden model shown later), a plain shape
// also with corner points and edges (a contact box shown); each sprite with both of its
// filters. Counts nothing as drawn.
void drawEverything(const fk_World* scene, int width, int height);

// A model drawn right after one with the same shape, placement, material, shading and draw
// flags is left out when drawing it again could change no pixel (opaque faces only). Counts
// since the start: models whose faces went to GL, and models left out as such repeats.
unsigned long modelFaceDrawCount();
unsigned long skippedRepeatCount();

}   // namespace fk_Renderer
