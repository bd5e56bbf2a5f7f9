// What the players actually sound, recorded through OpenAL Soft's wave-file driver: the whole
// mix goes to a WAV file, written in real time while the device is open and completed when the
// last player closes it. Each test plays, keeps the process alive while the sound is rendered,
// lets every player go, then reads the recording back.
#include "kit/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "kit/audio/wav_reader.h"
#include "tests/kit/audio_fixtures.h"

namespace {

using namespace audio_fixtures;

constexpr int recordRate = 44100;
constexpr double silence = 300.0 / 32768.0;   // below this a sample counts as silent

// The driver reads its configuration at the first OpenAL call, so it is in place before any
// test runs; the folder is this process's own, so parallel runs never share a recording.
struct RecorderSetup {
    TempDir dir;
    std::string recording = dir.file("recording.wav");
    bool ready = false;
    RecorderSetup() {
        const std::string config = dir.file("alsoft.conf");
        ready = !dir.path().empty() &&
                writeFile(config,
                          [&] {
                              const std::string text =
                                  "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\n"
                                  "frequency=" +
                                  std::to_string(recordRate) + "\n[wave]\nfile=" + recording + "\n";
                              return Bytes(text.begin(), text.end());
                          }()) &&
                setenv("ALSOFT_CONF", config.c_str(), 1) == 0 && setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
    }
};
RecorderSetup recorder;

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The recording as one loudness per frame: the larger of the two channels, in 0..1.
struct Recording {
    std::vector<double> level;
    bool read = false;

    long firstSound() const {
        for (std::size_t i = 0; i < level.size(); ++i)
            if (level[i] > silence) return static_cast<long>(i);
        return -1;
    }
    long lastSound() const {
        for (std::size_t i = level.size(); i > 0; --i)
            if (level[i - 1] > silence) return static_cast<long>(i - 1);
        return -1;
    }
    double soundingSeconds() const {
        const long first = firstSound();
        return first < 0 ? 0.0 : static_cast<double>(lastSound() - first + 1) / recordRate;
    }
    // The peak and root mean square between two times measured from the first sound.
    double peak(double from, double to) const {
        double best = 0.0;
        forEach(from, to, [&](double v) { best = std::max(best, v); });
        return best;
    }
    double rms(double from, double to) const {
        double sum = 0.0;
        long count = 0;
        forEach(from, to, [&](double v) {
            sum += v * v;
            ++count;
        });
        return count > 0 ? std::sqrt(sum / count) : 0.0;
    }
    // The longest run of silent frames between the first and the last sound, in seconds.
    double longestGap() const {
        long longest = 0, run = 0;
        for (long i = firstSound(); i >= 0 && i <= lastSound(); ++i) {
            run = level[static_cast<std::size_t>(i)] > silence ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return static_cast<double>(longest) / recordRate;
    }

private:
    void forEach(double from, double to, const std::function<void(double)>& f) const {
        const long first = firstSound();
        if (first < 0) return;
        for (long i = first + std::lround(from * recordRate); i < first + std::lround(to * recordRate); ++i)
            if (i >= 0 && static_cast<std::size_t>(i) < level.size()) f(level[static_cast<std::size_t>(i)]);
    }
};

// Runs `play`, whose players must all be gone when it returns, then reads what was recorded.
Recording record(const std::function<void()>& play) {
    play();
    Recording out;
    const Bytes file = readFile(recorder.recording);
    fk_WavData wav;
    if (!fk_ParseWav(file.data(), file.size(), wav) || wav.bitsPerSample != 16 || wav.sampleRate != recordRate)
        return out;
    out.read = true;
    out.level.resize(wav.frameCount);
    for (std::size_t frame = 0; frame < wav.frameCount; ++frame) {
        double loudest = 0.0;
        for (int c = 0; c < wav.channels; ++c) {
            const unsigned char* p = wav.samples + 2 * (frame * wav.channels + c);
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
            loudest = std::max(loudest, std::fabs(sample / 32768.0));
        }
        out.level[frame] = loudest;
    }
    return out;
}

class AudioRecording : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.ready); }
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = recorder.dir.file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
};

TEST_F(AudioRecording, OnePlaySoundsTheWholeEffectOnce) {
    const std::string path = write("effect.wav", toneWav(1, 16, 22050, 0.5));
    const Recording heard = record([&] {
        fk_AudioWavBuffer effect;
        ASSERT_TRUE(effect.open(path));
        ASSERT_TRUE(effect.play());
        pause(0.5 + 0.4);
    });
    ASSERT_TRUE(heard.read);
    EXPECT_NEAR(heard.soundingSeconds(), 0.5, 0.02);
    EXPECT_GT(heard.peak(0.0, 0.5), 0.2);
    EXPECT_LT(heard.longestGap(), 0.005);
}

// A second start while it sounds cuts the effect off and starts it again: it sounds longer than
// once, but never two copies on top of each other.
TEST_F(AudioRecording, SeekToStartAndPlayRestartsTheEffect) {
    const std::string path = write("effect.wav", toneWav(2, 16, 22050, 0.5));
    const Recording heard = record([&] {
        fk_AudioWavBuffer effect;
        ASSERT_TRUE(effect.open(path));
        ASSERT_TRUE(effect.play());
        pause(0.3);
        effect.seek(0.0);
        ASSERT_TRUE(effect.play());
        pause(0.5 + 0.4);
    });
    ASSERT_TRUE(heard.read);
    // The mixer starts sources at its own steps of a few hundredths of a second.
    EXPECT_GT(heard.soundingSeconds(), 0.5 + 0.3 - 0.1);
    EXPECT_LT(heard.soundingSeconds(), 0.5 + 0.3 + 0.25);
    EXPECT_LT(heard.peak(0.0, 2.0), 1.15 * heard.peak(0.0, 0.1));
}

TEST_F(AudioRecording, StopCutsTheEffectShort) {
    const std::string path = write("effect.wav", toneWav(1, 8, 22050, 1.5));
    const Recording heard = record([&] {
        fk_AudioWavBuffer effect;
        ASSERT_TRUE(effect.open(path));
        ASSERT_TRUE(effect.play());
        pause(0.3);
        effect.stop();
        effect.seek(0.0);
        pause(0.5);
    });
    ASSERT_TRUE(heard.read);
    EXPECT_GT(heard.soundingSeconds(), 0.2);
    EXPECT_LT(heard.soundingSeconds(), 1.0);
}

// Two effects of different pitch started together add up: while both sound the mix carries
// their two energies (a root mean square about sqrt(2) times one of them alone).
TEST_F(AudioRecording, TwoEffectsSoundTogether) {
    const std::string longer = write("long.wav", toneWav(1, 16, 22050, 1.0, 0.3, 440.0));
    const std::string shorter = write("short.wav", toneWav(1, 16, 22050, 0.5, 0.3, 660.0));
    const Recording heard = record([&] {
        fk_AudioWavBuffer first, second;
        ASSERT_TRUE(first.open(longer));
        ASSERT_TRUE(second.open(shorter));
        ASSERT_TRUE(first.play());
        ASSERT_TRUE(second.play());
        pause(1.0 + 0.4);
    });
    ASSERT_TRUE(heard.read);
    EXPECT_NEAR(heard.soundingSeconds(), 1.0, 0.03);
    const double both = heard.rms(0.05, 0.45);
    const double alone = heard.rms(0.55, 0.95);
    ASSERT_GT(alone, 0.05);
    EXPECT_NEAR(both / alone, std::sqrt(2.0), 0.15);
}

// A stream fed by update sounds its length once, or without a break for as long as it is fed
// when it loops.
TEST_F(AudioRecording, StreamSoundsItsLengthOrLoopsWithoutABreak) {
    const std::string path = write("music.ogg", toneOgg(2, 22050, 0.3));
    const struct Case {
        bool looping;
        double fedFor;
        double low, high;   // the sounding time heard
    } cases[] = {{false, 0.8, 0.27, 0.33}, {true, 1.3, 1.15, 1.45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.looping);
        const Recording heard = record([&] {
            fk_AudioStream music;
            music.setLooping(c.looping);
            ASSERT_TRUE(music.open(path));
            ASSERT_TRUE(music.play());
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(c.fedFor);
            while (std::chrono::steady_clock::now() < end) {
                music.update();
                pause(0.02);
            }
            music.stop();
            pause(0.2);
        });
        ASSERT_TRUE(heard.read);
        EXPECT_GT(heard.soundingSeconds(), c.low);
        EXPECT_LT(heard.soundingSeconds(), c.high);
        EXPECT_LT(heard.longestGap(), 0.01);
        EXPECT_GT(heard.peak(0.0, 0.3), 0.2);
    }
}

}   // namespace
