#include "kit/window/window.h"

#include <FL/Fl.H>

#include "kit/gl/gpu_cache.h"
#include "kit/gl/renderer.h"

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

}  // namespace

fk_Window::fk_Window(int x, int y, int w, int h, const char* label) : Fl_Gl_Window(x, y, w, h, label) {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    callback(&closeHolder);
    // A GL window is a group of its own; widgets made after it belong to the container it
    // was made in.
    end();
}

fk_Window::~fk_Window() { fk_GpuCache::contextLost(this); }

void fk_Window::requestFrame(bool draw) {
    if (draw) redraw();
}

void fk_Window::draw() {
    fk_GpuCache::useContext(this, !context_valid());
    fk_Renderer::drawScene(scene_, w(), h(), pixel_w(), pixel_h());
    drawn_ = true;
}

void fk_Window::hide() {
    fk_GpuCache::contextLost(this);
    Fl_Gl_Window::hide();
}

// --- keys ---

int fk_Window::handle(int event) {
    switch (event) {
    case FL_FOCUS:
        return 1;   // takes the keyboard
    case FL_UNFOCUS:
        releaseAllKeys();
        return 1;
    case FL_KEYDOWN:
    case FL_SHORTCUT: {
        const int key = Fl::event_key();
        if (key == FL_Escape) return 0;   // left to FLTK's default close
        if (key > 0 && key < KeyCount) {
            pressed_[key] = true;
            // A press that reaches the window as a shortcut (the keyboard is elsewhere) brings
            // no release with it: the live keyboard decides when it is asked.
            releasePending_[key] = event == FL_SHORTCUT && Fl::focus() != this;
        }
        return 1;
    }
    case FL_KEYUP: {
        const int key = Fl::event_key();
        if (key > 0 && key < KeyCount) {
            if (Fl::get_key(key)) {
                releasePending_[key] = true;   // auto-repeat: the key is still held
            } else {
                pressed_[key] = false;
                releasePending_[key] = false;
            }
        }
        return key == FL_Escape ? 0 : 1;
    }
    case FL_ENTER:
        inside_ = true;
        return 1;
    case FL_LEAVE:
        inside_ = false;
        return 1;
    case FL_MOVE:
    case FL_DRAG:
        inside_ = Fl::event_x() >= 0 && Fl::event_x() < w() && Fl::event_y() >= 0 && Fl::event_y() < h();
        return 1;
    case FL_PUSH:
        take_focus();
        return 1;
    default:
        return Fl_Gl_Window::handle(event);
    }
}

bool fk_Window::fltkKeyDown(int key) const {
    if (key <= 0 || key >= KeyCount || !pressed_[key]) return false;
    if (releasePending_[key] && !Fl::get_key(key)) {
        pressed_[key] = false;
        releasePending_[key] = false;
        return false;
    }
    return true;
}

void fk_Window::releaseAllKeys() {
    pressed_.reset();
    releasePending_.reset();
}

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
