#include "game/wall_volley.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/enemy_state.h"
#include "game/play_frame.h"
#include "game/rock_king.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "tests/kit/math_expect.h"

namespace {

constexpr int kBars = WallVolley::kBars;
const fk_Vector kEnemy(0, 60.1, -180);
const fk_Vector kWaiting(0, 60.1 - 52.5, -180);   // where waiting bars stand
const double kTurn = std::atan(0.37);             // between neighbouring bars

struct Palette {
    Palette() { fk_SetupMaterialPalette(); }
};

// A volley built and followed at the enemy's start place, as at the start of play.
struct Volley {
    Palette palette;
    RockKing enemy;   // resting at its start place, kEnemy
    WallVolley volley{kEnemy};
    Volley() { volley.followEnemy(kEnemy); }
    // The volley's runs of frames after the launch, in the frame's order: the player's test with
    // a zero step, following the resting enemy, and the bars' flight. Answers whether any call
    // touched.
    bool fly(int frames, HitBox* player) {
        bool touched = false;
        for (int f = 0; f < frames; ++f) {
            if (player != nullptr) {
                HitBox copy = *player;
                fk_Vector step;
                touched = volley.volleyHitTest(&copy, &step) || touched;
            }
            volley.followEnemy(enemy.getPosition());
            flyBars(volley, enemy);
        }
        return touched;
    }
};

// Stands in for the player's body: a 10 x 45 x 10 box on its own model.
struct PlayerStandIn {
    fk_Model model;
    HitBox box;
    explicit PlayerStandIn(const fk_Vector& position) {
        box.setSize(10, 45, 10);
        box.setModel(&model);
        model.glPlaceAt(position);
    }
};

// The heading of bar k in the first volley of a run: bar 0 along +z, each later bar atan(0.37)
// further toward +x.
fk_Vector heading(int k) { return {std::sin(k * kTurn), 0, std::cos(k * kTurn)}; }

bool upright(int pattern, int bar) {
    return pattern == VolleyPattern::Upright || (pattern == VolleyPattern::Mixed && bar % 2 == 0);
}

TEST(WallVolley, BuildsEighteenFlatWaitingBars) {
    Palette palette;
    WallVolley volley(kEnemy);
    EXPECT_EQ(volley.getPattern(), VolleyPattern::Flat);
    EXPECT_FALSE(volley.isEnemyAlive());
    fk_World scene;
    volley.addToScene(&scene);
    ASSERT_EQ(scene.getModels().size(), static_cast<size_t>(kBars));
    for (int i = 0; i < kBars; ++i) {
        SCOPED_TRACE(i);
        const fk_Model& bar = volley.getBarModel(i);
        EXPECT_EQ(scene.getModels()[i], &bar);
        EXPECT_TRUE(vectorsNear(bar.getPosition(), {0, 60.1 - 12.5, -180}));
        EXPECT_TRUE(vectorsNear(bar.getDirection(), {0, 0, -1}));
        EXPECT_FALSE(bar.getSmoothShading());
        EXPECT_EQ(bar.getShape(), &volley.getBarBlock(i));
        EXPECT_EQ(bar.getMaterial()->getDiffuse().getRed(), paletteMaterial31.getDiffuse().getRed());
        EXPECT_EQ(bar.getMaterial()->getAmbient().getGreen(), paletteMaterial31.getAmbient().getGreen());
        EXPECT_EQ(volley.getBarBlock(i).getSize(0), 60);
        EXPECT_EQ(volley.getBarBlock(i).getSize(1), 10);
        EXPECT_EQ(volley.getBarBlock(i).getSize(2), 5);
        HitBox box = volley.getBarHitBox(i);
        EXPECT_EQ(box.getModel(), &bar);
        EXPECT_EQ(box.getHalfSize(0), 30);
        EXPECT_EQ(box.getHalfSize(1), 5);
        EXPECT_EQ(box.getHalfSize(2), 2.5);
        EXPECT_FALSE(volley.isBarVisible(i));
        EXPECT_FALSE(volley.isBarFlying(i));
        EXPECT_EQ(volley.getFlightFrames(i), 0);
    }
    volley.setEnemyAlive(true);
    volley.updateDrawFlags();
    for (int i = 0; i < kBars; ++i) EXPECT_EQ(volley.getBarModel(i).getDrawFlags(), 0u);   // waiting

    volley.followEnemy({10, 100, 20});
    for (int i = 0; i < kBars; ++i) EXPECT_TRUE(vectorsNear(volley.getBarModel(i).getPosition(), {10, 47.5, 20}));
}

// Each pattern's fan: 18 level headings atan(0.37) apart, bar 0 along +z in the first volley
// and along -z in the next; 30 ahead of the waiting place; upright bars 10 x 60 x 5 and lifted
// 18 by the 18 shapings of a launch, flat bars 60 x 10 x 5 at the waiting height.
TEST(WallVolley, ThePatternsFanTheBarsAroundTheCircle) {
    const int patterns[] = {VolleyPattern::Flat, VolleyPattern::Upright, VolleyPattern::Mixed};
    for (int pattern : patterns) {
        SCOPED_TRACE(pattern);
        Volley v;
        for (int volleyIndex = 0; volleyIndex < 2; ++volleyIndex) {
            SCOPED_TRACE(volleyIndex);
            v.volley.fireVolley(pattern);
            EXPECT_EQ(v.volley.getPattern(), pattern);
            const double flip = volleyIndex == 0 ? 1 : -1;
            for (int k = 0; k < kBars; ++k) {
                SCOPED_TRACE(k);
                const fk_Model& bar = v.volley.getBarModel(k);
                const fk_Vector h = heading(k) * flip;
                EXPECT_TRUE(vectorsNear(bar.getDirection(), h));
                EXPECT_TRUE(vectorsNear(bar.getUpVector(), {0, 1, 0}));
                const bool up = upright(pattern, k);
                const fk_Vector lift(0, up ? 18 : 0, 0);
                EXPECT_TRUE(vectorsNear(bar.getPosition(), kWaiting + h * 30 + lift));
                EXPECT_EQ(v.volley.getBarBlock(k).getSize(0), up ? 10 : 60);
                EXPECT_EQ(v.volley.getBarBlock(k).getSize(1), up ? 60 : 10);
                EXPECT_EQ(v.volley.getBarBlock(k).getSize(2), 5);
                HitBox box = v.volley.getBarHitBox(k);
                EXPECT_EQ(box.getHalfSize(0), up ? 5 : 30);
                EXPECT_EQ(box.getHalfSize(1), up ? 30 : 5);
                EXPECT_EQ(box.getHalfSize(2), 2.5);
                EXPECT_TRUE(v.volley.isBarFlying(k));
                EXPECT_TRUE(v.volley.isBarVisible(k));
            }
            // the fan overruns the circle: bar 17 lies about 14.8 degrees short of bar 0
            const double gap =
                std::acos(v.volley.getBarModel(0).getDirection().dot(v.volley.getBarModel(17).getDirection()));
            EXPECT_NEAR(gap, 2 * M_PI - 17 * kTurn, 1e-9);
            EXPECT_NEAR(gap * 180 / M_PI, 14.8, 0.05);
            v.volley.reset();
            v.volley.followEnemy(kEnemy);
        }
    }
}

TEST(WallVolley, OtherValuesFireNothing) {
    Volley v;
    v.volley.fireVolley(VolleyPattern::Upright);
    v.volley.reset();
    v.volley.followEnemy(kEnemy);
    const int others[] = {
        EnemyState::Rest, EnemyState::Rise, EnemyState::Sway, EnemyState::Wait, EnemyState::Dive, 7, 100};
    for (int value : others) {
        SCOPED_TRACE(value);
        v.volley.fireVolley(value);
        EXPECT_EQ(v.volley.getPattern(), VolleyPattern::Upright);
        for (int i = 0; i < kBars; ++i) {
            EXPECT_FALSE(v.volley.isBarFlying(i));
            EXPECT_TRUE(vectorsNear(v.volley.getBarModel(i).getPosition(), kWaiting));
        }
    }
}

// 201 moves of 3 after the launch's 30, 633 in all, then the bar waits again; flying bars are
// not followed, and only visible flying bars are drawn while the enemy lives.
TEST(WallVolley, BarsFlyThenWaitAgain) {
    Volley v;
    v.volley.setEnemyAlive(true);
    v.volley.fireVolley(VolleyPattern::Flat);
    const unsigned shown = DrawPoints | DrawLines | DrawFaces;
    const fk_Vector elsewhere(500, 500, 500);
    for (int f = 1; f <= 200; ++f) {
        v.volley.followEnemy(elsewhere);   // ignored by flying bars
        v.volley.updateFlight();
        v.volley.updateDrawFlags();
        for (int k = 0; k < kBars; ++k) {
            ASSERT_TRUE(v.volley.isBarFlying(k));
            ASSERT_EQ(v.volley.getFlightFrames(k), f);
            ASSERT_EQ(v.volley.getBarModel(k).getDrawFlags(), shown);
        }
    }
    for (int k = 0; k < kBars; ++k)
        EXPECT_TRUE(vectorsNear(v.volley.getBarModel(k).getPosition(), kWaiting + heading(k) * 630, 1e-8));
    v.volley.setEnemyAlive(false);
    v.volley.updateDrawFlags();
    for (int k = 0; k < kBars; ++k) EXPECT_EQ(v.volley.getBarModel(k).getDrawFlags(), 0u);
    v.volley.setEnemyAlive(true);

    v.volley.updateFlight();   // the 201st move ends the flight
    v.volley.updateDrawFlags();
    for (int k = 0; k < kBars; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(v.volley.isBarFlying(k));
        EXPECT_FALSE(v.volley.isBarVisible(k));
        EXPECT_EQ(v.volley.getBarModel(k).getDrawFlags(), 0u);
        EXPECT_TRUE(vectorsNear(v.volley.getBarModel(k).getPosition(), kWaiting + heading(k) * 633, 1e-8));
    }
    v.volley.updateFlight();   // waiting bars do not move
    v.volley.followEnemy(elsewhere);
    for (int k = 0; k < kBars; ++k) {
        EXPECT_TRUE(vectorsNear(v.volley.getBarModel(k).getPosition(), {500, 447.5, 500}));
        EXPECT_EQ(v.volley.getFlightFrames(k), 0);
        EXPECT_TRUE(vectorsNear(v.volley.getBarModel(k).getDirection(), heading(k)));   // kept
    }
}

// The player's step after one call, from worked contacts. The enemy stands at its start place,
// so the bars wait at (0, 7.6, -180); flat bars span y 2.6 to 12.6, upright ones, lifted 18,
// -4.4 to 55.6. A bar that touches pushes by -15 times the contact's x and z and -10 times its
// y; every bar meets the step the player brought into the call, and the pushes add up.
TEST(WallVolley, TouchingBarsPushThePlayersStep) {
    // Two flat bars, 0 and 1, reach a player standing still on the line between their
    // headings, turned toward the enemy, in the same frame: each contact lies along its bar's
    // heading, as deep as the bar's 2.5 and the player's projected 5 cos + 5 sin of half the
    // turn, less the distance along the heading. The player stands where that is 1 after 17
    // moves: 81 ahead.
    const double c = std::cos(kTurn / 2), s = std::sin(kTurn / 2);
    const double rho = (81 + 2.5 + 5 * (c + s) - 1) / c;
    const fk_Vector between = kWaiting + fk_Vector(s, 0, c) * rho;

    struct Case {
        const char* name;
        int pattern;
        fk_Vector player;   // absolute; y is the centre of the 45-high box
        bool facesEnemy;
        fk_Vector step;
        int flights;   // moves of the bars before the call
        std::vector<int> touching;
        fk_Vector after;
    };
    const Case cases[] = {
        // Walking 2.5 toward an upright bar 0, 1.5 ahead of its front face after 3 moves: the
        // sweep overlaps at 2, half a unit deep, with half a unit untravelled; the contact is
        // 1 + 1e-8 back along +z and the push 15 times that forward.
        {"one bar",
         VolleyPattern::Upright,
         {0, 22.5, -180 + 48},
         false,
         {0, 0, -2.5},
         3,
         {0},
         {0, 0, -2.5 + 15 * (1 + 1e-8)}},
        {"two bars",
         VolleyPattern::Flat,
         {between.x, 22.5, between.z},
         true,
         {0, 0, 0},
         17,
         {0, 1},
         (heading(0) + heading(1)) * (15 * (1 + 1e-8))},
        // Coming down 3 onto three flat bars 90 ahead, 0.5 above their top faces: each sweep
        // first overlaps at 1, half a unit deep, with 2 untravelled, so each contact is 2.5 + 1e-8
        // down and each push 10 times that up.
        {"three bars",
         VolleyPattern::Flat,
         {0, 7.6 + 5 + 0.5 + 22.5, -180 + 90},
         false,
         {0, -3, 0},
         20,
         {0, 1, 17},
         {0, -3 + 3 * 10 * (2.5 + 1e-8), 0}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Volley v;
        PlayerStandIn player(t.player);
        if (t.facesEnemy) player.model.glFocus(kWaiting.x, t.player.y, kWaiting.z);
        v.volley.fireVolley(t.pattern);
        ASSERT_FALSE(v.fly(1, nullptr));
        ASSERT_FALSE(v.fly(t.flights - 1, &player.box));   // out of reach until the call

        HitBox copy = player.box;
        fk_Vector step = t.step;
        EXPECT_TRUE(v.volley.volleyHitTest(&copy, &step));
        EXPECT_TRUE(vectorsNear(step, t.after, 1e-9));
        for (int k = 0; k < kBars; ++k) {
            SCOPED_TRACE(k);
            const bool touched = std::find(t.touching.begin(), t.touching.end(), k) != t.touching.end();
            EXPECT_EQ(v.volley.isBarVisible(k), !touched);
            EXPECT_EQ(v.volley.isBarFlying(k), !touched);
        }
        EXPECT_TRUE(vectorsNear(player.model.getPosition(), t.player));   // only the step moves
    }
}

// A touched bar vanishes at once, is not tested again and waits under the enemy from the next
// follow, while the others fly on; bars are tested while the enemy is not drawn alive.
TEST(WallVolley, ATouchedBarVanishesAndTheOthersFlyOn) {
    Volley v;
    PlayerStandIn player({0, 22.5, -180 + 48});
    v.volley.setEnemyAlive(false);
    v.volley.fireVolley(VolleyPattern::Upright);
    v.fly(3, &player.box);
    HitBox copy = player.box;
    fk_Vector step(0, 0, -2.5);
    ASSERT_TRUE(v.volley.volleyHitTest(&copy, &step));
    ASSERT_FALSE(v.volley.isBarVisible(0));

    v.volley.setEnemyAlive(true);
    v.volley.updateDrawFlags();
    EXPECT_EQ(v.volley.getBarModel(0).getDrawFlags(), 0u);
    EXPECT_EQ(v.volley.getBarModel(1).getDrawFlags(), static_cast<unsigned>(DrawPoints | DrawLines | DrawFaces));
    HitBox again = player.box;
    fk_Vector still(0, 0, -2.5);
    EXPECT_FALSE(v.volley.volleyHitTest(&again, &still));   // bar 0 is no longer tested
    EXPECT_TRUE(vectorsNear(still, {0, 0, -2.5}));

    const fk_Vector bar1 = v.volley.getBarModel(1).getPosition();
    v.volley.followEnemy(kEnemy);
    v.volley.updateFlight();
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(0).getPosition(), kWaiting));
    EXPECT_EQ(v.volley.getFlightFrames(0), 0);
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(1).getPosition(), bar1 + heading(1) * 3));
    EXPECT_EQ(v.volley.getFlightFrames(1), 4);

    // A volley fired now launches bar 0 only, half a turn from its last heading, and stops at
    // the first bar still flying; its one shaping lifts every upright bar by 1, flying or not.
    const fk_Vector bar2 = v.volley.getBarModel(2).getPosition();
    v.volley.fireVolley(VolleyPattern::Mixed);
    EXPECT_EQ(v.volley.getPattern(), VolleyPattern::Mixed);
    EXPECT_TRUE(v.volley.isBarFlying(0));
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(0).getDirection(), {0, 0, -1}));
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(0).getPosition(), kWaiting + fk_Vector(0, 1, -30)));
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(1).getDirection(), heading(1)));
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(2).getPosition(), bar2 + fk_Vector(0, 1, 0)));
    EXPECT_EQ(v.volley.getBarBlock(1).getSize(0), 60);   // odd bars flat in the mixed pattern
    EXPECT_EQ(v.volley.getFlightFrames(1), 4);

    // With bar 0 flying nothing is launched, but the pattern is stored.
    const fk_Vector bar0 = v.volley.getBarModel(0).getPosition();
    v.volley.fireVolley(VolleyPattern::Flat);
    EXPECT_EQ(v.volley.getPattern(), VolleyPattern::Flat);
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(0).getPosition(), bar0));
    EXPECT_TRUE(vectorsNear(v.volley.getBarModel(0).getDirection(), {0, 0, -1}));
}

TEST(WallVolley, WaitingBarsAreNeverTested) {
    Volley v;
    PlayerStandIn player(kWaiting);   // right inside every waiting bar
    HitBox copy = player.box;
    fk_Vector step(0, 0, 1);
    EXPECT_FALSE(v.volley.volleyHitTest(&copy, &step));
    EXPECT_TRUE(vectorsNear(step, {0, 0, 1}));
}

// reset returns every bar to waiting where it stands, keeping its heading; the next follow
// places it.
TEST(WallVolley, ResetStopsEveryBarWhereItStands) {
    Volley v;
    v.volley.fireVolley(VolleyPattern::Upright);
    v.fly(10, nullptr);
    std::vector<fk_Vector> places;
    for (int k = 0; k < kBars; ++k) places.push_back(v.volley.getBarModel(k).getPosition());
    v.volley.reset();
    for (int k = 0; k < kBars; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(v.volley.isBarFlying(k));
        EXPECT_FALSE(v.volley.isBarVisible(k));
        EXPECT_EQ(v.volley.getFlightFrames(k), 0);
        EXPECT_TRUE(vectorsNear(v.volley.getBarModel(k).getPosition(), places[k]));
        EXPECT_TRUE(vectorsNear(v.volley.getBarModel(k).getDirection(), heading(k)));
    }
    EXPECT_EQ(v.volley.getPattern(), VolleyPattern::Upright);
    v.volley.followEnemy(kEnemy);
    for (int k = 0; k < kBars; ++k) EXPECT_TRUE(vectorsNear(v.volley.getBarModel(k).getPosition(), kWaiting));
}

// A bar still flying stops the launch of itself and of every bar after it, even where later bars
// wait: with only bar 7 flying, a volley launches bars 0 to 6, each half a turn from its last
// heading, and leaves bars 7 to 17 as they were.
TEST(WallVolley, AFlyingBarStopsTheLaunchOfItselfAndEveryLaterBar) {
    constexpr int stillFlying = 7;
    Volley v;
    v.volley.fireVolley(VolleyPattern::Flat);
    v.fly(90, nullptr);   // 300 out, the bars lie about 100 apart
    for (int k = 0; k < kBars; ++k) {
        if (k == stillFlying) continue;
        PlayerStandIn player(v.volley.getBarModel(k).getPosition());   // inside bar k alone
        HitBox copy = player.box;
        fk_Vector step;
        ASSERT_TRUE(v.volley.volleyHitTest(&copy, &step)) << k;
    }
    v.volley.followEnemy(kEnemy);
    for (int k = 0; k < kBars; ++k) ASSERT_EQ(v.volley.isBarFlying(k), k == stillFlying) << k;
    std::vector<fk_Vector> places;
    for (int k = 0; k < kBars; ++k) places.push_back(v.volley.getBarModel(k).getPosition());

    v.volley.fireVolley(VolleyPattern::Flat);
    for (int k = 0; k < kBars; ++k) {
        SCOPED_TRACE(k);
        const fk_Model& bar = v.volley.getBarModel(k);
        if (k < stillFlying) {
            EXPECT_TRUE(v.volley.isBarFlying(k));
            EXPECT_TRUE(vectorsNear(bar.getDirection(), -heading(k)));
            EXPECT_TRUE(vectorsNear(bar.getPosition(), kWaiting - heading(k) * 30));
        } else {
            EXPECT_EQ(v.volley.isBarFlying(k), k == stillFlying);
            EXPECT_TRUE(vectorsNear(bar.getDirection(), heading(k)));
            EXPECT_TRUE(vectorsNear(bar.getPosition(), places[k]));
        }
    }
}

}   // namespace
