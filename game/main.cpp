// Quorvane's entry point: every object of the game built in its fixed order (the record that
// owns them writes the start-up's timing log to standard output), the scene attached and the
// windows shown, and the paced main loop. The objects are destroyed in the reverse order of
// construction when the loop ends.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <iostream>

#include "game/frame_limiter.h"
#include "game/game_objects.h"
#include "game/game_session.h"
#include "kit/window/window.h"

namespace {

// The paced main loop. Each pass has one of three outcomes: it goes on, it waits for events while
// the top-level window is hidden, or it ends the loop when no window is left; the title's quit
// item ends it too. Once the first frame (the title) is on the screen, everything the game can
// show is made ready to be drawn, so that play begins without waiting for any of it.
void runMainLoop(GameObjects& game) {
    Fl_Window& topWindow = game.topWindow;
    fk_Window& sceneWindow = game.sceneWindow;
    FrameLimiter& frameLimiter = game.frameLimiter;
    bool prepared = false;
    for (;;) {
        frameLimiter.tick();
        if (!topWindow.visible()) {
            if (Fl::wait() == 0) return;
            continue;
        }
        if (frameLimiter.isDrawFrame()) sceneWindow.requestFrame(true);
        if (Fl::check() == 0) return;
        if (!sceneWindow.hasBeenDrawn()) continue;
        if (!prepared) {
            sceneWindow.prepareEverything();
            prepared = true;
        }
        if (!actOnGameState(game)) return;
    }
}

}   // namespace

int main() {
    GameObjects game(std::cout);

    composeTitle(game);
    game.showWindows();

    runMainLoop(game);
    return 0;
}
