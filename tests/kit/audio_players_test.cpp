// The players on OpenAL Soft's null device, which mixes in real time and discards the output:
// sources start, advance and end as they would on a sound card.
#include "kit/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "tests/kit/audio_fixtures.h"

namespace {

using namespace audio_fixtures;

// The device is opened by the first player; make sure it is the null one before that.
const bool nullDevice = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Polls until the condition holds or the limit passes; answers whether it held.
bool waitFor(const std::function<bool()>& condition, double limitSeconds, const std::function<void()>& each = {}) {
    // The deadline is taken from the steady clock, so a change to the wall clock neither shortens
    // nor stretches the wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < limit) {
        // `each` runs before the check in every round, so a stream's update can refill its buffers
        // before isPlaying is asked.
        if (each) each();
        if (condition()) return true;
        pause(0.01);
    }
    // One last check after the deadline passes, so a condition that came true during the final
    // pause still counts; with a limit of zero the loop never runs and only this check answers.
    return condition();
}

// Each test gets a fresh TempDir of its own, removed with its files when the test ends.
class AudioPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nullDevice);
        // An empty path means mkdtemp failed, and every file would then be written at the root as
        // "/name".
        ASSERT_FALSE(dir.path().empty());
    }
    // A failed write is reported but the path is still returned, so the test goes on and the later
    // open fails visibly.
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    TempDir dir;
};

TEST_F(AudioPlayers, WavOpensWhatDecodesAndNothingElse) {
    Bytes cut = toneWav(2, 16, 22050, 0.2);
    // Forty bytes keep the 12-byte RIFF header, the 24-byte fmt chunk and the 4-byte "data" id,
    // but cut off the data size and every sample.
    cut.resize(40);
    // Lengths are frames over rate: the extensible case holds 2000 frames at 8000 Hz, so 0.25
    // seconds.
    const struct Case {
        const char* name;
        Bytes file;
        double length;   // < 0: open answers false
    } cases[] = {
        {"8-bit mono", toneWav(1, 8, 11025, 0.2), 0.2},
        {"8-bit stereo", toneWav(2, 8, 22050, 0.5), 0.5},
        {"16-bit mono", toneWav(1, 16, 44100, 0.1), 0.1},
        {"16-bit stereo", toneWav(2, 16, 48000, 1.0), 1.0},
        {"extensible",
         riff({chunk("fmt ", extensibleBody(2, 8000, 16)), chunk("data", toneSamples(2, 16, 8000, 2000))}), 0.25},
        {"empty file", {}, -1},
        {"cut header", cut, -1},
        {"three channels", riff({chunk("fmt ", formatBody(1, 3, 8000, 16)), chunk("data", Bytes(60, 0))}), -1},
        {"Ogg Vorbis", toneOgg(1, 22050, 0.2), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fk_AudioWavBuffer effect;
        // Every case writes over the same file name, so each open sees only that case's bytes.
        const bool opened = effect.open(write("effect.wav", c.file));
        EXPECT_EQ(opened, c.length >= 0);
        EXPECT_EQ(effect.isOpen(), opened);
        // An unopened player reports a length of 0.
        EXPECT_NEAR(effect.getLengthSeconds(), opened ? c.length : 0.0, 1e-9);
        // On the null device a source starts at once, so play and isPlaying both follow whether
        // the open succeeded.
        EXPECT_EQ(effect.play(), opened);
        EXPECT_EQ(effect.isPlaying(), opened);
    }
    fk_AudioWavBuffer effect;
    EXPECT_FALSE(effect.open(dir.file("missing.wav")));
    EXPECT_FALSE(effect.open(dir.path()));   // a folder
    EXPECT_FALSE(effect.isOpen());
}

TEST_F(AudioPlayers, WavCallsOnAnUnopenedPlayerDoNothing) {
    fk_AudioWavBuffer effect;
    effect.seek(0.0);
    effect.stop();
    EXPECT_FALSE(effect.play());
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.getPositionSeconds(), 0.0);

    // A failed open of a sounding player closes it.
    ASSERT_TRUE(effect.open(write("good.wav", toneWav(1, 16, 8000, 2.0))));
    ASSERT_TRUE(effect.play());
    // The open fails on a player that was sounding, so the checks below show the old sound stopped
    // and was released.
    EXPECT_FALSE(effect.open(dir.file("missing.wav")));
    EXPECT_FALSE(effect.isOpen());
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_FALSE(effect.play());
}

TEST_F(AudioPlayers, WavOnePlaySoundsToTheEndAndAPlayAfterItStartsAgain) {
    fk_AudioWavBuffer effect;
    ASSERT_TRUE(effect.open(write("short.wav", toneWav(1, 16, 22050, 0.1))));
    ASSERT_TRUE(effect.play());
    // The effect is 0.1 seconds long; the 5-second limit leaves slack for a mixer running in real
    // time.
    EXPECT_TRUE(waitFor([&] { return !effect.isPlaying(); }, 5.0)) << "never ended";
    EXPECT_TRUE(effect.play());
    EXPECT_TRUE(effect.isPlaying());
}

TEST_F(AudioPlayers, WavPlayWhileSoundingGoesOnAndSeekToStartRestarts) {
    fk_AudioWavBuffer effect;
    ASSERT_TRUE(effect.open(write("long.wav", toneWav(2, 16, 22050, 3.0))));
    ASSERT_TRUE(effect.play());
    // Waiting past 0.2 seconds makes the later "earlier than before" comparisons meaningful.
    ASSERT_TRUE(waitFor([&] { return effect.getPositionSeconds() > 0.2; }, 5.0));

    const double before = effect.getPositionSeconds();
    EXPECT_TRUE(effect.play());   // already sounding: no restart
    EXPECT_GE(effect.getPositionSeconds(), before);

    // seek silences the source; the play after it starts from the seek point.
    effect.seek(0.0);
    EXPECT_FALSE(effect.isPlaying());
    ASSERT_TRUE(effect.play());
    EXPECT_LT(effect.getPositionSeconds(), before);

    // stop silences, and the next play starts from the beginning as well.
    ASSERT_TRUE(waitFor([&] { return effect.getPositionSeconds() > 0.2; }, 5.0));
    const double stoppedAt = effect.getPositionSeconds();
    effect.stop();
    EXPECT_FALSE(effect.isPlaying());
    ASSERT_TRUE(effect.play());
    EXPECT_LT(effect.getPositionSeconds(), stoppedAt);
}

TEST_F(AudioPlayers, WavSeekToAPositionStartsThereAndOutsideCountsAsTheStart) {
    fk_AudioWavBuffer effect;
    ASSERT_TRUE(effect.open(write("long.wav", toneWav(1, 16, 8000, 3.0))));
    // Seeking before play is kept: playback starts at 2.0 seconds of the 3.0, within a
    // millisecond.
    effect.seek(2.0);
    ASSERT_TRUE(effect.play());
    EXPECT_GE(effect.getPositionSeconds(), 2.0 - 1e-3);
    // Negative, exactly the length, beyond it and NaN are each taken as the start, so position is
    // checked to be under 1.0 after play.
    for (double outside : {-1.0, 3.0, 50.0, std::nan("")}) {
        SCOPED_TRACE(outside);
        effect.seek(outside);
        EXPECT_FALSE(effect.isPlaying());
        ASSERT_TRUE(effect.play());
        EXPECT_LT(effect.getPositionSeconds(), 1.0);
    }
}

TEST_F(AudioPlayers, WavLoopingKeptAcrossOpenAndSeveralEffectsSoundTogether) {
    fk_AudioWavBuffer looping, once;
    // Looping set before open survives the open, as the check below shows.
    looping.setLooping(true);
    ASSERT_TRUE(looping.open(write("a.wav", toneWav(1, 8, 8000, 0.1))));
    ASSERT_TRUE(once.open(write("b.wav", toneWav(1, 8, 8000, 2.0))));
    EXPECT_TRUE(looping.getLooping());
    ASSERT_TRUE(looping.play());
    ASSERT_TRUE(once.play());
    EXPECT_TRUE(looping.isPlaying());
    // Waiting until `once` passes 0.5 seconds covers five lengths of the 0.1-second looping
    // effect.
    ASSERT_TRUE(waitFor([&] { return once.getPositionSeconds() > 0.5; }, 5.0));
    EXPECT_TRUE(looping.isPlaying()) << "a looping effect outlives its length";
    EXPECT_TRUE(once.isPlaying());

    // Clearing looping while it sounds lets the current pass run out and end.
    looping.setLooping(false);
    EXPECT_TRUE(waitFor([&] { return !looping.isPlaying(); }, 5.0));
}

TEST_F(AudioPlayers, StreamOpensOggVorbisWithSaneLayoutOnly) {
    Bytes cut = toneOgg(2, 44100, 1.0);
    cut.resize(100);
    Bytes garbage(5000);
    // A deterministic byte pattern, so every run tests the same input.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 37 + 11);
    // In the claimed-rate case, 0.5 seconds at 22050 Hz is 11025 frames; over the claimed
    // 2147483647 that is about 5.1e-6 seconds, so the length follows the rate the header states.
    const struct Case {
        const char* name;
        Bytes file;
        double length;   // < 0: open answers false
    } cases[] = {
        {"mono", toneOgg(1, 22050, 0.5), 0.5},
        {"stereo", toneOgg(2, 44100, 1.0), 1.0},
        {"claims 2147483647 frames a second", toneOgg(1, 22050, 0.5, 0.5, 0x7FFFFFFFu), 0.5 * 22050 / 2147483647.0},
        {"three channels", toneOgg(3, 22050, 0.5), -1},
        {"cut in its headers", cut, -1},
        {"empty file", {}, -1},
        {"garbage", garbage, -1},
        {"a WAV file", toneWav(1, 16, 22050, 0.5), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the table itself: no case may expect an empty file to open.
        ASSERT_FALSE(c.file.empty() && c.length >= 0);
        fk_AudioStream music;
        const bool opened = music.open(write("music.ogg", c.file));
        EXPECT_EQ(opened, c.length >= 0);
        EXPECT_EQ(music.isOpen(), opened);
        EXPECT_NEAR(music.getLengthSeconds(), opened ? c.length : 0.0, 1e-3);
        EXPECT_EQ(music.play(), opened);
        EXPECT_EQ(music.isPlaying(), opened);
    }
    fk_AudioStream music;
    EXPECT_FALSE(music.open(dir.file("missing.ogg")));
    EXPECT_FALSE(music.open(dir.path()));
    music.setLooping(true);   // recorded even while unopened
    EXPECT_TRUE(music.getLooping());
    music.stop();
    music.seek(0.0);
    music.update();
    EXPECT_FALSE(music.play());
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioPlayers, StreamFedByUpdatePlaysToItsEndOrWrapsWhenLooping) {
    const std::string path = write("short.ogg", toneOgg(1, 22050, 0.3));
    fk_AudioStream once, looping;
    ASSERT_TRUE(once.open(path));
    looping.setLooping(true);
    ASSERT_TRUE(looping.open(path));
    ASSERT_TRUE(once.play());
    ASSERT_TRUE(looping.play());

    // Both streams are fed each round, so `once` can only end by running out of data, about 0.3
    // seconds in.
    EXPECT_TRUE(waitFor([&] { return !once.isPlaying(); }, 5.0,
                        [&] {
                            once.update();
                            looping.update();
                        }));
    // Well past three lengths of it, the looping stream still sounds.
    waitFor([] { return false; }, 1.0, [&] { looping.update(); });
    EXPECT_TRUE(looping.isPlaying());

    looping.setLooping(false);
    EXPECT_TRUE(waitFor([&] { return !looping.isPlaying(); }, 5.0, [&] { looping.update(); }));
    // A stream that reached its end is rewound by play instead of refusing.
    EXPECT_TRUE(once.play()) << "a stream that ended plays again";
}

TEST_F(AudioPlayers, StreamStopAndSeekSilenceIt) {
    fk_AudioStream music;
    music.setLooping(true);
    ASSERT_TRUE(music.open(write("music.ogg", toneOgg(2, 22050, 2.0))));
    ASSERT_TRUE(music.play());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.play());
    // seek silences the stream even while it loops, and only play starts it again.
    music.seek(1.5);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.play());
    music.seek(0.0);
    EXPECT_FALSE(music.isPlaying());
    // update feeds buffers but does not restart a source that seek stopped.
    music.update();
    EXPECT_FALSE(music.isPlaying()) << "update never starts a stream";
}

}   // namespace
