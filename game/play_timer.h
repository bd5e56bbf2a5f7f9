#pragma once

// The play time in seconds, for the display and the stage-clear screen. It stops growing at the
// first total above 999.9 s.
class PlayTimer {
public:
    // What the play frame adds per frame while the enemy lives: the double nearest 0.0166666667,
    // a hair longer than 1/60 s.
    static constexpr double kFrameStep = 0.0166666667;

    PlayTimer() = default;

    // Adds the seconds while the total is at most 999.9; above it adds nothing.
    void addTime(double seconds);
    double getTime() const { return time; }
    void reset() { time = 0.0; }

private:
    double time = 0.0;
};
