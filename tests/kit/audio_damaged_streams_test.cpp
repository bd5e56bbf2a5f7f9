// Ogg Vorbis files that libvorbisfile itself mishandles, kept as the fuzzer found them when it
// started from the data set's music. One the library refuses while losing what it read of a
// link's headers: open answers false, and a sanitized run of this program ends without a leak
// report (the leak is the library's; tests/lsan.supp names it). One on which the library's own
// seeks leave its decoder in a state that its next read overruns: the stream plays, rewinds and
// seeks on it within its buffers. And the stream's own memory: opening again and again, and
// destroying, hold no more than one stream's worth, so no leak of ours hides behind the
// library's names in the leak list.
#include "kit/audio/audio.h"

#include <malloc.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "tests/kit/audio_fixtures.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator answers for malloc there (declared here: not every compiler ships the
// header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace audio_fixtures;

const bool nullDevice = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

std::string fixture(const char* name) { return std::string(QUORVANE_AUDIO_FIXTURES) + "/" + name; }

// Bytes the program holds allocated now.
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST(DamagedStreams, AChainRefusedByTheLibraryWithALeakOfItsOwnFailsToOpen) {
    ASSERT_TRUE(nullDevice);
    fk_AudioStream music;
    EXPECT_FALSE(music.open(fixture("leaking_chain.ogg")));
    EXPECT_FALSE(music.isOpen());
    EXPECT_FALSE(music.play());
}

TEST(DamagedStreams, AStreamThatBreaksTheLibrarysSeeksPlaysRewindsAndSeeks) {
    ASSERT_TRUE(nullDevice);
    fk_AudioStream music;
    ASSERT_TRUE(music.open(fixture("breaks_seeks.ogg")));
    const double length = music.getLengthSeconds();
    ASSERT_GT(length, 1.0);
    for (double at : {0.0, length / 2, 0.25, length - 0.1, 0.0}) {
        SCOPED_TRACE(at);
        music.seek(at);
        EXPECT_FALSE(music.isPlaying());
        EXPECT_TRUE(music.play());
        music.update();
        music.stop();
    }
    music.setLooping(true);
    EXPECT_TRUE(music.play());
    music.seek(0.0);
    EXPECT_FALSE(music.isPlaying());
}

TEST(Streams, OpeningAgainAndAgainHoldsNoMoreThanOneStream) {
    ASSERT_TRUE(nullDevice);
    TempDir dir;
    const std::string path = dir.file("tone.ogg");
    ASSERT_TRUE(writeFile(path, toneOgg(2, 22050, 1.0)));
    fk_AudioStream music;
    ASSERT_TRUE(music.open(path));
    ASSERT_TRUE(music.play());
    {
        fk_AudioStream warmUp;
        ASSERT_TRUE(warmUp.open(path));
    }
    const std::size_t before = allocatedBytes();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(music.open(path));
        ASSERT_TRUE(music.play());
        music.seek(0.5);
        fk_AudioStream other;
        ASSERT_TRUE(other.open(path));
    }
    const std::size_t after = allocatedBytes();
    // One open holds some tens of kilobytes of the library's; twenty lost would be a megabyte.
    EXPECT_LT(after, before + 64 * 1024) << before << " bytes before, " << after << " after";
}

}   // namespace
