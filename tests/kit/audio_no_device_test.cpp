// The players on a machine with no sound output: OpenAL finds no device, and the players still
// open and decode what they are given while every play does nothing.
#include "kit/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/kit/audio_fixtures.h"

namespace {

using namespace audio_fixtures;

// No OpenAL driver has this name, so opening the default device fails. It must be in place
// before the first player asks OpenAL for a device.
const bool noDevice = setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0;

TEST(AudioWithoutDevice, PlayersOpenWhatDecodesAndStaySilent) {
    ASSERT_TRUE(noDevice);
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("effect.wav"), toneWav(2, 16, 22050, 0.5)));
    ASSERT_TRUE(writeFile(dir.file("music.ogg"), toneOgg(2, 22050, 0.5)));
    ASSERT_TRUE(writeFile(dir.file("broken.wav"), Bytes{'R', 'I', 'F', 'F', 0, 0}));
    ASSERT_TRUE(writeFile(dir.file("broken.ogg"), toneWav(1, 8, 8000, 0.1)));

    fk_AudioWavBuffer effect, broken;
    EXPECT_TRUE(effect.open(dir.file("effect.wav")));
    EXPECT_NEAR(effect.getLengthSeconds(), 0.5, 1e-9);
    EXPECT_FALSE(broken.open(dir.file("broken.wav")));
    for (fk_AudioWavBuffer* player : {&effect, &broken}) {
        player->setLooping(true);
        EXPECT_FALSE(player->play());
        EXPECT_FALSE(player->isPlaying());
        player->seek(0.25);
        player->stop();
        player->seek(0.0);
        EXPECT_EQ(player->getPositionSeconds(), 0.0);
    }
    EXPECT_TRUE(effect.isOpen());

    fk_AudioStream music, brokenMusic;
    EXPECT_TRUE(music.open(dir.file("music.ogg")));
    EXPECT_NEAR(music.getLengthSeconds(), 0.5, 1e-3);
    EXPECT_FALSE(brokenMusic.open(dir.file("broken.ogg")));
    for (fk_AudioStream* player : {&music, &brokenMusic}) {
        player->setLooping(true);
        EXPECT_FALSE(player->play());
        EXPECT_FALSE(player->isPlaying());
        player->update();
        player->stop();
        player->seek(0.2);
        player->seek(0.0);
    }
    EXPECT_TRUE(music.isOpen());
    EXPECT_TRUE(music.getLooping());
}

}   // namespace
