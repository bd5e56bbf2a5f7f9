// The whole game driven headless through the key seam: the title, a scripted fight, the end
// screens and the restart, pause, missing data files, and a play frame that allocates nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/motion_selection.h"
#include "tests/game/fight_driver.h"
#include "tests/game/patched_data_folder.h"
#include "tests/game/pit_script.h"
#include "tests/kit/display_allocations.h"
#include "tests/kit/math_expect.h"

namespace {

using namespace fight_test;
using patched_data::PatchedDataFolder;

int absentCubes(const Field& field) {
    int absent = 0;
    for (int i = 0; i < Field::kCubeCount; ++i) absent += field.isCubePresent(i) == 0;
    return absent;
}

bool listed(const fk_World& scene, const fk_Model* model) {
    const std::vector<fk_Model*>& models = scene.getModels();
    return std::find(models.begin(), models.end(), model) != models.end();
}

TEST(Title, CursorWrapsAndZChooses) {
    Game g;
    ASSERT_TRUE(g.working.entered);
    EXPECT_EQ(g.session.gameState, GameState::Title);
    EXPECT_EQ(g.session.titleCursor, 0);
    // Each press is one pass with the keys held, then one with everything up, so that every
    // latch sees the release.
    auto pressArrows = [&](std::initializer_list<int> arrows) {
        for (int arrow : arrows) g.keys.holdSpecial(arrow);
        g.pass();
        g.keys.releaseAll();
        g.pass();
        return g.session.titleCursor;
    };
    EXPECT_EQ(pressArrows({FK_UP}), 1);            // Up at 0 wraps to 1
    EXPECT_EQ(pressArrows({FK_DOWN}), 0);          // Down at 1 wraps to 0
    EXPECT_EQ(pressArrows({FK_UP, FK_DOWN}), 0);   // both in one pass cancel
    EXPECT_EQ(pressArrows({FK_RIGHT}), 1);
    EXPECT_EQ(pressArrows({FK_LEFT, FK_UP}), 1);   // -2 wraps only once: to 1
    EXPECT_EQ(g.session.gameState, GameState::Title);

    // Z on the quit item ends the loop; nothing enters the scene.
    g.keys.hold('Z');
    EXPECT_FALSE(g.pass());
    EXPECT_EQ(g.session.gameState, GameState::Title);
    EXPECT_FALSE(listed(g.scene, &g.player.getBodyModel()));
}

TEST(Title, ZOnStartEntersThePlayModels) {
    Game g;
    EXPECT_FALSE(listed(g.scene, &g.player.getBodyModel()));
    g.keys.hold('Z');
    EXPECT_TRUE(g.pass());
    EXPECT_EQ(g.session.gameState, GameState::Play);
    EXPECT_TRUE(listed(g.scene, &g.player.getBodyModel()));
    ASSERT_FALSE(g.playerCharacter.meshModels.empty());
    ASSERT_FALSE(g.enemyCharacter.meshModels.empty());
    EXPECT_TRUE(listed(g.scene, g.playerCharacter.meshModels.back()));
    EXPECT_TRUE(listed(g.scene, g.enemyCharacter.meshModels.back()));
    // Z held on from the title: the first play frame does not test its latch (no play time
    // yet), the second does and, with no cube stocked, starts no swing.
    g.pass();
    KeyLatch untouched = g.keyLatch;
    EXPECT_TRUE(untouched.pressedZ(g.objects.keys));
    g.pass();
    KeyLatch consumed = g.keyLatch;
    EXPECT_FALSE(consumed.pressedZ(g.objects.keys));
    EXPECT_EQ(g.player.getAttackState(), 0);
}

// Walk, lift, throw at the enemy, swing, and summon the turret when the gauge is full.
TEST(Fight, ScriptedFight) {
    Game g;
    g.startPlay();
    g.frames(30);
    ASSERT_NEAR(g.player.getPosition().y, 22.5, 1e-6);   // standing on the centre cube
    ASSERT_EQ(g.field.isCubePresent(Field::kCubeUnderPlayer), 1);

    // Lift the cube underfoot: into the stock, off the floor, a hop.
    g.keys.hold('V');
    g.pass();
    g.keys.release('V');
    EXPECT_EQ(g.aroundCubes.getStockCount(), 1);
    EXPECT_EQ(g.field.isCubePresent(Field::kCubeUnderPlayer), 0);
    EXPECT_EQ(absentCubes(g.field), 1);
    EXPECT_EQ(g.playerCharacter.currentMotion, PlayerMotion::JumpSpin);   // the rise slows at once

    // Walk forward off the hole onto the next cube toward the enemy.
    g.keys.holdSpecial(FK_UP);
    g.frames(20);
    g.keys.releaseAll();
    g.frames(30);
    EXPECT_NEAR(g.player.getPosition().y, 22.5, 1e-6);
    EXPECT_LT(g.player.getPosition().z, -22.5);
    EXPECT_EQ(g.field.isCubePresent(Field::kCubeUnderPlayer), 1);

    // Throw: the stock empties, the throw plays, and the cube hits the enemy three times the
    // combo rate.
    const double hpBefore = g.enemy.getHp();
    g.keys.hold('X');
    g.pass();
    g.keys.release('X');
    EXPECT_EQ(g.aroundCubes.getStockCount(), 0);
    EXPECT_EQ(g.session.playerMotionRequest, PlayerMotion::Throw);
    EXPECT_EQ(g.playerCharacter.currentMotion, PlayerMotion::Throw);
    g.frames(80);
    EXPECT_DOUBLE_EQ(g.enemy.getHp(), hpBefore - 3.0);
    EXPECT_EQ(g.player.getCombo(), 1);

    // Z with no stocked cube: one frame of the empty swing, no swing starts.
    g.keys.hold('Z');
    g.pass();
    g.keys.release('Z');
    EXPECT_EQ(g.session.playerMotionRequest, PlayerMotion::EmptySwing);
    EXPECT_EQ(g.player.getAttackState(), 0);
    g.pass();
    EXPECT_EQ(g.session.playerMotionRequest, PlayerMotion::Stand);

    // Lift again and swing with the cube stocked.
    g.keys.hold('V');
    g.pass();
    g.keys.release('V');
    ASSERT_EQ(g.aroundCubes.getStockCount(), 1);
    g.frames(40);
    g.keys.hold('Z');
    g.pass();
    g.keys.release('Z');
    EXPECT_NE(g.player.getAttackState(), 0);
    EXPECT_EQ(g.session.playerMotionRequest, PlayerMotion::Swing);

    // Hold Space: the turret comes in the first frame with a full gauge, with the stock as its
    // level; the stock and the gauge are spent.
    g.keys.hold(' ');
    int frames = 0;
    while (!g.turret.isActive() && frames < 1200 && g.session.gameState == GameState::Play) {
        const bool fullBefore = g.player.getAnimaGauge() >= 1.0;
        g.pass();
        ++frames;
        if (!g.turret.isActive()) {
            ASSERT_FALSE(fullBefore && g.aroundCubes.getStockCount() >= 1);
        }
    }
    g.keys.release(' ');
    ASSERT_TRUE(g.turret.isActive()) << "state " << g.session.gameState << " after " << frames;
    EXPECT_EQ(g.aroundCubes.getStockCount(), 0);
    EXPECT_EQ(g.player.getAnimaGauge(), 0.0);
    EXPECT_EQ(g.turret.getInterval(), 60);   // level 1: one cube
    EXPECT_EQ(g.turret.getShotDamage(), 2);
}

// A whole fight won by keys alone: the pit script, from the first play frame on.
TEST(Fight, WonByDiggingAPitTheEnemyFallsThroughTwice) {
    Game g;
    g.startPlay();
    g.pass();
    const auto setKey = [&](int key, bool down) {
        if (key < 32) {
            down ? g.keys.holdSpecial(key) : g.keys.releaseSpecial(key);
        } else {
            down ? g.keys.hold(static_cast<char>(key)) : g.keys.release(static_cast<char>(key));
        }
    };
    struct Fall {
        int frame;
        double hpAfter;
        fk_Vector where;
    };
    std::vector<Fall> falls;
    int frame = 0;
    for (; frame < 1600 && g.session.gameState == GameState::Play; ++frame) {
        for (const pit_script::Press& p : pit_script::presses) {
            if (p.frame == frame) setKey(p.key, true);
            if (p.frame + p.held == frame) setKey(p.key, false);
        }
        const double hpBefore = g.enemy.getHp();
        g.pass();
        // Thrown cubes take a few points; a fall takes 100, or what is left.
        if (hpBefore - g.enemy.getHp() >= std::min(hpBefore, 100.0))
            falls.push_back({frame, g.enemy.getHp(), g.enemy.getPosition()});
    }
    ASSERT_EQ(g.session.gameState, GameState::StageClear)
        << "after " << frame << " frames the enemy has " << g.enemy.getHp();
    EXPECT_EQ(frame - 1, pit_script::clearFrame);
    ASSERT_EQ(falls.size(), 2u);
    EXPECT_GT(falls[0].hpAfter, 0.0);
    EXPECT_EQ(falls[1].hpAfter, 0.0);
    EXPECT_FALSE(g.enemy.isAlive());
    EXPECT_TRUE(g.player.isAlive());
    // Both falls over the pit: the enemy rose from the first where it fell, crept on and fell again.
    for (const Fall& f : falls) {
        EXPECT_NEAR(f.where.x, 0.0, 7.5);
        EXPECT_GT(f.where.z, -52.5);
    }
    EXPECT_GT(falls[1].where.z, falls[0].where.z);
    // The pit: the front three rows of the middle three columns, and no other cube.
    for (int i = 0; i < Field::kCubeCount; ++i) {
        const int column = i / 9, row = i % 9;
        const bool inPit = (column == 0 || column == 1 || column == 5) && row <= 2;
        EXPECT_EQ(g.field.isCubePresent(i) == 0, inPit) << "cube " << i;
    }
    // The clock stopped with the enemy's fall.
    const double clearTime = g.playTimer.getTime();
    g.frames(30);
    EXPECT_EQ(g.playTimer.getTime(), clearTime);
    EXPECT_NEAR(clearTime, frame / 60.0, 0.05);
}

// A standing turret: Space with a full gauge and a stocked cube spends both and summons no
// second one.
TEST(Fight, RulesThatSpendWithoutEffect) {
    Game g;
    g.startPlay();
    g.frames(30);
    g.keys.hold('V');
    g.pass();
    g.keys.release('V');
    ASSERT_EQ(g.aroundCubes.getStockCount(), 1);
    for (int i = 0; i < 700 && g.player.getAnimaGauge() < 1.0; ++i) g.pass();
    ASSERT_GE(g.player.getAnimaGauge(), 1.0);
    g.turret.summon(g.player.getPosition(), 6);
    ASSERT_TRUE(g.turret.isActive());
    g.keys.hold(' ');
    g.pass();
    g.keys.release(' ');
    EXPECT_EQ(g.aroundCubes.getStockCount(), 0);
    EXPECT_EQ(g.player.getAnimaGauge(), 0.0);
    ASSERT_TRUE(g.turret.isActive());
    EXPECT_EQ(g.turret.getInterval(), 210);   // still level 6: no level-1 turret replaced it
    EXPECT_EQ(g.turret.getShotDamage(), 30);
}

TEST(EndScreens, StageClearShowsThePlayTimeAndEnterInsideRestarts) {
    Game g;
    g.startPlay();
    g.frames(30);
    g.keys.hold('V');   // take the centre cube, so the restart has something to bring back
    g.pass();
    g.keys.release('V');
    g.frames(5);
    g.turret.summon(g.player.getPosition(), 2);
    const double time = g.playTimer.getTime();
    g.enemy.damage(1000);
    g.pass();
    EXPECT_EQ(g.session.gameState, GameState::StageClear);
    EXPECT_EQ(g.playTimer.getTime(), time);   // no play time in the frame the enemy died
    g.pass();
    EXPECT_EQ(g.session.gameState, GameState::StageClear);

    // Enter with the pointer outside does nothing.
    g.keys.pointerInside = false;
    g.keys.holdSpecial(FK_ENTER);
    g.pass();
    EXPECT_EQ(g.session.gameState, GameState::StageClear);
    g.keys.pointerInside = true;
    g.pass();
    g.keys.releaseAll();
    EXPECT_EQ(g.session.gameState, GameState::Title);
    EXPECT_EQ(g.playTimer.getTime(), 0.0);
    EXPECT_EQ(g.enemy.getHp(), 200.0);
    EXPECT_TRUE(g.enemy.isAlive());
    EXPECT_TRUE(vectorsNear(g.enemy.getPosition(), {0, 60.1, -180}));
    EXPECT_TRUE(vectorsNear(g.player.getPosition(), {0, 30, 0}));
    EXPECT_EQ(absentCubes(g.field), 0);
    EXPECT_EQ(g.aroundCubes.getStockCount(), 0);
    EXPECT_EQ(g.session.playerMotionRequest, 0);
    EXPECT_EQ(g.session.enemyMotionRequest, 0);
    EXPECT_TRUE(g.turret.isActive()) << "the turret carries over";

    // The next game starts from the title as the first did.
    g.startPlay();
    EXPECT_EQ(g.session.gameState, GameState::Play);
}

TEST(EndScreens, LosingWinsOverWinningInOneFrame) {
    Game g;
    g.startPlay();
    g.frames(5);
    g.player.damage(5);
    g.pass();
    EXPECT_EQ(g.session.gameState, GameState::GameOver);

    g.keys.holdSpecial(FK_ENTER);
    g.pass();
    g.keys.releaseAll();
    ASSERT_EQ(g.session.gameState, GameState::Title);
    EXPECT_TRUE(g.player.isAlive());
    EXPECT_EQ(g.player.getHpRate(), 1.0);

    g.startPlay();
    g.frames(5);
    g.player.damage(5);
    g.enemy.damage(1000);
    g.pass();
    EXPECT_EQ(g.session.gameState, GameState::GameOver);
}

TEST(Pause, PPausesOverThePlayScreenAndResumes) {
    Game g;
    g.startPlay();
    g.frames(10);
    g.keys.hold('P');
    g.pass();
    EXPECT_EQ(g.session.gameState, GameState::Pause);
    const double time = g.playTimer.getTime();
    g.frames(30);   // P still held: nothing more happens
    EXPECT_EQ(g.session.gameState, GameState::Pause);
    EXPECT_EQ(g.playTimer.getTime(), time);
    g.keys.release('P');
    g.pass();
    g.keys.hold('P');
    g.pass();
    g.keys.release('P');
    EXPECT_EQ(g.session.gameState, GameState::Play);
    g.pass();
    EXPECT_GT(g.playTimer.getTime(), time);

    // A pause in the frame the enemy dies holds the clear back until play resumes.
    g.enemy.damage(1000);
    g.keys.hold('P');
    g.pass();
    g.keys.release('P');
    EXPECT_EQ(g.session.gameState, GameState::Pause);
    g.pass();
    g.keys.hold('P');
    g.pass();
    g.keys.release('P');
    g.pass();
    EXPECT_EQ(g.session.gameState, GameState::StageClear);
}

// Random keys for up to 600 play frames; answers the frames played.
int playAWhile(Game& g) {
    g.startPlay();
    std::mt19937 random(7);
    const char keys[] = {'C', 'V', 'X', 'Z', ' '};
    int frame = 0;
    for (; frame < 600 && g.session.gameState == GameState::Play; ++frame) {
        g.keys.releaseAll();
        if (random() % 3 == 0) g.keys.hold(keys[random() % 5]);
        g.keys.holdSpecial(FK_LEFT + static_cast<int>(random() % 4));
        g.pass();
    }
    return frame;
}

// Every frame played ran to its end: the clock counted each one and both characters stand where
// the last frame placed them, at the bottoms of their bodies.
void expectEveryFramePlayed(const Game& g, int frames) {
    EXPECT_TRUE(g.session.gameState == GameState::Play || g.session.gameState == GameState::GameOver);
    EXPECT_NEAR(g.playTimer.getTime(), frames / 60.0, 1e-6);
    EXPECT_TRUE(vectorsNear(g.playerCharacter.root.getPosition(), g.player.getPosition() - fk_Vector(0, 22.5, 0)));
    EXPECT_TRUE(vectorsNear(g.enemyCharacter.root.getPosition(), g.enemy.getPosition() - fk_Vector(0, 60, 0)));
}

TEST(MissingData, AFailedMotionShiftsTheLaterNumbers) {
    const PatchedDataFolder folder({"vevodi/vevodi_walk_front.fkm"});
    ASSERT_TRUE(folder.found);
    Game g(folder.root.string());
    EXPECT_EQ(recordedMessages(), std::vector<std::string>{"[vevodi_walk_front.fkm] Read Error."});
    EXPECT_EQ(g.playerCharacter.motions.size(), 11u);
    const int played = playAWhile(g);
    EXPECT_GT(played, 100);
    expectEveryFramePlayed(g, played);
}

TEST(MissingData, AFailedModelLeavesAnEmptyCharacter) {
    const PatchedDataFolder folder({"dadizid/DadIzid_third.mqo", "vevodi/vevodi_setup.fkc"});
    ASSERT_TRUE(folder.found);
    Game g(folder.root.string());
    // The enemy's motions have no joints to read into, so they fail too.
    EXPECT_EQ(
        recordedMessages(),
        (std::vector<std::string>{"[vevodi_setup.fkc] Read Error.", "[DadIzid.mqo] Read Error.",
                                  "[dadizid_neutralpose.fkm] Read Error.", "[dadizid_jojo01.fkm] Read Error.",
                                  "[dadizid_jojo01_roop.fkm] Read Error.", "[dadizid_jojo01_back.fkm] Read Error."}));
    EXPECT_EQ(g.enemyCharacter.jointCount, 0);
    EXPECT_TRUE(g.enemyCharacter.motions.empty());
    EXPECT_FALSE(g.playerCharacter.linked);
    ASSERT_FALSE(g.playerCharacter.meshModels.empty());
    std::vector<fk_Vector> meshesBefore;
    for (const fk_Model* mesh : g.playerCharacter.meshModels) meshesBefore.push_back(mesh->getGlobalPosition());
    const int played = playAWhile(g);
    EXPECT_GT(played, 100);
    expectEveryFramePlayed(g, played);
    // The unlinked meshes stay where the model file put them while the root follows the player.
    for (size_t i = 0; i < meshesBefore.size(); ++i)
        EXPECT_TRUE(vectorsNear(g.playerCharacter.meshModels[i]->getGlobalPosition(), meshesBefore[i])) << i;
}

// After start-up and a first few minutes of play, play frames allocate nothing.
TEST(Fight, PlayFramesAllocateNothing) {
    Game g;
    auto script = [&](std::mt19937& random, int frames) {
        const char keys[] = {'C', 'V', 'X', 'Z', ' ', 'D', 'Q', 'H'};
        for (int frame = 0; frame < frames; ++frame) {
            if (g.session.gameState != GameState::Play) {
                g.keys.releaseAll();
                g.keys.holdSpecial(FK_ENTER);
                g.keys.hold('Z');
                g.pass();
                continue;
            }
            g.keys.releaseAll();
            if (random() % 4 == 0) g.keys.hold(keys[random() % 8]);
            if (random() % 2 == 0) g.keys.holdSpecial(FK_LEFT + static_cast<int>(random() % 4));
            g.pass();
        }
    };
    std::mt19937 warmUp(11), measured(12);
    g.startPlay();
    script(warmUp, 6000);
    display_test::countAllocations(true);
    script(measured, 6000);
    display_test::countAllocations(false);
    EXPECT_EQ(display_test::allocationCount(), 0);

    // The counter counts.
    display_test::countAllocations(true);
    std::vector<int> grown(3);
    display_test::countAllocations(false);
    EXPECT_GT(display_test::allocationCount(), 0);
}

}   // namespace
