#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

// Start-up's timing log as the game writes it: the seven timed lines in order, each a label and
// a count of milliseconds, then the line of 21 slashes, and nothing else.
inline void expectTimingLog(const std::string& output) {
    std::istringstream log(output);
    const char* const labels[] = {
        "field ",     "playerModel &playerMotion ", "rockkingModel &rockkingMotion ", "quorVane ", "sound ", "draw ",
        "sceneEntry "};
    std::string line;
    for (const char* label : labels) {
        ASSERT_TRUE(std::getline(log, line)) << "missing " << label;
        ASSERT_EQ(line.rfind(label, 0), 0u) << line;
        const std::string number = line.substr(std::strlen(label));
        ASSERT_FALSE(number.empty()) << line;
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
    }
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_EQ(line, std::string(21, '/'));
    EXPECT_FALSE(std::getline(log, line)) << "more output: " << line;
}
