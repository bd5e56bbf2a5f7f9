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
    // The time in whole hundredths of a second, truncated toward zero: what the screens show.
    int getHundredths() const { return static_cast<int>(time * 100.0); }
    void reset() { time = 0.0; }

private:
    double time = 0.0;
};
