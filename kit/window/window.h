#pragma once

#include <FL/Fl_Gl_Window.H>

#include <bitset>

#include "kit/gl/frame_record.h"
#include "kit/window/special_key.h"

class fk_World;

// The OpenGL scene window: an FLTK GL window made inside the current FLTK container (so it
// becomes its child). Draws its scene on request and keeps the pressed state of the keys from
// the key events it receives, so that asking for a key never waits on the window system: a key
// held past X11's auto-repeat reads held throughout (the X server is asked once, when the
// window is shown, to repeat a held key by presses alone; where it cannot, FLTK takes a release
// followed at once by a press of the same key for no release), letters answer as the upper-case
// character, and every key reads as up once the window loses focus. A press that reaches the
// window while the keyboard focus is elsewhere in the program takes the focus, so that its
// release comes here too. Escape keeps FLTK's default close.
class fk_Window : public Fl_Gl_Window {
public:
    fk_Window(int x, int y, int w, int h, const char* label = "FK Window");
    ~fk_Window() override;   // never touches its scene

    void attachScene(fk_World* scene) { scene_ = scene; }
    fk_World* getScene() const { return scene_; }
    // true asks FLTK for a redraw, done inside the next event handling, unless the scene would
    // draw exactly the picture the window shows (nothing it draws, nor the window's size, has
    // changed since the last draw); false asks nothing. An expose or a resize redraws all the same.
    void requestFrame(bool draw);
    // False until the first completed draw.
    bool hasBeenDrawn() const { return drawn_; }
    // Makes everything that exists ready to be drawn at once: every shape and picture uploaded
    // into the window's GL context, every model and sprite drawn once out of sight (with the
    // attached scene's camera, lights and blending), so that none of them stalls the frame that
    // first shows it. Needs the window shown; puts nothing on the screen.
    void prepareEverything();

    // True while the key is held. Letters as upper case ('Z'), ' ' is Space. insideOnly true
    // answers true only while the mouse pointer is inside the window.
    bool isCharKeyDown(char key, bool insideOnly = false) const;
    bool isSpecialKeyDown(int code, bool insideOnly = false) const;

    void draw() override;
    int handle(int event) override;
    void show() override;
    void hide() override;   // the GL context goes with the window

private:
    bool pointerInside() const;
    bool fltkKeyDown(int fltkKey) const;
    bool keyEventIsOurs() const;
    bool keyPressed(int fltkKey);   // false when the press is not this window's
    void releaseAllKeys();

    static constexpr int KeyCount = 0x10000;   // FLTK key codes are below this
    fk_World* scene_ = nullptr;
    fk_FrameRecord shown_;   // what the last draw drew, while the window shows it
    bool drawn_ = false;
    bool inside_ = false;
    std::bitset<KeyCount> pressed_;
};
