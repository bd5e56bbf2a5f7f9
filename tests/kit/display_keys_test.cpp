// Key state of the scene window, driven through the X server with xdotool (real key events,
// as a player's keyboard gives them).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "kit/scene/world.h"
#include "tests/kit/display_fixtures.h"

// After gtest and the kit: Xlib's macros (None, Bool, ...) stay out of them.
#include <FL/x.H>
#include <X11/XKBlib.h>

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    return out;
}

// Handles FLTK events for about the given time.
void pump(int milliseconds, const std::function<void()>& eachPass = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        Fl::check();
        if (eachPass) eachPass();
        Fl::wait(0.004);
    }
}

// Counts the key presses and releases FLTK hands the window.
class CountingWindow : public display_test::CapturingWindow {
public:
    using CapturingWindow::CapturingWindow;
    int handle(int event) override {
        if (event == FL_KEYDOWN || event == FL_SHORTCUT) ++presses;
        if (event == FL_KEYUP) ++releases;
        return CapturingWindow::handle(event);
    }
    int presses = 0, releases = 0;
};

// Hands the program's own X connection a key event for the scene window, as the server would
// send it; time is the server's clock in milliseconds.
void sendKeyEvent(Window window, int type, KeySym key, Time time) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = fl_display;
    event.xkey.window = window;
    event.xkey.root = RootWindow(fl_display, fl_screen);
    event.xkey.time = time;
    event.xkey.x = event.xkey.y = 10;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(fl_display, key);
    XSendEvent(fl_display, window, False, KeyPressMask | KeyReleaseMask, &event);
}

class DisplayKeys : public ::testing::Test {
protected:
    void SetUp() override {
        title = "display keys " + std::to_string(static_cast<long>(::getpid()));
        top.label(title.c_str());
        top.end();
        scene.attachScene(&world);
        top.show();
        scene.show();
        for (int i = 0; i < 200 && !scene.hasBeenDrawn(); ++i) pump(5);
        ASSERT_TRUE(scene.hasBeenDrawn());
        xid = run("xdotool search --name '^" + title + "$' | head -n 1");
        while (!xid.empty() && (xid.back() == '\n' || xid.back() == ' ')) xid.pop_back();
        ASSERT_FALSE(xid.empty());
        focus(xid);
    }
    void TearDown() override { xdo("keyup z x shift Return Left Right Up Down space c q"); }

    void xdo(const std::string& args) { ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args; }
    void focus(const std::string& window) {
        xdo("windowfocus --sync " + window);
        pump(100);
    }

    std::string title, xid;
    fk_World world;
    Fl_Window top{800, 450, "display keys"};
    CountingWindow scene{0, 0, 800, 450, "FK Window"};
};

TEST_F(DisplayKeys, KeysReadDownWhileHeldAndUpAfterRelease) {
    struct Case {
        const char* keys;   // as xdotool names them
        std::function<bool(const fk_Window&)> isDown;
        const char* name;
    };
    const Case cases[] = {
        {"z", [](const fk_Window& w) { return w.isCharKeyDown('Z', false); }, "Z"},
        {"c", [](const fk_Window& w) { return w.isCharKeyDown('C', false); }, "C"},
        {"shift+q", [](const fk_Window& w) { return w.isCharKeyDown('Q', false); }, "Q with shift"},
        {"space", [](const fk_Window& w) { return w.isCharKeyDown(' ', false); }, "Space"},
        {"Return", [](const fk_Window& w) { return w.isSpecialKeyDown(FK_ENTER, false); }, "Enter"},
        {"Left", [](const fk_Window& w) { return w.isSpecialKeyDown(FK_LEFT, false); }, "Left"},
        {"Right", [](const fk_Window& w) { return w.isSpecialKeyDown(FK_RIGHT, false); }, "Right"},
        {"Up", [](const fk_Window& w) { return w.isSpecialKeyDown(FK_UP, false); }, "Up"},
        {"Down", [](const fk_Window& w) { return w.isSpecialKeyDown(FK_DOWN, false); }, "Down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.isDown(scene));
        xdo(std::string("keydown ") + c.keys);
        pump(80);
        EXPECT_TRUE(c.isDown(scene));
        EXPECT_FALSE(scene.isCharKeyDown('X', false)) << "only the pressed key";
        xdo(std::string("keyup ") + c.keys);
        pump(80);
        EXPECT_FALSE(c.isDown(scene));
    }
}

// X11's auto-repeat can interleave releases with the presses of a held key; none of them may
// read as the key going up, or a latch polling once per frame would fire again. Asking for a key
// never waits on the X server: no request goes out however often the game asks.
TEST_F(DisplayKeys, KeyHeldPastAutoRepeatReadsHeldThroughout) {
    Bool supported = False;
    EXPECT_TRUE(XkbGetDetectableAutoRepeat(fl_display, &supported))
        << "the window asks the server to repeat held keys by presses alone";

    xdo("keydown z");
    int polls = 0, up = 0;
    unsigned long requests = 0;
    pump(1200, [&] {
        const unsigned long before = XNextRequest(fl_display);
        for (int i = 0; i < 100; ++i) {
            ++polls;
            if (!scene.isCharKeyDown('Z', false)) ++up;
        }
        requests += XNextRequest(fl_display) - before;
    });
    EXPECT_GT(scene.presses, 3) << "the server repeated the held key";
    EXPECT_GT(polls, 5000);
    EXPECT_EQ(up, 0) << "after " << scene.releases << " releases from X";
    EXPECT_EQ(requests, 0u) << "requests to the X server while asking for keys";

    // A server that repeats with releases sends each repeat as a release and a press of the
    // same key at the same time.
    const Window window = fl_xid(&scene);
    const Time now = 1000000;
    for (int repeat = 0; repeat < 5; ++repeat) {
        sendKeyEvent(window, KeyRelease, XK_z, now + 40 * repeat);
        sendKeyEvent(window, KeyPress, XK_z, now + 40 * repeat);
        XFlush(fl_display);
        pump(30, [&] {
            if (!scene.isCharKeyDown('Z', false)) ++up;
        });
    }
    EXPECT_EQ(up, 0) << "a release followed at once by a press of the key";

    xdo("keyup z");
    pump(80);
    EXPECT_FALSE(scene.isCharKeyDown('Z', false));
}

TEST_F(DisplayKeys, InsideOnlyAnswersWhileThePointerIsInside) {
    xdo("mousemove --window " + xid + " --sync 100 100");
    pump(80);
    xdo("keydown Return z");
    pump(80);
    EXPECT_TRUE(scene.isSpecialKeyDown(FK_ENTER, true));
    EXPECT_TRUE(scene.isCharKeyDown('Z', true));

    xdo("mousemove --window " + xid + " --sync 900 600");
    pump(80);
    EXPECT_FALSE(scene.isSpecialKeyDown(FK_ENTER, true));
    EXPECT_FALSE(scene.isCharKeyDown('Z', true));
    EXPECT_TRUE(scene.isSpecialKeyDown(FK_ENTER, false)) << "insideOnly false ignores the pointer";

    xdo("mousemove --window " + xid + " --sync 400 200");
    pump(80);
    EXPECT_TRUE(scene.isSpecialKeyDown(FK_ENTER, true));
    xdo("keyup Return z");
}

TEST_F(DisplayKeys, LosingFocusReleasesEveryKey) {
    Fl_Window other(100, 100, "display keys other");
    other.end();
    other.show();
    pump(100);
    xdo("keydown z");
    focus(xid);
    xdo("keydown Up");
    pump(80);
    ASSERT_TRUE(scene.isSpecialKeyDown(FK_UP, false));

    std::string otherId = run("xdotool search --name '^display keys other$' | head -n 1");
    while (!otherId.empty() && otherId.back() == '\n') otherId.pop_back();
    ASSERT_FALSE(otherId.empty());
    focus(otherId);
    EXPECT_FALSE(scene.isSpecialKeyDown(FK_UP, false));
    EXPECT_FALSE(scene.isCharKeyDown('Z', false));

    // The keys held on go on repeating into the other window; with the pointer over the scene
    // window FLTK offers the repeats to it as shortcuts, and they are not its own.
    xdo("mousemove --window " + xid + " --sync 400 200");
    const int pressesBefore = scene.presses;
    int down = 0;
    pump(1200, [&] { down += scene.isSpecialKeyDown(FK_UP, false) || scene.isCharKeyDown('Z', false); });
    EXPECT_EQ(down, 0) << "after " << scene.presses - pressesBefore << " presses offered to the window";
    xdo("keyup Up z");
}

// A press can reach the window as a shortcut: while the program's keyboard focus is on another
// widget, or while the X server hands the keyboard to whatever lies under the pointer and FLTK
// knows no focus. The window takes the focus, so the key's release reaches it as well.
TEST_F(DisplayKeys, KeyPressedWithTheFocusElsewhereReadsUpAfterItsRelease) {
    struct Case {
        const char* name;
        std::function<void()> sendTheKeyboardElsewhere;
    };
    const Case cases[] = {
        {"the focus on the holding window", [&] { Fl::focus(&top); }},
        {"the keyboard under the pointer",
         [&] {
             xdo("mousemove --window " + xid + " --sync 200 200");
             XSetInputFocus(fl_display, PointerRoot, RevertToPointerRoot, CurrentTime);
             XSync(fl_display, False);
             pump(100);
             Fl::focus(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focus(xid);
        c.sendTheKeyboardElsewhere();
        const int shortcutsBefore = scene.presses;
        xdo("keydown x");
        pump(80);
        EXPECT_GT(scene.presses, shortcutsBefore);
        EXPECT_TRUE(scene.isCharKeyDown('X', false)) << "the key is held";
        EXPECT_EQ(Fl::focus(), &scene);
        xdo("keyup x");
        pump(80);
        EXPECT_FALSE(scene.isCharKeyDown('X', false)) << "the key was let go";
    }
}

TEST_F(DisplayKeys, EscapeClosesTheWindowThroughFltksDefault) {
    ASSERT_TRUE(top.shown());
    xdo("key Escape");
    pump(150);
    EXPECT_FALSE(top.shown());
}

}   // namespace

// A pointer that rests inside the window from before it appears, and never moves, counts as
// inside: the window may never see an enter or move event for it.
TEST(DisplayPointer, APointerRestingInsideSinceStartCountsAsInside) {
    ASSERT_EQ(std::system("xdotool mousemove --sync 500 300"), 0);
    const std::string title = "resting pointer " + std::to_string(static_cast<long>(::getpid()));
    fk_World world;
    Fl_Window top(100, 100, 800, 450, title.c_str());
    display_test::CapturingWindow scene(0, 0, 800, 450, "FK Window");
    top.end();
    scene.attachScene(&world);
    top.show();
    scene.show();
    for (int i = 0; i < 200 && !scene.hasBeenDrawn(); ++i) pump(5);
    ASSERT_TRUE(scene.hasBeenDrawn());
    std::string xid = run("xdotool search --name '^" + title + "$' | head -n 1");
    while (!xid.empty() && (xid.back() == '\n' || xid.back() == ' ')) xid.pop_back();
    ASSERT_FALSE(xid.empty());
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + xid).c_str()), 0);
    pump(100);
    ASSERT_EQ(std::system("xdotool keydown Return"), 0);
    pump(80);
    EXPECT_TRUE(scene.isSpecialKeyDown(FK_ENTER, true));
    ASSERT_EQ(std::system("xdotool keyup Return"), 0);
    pump(50);
}
