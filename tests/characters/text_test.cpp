// Line reading, splitting and the lenient number reading shared by the character readers.
#include <cfloat>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "characters/text_fields.h"

namespace {

TEST(SplitString, KeepsEveryPieceBetweenDelimiters) {
    struct Case {
        std::string text, delimiter;
        std::vector<std::string> pieces;
    };
    // Pieces are cut at every delimiter and never trimmed, so n delimiters give n + 1 pieces:
    // empty text gives one empty piece, a lone comma two, and a double space an empty piece
    // between the words.
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {",", ",", {"", ""}},
        {"1, 2,3", ",", {"1", " 2", "3"}},
        {"\t\"m\" col(1 0.5", " ", {"\t\"m\"", "col(1", "0.5"}},
        {"a  b", " ", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitString(c.text, c.delimiter), c.pieces) << c.text;
}

TEST(SplitString, EmptyDelimiterEnds) {
    // Not used by any reader, but it must not loop for ever: it is found at every position.
    EXPECT_EQ(splitString("ab", "").size(), 3u);
}

TEST(ReadReal, ReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Leading blanks are skipped, then only a decimal number is read, with a sign that must touch
    // the digits; unlike strtod, inf, nan and hex give 0. An exponent without digits is dropped
    // and a second point ends the number. Values beyond the double range clamp to plus or minus
    // DBL_MAX, and ones too small become 0.
    const Case cases[] = {
        {"0.8", 0.8},
        {"  -2.5e2x", -250.0},
        {"+3", 3.0},
        {"\t 7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"2E-1)", 0.2},
        {"12.5.3", 12.5},
        {"0.500)", 0.5},
        {"", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"abc", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x10", 0.0},
        {"- 1", 0.0},
        {"1 2", 1.0},
        {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX},
        {"1e-999", 0.0},
        {"0.000000001e-400", 0.0},
        {"1e99999999999999999999", DBL_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(readReal(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadReal, WindowsOfMaterialTokens) {
    // The windows the Metasequoia pre-read takes from its tokens: digits past the window are not
    // read, and a window past the end of its token is empty.
    struct Case {
        const char* token;
        std::size_t first, count;
        double value;
    };
    // The window is count characters from first: col(0.123456) at 4 with 5 gives 0.123, so later
    // digits are lost, and power(100.00) at 6 with 4 gives 100. and reads as 100.
    const Case cases[] = {
        {"dif(0.8)", 4, 5, 0.8},
        {"col(1", 4, 5, 1.0},
        {"power(5.00)", 6, 4, 5.0},
        {"power(100.00)", 6, 4, 100.0},
        {"col(0.123456)", 4, 5, 0.123},
        {"1.000)", 0, 5, 1.0},
        {"dif(", 4, 5, 0.0},
        {"dif", 4, 5, 0.0},
        {"", 4, 5, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(readReal(textWindow(c.token, c.first, c.count)), c.value) << c.token;
}

TEST(ReadInteger, ReadsDigitsAndClampsToInt) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first non-digit, so 2.9 gives 2 without rounding; values past the int
    // range clamp to INT_MAX or INT_MIN instead of wrapping.
    const Case cases[] = {
        {"2.9", 2},
        {" -12abc", -12},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"007", 7},
        {"\t3)", 3},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(readInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadTextLine, EndsAtLineFeedsAndDropsCarriageReturns) {
    std::istringstream in("a\r\nb\n\n\rc\nlast\r");
    // A carriage return is dropped only right before a line feed or at the end of input, so the
    // one opening \rc stays; the empty text between two line feeds is a line of its own.
    const std::vector<std::string> expected = {"a", "b", "", "\rc", "last"};
    std::string line = "marker";
    for (const std::string& want : expected) {
        ASSERT_TRUE(readTextLine(in, line));
        EXPECT_EQ(line, want);
    }
    // At the end, false comes back and line is emptied rather than left at last.
    EXPECT_FALSE(readTextLine(in, line));
    EXPECT_EQ(line, "");
}

TEST(ReadTextFile, CutsLinesAsTheLineReaderDoes) {
    // The process id keeps parallel runs from sharing the file.
    const std::string path = "text_fields_" + std::to_string(getpid()) + ".txt";
    const std::string contents[] = {"", "one", "a\r\nb\n\n\rc\nlast\r", "x\n", "\n\n", "\r\n"};
    for (const std::string& text : contents) {
        // Binary mode writes the bytes unchanged, so the line ends reach readTextFile exactly as
        // given.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        std::istringstream in(text);
        // The expected lines come from readTextLine over the same text, so the file reader must
        // cut every text as the line reader does.
        std::vector<std::string> expected = {"kept"};
        std::string line;
        while (readTextLine(in, line)) expected.push_back(line);
        std::vector<std::string> lines = {"kept"};   // appended to, not replaced
        ASSERT_TRUE(readTextFile(path, lines));
        EXPECT_EQ(lines, expected) << testing::PrintToString(text);
    }
    std::remove(path.c_str());
}

TEST(ReadTextFile, MissingFilesAndFoldersAreRefused) {
    // A missing folder and the directories . and / are refused, and lines keeps its contents when
    // reading fails.
    for (const char* path : {"no/such/folder/file.txt", ".", "/"}) {
        std::vector<std::string> lines = {"kept"};
        EXPECT_FALSE(readTextFile(path, lines)) << path;
        EXPECT_EQ(lines, std::vector<std::string>{"kept"}) << path;
    }
}

}   // namespace
