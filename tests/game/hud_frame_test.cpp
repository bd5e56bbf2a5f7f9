// Composing the screens allocates nothing once the overlay list has grown to its largest
// screen: every number is shown by choosing pre-cut sprites.

#include <gtest/gtest.h>

#include "game/hud.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/window/window.h"
#include "tests/game/hud_fixtures.h"
#include "tests/kit/display_allocations.h"

namespace {

// One pass of each game state as the main loop runs it, with numbers that change by the pass.
void runEveryScreen(Hud& hud, fk_World& scene, int pass) {
    hud.removeFromScene(&scene);
    hud.drawTitle(pass % 2, &scene);

    hud.removeFromScene(&scene);
    if (pass % 7 == 0) hud.toggleHelp();
    hud.drawIcons(&scene);
    hud.drawHpGauges(1.0 - 0.01 * (pass % 100), 0.5, &scene);
    hud.drawStockGauges(pass % 7, 0, &scene);
    hud.drawAnimaGauges(0.01 * (pass % 101), 0.0, &scene);
    hud.drawScores(12345678 + pass, pass, &scene);
    hud.drawTime(pass * 137, &scene);
    hud.drawCombo(pass % 120, &scene);
    hud.drawHelp(&scene);
    hud.drawPause(&scene);

    hud.removeFromScene(&scene);
    hud.drawClear(pass * 251, &scene);
    hud.removeFromScene(&scene);
    hud.drawGameOver(&scene);
    if (pass % 50 == 49) hud.reset();
}

}   // namespace

TEST(HudFrame, ScreensAllocateNothingOnceTheOverlayHasGrown) {
    fk_Model camera;
    fk_World scene;
    hud_test::PictureFolder folder;
    Hud hud;
    fk_Window window(0, 0, 800, 450, "FK Window");
    scene.setCamera(&camera);
    // As start-up leaves it: every sprite listed once, then the first screens.
    hud.addToScene(&scene, &window);
    runEveryScreen(hud, scene, 99);

    display_test::countAllocations(true);
    for (int pass = 0; pass < 300; ++pass) runEveryScreen(hud, scene, pass);
    display_test::countAllocations(false);
    EXPECT_EQ(display_test::allocationCount(), 0);

    // The counter counts: the same calls on a new scene grow its list.
    fk_World fresh;
    display_test::countAllocations(true);
    runEveryScreen(hud, fresh, 1);
    display_test::countAllocations(false);
    EXPECT_GT(display_test::allocationCount(), 0);
}
