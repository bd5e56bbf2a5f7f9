#pragma once

#include <FL/Fl_Gl_Window.H>

#include <bitset>

#include "kit/window/special_key.h"

class fk_World;

// The OpenGL scene window: an FLTK GL window made inside the current FLTK container (so it
// becomes its child). Draws its scene on request and keeps the pressed state of the keys from
// the key events it receives: a key held past X11's auto-repeat reads held throughout, letters
// answer as the upper-case character, and every key reads as up once the window loses focus.
// Escape keeps FLTK's default close.
class fk_Window : public Fl_Gl_Window {
public:
    fk_Window(int x, int y, int w, int h, const char* label = "FK Window");
    ~fk_Window() override;   // never touches its scene

    void attachScene(fk_World* scene) { scene_ = scene; }
    fk_World* getScene() const { return scene_; }
    // true asks FLTK for a redraw, done inside the next event handling; false asks nothing.
    void requestFrame(bool draw);
    // False until the first completed draw.
    bool hasBeenDrawn() const { return drawn_; }

    // True while the key is held. Letters as upper case ('Z'), ' ' is Space. insideOnly true
    // answers true only while the mouse pointer is inside the window.
    bool isCharKeyDown(char key, bool insideOnly = false) const;
    bool isSpecialKeyDown(int code, bool insideOnly = false) const;

    void draw() override;
    int handle(int event) override;
    void hide() override;   // the GL context goes with the window

private:
    bool pointerInside() const;
    bool fltkKeyDown(int fltkKey) const;
    void releaseAllKeys();

    static constexpr int KeyCount = 0x10000;   // FLTK key codes are below this
    fk_World* scene_ = nullptr;
    bool drawn_ = false;
    bool inside_ = false;
    mutable std::bitset<KeyCount> pressed_;
    // Keys whose release is confirmed against the live keyboard when asked: a release that
    // arrived while the keyboard still reported the key down (X11 auto-repeat sends release +
    // press pairs), or a press that came as a shortcut and will bring no release event.
    mutable std::bitset<KeyCount> releasePending_;
};
