#pragma once

#include <cstdint>
#include <ostream>

class CharacterModel;

// The start-up's timing log: each line is a label directly followed by the milliseconds since
// the previous line (or since the log began), flushed at once; the last line is 21 slashes.
// Differences of the 32-bit millisecond count are taken modulo 2^32, so a count that wraps
// during start-up still gives the right figure.
class StartupLog {
public:
    // Reads the clock: the first interval starts here.
    explicit StartupLog(std::ostream& out);

    // Writes the label, reads the clock, writes the elapsed milliseconds and flushes; the next
    // interval starts after the flush.
    void line(const char* label);
    // The closing line of slashes.
    void close();

private:
    std::ostream& out_;
    uint32_t start_;
};

// The load rule of both characters: the model file, the joint file, then every motion file in
// the order that fixes the motion numbers. Each file whose reader answers false gives its message
// and the next file is read all the same.
void loadPlayerCharacter(CharacterModel& character);
void loadEnemyCharacter(CharacterModel& character);
