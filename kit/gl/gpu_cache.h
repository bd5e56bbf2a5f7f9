#pragma once

#include "kit/gl/shape_geometry.h"

class fk_Image;
class fk_Shape;
class fk_Window;

// GPU copies of shapes (one vertex buffer each) and pictures (one texture each), kept in the
// objects' own GpuHandles slot:
//   ids[0] the buffer or texture name, ids[1] (pictures) the texture's place among the
//   context's textures and whether every pixel is opaque, ids[2] what ids[0] is (1 buffer,
//   2 texture), ids[3] the GL context it lives in.
// Pictures with the same pixels share one texture, whatever edge rule and filter each draws with.
// An object is uploaded when it is first drawn (or earlier, by uploadEverything) and again only
// when its revision changes or it is drawn in another context; handles of a context that has
// gone are forgotten, never deleted.
// One scene window at a time is assumed: drawing alternately into two windows uploads
// everything again at each switch.
namespace fk_GpuCache {

// The window whose GL context is current for drawing from now on; a fresh context gets a
// new number, so handles made in an older one read as absent. Installs the release hook.
void useContext(fk_Window* window, bool freshContext);
// The window's context is going away: its handles can no longer be deleted, only forgotten.
void contextLost(fk_Window* window);

enum class Wrap { Clamp, Repeat };

// Nothing is taken as bound any more (a new frame, or buffers bound outside the cache).
void forgetBindings();

// The shape's buffer, bound, with its layout; rebound tells whether another buffer was bound
// before (so vertex pointers must be set again). False (nothing bound) without geometry.
bool bindShape(const fk_Shape& shape, fk_GlLayout& layout, bool& rebound);
// The picture's texture, bound, with the edge rule and the filter set (FilterLinear, or else
// nearest), and whether every pixel of it is opaque; false (nothing bound, no pixel read) when
// the picture is empty or larger than the GL limit.
bool bindImage(const fk_Image& image, int filter, Wrap wrap, bool& opaque);

// Uploads every shape and picture alive that the live context does not hold as it stands, so
// that none of them waits for its upload when it is first drawn. Binds nothing afterwards.
void uploadEverything();

// The texture the picture is drawn with now, or 0 when it still has to be uploaded.
unsigned int textureOf(const fk_Image& image);

// Number of uploads done so far (tests check that nothing is uploaded twice).
unsigned long uploadCount();

}   // namespace fk_GpuCache
