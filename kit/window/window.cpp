#include "kit/window/window.h"

#include <FL/Fl.H>

#include "kit/gl/gpu_cache.h"
#include "kit/gl/renderer.h"

// Last: Xlib's macros (None, Bool, ...) stay out of the headers above.
#include <FL/x.H>
#include <X11/XKBlib.h>

namespace {

// Escape reaches the scene window first; FLTK's default for it closes the window that holds
// the scene window, as if Escape had gone to that window directly.
void closeHolder(Fl_Widget* widget, void*) {
    Fl_Window* holder = widget->top_window();
    if (holder && holder != widget) {
        holder->do_callback();
    } else {
        Fl_Window::default_callback(static_cast<Fl_Window*>(widget), nullptr);
    }
}

int fltkKeyOfChar(char key) {
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    return static_cast<unsigned char>(key);
}

int fltkKeyOfSpecial(int code) {
    switch (code) {
    case FK_ENTER: return FL_Enter;
    case FK_LEFT: return FL_Left;
    case FK_RIGHT: return FL_Right;
    case FK_UP: return FL_Up;
    case FK_DOWN: return FL_Down;
    default: return -1;
    }
}

// Asks the X server to repeat a held key by presses alone, without the release it otherwise
// sends before each repeated press. The setting belongs to the connection: asked once for each.
void repeatHeldKeysByPressesAlone() {
    static Display* asked = nullptr;
    if (fl_display == nullptr || fl_display == asked) return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(fl_display, True, &supported);
    asked = fl_display;
}

}   // namespace

fk_Window::fk_Window(int x, int y, int w, int h, const char* label) : Fl_Gl_Window(x, y, w, h, label) {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    callback(&closeHolder);
    // A GL window is a group of its own; widgets made after it belong to the container it
    // was made in.
    end();
}

fk_Window::~fk_Window() { fk_GpuCache::contextLost(this); }

void fk_Window::requestFrame(bool draw) {
    if (draw && !shown_.matches(scene_, w(), h(), pixel_w(), pixel_h())) redraw();
}

void fk_Window::draw() {
    fk_GpuCache::useContext(this, !context_valid());
    fk_Renderer::drawScene(scene_, w(), h(), pixel_w(), pixel_h());
    shown_.take(scene_, w(), h(), pixel_w(), pixel_h());
    drawn_ = true;
}

void fk_Window::prepareEverything() {
    if (!shown()) return;
    make_current();
    fk_GpuCache::useContext(this, !context_valid());
    fk_GpuCache::uploadEverything();
    fk_Renderer::drawEverything(scene_, w(), h());   // never swapped in
    context_valid(1);                                // the next draw finds what was made in this context
}

void fk_Window::show() {
    Fl_Gl_Window::show();
    repeatHeldKeysByPressesAlone();
}

void fk_Window::hide() {
    shown_.clear();
    fk_GpuCache::contextLost(this);
    Fl_Gl_Window::hide();
}

// --- keys ---

int fk_Window::handle(int event) {
    switch (event) {
    case FL_FOCUS: return 1;   // takes the keyboard
    case FL_UNFOCUS: releaseAllKeys(); return 1;
    case FL_KEYDOWN:
    case FL_SHORTCUT: {
        const int key = Fl::event_key();
        if (key == FL_Escape) return 0;   // left to FLTK's default close
        return keyPressed(key) ? 1 : 0;
    }
    case FL_KEYUP: {
        const int key = Fl::event_key();
        if (key > 0 && key < KeyCount) pressed_[key] = false;
        return key == FL_Escape ? 0 : 1;
    }
    case FL_ENTER: inside_ = true; return 1;
    case FL_LEAVE: inside_ = false; return 1;
    case FL_MOVE:
    case FL_DRAG:
        inside_ = Fl::event_x() >= 0 && Fl::event_x() < w() && Fl::event_y() >= 0 && Fl::event_y() < h();
        return 1;
    case FL_PUSH: take_focus(); return 1;
    default: return Fl_Gl_Window::handle(event);
    }
}

bool fk_Window::fltkKeyDown(int key) const { return key > 0 && key < KeyCount && pressed_[key]; }

// Whether the window system gave the key event being handled to this window or to the window
// that holds it: a press given to another window of the program can reach this one as a
// shortcut, through the pointer resting over it.
bool fk_Window::keyEventIsOurs() const {
    if (fl_xevent == nullptr) return false;
    const Fl_Window* target = fl_find(fl_xevent->xany.window);
    return target != nullptr && (target == this || target == top_window());
}

// A press counts only while its release will reach this window: FLTK hands a release to the
// widget with the keyboard focus, so a press that came as a shortcut (the focus elsewhere in
// this window, or nowhere, as when the window system gives the keyboard to whatever lies under
// the pointer) takes the focus first. A press given to another window is not this window's.
bool fk_Window::keyPressed(int key) {
    if (key <= 0 || key >= KeyCount || !keyEventIsOurs()) return false;
    if (Fl::focus() != this) take_focus();
    if (Fl::focus() == this) pressed_[key] = true;
    return true;
}

void fk_Window::releaseAllKeys() { pressed_.reset(); }

bool fk_Window::pointerInside() const { return inside_; }

bool fk_Window::isCharKeyDown(char key, bool insideOnly) const {
    if (insideOnly && !pointerInside()) return false;
    return fltkKeyDown(fltkKeyOfChar(key));
}

bool fk_Window::isSpecialKeyDown(int code, bool insideOnly) const {
    if (insideOnly && !pointerInside()) return false;
    const int key = fltkKeyOfSpecial(code);
    if (key == FL_Enter && fltkKeyDown(FL_KP_Enter)) return true;
    return fltkKeyDown(key);
}
