// The fight's rules where they live, in the play frame and the restart, each reached by play
// through the headless driver: what a touch of the enemy costs, the turret's level, the lift with
// a full stock or no free slot, the lift's hop, the floor after a game, the combo rate that each
// kind of hit uses, and the play time on the display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/enemy_state.h"
#include "game/motion_selection.h"
#include "tests/game/fight_driver.h"

namespace {

using namespace fight_test;

constexpr double StandingHeight = 22.5;   // the body's centre on the floor's top

// Holds, for the next frame, the arrows that walk most nearly toward (x, z) in the camera's
// present view (which is the view the frame walks by), or none within reach of it. Answers
// whether it holds any.
bool steerToward(Game& g, double x, double z, double reach = 1.0) {
    for (int key : {FK_UP, FK_DOWN, FK_LEFT, FK_RIGHT}) g.keys.releaseSpecial(key);
    const fk_Vector p = g.player.getPosition();
    fk_Vector toward(x - p.x, 0, z - p.z);
    if (toward.length() < reach) return false;
    toward.normalize();
    fk_Vector forward = g.camera.getViewDirection();
    forward.y = 0;
    forward.normalize();
    const fk_Vector left(forward.z, 0, -forward.x);
    struct Arrows {
        int first, second;   // 0 for none
        fk_Vector walk;
    };
    const Arrows choices[] = {
        {FK_UP, 0, forward},
        {FK_DOWN, 0, -forward},
        {FK_LEFT, 0, left},
        {FK_RIGHT, 0, -left},
        {FK_UP, FK_LEFT, forward + left},
        {FK_UP, FK_RIGHT, forward - left},
        {FK_DOWN, FK_LEFT, left - forward * 1.5},
        {FK_DOWN, FK_RIGHT, -(left + forward * 1.5)},
    };
    const Arrows* best = &choices[0];
    double bestAlong = -2.0;
    for (const Arrows& a : choices) {
        fk_Vector walk = a.walk;
        walk.normalize();
        if (walk.dot(toward) > bestAlong) {
            bestAlong = walk.dot(toward);
            best = &a;
        }
    }
    g.keys.holdSpecial(best->first);
    if (best->second != 0) g.keys.holdSpecial(best->second);
    return true;
}

bool standing(const Game& g) {
    return g.player.getVelocity().y == 0.0 && std::fabs(g.player.getPosition().y - StandingHeight) < 1e-6;
}

// Walks to (x, z) and stands there on the floor; false when that takes more than the frames
// given. The arrows are up afterwards.
bool walkTo(Game& g, double x, double z, int frames = 300) {
    for (int f = 0; f < frames; ++f) {
        if (!steerToward(g, x, z) && standing(g)) return true;
        g.pass();
    }
    g.keys.releaseAll();
    return false;
}

// Centre of floor cube i's top face: column i / 9, row i % 9.
fk_Vector cubeTop(int i) {
    static const double columns[] = {0, 45, 90, 135, 180, -45, -90, -135, -180};
    return {columns[i / 9], 0, -45.0 * (i % 9)};
}

bool walkToCube(Game& g, int i) { return walkTo(g, cubeTop(i).x, cubeTop(i).z); }

// One frame with the key held, then it is let go.
void tap(Game& g, char key) {
    g.keys.hold(key);
    g.pass();
    g.keys.release(key);
}

// Every effect silent, so that an effect sounding after a frame was started by it.
void silence(SoundSet& sounds) {
    for (fk_AudioWavBuffer* effect :
         {&sounds.jumpEffect, &sounds.damageEffect, &sounds.getEffect, &sounds.slashEffect, &sounds.gunEffect})
        effect->stop();
}

bool touchingEnemy(const Game& g) {
    HitBox player = g.player.getHitBox();
    HitBox enemy = g.enemy.getHitBox();
    fk_Vector overlap;
    return enemy.overlaps(&player, &overlap);
}

// Lifts the cubes in turn, each from its own top, and leaves the player standing on `standOn`.
void liftCubes(Game& g, const std::vector<int>& cubes, int standOn) {
    for (int i : cubes) {
        ASSERT_TRUE(walkToCube(g, i)) << "cube " << i;
        tap(g, 'V');
        ASSERT_EQ(g.field.isCubePresent(i), 0) << "cube " << i;
    }
    ASSERT_TRUE(walkToCube(g, standOn));
}

// Touching the resting enemy costs nothing. Under its dive it touches while attacking: one hit
// point, the damage sound and the knock-back, through which the body goes on touching for free.
TEST(BodyContact, CostsAPointOnlyWhileTheEnemyAttacks) {
    Game g;
    g.startPlay();
    ASSERT_TRUE(walkTo(g, 0, -100));   // before the resting enemy's front face at z = -120
    int touches = 0;
    for (int frame = 0; frame < 30; ++frame) {
        steerToward(g, 0, -180);   // on into its body
        silence(g.sounds);
        g.pass();
        ASSERT_FALSE(g.enemy.isAttacking());
        touches += touchingEnemy(g);
        EXPECT_FALSE(g.sounds.damageEffect.isPlaying()) << "frame " << frame;
    }
    EXPECT_EQ(g.player.getHp(), 5.0);
    EXPECT_FALSE(g.player.isKnockedBack());
    EXPECT_TRUE(g.player.isControllable());
    ASSERT_GT(touches, 0);

    // The enemy rises, creeps toward the player while it sways, and dives onto it.
    ASSERT_TRUE(walkTo(g, 0, -60));
    bool attackedWhileTouching = false;
    for (int frame = 0; frame < 600 && g.player.getHp() == 5.0; ++frame) {
        attackedWhileTouching = touchingEnemy(g) && g.enemy.isAttacking();
        silence(g.sounds);
        g.pass();
    }
    ASSERT_TRUE(attackedWhileTouching);
    EXPECT_EQ(g.player.getHp(), 4.0);
    EXPECT_TRUE(g.sounds.damageEffect.isPlaying());
    EXPECT_TRUE(g.player.isKnockedBack());
    int freeTouches = 0;
    for (int frame = 0; frame < 100 && g.player.isKnockedBack(); ++frame) {
        freeTouches += touchingEnemy(g) && g.enemy.isAttacking();
        silence(g.sounds);
        g.pass();
        ASSERT_EQ(g.player.getHp(), 4.0);
        EXPECT_FALSE(g.sounds.damageEffect.isPlaying());
    }
    EXPECT_FALSE(g.player.isKnockedBack());
    EXPECT_GT(freeTouches, 0);
}

// Space held with a full gauge summons a turret of the level of the cubes stocked, with that
// level's interval and damage; the stock and the gauge are spent by the summon.
TEST(Summon, TheTurretsLevelIsTheNumberOfStockedCubes) {
    struct Level {
        int cubes, interval, damage;
    };
    const Level levels[] = {{1, 60, 2}, {2, 90, 5}, {3, 120, 9}, {4, 150, 14}, {5, 180, 20}, {6, 210, 30}};
    const int liftOrder[] = {0, 9, 10, 1, 46, 45};
    for (const Level& level : levels) {
        SCOPED_TRACE(level.cubes);
        Game g;
        g.startPlay();
        liftCubes(g, std::vector<int>(liftOrder, liftOrder + level.cubes), 54);
        ASSERT_EQ(g.aroundCubes.getStockCount(), level.cubes);
        g.keys.hold(' ');
        for (int frame = 0; frame < 900 && !g.turret.isActive(); ++frame) g.pass();
        ASSERT_TRUE(g.turret.isActive());
        EXPECT_EQ(g.turret.getInterval(), level.interval);
        EXPECT_EQ(g.turret.getShotDamage(), level.damage);
        EXPECT_EQ(g.aroundCubes.getStockCount(), 0);
        EXPECT_EQ(g.player.getAnimaGauge(), 0.0);
    }
}

// V with six cubes stocked does nothing: no cube taken, no hop, no sound. With fewer stocked but
// every other slot in flight the stock finds no free slot, and the lift takes the floor cube all
// the same.
TEST(Lift, ASixthStockedCubeStopsTheLiftButNoFreeSlotDoesNot) {
    Game g;
    g.startPlay();
    liftCubes(g, {0, 9, 10, 1, 46, 45}, 54);
    ASSERT_EQ(g.aroundCubes.getStockCount(), 6);
    silence(g.sounds);
    tap(g, 'V');
    EXPECT_EQ(g.field.isCubePresent(54), 1);
    EXPECT_EQ(g.aroundCubes.getStockCount(), 6);
    EXPECT_TRUE(standing(g)) << "no hop";
    EXPECT_FALSE(g.sounds.getEffect.isPlaying());
    EXPECT_NE(g.session.playerMotionRequest, PlayerMotion::JumpRise);

    for (int throws = 0; throws < 3; ++throws) {
        tap(g, 'X');
        g.pass();
    }
    ASSERT_EQ(g.aroundCubes.getStockCount(), 3);
    for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(g.aroundCubes.isThrown(slot)) << slot;
    ASSERT_TRUE(standing(g));
    silence(g.sounds);
    tap(g, 'V');
    EXPECT_EQ(g.field.isCubePresent(54), 0);
    EXPECT_EQ(g.aroundCubes.getStockCount(), 3);
    EXPECT_EQ(g.player.getVelocity().y, 4.0) << "the hop";
    EXPECT_TRUE(g.sounds.getEffect.isPlaying());
}

// The lift's hop is a lift jump: it leaves the player free to jump, so C jumps during it, with
// the jump's sound and speed.
TEST(Lift, CJumpsDuringTheHop) {
    Game g;
    g.startPlay();
    ASSERT_TRUE(walkToCube(g, 0));
    tap(g, 'V');
    ASSERT_EQ(g.field.isCubePresent(0), 0);
    EXPECT_FALSE(g.player.isAirborne());
    g.frames(10);
    ASSERT_LT(g.player.getVelocity().y, 3.0);   // well into the hop
    silence(g.sounds);
    tap(g, 'C');
    EXPECT_TRUE(g.player.isAirborne());
    EXPECT_DOUBLE_EQ(g.player.getVelocity().y, 4.0 - 0.1666);   // the jump, then a frame's gravity
    EXPECT_TRUE(g.sounds.jumpEffect.isPlaying());
    EXPECT_EQ(g.session.playerMotionRequest, PlayerMotion::JumpRise);
}

// Stands a player's box on each floor cube in turn and lets the floor's own landing test and
// lift take it.
void takeEveryCube(Game& g) {
    fk_Model standIn;
    HitBox box;
    box.setSize(10, 45, 10);
    box.setModel(&standIn);
    for (int i = 0; i < Field::kCubeCount; ++i) {
        const fk_Vector top = cubeTop(i);
        standIn.glPlaceAt(top.x, StandingHeight + 0.5, top.z);   // coming down onto it
        fk_Vector step(0, -1, 0);
        HitBox copy = box;
        g.field.landingHitTest(&copy, &step);
        g.field.takeCubeUnderPlayer(&g.scene);
    }
}

int presentCubes(const Field& field) {
    int present = 0;
    for (int i = 0; i < Field::kCubeCount; ++i) present += field.isCubePresent(i);
    return present;
}

// A game cleared or lost with every cube of the floor taken, edges and corners included: the
// restart brings back all 81.
TEST(Restart, EveryCubeOfTheFloorIsBack) {
    struct End {
        const char* name;
        bool lost;
        int state;
    };
    const End ends[] = {{"stage clear", false, GameState::StageClear}, {"game over", true, GameState::GameOver}};
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        Game g;
        g.startPlay();
        g.frames(20);
        takeEveryCube(g);
        ASSERT_EQ(presentCubes(g.field), 0);
        if (end.lost) {
            g.player.damage(5);
        } else {
            g.enemy.damage(1000);
        }
        g.pass();
        ASSERT_EQ(g.session.gameState, end.state);
        g.keys.holdSpecial(FK_ENTER);
        g.pass();
        g.keys.releaseAll();
        ASSERT_EQ(g.session.gameState, GameState::Title);
        for (int i = 0; i < Field::kCubeCount; ++i) EXPECT_EQ(g.field.isCubePresent(i), 1) << "cube " << i;
    }
}

// Lifts two cubes, waits out the enemy's first dive at a distance (jumping over its volley), and
// stands at its -x face while it rests again, with the anima gauge full. The enemy faced the
// player along -x while it crept, so the face lies across the x axis.
void standBesideTheRestingEnemy(Game& g) {
    liftCubes(g, {0, 75}, 76);   // then standing at (-180, -180), level with the enemy
    bool dived = false;
    for (int frame = 0; frame < 900; ++frame) {
        const bool diving = g.enemy.getState() == EnemyState::Dive;
        g.pass();
        if (diving && g.enemy.getState() != EnemyState::Dive) tap(g, 'C');   // over the bars
        dived = dived || diving;
        if (dived && g.enemy.getState() == EnemyState::Rest && standing(g) && g.player.getAnimaGauge() >= 1.0) break;
    }
    const fk_Vector enemy = g.enemy.getPosition();
    ASSERT_TRUE(walkTo(g, enemy.x - 80, enemy.z));
    ASSERT_TRUE(walkTo(g, enemy.x - 65.5, enemy.z));   // half a unit off the face
    ASSERT_EQ(g.enemy.getState(), EnemyState::Rest);
    ASSERT_EQ(g.aroundCubes.getStockCount(), 2);
    ASSERT_GE(g.player.getAnimaGauge(), 1.0);
}

// Hits on the enemy are weighed by the combo rate that updateCombo set before them: the cubes
// and the shot are tested before it and use the rate of the previous frame's count, the blade
// after it. Beside the enemy a thrown cube, the first swing's blade and a summoned turret's
// waiting shot each hit in the frame of their key: a cube makes the combo 1, the blade makes it 2
// while the rate stays 1.0, and a cube or the shot in the very next frame still hits at 1.0.
TEST(Combo, CubesAndTheShotUseTheRateOfThePreviousFramesCount) {
    struct Hit {
        char key;
        double damage;
        int combo;
        double rate;   // after the frame
    };
    const Hit before[] = {
        {'X', 3.0, 1, 1.0},   // a cube at combo 0: 3 x 1.0
        {'Z', 0.0, 2, 1.0},   // the blade, with the power of no earlier swing; the rate lags
    };
    struct Case {
        const char* name;
        Hit next;
    };
    const Case cases[] = {
        {"a cube", {'X', 3.0, 3, 1.3}},     // 3 x 1.0, not 3 x 1.2
        {"the shot", {' ', 2.0, 3, 1.3}},   // a level-1 turret: 2 x 1.0, not 2 x 1.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.startPlay();
        standBesideTheRestingEnemy(g);
        if (HasFatalFailure()) return;
        std::vector<Hit> hits(std::begin(before), std::end(before));
        hits.push_back(c.next);
        for (const Hit& hit : hits) {
            SCOPED_TRACE(hit.key);
            const double hpBefore = g.enemy.getHp();
            tap(g, hit.key);
            EXPECT_DOUBLE_EQ(hpBefore - g.enemy.getHp(), hit.damage);
            EXPECT_EQ(g.player.getCombo(), hit.combo);
            EXPECT_DOUBLE_EQ(g.player.getComboRate(), hit.rate);
        }
    }
}

// The time shown after each play frame is the sum of that many steps of 0.0166666667 s in whole
// hundredths; with steps of 1/60 the hundredths would differ on about a quarter of the frames.
int shownHundredths(const Game& g) {
    const std::vector<fk_Model*>& overlays = g.scene.getOverlays();
    int places[Hud::kTimePlaces];
    for (int p = 0; p < Hud::kTimePlaces; ++p) {
        places[p] = -1;
        for (int n = 0; n < Hud::kNumerals; ++n) {
            if (std::find(overlays.begin(), overlays.end(), &g.hud.timeDigits[n][p]) == overlays.end()) continue;
            if (places[p] != -1) return -1;   // two numerals in one place
            places[p] = n;
        }
        if (places[p] == -1) return -1;
    }
    const int minutes = places[5] * 10 + places[4];
    return minutes * 6000 + places[3] * 1000 + places[2] * 100 + places[1] * 10 + places[0];
}

// The step is 0.0166666667 s, not 1/60: over these 400 frames a step of 1/60 shows other
// hundredths in more than 90 of them.
TEST(PlayTime, TheShownTimeFollowsTheFrameStep) {
    Game g;
    g.startPlay();
    double played = 0.0;
    for (int frame = 1; frame <= 400; ++frame) {
        g.pass();
        played += 0.0166666667;
        ASSERT_EQ(shownHundredths(g), static_cast<int>(played * 100.0)) << "frame " << frame;
    }
    ASSERT_EQ(g.session.gameState, GameState::Play);
}

// The play screen stacks its blocks in the frame's order, a later one over an earlier one: icons,
// HP gauges, stock gauges, anima gauges, scores, play time, combo, and help on top.
TEST(PlayScreen, StacksItsBlocksInTheFramesOrder) {
    Game g;
    g.startPlay();
    for (int i = 0; i < 5; ++i) g.player.addCombo();
    g.pass();
    ASSERT_GE(g.player.getCombo(), 2) << "the combo shows";
    const std::vector<fk_Model*>& overlays = g.scene.getOverlays();
    const fkut_SpriteModel* const blocks[] = {&g.hud.playerIcon,
                                              &g.hud.playerHpBar,
                                              &g.hud.playerStockBar,
                                              &g.hud.playerAnimaBar,
                                              &g.hud.firstScoreDigits[8][0],
                                              &g.hud.colons[0],
                                              &g.hud.comboLabel,
                                              &g.hud.helpLeft};
    long previous = -1;
    for (const fkut_SpriteModel* sprite : blocks) {
        const long at = std::find(overlays.begin(), overlays.end(), sprite) - overlays.begin();
        ASSERT_LT(at, static_cast<long>(overlays.size())) << "a block of the play screen is not listed";
        EXPECT_GT(at, previous);
        previous = at;
    }
}

}   // namespace
