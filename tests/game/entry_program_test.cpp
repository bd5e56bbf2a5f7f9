// The program as a player meets it: started in a working folder that holds the game's data, it
// prints its start-up log, shows its window with the game's title, keeps drawing frames, plays,
// and ends with exit code 0 when its window is closed. Each run is bounded: a program still
// running after its deadline is killed and the test fails.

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
#include <filesystem>
#include <cstring>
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

namespace {

using Clock = std::chrono::steady_clock;

const std::string gameTitle = "Quorvane クオルヴァン！";
constexpr auto runDeadline = std::chrono::seconds(60);

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The game in the build folder: QUORVANE_BINARY_DIR, or else the parent of the working folder
// the tests run in (build/<x>/tests).
std::string programPath() {
    if (const char* binaryDir = std::getenv("QUORVANE_BINARY_DIR"))
        return std::string(binaryDir) + "/bin/quorvane";
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) return "../bin/quorvane";
    return std::string(here) + "/../bin/quorvane";
}

// The game started as a child process in a fresh temporary working folder that links to every
// folder of the data set.
class GameProcess {
public:
    GameProcess() {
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
        if (WIFSIGNALED(exitStatus))
            return "ended by signal " + std::to_string(WTERMSIG(exitStatus));
        return "ended with exit code " + std::to_string(WEXITSTATUS(exitStatus));
    }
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
            return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(exitStatus)
                                                 << "; output:\n" << output();
        if (WEXITSTATUS(exitStatus) != 0)
            return ::testing::AssertionFailure() << "exit code " << WEXITSTATUS(exitStatus)
                                                 << "; output:\n" << output();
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

    std::string output() const {
        std::ifstream file(workFolder + "/output.txt");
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
        if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8String, &type,
                               &format, &count, &remaining, &data) == Success &&
            data != nullptr) {
            if (type == utf8String && format == 8)
                title.assign(reinterpret_cast<char*>(data), count);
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
            if (XGetWindowAttributes(display, w, &attributes) != 0 &&
                attributes.map_state == IsViewable && utf8Title(w) == gameTitle)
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

    ::Display* display;
};

int runXdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

// Waits for the game's window and the scene window shown inside it; fails the test when they
// do not appear in time.
Window waitForGameWindow(GameProcess& game, const TestDisplay& x) {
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

// The scene window keeps drawing: a patch painted over it is drawn over again within a few
// frames, twice in a row.
::testing::AssertionResult keepsDrawing(const TestDisplay& x, Window sceneWindow) {
    for (int round = 0; round < 2; ++round) {
        x.paintWhite(sceneWindow, 350, 175, 100, 100);
        bool redrawn = false;
        for (int wait = 0; wait < 100 && !redrawn; ++wait) {
            pause(20);
            redrawn = x.whitePixels(sceneWindow, 350, 175, 100, 100) == 0;
        }
        if (!redrawn)
            return ::testing::AssertionFailure() << "the painted patch stayed, round " << round;
    }
    return ::testing::AssertionSuccess();
}

// A rectangle of a grabbed 800 x 450 picture.
struct Area {
    int x, y, w, h;
};

int countPixels(const std::vector<uint32_t>& pixels, Area a, bool (*wanted)(int r, int g, int b)) {
    int count = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * 800 + x];
            if (wanted((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) ++count;
        }
    return count;
}

int distinctColours(const std::vector<uint32_t>& pixels, Area a) {
    std::vector<uint32_t> seen;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) seen.push_back(pixels[static_cast<size_t>(y) * 800 + x]);
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count;
}

bool golden(int r, int g, int b) { return r > 200 && g > 150 && b < 130; }
bool green(int r, int g, int b) { return g > 150 && r < 150 && b < 150; }

// Polls the scene window until the picture passes the check, up to a few seconds (a sanitized
// build draws its first frames slowly); answers the last picture grabbed.
template <class Check>
std::vector<uint32_t> grabWhen(const TestDisplay& x, Window scene, Check check) {
    std::vector<uint32_t> pixels;
    for (int attempt = 0; attempt < 150; ++attempt) {
        pixels = x.grab(scene, 800, 450);
        if (pixels.size() == 800u * 450u && check(pixels)) return pixels;
        pause(100);
    }
    return pixels;
}

// The title's golden letters across the upper middle.
bool showsTitle(const std::vector<uint32_t>& pixels) {
    return countPixels(pixels, {140, 50, 520, 90}, golden) > 3000;
}

// The player's hit-point bar, full and green, left of the time.
bool showsPlayDisplay(const std::vector<uint32_t>& pixels) {
    return countPixels(pixels, {140, 348, 160, 14}, green) > 1500;
}

class EntryProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.open()) << "no X display"; }
    TestDisplay x;
};

TEST_F(EntryProgram, ShowsItsTitledWindowFilledByTheSceneWindowAndDrawsFrames) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const XWindowAttributes topSize = x.attributes(top);
    EXPECT_EQ(topSize.width, 800);
    EXPECT_EQ(topSize.height, 450);

    const std::vector<Window> inside = x.children(top);
    ASSERT_EQ(inside.size(), 1u) << "the scene window is the one child";
    const XWindowAttributes scene = x.attributes(inside[0]);
    EXPECT_EQ(scene.x, 0);
    EXPECT_EQ(scene.y, 0);
    EXPECT_EQ(scene.width, 800);
    EXPECT_EQ(scene.height, 450);
    EXPECT_EQ(scene.map_state, IsViewable);
    EXPECT_TRUE(keepsDrawing(x, inside[0]));

    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

TEST_F(EntryProgram, EscapeEndsTheProgram) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const std::string id = std::to_string(top);
    ASSERT_EQ(runXdotool("windowfocus --sync " + id), 0);
    ASSERT_EQ(runXdotool("key Escape"), 0);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

// While its window is hidden the loop blocks for events instead of pacing frames; shown again,
// it draws and can be closed as before.
TEST_F(EntryProgram, WaitsForEventsWhileHidden) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const std::string id = std::to_string(top);
    ASSERT_TRUE(showsTitle(grabWhen(x, x.children(top).at(0), showsTitle)));

    const long pacedBefore = game.contextSwitches();
    pause(500);
    const long paced = game.contextSwitches() - pacedBefore;

    ASSERT_EQ(runXdotool("windowunmap --sync " + id), 0);
    pause(200);
    const long hiddenBefore = game.contextSwitches();
    pause(500);
    const long hidden = game.contextSwitches() - hiddenBefore;
    // Paced, the loop sleeps in 1-ms steps: hundreds of switches in half a second.
    EXPECT_GT(paced, 100);
    EXPECT_LT(hidden, 20) << "paced: " << paced;
    EXPECT_TRUE(game.running());

    ASSERT_EQ(runXdotool("windowmap --sync " + id), 0);
    ASSERT_EQ(waitForGameWindow(game, x), top);
    const std::vector<Window> inside = x.children(top);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(keepsDrawing(x, inside[0]));
    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

// Start-up writes its seven timed lines in order, then the slashes, and nothing else; the title
// shows; Z starts the fight, whose display stands where it belongs over a scene that is not
// blank and moves as the player walks and jumps; closing the window ends the program.
TEST_F(EntryProgram, PrintsItsLogShowsTheTitleAndPlays) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const Window scene = x.children(top).at(0);

    std::istringstream log(game.output());
    const char* const labels[] = {"field ", "playerModel &playerMotion ", "rockkingModel &rockkingMotion ",
                                  "quorVane ", "sound ", "draw ", "sceneEntry "};
    std::string line;
    for (const char* label : labels) {
        ASSERT_TRUE(std::getline(log, line)) << "missing " << label;
        ASSERT_EQ(line.rfind(label, 0), 0u) << line;
        const std::string number = line.substr(std::strlen(label));
        ASSERT_FALSE(number.empty());
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
    }
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_EQ(line, std::string(21, '/'));
    EXPECT_FALSE(std::getline(log, line)) << "more output: " << line;

    EXPECT_TRUE(showsTitle(grabWhen(x, scene, showsTitle)));

    const std::string id = std::to_string(top);
    ASSERT_EQ(runXdotool("windowfocus --sync " + id), 0);
    ASSERT_EQ(runXdotool("keydown z"), 0);
    pause(500);
    ASSERT_EQ(runXdotool("keyup z"), 0);
    const std::vector<uint32_t> play = grabWhen(x, scene, showsPlayDisplay);
    // The play display, over a scene of many colours; the title's letters are gone.
    ASSERT_TRUE(showsPlayDisplay(play));
    EXPECT_GT(distinctColours(play, {100, 90, 600, 150}), 200);
    EXPECT_LT(countPixels(play, {140, 50, 520, 90}, golden), 500);

    ASSERT_EQ(runXdotool("keydown Up"), 0);
    pause(700);
    ASSERT_EQ(runXdotool("key c"), 0);
    pause(300);
    ASSERT_EQ(runXdotool("keyup Up"), 0);
    const std::vector<uint32_t> moved =
        grabWhen(x, scene, [&](const std::vector<uint32_t>& now) { return differingPixels(play, now) > 5000; });
    EXPECT_GT(differingPixels(play, moved), 5000);

    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

}  // namespace
