// A game played from the title to game over by keys alone, as a player would: a cube lifted on
// the way to the resting enemy, the blade swung into it, the cube thrown, a jump, then a walk off
// the floor's far edge and the enemy's bars. Everything it sounds is recorded through OpenAL
// Soft's wave-file driver. The screens that do not depend on
// timing are compared with reference pictures made from this game (tolerant of small renderer
// differences, not of a wrong screen); the recording must hold each effect, told apart from the
// others by its waveform, at the moment its key was pressed.
//
// QUORVANE_WRITE_REFERENCES=1 writes the pictures the test takes into the reference folder as
// PPM instead of comparing them, for making new references after a change of the data set.

#include <cmath>
#include <cstdlib>
#include <memory>

#include "kit/audio/wav_reader.h"
#include "tests/game/pit_script.h"
#include "tests/game/program_fixtures.h"
#include "tests/game/stepped_clock.h"
#include "tests/kit/audio_fixtures.h"

namespace {

using namespace program_fixtures;

// --- pictures ---

// A picture of 0xRRGGBB pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
};

Picture cropOf(const std::vector<uint32_t>& screen, Area a) {
    Picture p{a.w, a.h, {}};
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) p.pixels.push_back(screen[static_cast<size_t>(y) * 800 + x]);
    return p;
}

// The pixels of a crop that pass the check white, the others black: the letters of a plate drawn
// over a scene that moves behind it.
Picture lettersOf(const std::vector<uint32_t>& screen, Area a, bool (*letter)(int r, int g, int b)) {
    Picture p = cropOf(screen, a);
    for (uint32_t& v : p.pixels) v = letter((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) ? 0xFFFFFF : 0;
    return p;
}

bool whiteLetter(int r, int g, int b) { return r > 220 && g > 220 && b > 220; }
// The help's golden keys and pale blue actions.
bool helpLetter(int r, int g, int b) {
    return whiteLetter(r, g, b) || (r > 200 && g > 150 && b < 130) || (r > 170 && g > 195 && b > 230);
}
bool redOrWhiteLetter(int r, int g, int b) { return (r > 170 && g < 90 && b < 90) || whiteLetter(r, g, b); }

// The whole 800 x 450 screen at half size, each pixel the mean of four.
Picture halved(const std::vector<uint32_t>& screen) {
    Picture p{400, 225, {}};
    for (int y = 0; y < 225; ++y)
        for (int x = 0; x < 400; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint32_t v = screen[static_cast<size_t>(2 * y + dy) * 800 + 2 * x + dx];
                    sum[0] += (v >> 16) & 0xFF;
                    sum[1] += (v >> 8) & 0xFF;
                    sum[2] += v & 0xFF;
                }
            p.pixels.push_back(((sum[0] / 4) << 16) | ((sum[1] / 4) << 8) | (sum[2] / 4));
        }
    return p;
}

bool writePpm(const Picture& p, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.w << " " << p.h << "\n255\n";
    for (uint32_t v : p.pixels) {
        const char rgb[3] = {static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                             static_cast<char>(v & 0xFF)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

// ImageMagick's peak signal-to-noise ratio of two picture files, in dB: 100 for equal pictures,
// -1 when they cannot be compared (a missing file, different sizes).
double psnr(const std::string& a, const std::string& b) {
    const std::string command = "compare -metric PSNR '" + a + "' '" + b + "' null: 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return -1.0;
    char text[256] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, pipe.get());
    text[length] = '\0';
    if (std::strncmp(text, "inf", 3) == 0) return 100.0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end == text ? -1.0 : value;
}

std::string referencePath(const std::string& name) { return std::string(REFERENCE_DIR) + "/" + name; }

bool writingReferences() {
    const char* value = std::getenv("QUORVANE_WRITE_REFERENCES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// --- sound ---

// One channel of a WAV file as samples in -1..1.
struct Sound {
    int rate = 0;
    std::vector<double> samples;
};

Sound readSound(const std::string& path) {
    Sound sound;
    const audio_fixtures::Bytes file = audio_fixtures::readFile(path);
    fk_WavData wav;
    if (!fk_ParseWav(file.data(), file.size(), wav) || wav.bitsPerSample != 16) return sound;
    sound.rate = wav.sampleRate;
    for (size_t frame = 0; frame < wav.frameCount; ++frame) {
        const unsigned char* p = wav.samples + 2 * frame * wav.channels;
        sound.samples.push_back(static_cast<std::int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))) / 32768.0);
    }
    return sound;
}

// The start of an effect, taken to the recording's rate by linear interpolation: the waveform
// it leaves in the mix, up to a gain.
std::vector<double> effectTemplate(const Sound& effect, int rate, double seconds) {
    std::vector<double> out;
    if (effect.rate <= 0 || effect.samples.size() < 2) return out;
    const size_t count = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * effect.rate / rate;
        const size_t k = static_cast<size_t>(at);
        if (k + 1 >= effect.samples.size()) break;
        const double f = at - k;
        out.push_back(effect.samples[k] * (1.0 - f) + effect.samples[k + 1] * f);
    }
    return out;
}

// The loudness of each 10 ms of the recording.
std::vector<double> envelope(const Sound& sound) {
    std::vector<double> out;
    const size_t window = static_cast<size_t>(sound.rate / 100);
    for (size_t start = 0; window > 0 && start + window <= sound.samples.size(); start += window) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += sound.samples[i] * sound.samples[i];
        out.push_back(std::sqrt(sum / window));
    }
    return out;
}

// Where sound rises out of quiet: the first sample of each loud 10 ms after one that is not (the
// sound itself starts within it).
std::vector<size_t> onsets(const Sound& sound) {
    constexpr double loud = 0.01;
    const std::vector<double> level = envelope(sound);
    std::vector<size_t> out;
    for (size_t i = 1; i < level.size(); ++i)
        if (level[i] > loud && level[i - 1] <= loud) out.push_back(i * static_cast<size_t>(sound.rate / 100));
    return out;
}

// The best normalised correlation of the template with the recording starting from `before`
// samples before `at` to `after` samples after it: 1 for the same waveform at any gain, near 0
// for a different one.
double bestMatch(const Sound& recording, size_t at, const std::vector<double>& pattern, size_t before, size_t after) {
    double patternEnergy = 0.0;
    for (double v : pattern) patternEnergy += v * v;
    double best = 0.0;
    for (size_t start = at > before ? at - before : 0; start <= at + after; ++start) {
        if (start + pattern.size() > recording.samples.size()) break;
        double dot = 0.0, energy = 0.0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const double v = recording.samples[start + i];
            dot += v * pattern[i];
            energy += v * v;
        }
        if (energy > 0.0 && patternEnergy > 0.0) best = std::max(best, dot / std::sqrt(energy * patternEnergy));
    }
    return best;
}

enum Effect { Jump, Get, Gun, Slash, Damage, EffectCount };
const char* const effectFiles[EffectCount] = {"jump.wav", "get.wav", "zr4_gun000.wav", "zr4_slash000.wav",
                                              "damage.wav"};
const char* const effectNames[EffectCount] = {"jump", "pick-up", "gun", "slash", "damage"};

// An effect found in the recording, at seconds from the recording's start.
struct Heard {
    Effect effect;
    double at;
};

// Every onset of the recording that matches one effect's waveform.
std::vector<Heard> effectsHeard(const Sound& recording, const std::string& musicFolder, std::string& report) {
    std::vector<double> patterns[EffectCount];
    for (int e = 0; e < EffectCount; ++e)
        patterns[e] = effectTemplate(readSound(musicFolder + effectFiles[e]), recording.rate, 0.05);
    std::vector<Heard> heard;
    // An effect that fades in starts a little before its sound grows loud.
    const size_t before = static_cast<size_t>(recording.rate / 25), after = static_cast<size_t>(recording.rate / 50);
    for (size_t at : onsets(recording)) {
        int bestEffect = -1;
        double best = 0.0;
        for (int e = 0; e < EffectCount; ++e) {
            const double match = bestMatch(recording, at, patterns[e], before, after);
            if (match > best) {
                best = match;
                bestEffect = e;
            }
        }
        const double seconds = static_cast<double>(at) / recording.rate;
        report += "  onset at " + std::to_string(seconds) +
                  " s: " + (bestEffect >= 0 ? effectNames[bestEffect] : "none") + " " + std::to_string(best) + "\n";
        if (bestEffect >= 0 && best > 0.8) heard.push_back({static_cast<Effect>(bestEffect), seconds});
    }
    return heard;
}

// --- the play ---

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.open()) << "no X display"; }

    // A screen compared with its reference, or written as one.
    void checkPicture(const Picture& shot, const std::string& name, double leastPsnr) {
        const std::string shotFile = recordings.file(name + ".ppm");
        ASSERT_TRUE(writePpm(shot, shotFile));
        if (writingReferences()) {
            ASSERT_TRUE(writePpm(shot, referencePath(name + ".ppm")));
            return;
        }
        const double value = psnr(referencePath(name + ".png"), shotFile);
        std::printf("%s: PSNR %.1f dB\n", name.c_str(), value);
        EXPECT_GE(value, leastPsnr) << name << " differs from its reference (PSNR " << value << " dB)";
    }

    // Closes the program and answers the effects its recording holds, with a report of every
    // onset for failure messages; the recording is complete once the program has closed its
    // device.
    std::vector<Heard> closeAndListen(GameProcess& game, Window top, const std::string& recording,
                                      std::string& report) {
        x.sendDeleteWindow(top);
        EXPECT_TRUE(game.endsWithExitCodeZero());
        const Sound sound = readSound(recording);
        EXPECT_EQ(sound.rate, 44100) << "no recording";
        return effectsHeard(sound, dataFolder() + "/music/", report);
    }

    // The settings that send the program's sound to a WAV file.
    std::vector<std::string> recordedSound(const std::string& recording) {
        const std::string config = recordings.file("alsoft.conf");
        std::ofstream out(config);
        out << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\nfrequency=44100\n[wave]\nfile="
            << recording << "\n";
        return {"ALSOFT_CONF=" + config, "ALSOFT_DRIVERS=wave"};
    }

    TestDisplay x;
    audio_fixtures::TempDir recordings;
};

// Reference pictures are made with Mesa's software renderer; a screen of the same content drawn
// by another version stays far above these, a different screen far below.
constexpr double sameScreen = 30.0;

// The pause band, and the game-over letters with the line below them.
constexpr Area pausePlate = {250, 150, 300, 45};
constexpr Area gameOverLetters = {80, 150, 640, 140};
// The keys' help in the upper left corner, its letters drawn over a translucent plate.
constexpr Area leftHelp = {0, 0, 200, 82};

TEST_F(Playthrough, SoundsAndScreensFromTheTitleToGameOver) {
    const std::string recording = recordings.file("recording.wav");
    GameProcess game(recordedSound(recording));
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const Window scene = x.children(top).at(0);
    const std::string id = std::to_string(top);

    const std::vector<uint32_t> title = grabWhen(x, scene, showsTitle);
    ASSERT_TRUE(showsTitle(title));
    checkPicture(halved(title), "title", sameScreen);

    ASSERT_EQ(runXdotool("windowfocus --sync " + id), 0);
    const double started = game.secondsRunning();
    ASSERT_TRUE(tapUntil(x, scene, "z", showsPlayDisplay));
    const std::vector<uint32_t> play = grabWhen(x, scene, showsPlayDisplay);
    checkPicture(lettersOf(play, leftHelp, helpLetter), "play_help", sameScreen);

    // Each key's time is taken once the key is down: the game acts on it within a frame or two.
    // Walking at the resting enemy, V lifts a cube on the way and hops on; held against the
    // enemy's side, Z swings the blade into it; X throws the cube; C jumps.
    double pressed[EffectCount] = {-1.0, -1.0, -1.0, -1.0, -1.0};
    const auto keyDown = [&](const char* key) { return runXdotool(std::string("keydown ") + key) == 0; };
    const auto keyUp = [&](const char* key) { return runXdotool(std::string("keyup ") + key) == 0; };
    ASSERT_TRUE(keyDown("Up"));
    pause(350);
    ASSERT_TRUE(keyDown("v"));
    pressed[Get] = game.secondsRunning();
    pause(100);
    ASSERT_TRUE(keyUp("v"));
    pause(1300);
    ASSERT_TRUE(keyDown("z"));
    pressed[Slash] = game.secondsRunning();
    pause(100);
    ASSERT_TRUE(keyUp("z"));
    pause(300);
    ASSERT_TRUE(keyUp("Up"));
    const struct {
        Effect effect;
        const char* key;
    } keys[] = {{Gun, "x"}, {Jump, "c"}};
    for (const auto& k : keys) {
        pause(300);
        ASSERT_TRUE(keyDown(k.key));
        pressed[k.effect] = game.secondsRunning();
        pause(250);
        ASSERT_TRUE(keyUp(k.key));
        pause(1200);
    }

    ASSERT_TRUE(tapUntil(x, scene, "p", showsPause));
    checkPicture(lettersOf(grabWhen(x, scene, showsPause), pausePlate, whiteLetter), "pause", sameScreen);
    ASSERT_TRUE(tapUntil(x, scene, "p", notPaused));

    // Up walks off the floor's far edge; each fall costs a hit point and leaves the player
    // hovering over the void, where C lets it fall again. The enemy's bars hit on the way.
    ASSERT_EQ(runXdotool("keydown Up"), 0);
    std::vector<uint32_t> over = x.grab(scene, 800, 450);
    for (int wait = 0; wait < 60 && !showsGameOver(over) && game.running(); ++wait) {
        pause(100);
        over = x.grab(scene, 800, 450);
    }
    ASSERT_EQ(runXdotool("keyup Up"), 0);
    for (int round = 0; round < 40 && !showsGameOver(over) && game.running(); ++round) {
        ASSERT_TRUE(tapKey("c"));
        over = grabWhen(x, scene, [](const std::vector<uint32_t>& p) { return showsGameOver(p); });
    }
    const double ended = game.secondsRunning();
    ASSERT_TRUE(showsGameOver(over)) << "no game over; the program " << game.howItEnded();
    checkPicture(lettersOf(over, gameOverLetters, redOrWhiteLetter), "game_over", sameScreen);

    // The title is not the pause screen, nor the game over.
    if (!writingReferences()) {
        const std::string titlePlate = recordings.file("title_plate.ppm");
        ASSERT_TRUE(writePpm(lettersOf(title, pausePlate, whiteLetter), titlePlate));
        EXPECT_LT(psnr(referencePath("pause.png"), titlePlate), 15.0);
        const std::string titleLetters = recordings.file("title_letters.ppm");
        ASSERT_TRUE(writePpm(lettersOf(title, gameOverLetters, redOrWhiteLetter), titleLetters));
        EXPECT_LT(psnr(referencePath("game_over.png"), titleLetters), 15.0);
    }

    std::string report;
    const std::vector<Heard> heard = closeAndListen(game, top, recording, report);
    ASSERT_FALSE(HasFailure());
    SCOPED_TRACE("what the recording holds:\n" + report);

    // The recording starts when the program opens its device, during start-up: the first jump
    // ties its times to the program's.
    const auto firstOf = [&](Effect e) {
        for (const Heard& h : heard)
            if (h.effect == e) return h.at;
        return -1.0;
    };
    const double jumpHeard = firstOf(Jump);
    ASSERT_GE(jumpHeard, 0.0) << "no jump";
    const double offset = pressed[Jump] - jumpHeard;
    EXPECT_GT(offset, 0.0) << "the jump sounded before its key";
    EXPECT_LT(offset, started) << "the device opened after the title showed";

    for (Effect e : {Get, Slash, Gun}) {
        const double at = firstOf(e);
        EXPECT_GE(at, 0.0) << "no " << effectNames[e];
        EXPECT_NEAR(at + offset, pressed[e], 0.35) << effectNames[e] << " not at its key";
    }
    int damages = 0;
    for (const Heard& h : heard) {
        if (h.effect != Damage) continue;
        ++damages;
        EXPECT_GT(h.at + offset, started) << "a damage before play";
        EXPECT_LT(h.at + offset, ended) << "a damage after the game was lost";
    }
    EXPECT_GE(damages, 1) << "the bars never hit";
    EXPECT_LE(damages, 5) << "more hits than hit points";
    int slashes = 0;
    for (const Heard& h : heard) slashes += h.effect == Slash;
    EXPECT_EQ(slashes, 1) << "one swing, one blade hit";
}

// The pit script played by the program itself, its clock stepped by the test so that each key
// reaches the frame it is meant for: the enemy falls through the pit twice and the stage is
// cleared, with the clear time that the script's frames make. The recording holds a pick-up at
// every lift and a gun at every throw, at the frame it was pressed in.
TEST_F(Playthrough, APitDugByKeysClearsTheStage) {
    const std::string recording = recordings.file("recording.wav");
    const std::string clockFile = recordings.file("clock");
    SteppedClock clock(clockFile);
    ASSERT_TRUE(clock.ready());
    std::vector<std::string> environment = recordedSound(recording);
    environment.push_back(std::string("LD_PRELOAD=") + LOCKSTEP_LIBRARY);
    environment.push_back("QUORVANE_LOCKSTEP=" + clockFile);
    // A sanitized program takes the preloaded library after its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                          "verify_asan_link_order=0");

    clock.runFree();
    GameProcess game(environment);
    const auto running = [&] { return game.running(); };
    const auto [top, scene] = waitForTitle(game, x);
    ASSERT_NE(scene, 0u);
    ASSERT_EQ(runXdotool("windowfocus --sync " + std::to_string(top)), 0);
    clock.holdStill();
    ASSERT_TRUE(clock.runFrames(2, running)) << "the program " << game.howItEnded();

    // Z leaves the title in one frame; the script starts with the frame after the next.
    ASSERT_EQ(runXdotool("keydown z"), 0);
    ASSERT_TRUE(clock.runFrames(1, running));
    ASSERT_EQ(runXdotool("keyup z"), 0);
    ASSERT_TRUE(clock.runFrames(1, running));

    const auto keyName = [](int key) -> std::string {
        switch (key) {
        case pit_script::Left: return "Left";
        case pit_script::Right: return "Right";
        case pit_script::Up: return "Up";
        case pit_script::Down: return "Down";
        default: return std::string(1, static_cast<char>(std::tolower(key)));
        }
    };
    // The effects the script's keys make, in the order of their frames.
    std::vector<Effect> expected;
    for (int frame = 0; frame <= pit_script::clearFrame; ++frame) {
        for (const pit_script::Press& p : pit_script::presses) {
            if (p.frame + p.held != frame) continue;
            ASSERT_EQ(runXdotool("keyup " + keyName(p.key)), 0);
        }
        for (const pit_script::Press& p : pit_script::presses) {
            if (p.frame != frame) continue;
            ASSERT_EQ(runXdotool("keydown " + keyName(p.key)), 0);
            if (p.key == 'V') expected.push_back(Get);
            if (p.key == 'X') expected.push_back(Gun);
            if (p.key == 'C') expected.push_back(Jump);
        }
        ASSERT_TRUE(clock.runFrames(1, running)) << "frame " << frame << ": the program " << game.howItEnded();
    }
    ASSERT_TRUE(clock.runFrames(30, running));
    const std::vector<uint32_t> clear = x.grab(scene, 800, 450);
    checkPicture(halved(clear), "stage_clear", sameScreen);
    clock.runFree();

    std::string report;
    const std::vector<Heard> heard = closeAndListen(game, top, recording, report);
    ASSERT_FALSE(HasFailure());
    SCOPED_TRACE("what the recording holds:\n" + report);
    // The wave writer keeps a pace of its own while the program's clock is stepped, so the
    // recording is checked for the effects in the order of their keys: each lift and the jump
    // heard once, and nothing else but the damage of the enemy's dive. The three throws follow
    // each other within a quarter of a second, each gun sounding over the one before, so they
    // count as one.
    const auto collapseGuns = [](std::vector<Effect>& effects) {
        effects.erase(
            std::unique(effects.begin(), effects.end(), [](Effect a, Effect b) { return a == Gun && b == Gun; }),
            effects.end());
    };
    collapseGuns(expected);
    std::vector<Effect> order;
    for (const Heard& h : heard)
        if (h.effect != Damage) order.push_back(h.effect);
    collapseGuns(order);
    std::string names;
    for (Effect e : order) names += std::string(effectNames[e]) + " ";
    EXPECT_EQ(order, expected) << "heard: " << names;
}

}   // namespace
