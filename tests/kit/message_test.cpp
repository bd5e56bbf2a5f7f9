#include "kit/message.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What the kit wrote to standard error while `write` ran.
template <typename Write>
std::string capturedErrors(Write write) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    if (capture == nullptr) return "<no capture>";
    const int saved = dup(fileno(stderr));
    dup2(fileno(capture), fileno(stderr));
    write();
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) text.push_back(static_cast<char>(c));
    std::fclose(capture);
    return text;
}

// Runs in a fresh process so that the output switch is decided from the environment there.
void expectInFreshProcess(const char* environmentValue, const char* expectedOutput) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (environmentValue == nullptr) unsetenv("QUORVANE_KIT_MESSAGES");
            else setenv("QUORVANE_KIT_MESSAGES", environmentValue, 1);
            const std::string text = capturedErrors([] { fk_PrintMessage("joint %d of %s", 3, "nageru"); });
            std::exit(text == expectedOutput ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}   // namespace

TEST(KitMessage, OffByDefaultAndTheEnvironmentTurnsItOn) {
    expectInFreshProcess(nullptr, "");
    expectInFreshProcess("0", "");
    expectInFreshProcess("yes", "");
    expectInFreshProcess("1", "joint 3 of nageru\n");
}

TEST(KitMessage, OutputIsBoundedTo1023CharactersAndKeepsBytes) {
    fk_SetMessageOutput(true);
    ASSERT_TRUE(fk_MessageOutputIsOn());
    const std::string longText(3000, 'x');
    EXPECT_EQ(capturedErrors([&] { fk_PrintMessage("%s", longText.c_str()); }), std::string(1023, 'x') + "\n");
    // Shift-JIS bytes pass through unchanged; a % in data is only ever an argument.
    const char* const shiftJis = "\x83\x74\x83\x40\x83\x43\x83\x8b 100%";
    EXPECT_EQ(capturedErrors([&] { fk_PrintMessage("%s", shiftJis); }), std::string(shiftJis) + "\n");

    // A text that ends its own line gets no second line feed.
    EXPECT_EQ(capturedErrors([] { fk_PrintMessage("done\n"); }), "done\n");

    fk_SetMessageOutput(false);
    EXPECT_FALSE(fk_MessageOutputIsOn());
    EXPECT_EQ(capturedErrors([] { fk_PrintMessage("hidden %d", 1); }), "");
}
