#include "game/game_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/play_frame.h"
#include "tests/kit/math_expect.h"

namespace {

const fk_Vector kEnemyStart(0, 60.1, -180);

TEST(GameCamera, StartPlacement) {
    GameCamera camera(kEnemyStart);
    const fk_Model& model = *camera.getCameraModel();
    EXPECT_TRUE(vectorsNear(model.getPosition(), {0, 100, -300}));
    const double n = std::sqrt(100.0 * 100.0 + 300.0 * 300.0);
    EXPECT_TRUE(vectorsNear(camera.getViewDirection(), {0, -100 / n, 300 / n}));
    EXPECT_TRUE(vectorsNear(model.getUpVector(), {0, 300 / n, 100 / n}));
    EXPECT_TRUE(vectorsNear(camera.getEye(), {0, 100, -300}, 0));
    EXPECT_TRUE(vectorsNear(camera.getWantedEye(), {0, 100, -300}, 0));
    EXPECT_TRUE(vectorsNear(camera.getTarget(), kEnemyStart, 0));
    EXPECT_TRUE(vectorsNear(camera.getWantedTarget(), kEnemyStart, 0));
    EXPECT_EQ(camera.getViewMode(), 1);
}

struct PathFrame {
    fk_Vector player, direction, enemy;
};

struct Expected {
    fk_Vector wantedEye, eye, target, view, up;
};

// A player path: standing, turned and stepped, high above 80 (as after a rescue), then with the
// enemy risen 80 above the player.
const PathFrame kPath[] = {
    {{0, 22.5, 0}, {0, 0, 1}, kEnemyStart},
    {{1.5, 22.5, 0}, {0.6, 0, 0.8}, kEnemyStart},
    {{3, 100, 10}, {-0.8, 0, 0.6}, kEnemyStart},
    {{3, 100, 10}, {-0.8, 0, 0.6}, {0, 180, -180}},
};

// Worked out from the rules: the wanted eye is the player's position plus, along the player's
// direction d, its right r = d x up and the vertical, 300 d + 60 up (view 1) or
// 200 d + 90 up - 250 r (view 0); an enemy h above the player adds 2h d + h/4 up; a player above
// 80 adds (eye height - 80) d. The eye moves a tenth of the way there; the target a tenth of the
// way to the enemy, then 5 down; the view is the unit vector from eye to target, the up vector
// the vertical made perpendicular to it.
const Expected kViewBehind[] = {
    {{0, 91.9, 375.2},
     {0, 99.19, -232.48},
     {0, 55.1, -180},
     {0, -0.643250250888, 0.765656002871},
     {0, 0.765656002871, 0.643250250888}},
    {{226.62, 91.9, 300.16},
     {22.662, 98.461, -179.216},
     {0, 50.6, -180},
     {-0.427900637251, -0.903704545030, -0.014803375678},
     {-0.903164235654, 0.428156624720, -0.031245289946}},
    {{-301, 160, 238},
     {-9.7042, 104.6149, -137.4944},
     {0, 46.55, -180},
     {0.133645494280, -0.799665326435, -0.585383846340},
     {0.177987150773, 0.600445972338, -0.779605803251}},
    {{-445, 180, 346},
     {-53.23378, 112.15341, -89.14496},
     {0, 54.895, -180},
     {0.444124030582, -0.477701110722, -0.757994389343},
     {0.241494738212, 0.878522423627, -0.412163368824}},
};
const Expected kViewLeftBehind[] = {
    {{250, 121.9, 275.2},
     {25, 102.19, -242.48},
     {0, 55.1, -180},
     {-0.304375580652, -0.573321843715, 0.760695451164},
     {-0.212985140530, 0.819330253023, 0.532292463214}},
    {{366.62, 121.9, 70.16},
     {59.162, 104.161, -211.216},
     {0, 50.6, -180},
     {-0.690391426301, -0.625030512561, 0.364275358565},
     {-0.552799808587, 0.780600319221, 0.291677070161}},
    {{-95, 190, 396},
     {43.7458, 112.7449, -150.4944},
     {0, 46.55, -180},
     {-0.516769343522, -0.781960668624, -0.348549793174},
     {-0.648283806401, 0.623327773106, -0.437253466119}},
    {{-239, 210, 504},
     {15.47122, 122.47041, -85.04496},
     {0, 54.895, -180},
     {-0.131593707342, -0.574776826072, -0.807660012876},
     {-0.092430734077, 0.818310210257, -0.567296182948}},
};

void expectFollowsPath(GameCamera& camera, const Expected (&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        const PathFrame& f = kPath[i];
        camera.followPlayer(f.player, f.direction, f.enemy);
        // Between the two calls the camera stands at the eye, looking along the player.
        EXPECT_TRUE(vectorsNear(camera.getCameraModel()->getPosition(), expected[i].eye, 1e-9));
        EXPECT_TRUE(vectorsNear(camera.getViewDirection(), f.direction, 1e-12));
        EXPECT_TRUE(camera.lookAtTarget(f.enemy));
        const fk_Model& model = *camera.getCameraModel();
        EXPECT_TRUE(vectorsNear(camera.getWantedEye(), expected[i].wantedEye, 1e-9));
        EXPECT_TRUE(vectorsNear(camera.getEye(), expected[i].eye, 1e-9));
        EXPECT_TRUE(vectorsNear(model.getPosition(), expected[i].eye, 1e-9));
        EXPECT_TRUE(vectorsNear(camera.getTarget(), expected[i].target, 1e-9));
        EXPECT_TRUE(vectorsNear(camera.getWantedTarget(), f.enemy, 0));
        EXPECT_TRUE(vectorsNear(camera.getViewDirection(), expected[i].view, 1e-9));
        EXPECT_TRUE(vectorsNear(model.getUpVector(), expected[i].up, 1e-9));
    }
}

TEST(GameCamera, FollowsThePlayerStraightBehind) {
    GameCamera camera(kEnemyStart);
    expectFollowsPath(camera, kViewBehind);
}

TEST(GameCamera, FollowsThePlayerBehindAndLeft) {
    GameCamera camera(kEnemyStart);
    camera.toggleView();
    EXPECT_EQ(camera.getViewMode(), 0);
    expectFollowsPath(camera, kViewLeftBehind);
}

// With everything still, the eye settles on the wanted eye and the target 50 below the enemy
// (the fixed point of t + (w - t) / 10 - 5); the first frame sinks it by 5, later ones by less.
TEST(GameCamera, SettlesFiftyBelowAStillEnemy) {
    GameCamera camera(kEnemyStart);
    const fk_Vector player(0, 22.5, 0), direction(0, 0, 1);
    double previous = kEnemyStart.y, previousSink = 5.0;
    for (int frame = 1; frame <= 400; ++frame) {
        followPlayerWithCamera(camera, player, direction, kEnemyStart);
        const double sink = previous - camera.getTarget().y;
        if (frame == 1) {
            EXPECT_NEAR(sink, 5.0, 1e-12);
        } else if (frame <= 100) {
            EXPECT_LT(sink, previousSink);
        }
        previous = camera.getTarget().y;
        previousSink = sink;
    }
    EXPECT_NEAR(camera.getTarget().y, kEnemyStart.y - 50, 1e-9);
    // The eye stops once it is within the kit's vector equality (1e-6) of the wanted eye.
    EXPECT_TRUE(vectorsNear(camera.getEye(), {0, 91.9, 375.2}, 1e-6));
    const fk_Vector view = fk_Vector(0, 10.1, -180) - fk_Vector(0, 91.9, 375.2);
    EXPECT_TRUE(vectorsNear(camera.getViewDirection(), view / view.length(), 1e-8));
}

// A switch of view moves the wanted eye at once; the eye glides after it.
TEST(GameCamera, SwitchingTheViewMovesTheWantedEyeAtOnce) {
    GameCamera camera(kEnemyStart);
    const fk_Vector player(0, 22.5, 0), direction(0, 0, 1);
    followPlayerWithCamera(camera, player, direction, kEnemyStart);
    const fk_Vector eye = camera.getEye();
    camera.toggleView();
    followPlayerWithCamera(camera, player, direction, kEnemyStart);
    const fk_Vector wanted(250, 121.9, 275.2);
    EXPECT_TRUE(vectorsNear(camera.getWantedEye(), wanted, 1e-9));
    EXPECT_TRUE(vectorsNear(camera.getEye(), eye + (wanted - eye) / 10, 1e-9));
    camera.toggleView();
    EXPECT_EQ(camera.getViewMode(), 1);
}

// Reset returns to the start placement with a new target and keeps the view.
TEST(GameCamera, ResetKeepsTheView) {
    GameCamera camera(kEnemyStart);
    camera.toggleView();
    for (const PathFrame& f : kPath) {
        followPlayerWithCamera(camera, f.player, f.direction, f.enemy);
    }
    const fk_Vector restart(10, 60.1, -170);
    camera.reset(restart);
    EXPECT_EQ(camera.getViewMode(), 0);
    EXPECT_TRUE(vectorsNear(camera.getCameraModel()->getPosition(), {0, 100, -300}, 0));
    const double n = std::sqrt(100.0 * 100.0 + 300.0 * 300.0);
    EXPECT_TRUE(vectorsNear(camera.getViewDirection(), {0, -100 / n, 300 / n}));
    EXPECT_TRUE(vectorsNear(camera.getCameraModel()->getUpVector(), {0, 300 / n, 100 / n}));
    EXPECT_TRUE(vectorsNear(camera.getEye(), {0, 100, -300}, 0));
    EXPECT_TRUE(vectorsNear(camera.getWantedEye(), {0, 100, -300}, 0));
    EXPECT_TRUE(vectorsNear(camera.getTarget(), restart, 0));
    EXPECT_TRUE(vectorsNear(camera.getWantedTarget(), restart, 0));
}

// Looking straight down at the target, the kit refuses the vertical up vector: the answer is
// false and the camera still looks at the target.
TEST(GameCamera, LookingStraightDownRefusesTheUpVector) {
    const fk_Vector below(0, 5, -300);   // 5 lower after the sink: straight under the start eye
    GameCamera camera(below);
    EXPECT_FALSE(camera.lookAtTarget(below));
    EXPECT_TRUE(vectorsNear(camera.getViewDirection(), {0, -1, 0}));
    EXPECT_TRUE(camera.lookAtTarget({0, 5, -200}));
}

}   // namespace
