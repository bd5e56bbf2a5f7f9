/*
 * Checks that a sound set opens its nine files from a music folder under the working folder,
 * reports each file it cannot open as "error read[name]" through the user message sink, and
 * switches looping on for the three music streams. It also checks that each effect restarts from
 * its beginning and that stopSounds silences only some players. The fixture builds a fresh folder
 * of generated tones and records messages, and each test builds a SoundSet and reads its players'
 * open and playing state. Playback runs on OpenAL Soft's null device, which advances in real time.
 */
#include "game/sound_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/user_message.h"
#include "tests/kit/audio_fixtures.h"

namespace {

using namespace audio_fixtures;

// OpenAL Soft's null device: sources start, advance and end in real time, nothing is heard.
const bool nullDevice = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// Shared by every test: SetUp clears it and installs the recorder as the sink, and the tests clear
// it again before building a set, so it holds only that set's messages.
std::vector<std::string> messages;
void recordMessage(const std::string& text) { messages.push_back(text); }

// music picks what SetUp writes for the file: an Ogg tone for a music stream, a WAV tone for an
// effect.
struct SoundFile {
    const char* name;
    bool music;
};

// In the set's member order.
const SoundFile soundFiles[] = {
    {"INNOCENT_FLIER.ogg", true}, {"GET_OVER_THE_WALL!!.ogg", true},
    {"rival.ogg", true},          {"jump.wav", false},
    {"damage.wav", false},        {"get.wav", false},
    {"fall.wav", false},          {"zr4_slash000.wav", false},
    {"zr4_gun000.wav", false},
};

// Same order as soundFiles, so index broken in the failure test names the same player in both.
std::vector<bool> openStates(const SoundSet& set) {
    return {set.flierMusic.isOpen(), set.wallMusic.isOpen(),    set.rivalMusic.isOpen(),
            set.jumpEffect.isOpen(), set.damageEffect.isOpen(), set.getEffect.isOpen(),
            set.fallEffect.isOpen(), set.slashEffect.isOpen(),  set.gunEffect.isOpen()};
}

// Runs each test in a fresh working folder holding a good music folder (effects 3 s long, so
// they still sound when the test looks).
class SoundSetTest : public ::testing::Test {
protected:
    // The current folder is switched before the files are written, because they are written under
    // the relative path "music/". Streams get a 0.2 s Ogg tone; effects get a 3 s, 8-bit, 8000 Hz
    // WAV tone.
    void SetUp() override {
        ASSERT_TRUE(nullDevice);
        ASSERT_FALSE(dir.path().empty());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        std::filesystem::create_directory("music");
        const Bytes music = toneOgg(1, 8000, 0.2);
        const Bytes effect = toneWav(1, 8, 8000, 3.0);
        for (const SoundFile& f : soundFiles)
            ASSERT_TRUE(writeFile(std::string("music/") + f.name, f.music ? music : effect));
        messages.clear();
        setUserMessageSink(recordMessage);
    }
    // Restores the folder changed in SetUp and detaches the recorder, so nothing outside the test
    // writes into messages.
    void TearDown() override {
        setUserMessageSink(nullptr);
        std::filesystem::current_path(previous);
    }
    std::filesystem::path previous;
    TempDir dir;
};

TEST_F(SoundSetTest, AllFilesPresentOpenWithoutAMessage) {
    SoundSet set;
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(openStates(set), std::vector<bool>(9, true));
    EXPECT_TRUE(set.flierMusic.getLooping());
    EXPECT_TRUE(set.wallMusic.getLooping());
    EXPECT_TRUE(set.rivalMusic.getLooping());
    EXPECT_FALSE(set.flierMusic.isPlaying()) << "no music is ever started";
}

TEST_F(SoundSetTest, EachFileThatFailsGivesExactlyItsOwnMessage) {
    // 9 files, each missing and then malformed, make 18 cases. The good bytes are written back
    // after each case, so every case sees exactly one bad file.
    for (std::size_t broken = 0; broken < 9; ++broken) {
        for (bool missing : {true, false}) {
            SCOPED_TRACE(std::string(soundFiles[broken].name) + (missing ? " missing" : " malformed"));
            const std::string path = std::string("music/") + soundFiles[broken].name;
            const Bytes good = readFile(path);
            if (missing) {
                std::filesystem::remove(path);
            } else {   // the other format's bytes: a WAV for a stream, an Ogg for an effect
                ASSERT_TRUE(
                    writeFile(path, soundFiles[broken].music ? toneWav(1, 8, 8000, 0.1) : toneOgg(1, 8000, 0.1)));
            }
            messages.clear();
            {
                SoundSet set;
                EXPECT_EQ(messages,
                          std::vector<std::string>{std::string("error read[") + soundFiles[broken].name + "]"});
                std::vector<bool> expected(9, true);
                expected[broken] = false;
                EXPECT_EQ(openStates(set), expected);
            }
            ASSERT_TRUE(writeFile(path, good));
        }
    }
}

TEST_F(SoundSetTest, WithoutTheMusicFolderNineMessagesInMemberOrderAndNothingSounds) {
    // With no folder at all, all nine opens fail, and the messages must follow soundFiles order.
    std::filesystem::remove_all("music");
    SoundSet set;
    std::vector<std::string> expected;
    for (const SoundFile& f : soundFiles) expected.push_back(std::string("error read[") + f.name + "]");
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(set.flierMusic.getLooping()) << "looping is switched on whether the stream opened or not";
    EXPECT_TRUE(set.wallMusic.getLooping());
    EXPECT_TRUE(set.rivalMusic.getLooping());
    // A play call on an unopened effect returns false instead of sounding.
    EXPECT_FALSE(set.playJump());
    EXPECT_FALSE(set.playDamage());
    EXPECT_FALSE(set.playGet());
    EXPECT_FALSE(set.playSlash());
    EXPECT_FALSE(set.playGun());
    set.stopSounds();
    EXPECT_EQ(messages.size(), 9u) << "later calls on unopened players report nothing";
}

// A second trigger while the effect sounds starts it again from its beginning, on the same
// player, so it never sounds twice at once.
TEST_F(SoundSetTest, EachEffectRestartsFromItsStart) {
    SoundSet set;
    // Pointers to each member function and member player let one loop cover all five effects.
    const struct Case {
        const char* name;
        bool (SoundSet::*play)();
        fk_AudioWavBuffer SoundSet::*effect;
    } cases[] = {
        {"jump", &SoundSet::playJump, &SoundSet::jumpEffect},
        {"damage", &SoundSet::playDamage, &SoundSet::damageEffect},
        {"get", &SoundSet::playGet, &SoundSet::getEffect},
        {"slash", &SoundSet::playSlash, &SoundSet::slashEffect},
        {"gun", &SoundSet::playGun, &SoundSet::gunEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fk_AudioWavBuffer& effect = set.*c.effect;
        ASSERT_TRUE((set.*c.play)());
        // Waits up to 5 s for real-time playback to pass 0.2 s. The 3 s effect is still sounding
        // then, so a second play must move the position back. For example, 0.25 s before the call
        // drops to near 0.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (effect.getPositionSeconds() < 0.2 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double before = effect.getPositionSeconds();
        ASSERT_GE(before, 0.2);
        EXPECT_TRUE((set.*c.play)());
        EXPECT_TRUE(effect.isPlaying());
        EXPECT_LT(effect.getPositionSeconds(), before);
    }
}

// Started in the same frame, the effects sound together; a restart then silences the jump,
// damage and get effects and the wall music, and lets the slash and gun effects and the other
// music play on.
TEST_F(SoundSetTest, StopSoundsSilencesOnlyWhatPlayUses) {
    // All five effects and two streams are started back to back, and fallEffect is never started.
    SoundSet set;
    ASSERT_TRUE(set.playJump());
    ASSERT_TRUE(set.playDamage());
    ASSERT_TRUE(set.playGet());
    ASSERT_TRUE(set.playSlash());
    ASSERT_TRUE(set.playGun());
    ASSERT_TRUE(set.wallMusic.play());
    ASSERT_TRUE(set.rivalMusic.play());
    for (const fk_AudioWavBuffer* effect :
         {&set.jumpEffect, &set.damageEffect, &set.getEffect, &set.slashEffect, &set.gunEffect})
        EXPECT_TRUE(effect->isPlaying());

    // jump, damage, get and wall music stop; slash, gun and rival music keep playing, and no
    // message is produced.
    set.stopSounds();
    EXPECT_FALSE(set.jumpEffect.isPlaying());
    EXPECT_FALSE(set.damageEffect.isPlaying());
    EXPECT_FALSE(set.getEffect.isPlaying());
    EXPECT_FALSE(set.fallEffect.isPlaying());
    EXPECT_FALSE(set.wallMusic.isPlaying());
    EXPECT_TRUE(set.slashEffect.isPlaying());
    EXPECT_TRUE(set.gunEffect.isPlaying());
    EXPECT_TRUE(set.rivalMusic.isPlaying());
    EXPECT_TRUE(messages.empty());
}

}   // namespace
