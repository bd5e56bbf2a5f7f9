// The whole game played headless with random but seeded keys for many frames: after every frame
// every record keeps its invariants, the scene's lists stay bounded, play allocates nothing
// per frame after the first minute, and a second game on the same seed plays frame for frame the same.
// QUORVANE_SOAK_FRAMES sets the length (a short run by default), QUORVANE_SOAK_SEED the seed;
// a failure names both and the frame, so that the run can be replayed exactly.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tests/game/fight_driver.h"
#include "tests/kit/display_allocations.h"

namespace {

using namespace fight_test;

constexpr int FramesPerMinute = 3600;
constexpr int PlayerMaxHp = 5;
// A contact (body or bar) and a fall in one frame take two points from the last one.
constexpr int PlayerLowestHp = -1;
constexpr double EnemyMaxHp = 200.0;
constexpr int Slots = AroundCubes::kSlots;

long environmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}

// Resident pages, read without allocating.
long residentPages() {
    const int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return -1;
    char text[128] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return -1;
    long size = 0, resident = -1;
    if (std::sscanf(text, "%ld %ld", &size, &resident) != 2) return -1;
    return resident;
}

// FNV-1a over the bytes of every value fed in.
struct StateHash {
    std::uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, std::size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    void add(double v) { bytes(&v, sizeof v); }
    void add(int v) { bytes(&v, sizeof v); }
    void add(bool v) { add(v ? 1 : 0); }
    void add(const fk_Vector& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const fk_Model& m) {
        add(m.getPosition());
        add(m.getDirection());
    }
};

void hashCharacter(StateHash& h, const CharacterModel& c) {
    h.add(c.currentMotion);
    h.add(c.jointCount);
    for (int frame : c.motionFrame) h.add(frame);
    for (bool shown : c.jointShown) h.add(shown);
}

std::uint64_t hashGame(const Game& g) {
    StateHash h;
    const GameSession& s = g.session;
    h.add(s.gameState);
    h.add(s.titleCursor);
    h.add(s.playerMotionRequest);
    h.add(s.enemyMotionRequest);

    const Player& p = g.player;
    h.add(p.getBodyModel());
    h.add(p.getAttackHolder());
    h.add(p.getBladeModel());
    h.add(p.getShadowModel());
    h.add(p.getStep());
    h.add(p.getVelocity());
    h.add(p.getCameraVector());
    h.add(p.getFacing());
    h.add(p.getHp());
    h.add(p.getComboRate());
    h.add(p.getAnimaGauge());
    h.add(p.getBoxDisplay());
    for (int v : {p.getAttackState(), p.getCombo(), p.getRecoilCount(), p.getKnockBackCount(), p.getHoverCount(),
                  p.getAttackCount(), p.getAttackPower(), p.getComboTimer(), p.getAnimaCount()})
        h.add(v);
    for (bool v : {p.isAirborne(), p.isControllable(), p.isAlive(), p.isRecoiling(), p.isKnockedBack(), p.isHovering(),
                   p.isHitArmed(), p.isNextSwingRequested()})
        h.add(v);

    const RockKing& e = g.enemy;
    h.add(e.getBodyModel());
    h.add(e.getShadowModel());
    h.add(e.getStep());
    h.add(e.getHp());
    h.add(e.getState());
    h.add(e.getVolleyTurn());
    for (bool v : {e.isAlive(), e.isAttacking(), e.isFlashing(), e.isFacingEnabled(), e.isLanded()}) h.add(v);

    const AroundCubes& a = g.aroundCubes;
    h.add(a.getStockCount());
    h.add(a.getHitMultiplier());
    h.add(a.getRingHolder());
    h.add(a.getThrowHolder());
    for (int i = 0; i < Slots; ++i) {
        h.add(a.isStocked(i));
        h.add(a.isThrown(i));
        h.add(a.isArmed(i));
        h.add(a.getFlightDistance(i));
        h.add(a.getRingModel(i));
        h.add(a.getThrownModel(i));
    }

    const AnimaTurret& t = g.turret;
    h.add(t.isActive());
    h.add(t.getInterval());
    h.add(t.getFrameCounter());
    h.add(t.getShotDistance());
    h.add(t.isShotShown());
    h.add(t.isShotFlying());
    h.add(t.getShotDamage());
    h.add(t.getBodyModel());
    h.add(t.getShotModel());

    const WallVolley& v = g.volley;
    h.add(v.getPattern());
    h.add(v.isEnemyAlive());
    for (int i = 0; i < WallVolley::kBars; ++i) {
        h.add(v.isBarVisible(i));
        h.add(v.isBarFlying(i));
        h.add(v.getFlightFrames(i));
        h.add(v.getBarModel(i));
    }

    for (int i = 0; i < Field::kCubeCount; ++i) h.add(g.field.isCubePresent(i));
    h.add(g.camera.getEye());
    h.add(g.camera.getTarget());
    h.add(g.camera.getViewMode());
    h.add(g.playTimer.getTime());
    hashCharacter(h, g.playerCharacter);
    hashCharacter(h, g.enemyCharacter);
    h.add(static_cast<int>(g.scene.getModels().size()));
    h.add(static_cast<int>(g.scene.getOverlays().size()));
    return h.value;
}

bool finite(const fk_Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Every record's invariants after a frame; the first broken one, or nullptr.
const char* brokenInvariant(const Game& g) {
    const GameSession& s = g.session;
    const int state = s.gameState;
    if (state != GameState::Title && state != GameState::Play && state != GameState::Pause &&
        state != GameState::StageClear && state != GameState::GameOver)
        return "game state";
    if (s.titleCursor != 0 && s.titleCursor != 1) return "title cursor";
    if (s.playerMotionRequest < -1 || s.playerMotionRequest > 11) return "player motion request";
    if (s.enemyMotionRequest < 0 || s.enemyMotionRequest > 3) return "enemy motion request";

    const AroundCubes& a = g.aroundCubes;
    int stocked = 0, flying = 0;
    for (int i = 0; i < Slots; ++i) {
        stocked += a.isStocked(i);
        flying += a.isThrown(i);
        if (a.isStocked(i) && a.isThrown(i)) return "a slot both stocked and flying";
    }
    if (a.getStockCount() < 0 || a.getStockCount() > Slots) return "stock count";
    if (a.getStockCount() != stocked) return "stock count against the stocked slots";
    if (a.getStockCount() + flying > Slots) return "stock plus flying";

    const double playerHp = g.player.getHp();
    if (!(playerHp >= PlayerLowestHp && playerHp <= PlayerMaxHp)) return "player hp";
    if (playerHp > 0 && !g.player.isAlive() && state == GameState::Play) return "player dead with hp left";
    const double enemyHp = g.enemy.getHp();
    if (!(enemyHp >= 0.0 && enemyHp <= EnemyMaxHp)) return "enemy hp";
    const double gauge = g.player.getAnimaGauge();
    if (!(gauge >= 0.0 && gauge <= 1.0 + 1e-9)) return "anima gauge";

    for (const fk_Vector& v : {g.player.getPosition(), g.player.getDirection(), g.player.getVelocity(),
                               g.enemy.getPosition(), g.enemy.getDirection(), g.turret.getBodyModel().getPosition(),
                               g.turret.getShotModel().getPosition(), g.camera.getEye(), g.camera.getTarget()})
        if (!finite(v)) return "a position not finite";
    for (int i = 0; i < Slots; ++i)
        if (!finite(a.getThrownModel(i).getPosition()) || !finite(a.getRingModel(i).getPosition()))
            return "a cube's position not finite";
    for (int i = 0; i < WallVolley::kBars; ++i)
        if (!finite(g.volley.getBarModel(i).getPosition())) return "a bar's position not finite";

    for (const CharacterModel* c : {&g.playerCharacter, &g.enemyCharacter}) {
        if (!c->motions.empty() && (c->currentMotion < 0 || c->currentMotion >= static_cast<int>(c->motions.size())))
            return "a character's current motion";
        for (std::size_t m = 0; m < c->motionFrame.size(); ++m)
            if (c->motionFrame[m] < 0 || c->motionFrame[m] > c->motionLength[m] + 1) return "a playback frame";
    }
    return nullptr;
}

// Keys held and let go for random spans, every key the game reads. On the title the cursor is
// brought to the start item and Z starts; the end screens get Enter and Z so games restart.
class SoakKeys {
public:
    explicit SoakKeys(unsigned seed) : random_(seed) {
        for (int& left : spanLeft_) left = 0;
    }

    void next(Game& g) {
        ScriptedKeys& keys = g.keys;
        const int state = g.session.gameState;
        if (state == GameState::Title) {
            keys.releaseAll();
            keys.pointerInside = true;
            if (g.session.titleCursor != 0) {
                keys.holdSpecial(FK_UP);
            } else if (random_() % 2 == 0) {
                keys.hold('Z');
            }
            return;
        }
        if (state == GameState::StageClear || state == GameState::GameOver) {
            keys.releaseAll();
            keys.pointerInside = true;
            if (random_() % 2 == 0) keys.holdSpecial(FK_ENTER);
            if (random_() % 2 == 0) keys.hold('Z');
            return;
        }
        for (int k = 0; k < KeyCount; ++k) {
            if (--spanLeft_[k] > 0) continue;
            const bool down = !held_[k];
            held_[k] = down;
            // Short taps and long holds alike; pause is rarer and shorter, or the game sits in it.
            const unsigned longest = k == PauseIndex ? (down ? 4u : 900u) : (down ? 90u : 150u);
            spanLeft_[k] = 1 + static_cast<int>(random_() % longest);
        }
        keys.releaseAll();
        for (int k = 0; k < KeyCount; ++k) {
            if (!held_[k]) continue;
            if (k < CharCount) keys.hold(Chars[k]);
            else keys.holdSpecial(Specials[k - CharCount]);
        }
        // Now and then the pointer leaves the window for a while.
        if (random_() % 600 == 0) keys.pointerInside = !keys.pointerInside;
    }

private:
    static constexpr char Chars[] = {'C', 'V', 'X', 'Z', ' ', 'D', 'Q', 'H', 'P'};
    static constexpr int Specials[] = {FK_LEFT, FK_RIGHT, FK_UP, FK_DOWN, FK_ENTER};
    static constexpr int CharCount = sizeof Chars;
    static constexpr int KeyCount = CharCount + sizeof Specials / sizeof Specials[0];
    static constexpr int PauseIndex = 8;
    std::mt19937 random_;
    bool held_[KeyCount] = {};
    int spanLeft_[KeyCount];
};

struct SoakFigures {
    long allocationsAfterFirstMinute = -1;
    long residentAtFirstMinute = -1, residentAtEnd = -1;
    std::size_t mostListedInFirstMinute = 0, mostListedAfter = 0;
    int games = 0;   // restarts from an end screen, plus the first
};

// Plays the frames with the seed, checking after every one; the hash of every frame goes into
// hashes (sized by the caller). Stops at the first broken invariant.
void soak(unsigned seed, int frames, std::vector<std::uint64_t>& hashes, SoakFigures& figures) {
    Game g;
    ASSERT_TRUE(g.working.entered);
    ASSERT_TRUE(recordedMessages().empty()) << recordedMessages().front();
    SoakKeys script(seed);
    std::vector<fk_Model*> listed;
    listed.reserve(4096);
    figures.games = 1;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == FramesPerMinute) {
            figures.residentAtFirstMinute = residentPages();
            display_test::countAllocations(true);
        }
        script.next(g);
        const int before = g.session.gameState;
        if (!g.pass()) {
            display_test::countAllocations(false);
            FAIL() << "the title's quit item was chosen; seed " << seed << " frame " << frame;
        }
        const bool ended = before == GameState::StageClear || before == GameState::GameOver;
        if (ended && g.session.gameState == GameState::Title) ++figures.games;
        hashes[frame] = hashGame(g);

        if (const char* broken = brokenInvariant(g)) {
            display_test::countAllocations(false);
            FAIL() << "broken: " << broken << "; seed " << seed << " frame " << frame;
        }
        const std::vector<fk_Model*>& models = g.scene.getModels();
        std::size_t& most = frame < FramesPerMinute ? figures.mostListedInFirstMinute : figures.mostListedAfter;
        most = std::max(most, models.size() + g.scene.getOverlays().size() + g.scene.getLights().size());
        // No model listed twice: the lists are bounded by the game's own models.
        if (frame % 600 == 599 && models.size() <= listed.capacity()) {
            listed.assign(models.begin(), models.end());
            std::sort(listed.begin(), listed.end());
            if (std::adjacent_find(listed.begin(), listed.end()) != listed.end()) {
                display_test::countAllocations(false);
                FAIL() << "a model listed twice in the scene; seed " << seed << " frame " << frame;
            }
        }
    }
    display_test::countAllocations(false);
    if (frames > FramesPerMinute) {
        figures.allocationsAfterFirstMinute = display_test::allocationCount();
        figures.residentAtEnd = residentPages();
    }
}

TEST(Soak, RandomKeysKeepEveryInvariantAndReplayExactly) {
    const int frames = static_cast<int>(environmentNumber("QUORVANE_SOAK_FRAMES", 4800));
    const unsigned seed = static_cast<unsigned>(environmentNumber("QUORVANE_SOAK_SEED", 20261216));
    std::printf("soak: seed %u, %d frames\n", seed, frames);

    std::vector<std::uint64_t> first(frames, 0), second(frames, 1);
    SoakFigures figures, again;
    soak(seed, frames, first, figures);
    if (HasFatalFailure()) return;
    soak(seed, frames, second, again);
    if (HasFatalFailure()) return;

    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(differ.first == first.end()) << "the same seed played differently; seed " << seed
                                             << ", first differing frame " << (differ.first - first.begin());

    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    std::printf("soak: %d games; models, overlays and lights listed at most %zu in the first minute, %zu after\n",
                figures.games, figures.mostListedInFirstMinute, figures.mostListedAfter);
    EXPECT_GT(figures.games, 1) << "no game ended and restarted; seed " << seed;
    if (frames > FramesPerMinute) {
        std::printf("soak: after the first minute %ld allocations; resident %ld kB then, %ld kB at the end\n",
                    figures.allocationsAfterFirstMinute, figures.residentAtFirstMinute * pageKb,
                    figures.residentAtEnd * pageKb);
        // Play allocates nothing per frame. What may still allocate late is a first time: a model
        // entering a scene for the first time (the turret's shot, say, when the first turret of
        // the run comes late) records its listing, and a scene list grown to a new most takes
        // room. Both are bounded by the game's models, where a per-frame allocation would count
        // in the thousands.
        constexpr long FirstTimeAllocations = 16;
        EXPECT_LE(figures.allocationsAfterFirstMinute, FirstTimeAllocations) << "seed " << seed;
        EXPECT_EQ(again.allocationsAfterFirstMinute, figures.allocationsAfterFirstMinute) << "seed " << seed;
        EXPECT_LE(figures.mostListedAfter, figures.mostListedInFirstMinute + 8) << "seed " << seed;
        // Nothing allocates, so the resident set may only settle (stack, pages the drivers touch
        // late), by at most 2 MB, never grow with the frames.
        const long settlingPages = 2048 / pageKb;
        EXPECT_LE(figures.residentAtEnd - figures.residentAtFirstMinute, settlingPages) << "seed " << seed;
    }
}

// The replay check sees a game that went otherwise: another seed parts from the first within
// a few seconds of play.
TEST(Soak, AnotherSeedPlaysAnotherGame) {
    const int frames = 300;
    std::vector<std::uint64_t> first(frames, 0), second(frames, 0);
    SoakFigures figures;
    soak(1, frames, first, figures);
    soak(2, frames, second, figures);
    EXPECT_NE(first, second);
}

}   // namespace
