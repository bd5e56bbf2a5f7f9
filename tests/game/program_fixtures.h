#pragma once

// The real program run as a child process under the test's own X display: a fresh working
// folder linked to the data set, its log, its window found by title, its pixels grabbed, keys
// sent with xdotool and the close a window manager sends. Every run is bounded by a deadline.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/data_folder.h"

// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace program_fixtures {

using Clock = std::chrono::steady_clock;

inline const std::string gameTitle = "Quorvane クオルヴァン！";
constexpr auto runDeadline = std::chrono::seconds(90);

inline void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The game in the build folder: QUORVANE_BINARY_DIR, or else the parent of the working folder
// the tests run in (build/<x>/tests).
inline std::string programPath() {
    if (const char* binaryDir = std::getenv("QUORVANE_BINARY_DIR")) return std::string(binaryDir) + "/bin/quorvane";
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) return "../bin/quorvane";
    return std::string(here) + "/../bin/quorvane";
}

// The game started as a child process in a fresh temporary working folder that links to every
// folder of the data set.
class GameProcess {
public:
    // `environment` holds NAME=VALUE settings added to the program's own.
    explicit GameProcess(const std::vector<std::string>& environment = {}) {
        char folder[] = "/tmp/quorvane-entry-XXXXXX";
        if (mkdtemp(folder) != nullptr) workFolder = folder;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder(), error))
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            workFolder + "/" + entry.path().filename().string(), error);
        started = Clock::now();
        const std::string program = programPath();
        pid = fork();
        if (pid == 0) {
            if (workFolder.empty() || chdir(workFolder.c_str()) != 0) _exit(126);
            for (const std::string& setting : environment) {
                const size_t equals = setting.find('=');
                if (equals != std::string::npos)
                    setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
            }
            const int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errors = open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0 && errors >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(errors, STDERR_FILENO);
                close(out);
                close(errors);
            }
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~GameProcess() {
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!workFolder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(workFolder, error);
        }
    }

    bool running() {
        if (pid <= 0 || exited) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            exitStatus = status;
            return false;
        }
        return true;
    }
    // How the program ended, for failure messages.
    std::string howItEnded() {
        if (running()) return "still running";
        if (!exited) return "never started";
        if (WIFSIGNALED(exitStatus)) return "ended by signal " + std::to_string(WTERMSIG(exitStatus));
        return "ended with exit code " + std::to_string(WEXITSTATUS(exitStatus));
    }
    // Seconds since the program was started.
    double secondsRunning() const { return std::chrono::duration<double>(Clock::now() - started).count(); }
    // The program's working folder, which it shares with nothing else.
    const std::string& folder() const { return workFolder; }
    bool pastDeadline() const { return Clock::now() - started > runDeadline; }

    // Waits until the program ends or its deadline passes; a late program is killed. Answers
    // whether it ended by itself with exit code 0.
    ::testing::AssertionResult endsWithExitCodeZero() {
        while (running() && !pastDeadline()) pause(20);
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exited = true;
            return ::testing::AssertionFailure() << "still running after its deadline: killed";
        }
        if (!WIFEXITED(exitStatus))
            return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(exitStatus) << "; output:\n"
                                                 << output() << "errors:\n"
                                                 << errors();
        if (WEXITSTATUS(exitStatus) != 0)
            return ::testing::AssertionFailure() << "exit code " << WEXITSTATUS(exitStatus) << "; output:\n"
                                                 << output() << "errors:\n"
                                                 << errors();
        return ::testing::AssertionSuccess();
    }

    // Context switches the program's main thread has made so far: it makes them whenever it
    // sleeps or blocks, and when a busy machine takes the processor away from a thread that
    // works (a paced loop that is always late sleeps little but is switched out all the more).
    long contextSwitches() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        long total = 0;
        while (std::getline(status, line)) {
            long count = 0;
            if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %ld", &count) == 1 ||
                std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %ld", &count) == 1)
                total += count;
        }
        return total;
    }

    std::string output() const { return readText("output.txt"); }
    std::string errors() const { return readText("errors.txt"); }
    std::string readText(const std::string& name) const {
        std::ifstream file(workFolder + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    pid_t pid = -1;

private:
    std::string workFolder;
    Clock::time_point started;
    bool exited = false;
    int exitStatus = 0;
};

// A connection to the test's X display, for what a window manager or the player would see.
class TestDisplay {
public:
    TestDisplay() : display(XOpenDisplay(nullptr)) {}
    ~TestDisplay() {
        if (display != nullptr) XCloseDisplay(display);
    }
    bool open() const { return display != nullptr; }

    std::string utf8Title(Window window) const {
        const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
        const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8String, &type, &format, &count,
                               &remaining, &data) == Success &&
            data != nullptr) {
            if (type == utf8String && format == 8) title.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        return title;
    }

    std::vector<Window> children(Window parent) const {
        Window root = 0, parentOut = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree(display, parent, &root, &parentOut, &list, &count) != 0) {
            result.assign(list, list + count);
            if (list != nullptr) XFree(list);
        }
        return result;
    }

    // The mapped top-level window with the game's title, or 0 while there is none.
    Window findGameWindow() const {
        for (Window w : children(DefaultRootWindow(display))) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, w, &attributes) != 0 && attributes.map_state == IsViewable &&
                utf8Title(w) == gameTitle)
                return w;
        }
        return 0;
    }

    XWindowAttributes attributes(Window window) const {
        XWindowAttributes a{};
        XGetWindowAttributes(display, window, &a);
        return a;
    }

    // Paints a rectangle of the window white, as something else covering it would leave it.
    void paintWhite(Window window, int x, int y, int w, int h) const {
        GC gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
        XFillRectangle(display, window, gc, x, y, w, h);
        XFreeGC(display, gc);
        XSync(display, False);
    }

    // Lays a white window of the test's own over a rectangle of the given window, waits until it
    // shows, and takes it away again, as another program's dialog would come and go: the server
    // then asks the window to draw what was covered.
    void coverAndUncover(Window window, int x, int y, int w, int h) const {
        const Window root = DefaultRootWindow(display);
        int rootX = 0, rootY = 0;
        Window unused = 0;
        XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &unused);
        XSetWindowAttributes settings{};
        settings.override_redirect = True;
        settings.background_pixel = WhitePixel(display, DefaultScreen(display));
        const Window cover = XCreateWindow(display, root, rootX, rootY, w, h, 0, CopyFromParent, InputOutput,
                                           CopyFromParent, CWOverrideRedirect | CWBackPixel, &settings);
        XMapRaised(display, cover);
        XSync(display, False);
        for (int wait = 0; wait < 100 && whitePixels(window, x, y, w, h) < w * h; ++wait) pause(20);
        XDestroyWindow(display, cover);
        XSync(display, False);
    }

    // Number of pixels in the rectangle that are white.
    int whitePixels(Window window, int x, int y, int w, int h) const {
        XImage* image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
        if (image == nullptr) return -1;
        int white = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if ((XGetPixel(image, i, j) & 0xFFFFFF) == 0xFFFFFF) ++white;
        XDestroyImage(image);
        return white;
    }

    // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
    std::vector<uint32_t> grab(Window window, int w, int h) const {
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(display, window, 0, 0, w, h, AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        pixels.reserve(static_cast<size_t>(w) * h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, i, j) & 0xFFFFFF));
        XDestroyImage(image);
        return pixels;
    }

    // The close a window manager sends when the player clicks the window's close button.
    void sendDeleteWindow(Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
    }

    // A window of the test's own, mapped beside the game's, that can take the keyboard.
    Window createOtherWindow() const {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 850, 500, 100, 100, 0, 0, 0);
        XMapWindow(display, w);
        XSync(display, False);
        for (int wait = 0; wait < 100 && attributes(w).map_state != IsViewable; ++wait) pause(20);
        return attributes(w).map_state == IsViewable ? w : 0;
    }
    void focus(Window window) const {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    ::Display* display;
};

inline int runXdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

// Waits for the game's window and the scene window shown inside it; fails the test when they
// do not appear in time.
inline Window waitForGameWindow(GameProcess& game, const TestDisplay& x) {
    while (game.running() && !game.pastDeadline()) {
        if (Window w = x.findGameWindow()) {
            const std::vector<Window> inside = x.children(w);
            if (!inside.empty() && x.attributes(inside[0]).map_state == IsViewable) return w;
        }
        pause(50);
    }
    ADD_FAILURE() << "no window titled " << gameTitle << " with its scene window appeared"
                  << "; the program: " << game.howItEnded() << "; output:\n"
                  << game.output();
    return 0;
}

// The scene window keeps drawing a scene that moves: a patch painted over it is drawn over again
// within a few frames, twice in a row.
inline ::testing::AssertionResult keepsDrawing(const TestDisplay& x, Window sceneWindow) {
    for (int round = 0; round < 2; ++round) {
        x.paintWhite(sceneWindow, 350, 175, 100, 100);
        bool redrawn = false;
        for (int wait = 0; wait < 400 && !redrawn; ++wait) {
            pause(20);
            redrawn = x.whitePixels(sceneWindow, 350, 175, 100, 100) == 0;
        }
        if (!redrawn) return ::testing::AssertionFailure() << "the painted patch stayed, round " << round;
    }
    return ::testing::AssertionSuccess();
}

// A rectangle of a grabbed 800 x 450 picture.
struct Area {
    int x, y, w, h;
};

inline int countPixels(const std::vector<uint32_t>& pixels, Area a, bool (*wanted)(int r, int g, int b)) {
    int count = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * 800 + x];
            if (wanted((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) ++count;
        }
    return count;
}

inline int distinctColours(const std::vector<uint32_t>& pixels, Area a) {
    std::vector<uint32_t> seen;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) seen.push_back(pixels[static_cast<size_t>(y) * 800 + x]);
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// A pixel that only one of the two pictures has (a grab that came back short) counts as differing.
inline int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    const size_t common = std::min(a.size(), b.size());
    int count = static_cast<int>(std::max(a.size(), b.size()) - common);
    for (size_t i = 0; i < common; ++i) count += a[i] != b[i];
    return count;
}

// A picture that does not change is not drawn again: a patch painted over the scene window
// stays for a second (only the game draws there, so nothing tells the window of the patch).
inline ::testing::AssertionResult leavesAStillPictureUndrawn(const TestDisplay& x, Window sceneWindow) {
    x.paintWhite(sceneWindow, 350, 175, 100, 100);
    for (int wait = 0; wait < 50; ++wait) {
        pause(20);
        const int white = x.whitePixels(sceneWindow, 350, 175, 100, 100);
        if (white < 100 * 100)
            return ::testing::AssertionFailure() << "drawn again: " << white << " of the patch's pixels are white";
    }
    return ::testing::AssertionSuccess();
}

// Whatever the picture, what a window laid over the scene window covered is drawn again once it
// is taken away: the window shows the picture it showed before, pixel for pixel.
inline ::testing::AssertionResult drawsAgainWhenUncovered(const TestDisplay& x, Window sceneWindow,
                                                          const std::vector<uint32_t>& before) {
    x.coverAndUncover(sceneWindow, 300, 125, 200, 200);
    int differing = 0;
    for (int wait = 0; wait < 200; ++wait) {
        differing = differingPixels(x.grab(sceneWindow, 800, 450), before);
        if (differing == 0) return ::testing::AssertionSuccess();
        pause(20);
    }
    return ::testing::AssertionFailure() << differing << " pixels differ from the picture shown before";
}

inline bool golden(int r, int g, int b) { return r > 200 && g > 150 && b < 130; }
inline bool green(int r, int g, int b) { return g > 150 && r < 150 && b < 150; }

// Polls the scene window until the picture passes the check, up to a few seconds (a sanitized
// build draws its first frames slowly); answers the last picture grabbed.
template <class Check>
inline std::vector<uint32_t> grabWhen(const TestDisplay& x, Window scene, Check check) {
    std::vector<uint32_t> pixels;
    for (int attempt = 0; attempt < 150; ++attempt) {
        pixels = x.grab(scene, 800, 450);
        if (pixels.size() == 800u * 450u && check(pixels)) return pixels;
        pause(100);
    }
    return pixels;
}

// Holds a key long enough for a game polling once per frame to see it, also in a slow build.
inline bool tapKey(const std::string& key) {
    if (runXdotool("keydown " + key) != 0) return false;
    pause(250);
    return runXdotool("keyup " + key) == 0;
}

// The title's golden letters across the upper middle.
inline bool showsTitle(const std::vector<uint32_t>& pixels) {
    return countPixels(pixels, {140, 50, 520, 90}, golden) > 3000;
}

// The program's window and its scene window once the title shows; a scene of 0 when the window
// never appeared or the title never showed (the failure is reported).
struct GameWindows {
    Window top = 0, scene = 0;
};
inline GameWindows waitForTitle(GameProcess& game, const TestDisplay& x) {
    GameWindows windows;
    windows.top = waitForGameWindow(game, x);
    if (windows.top == 0) return windows;
    const Window scene = x.children(windows.top).at(0);
    if (showsTitle(grabWhen(x, scene, showsTitle))) {
        windows.scene = scene;
    } else {
        ADD_FAILURE() << "the title never showed";
    }
    return windows;
}

// Fewer changed pixels than this between two pictures: the camera stands still.
constexpr int settledPixels = 20000;

// The player's hit-point bar, full and green, left of the time: window rows 345 to 354.
inline bool showsPlayDisplay(const std::vector<uint32_t>& pixels) {
    return countPixels(pixels, {140, 346, 160, 8}, green) > 900;
}

// The pause band's white letters in the middle of the screen: window rows 155 to 188.
inline bool showsPause(const std::vector<uint32_t>& pixels) {
    return countPixels(pixels, {290, 157, 220, 30}, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }) >
           500;
}

// The red letters of the game-over screen.
inline bool showsGameOver(const std::vector<uint32_t>& pixels) {
    return countPixels(pixels, {100, 160, 600, 90}, [](int r, int g, int b) { return r > 180 && g < 80 && b < 80; }) >
           8000;
}

// Taps the key until the screen passes the check, a few times at most: a slow, busy build can
// draw no frame while a tap lasts. Answers whether the check passed.
template <class Check>
bool tapUntil(const TestDisplay& x, Window scene, const std::string& key, Check check) {
    for (int tap = 0; tap < 5; ++tap) {
        if (!tapKey(key)) return false;
        for (int wait = 0; wait < 30; ++wait) {
            const std::vector<uint32_t> pixels = x.grab(scene, 800, 450);
            if (pixels.size() == 800u * 450u && check(pixels)) return true;
            pause(100);
        }
    }
    return false;
}

// Z on the title starts the fight; answers whether the play display showed.
inline bool startPlay(const TestDisplay& x, Window top, Window scene) {
    if (runXdotool("windowfocus --sync " + std::to_string(top)) != 0) return false;
    return tapUntil(x, scene, "z", showsPlayDisplay);
}

inline bool notPaused(const std::vector<uint32_t>& pixels) { return !showsPause(pixels); }

// Pictures taken over about a second differ widely, three times in a row: the scene moves.
inline ::testing::AssertionResult sceneKeepsChanging(const TestDisplay& x, Window scene) {
    std::vector<uint32_t> before = x.grab(scene, 800, 450);
    for (int round = 0; round < 3; ++round) {
        const std::vector<uint32_t> now =
            grabWhen(x, scene, [&](const std::vector<uint32_t>& p) { return differingPixels(before, p) > 20000; });
        if (differingPixels(before, now) <= 20000)
            return ::testing::AssertionFailure() << "the scene stood still, round " << round;
        before = now;
    }
    return ::testing::AssertionSuccess();
}

// Within a few seconds, two pictures half a second apart differ in few pixels: only the
// enemy, its bars and the clock move.
inline ::testing::AssertionResult sceneSettles(const TestDisplay& x, Window scene) {
    int least = 800 * 450;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::vector<uint32_t> before = x.grab(scene, 800, 450);
        pause(500);
        const int differing = differingPixels(before, x.grab(scene, 800, 450));
        least = std::min(least, differing);
        if (differing < settledPixels) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "still moving: at least " << least << " pixels changed";
}

}   // namespace program_fixtures
