#include "game/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "game/read_error.h"
#include "game/user_message.h"
#include "platform/timer.h"
#include "tests/tools/data_folder.h"

namespace {

std::vector<std::string> messages;
void record(const std::string& text) { messages.push_back(text); }

// Runs in a working folder of the test's choosing, with messages recorded.
class InFolder {
public:
    explicit InFolder(const std::string& folder) {
        char here[4096];
        if (getcwd(here, sizeof here)) previous_ = here;
        EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
        messages.clear();
        setUserMessageSink(record);
    }
    ~InFolder() {
        setUserMessageSink(nullptr);
        if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
    }

private:
    std::string previous_;
};

std::string emptyFolder() {
    char pattern[] = "/tmp/quorvane-startup-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    return made ? made : "/tmp";
}

TEST(ReadErrorTexts, NameTheFileWithoutItsFolder) {
    EXPECT_EQ(characterReadError("vevodi/vevodi.mqo"), "[vevodi.mqo] Read Error.");
    EXPECT_EQ(characterReadError("DadIzid.mqo"), "[DadIzid.mqo] Read Error.");
    EXPECT_EQ(mediaReadError("image/interface/pause.png"), "error read[pause.png]");
    EXPECT_EQ(mediaReadError("jump.wav"), "error read[jump.wav]");
}

TEST(StartupLoad, TheRealCharactersLoadWithoutAMessage) {
    InFolder in(dataFolder());
    CharacterModel player, enemy;
    loadPlayerCharacter(player);
    loadEnemyCharacter(enemy);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(player.motions.size(), 12u);
    EXPECT_EQ(enemy.motions.size(), 4u);
    EXPECT_TRUE(player.linked);
    EXPECT_TRUE(enemy.linked);
}

// Every file missing: one message per read, in reading order, the attack file twice, and the
// enemy's model told by its short name.
TEST(StartupLoad, EveryMissingFileGivesItsMessageInOrder) {
    InFolder in(emptyFolder());
    CharacterModel player, enemy;
    loadPlayerCharacter(player);
    loadEnemyCharacter(enemy);
    const std::vector<std::string> expected = {
        "[vevodi.mqo] Read Error.",
        "[vevodi_setup.fkc] Read Error.",
        "[vevodi_neutralpose.fkm] Read Error.",
        "[vevodi_walk_front.fkm] Read Error.",
        "[vevodi_walk_back.fkm] Read Error.",
        "[vevodi_walk_right.fkm] Read Error.",
        "[vevodi_walk_left.fkm] Read Error.",
        "[vevodi_jump_rize.fkm] Read Error.",
        "[vevodi_jump_spin.fkm] Read Error.",
        "[vevodi_jump_fall.fkm] Read Error.",
        "[vevodi_attack01.fkm] Read Error.",
        "[vevodi_attack01.fkm] Read Error.",
        "[vevodi_throw.fkm] Read Error.",
        "[vevodi_damage.fkm] Read Error.",
        "[DadIzid.mqo] Read Error.",
        "[dadizid.fkc] Read Error.",
        "[dadizid_neutralpose.fkm] Read Error.",
        "[dadizid_jojo01.fkm] Read Error.",
        "[dadizid_jojo01_roop.fkm] Read Error.",
        "[dadizid_jojo01_back.fkm] Read Error.",
    };
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(player.jointCount, 0);
    EXPECT_TRUE(player.motions.empty());
}

// Lines of label and milliseconds, each flushed, then the slashes; a count that wraps between
// two readings still gives a small figure.
TEST(StartupLog, WritesLabelsElapsedTimeAndSlashes) {
    for (DWORD offset : {DWORD{0}, DWORD{0xFFFFFFFFu - 30}}) {
        platformSetTimeOffset(offset);
        std::ostringstream out;
        StartupLog log(out);
        log.line("field ");
        Sleep(40);
        log.line("draw ");
        log.close();
        platformSetTimeOffset(0);

        std::istringstream lines(out.str());
        std::string first, second, last, extra;
        ASSERT_TRUE(std::getline(lines, first));
        ASSERT_TRUE(std::getline(lines, second));
        ASSERT_TRUE(std::getline(lines, last));
        EXPECT_FALSE(std::getline(lines, extra));
        ASSERT_EQ(first.rfind("field ", 0), 0u) << first;
        ASSERT_EQ(second.rfind("draw ", 0), 0u) << second;
        const unsigned long firstMs = std::stoul(first.substr(6));
        const unsigned long secondMs = std::stoul(second.substr(5));
        EXPECT_LT(firstMs, 20u);
        EXPECT_GE(secondMs, 40u);
        EXPECT_LT(secondMs, 1000u);   // a wrapped difference taken wrongly is about 4 billion
        EXPECT_EQ(last, std::string(21, '/'));
    }
}

// Each line times its own step only: with the clock moved on by 1000 ms during the first step and
// by 2000 during the second, the lines read about 1000 and 2000, not a running total.
TEST(StartupLog, EachLineTimesOnlyItsOwnStep) {
    platformSetTimeOffset(0);
    std::ostringstream out;
    StartupLog log(out);
    platformSetTimeOffset(1000);
    log.line("field ");
    platformSetTimeOffset(3000);
    log.line("playerModel &playerMotion ");
    platformSetTimeOffset(0);

    std::istringstream lines(out.str());
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    ASSERT_EQ(first.rfind("field ", 0), 0u) << first;
    ASSERT_EQ(second.rfind("playerModel &playerMotion ", 0), 0u) << second;
    const unsigned long firstMs = std::stoul(first.substr(6));
    const unsigned long secondMs = std::stoul(second.substr(26));
    EXPECT_GE(firstMs, 1000u);
    EXPECT_LT(firstMs, 1500u);
    EXPECT_GE(secondMs, 2000u);
    EXPECT_LT(secondMs, 2500u);   // a total since the log began would be 3000 and more
}

}   // namespace
