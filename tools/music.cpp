#include <vector>

#include "tools/data_set.h"
#include "tools/file_output.h"
#include "tools/ogg_writer.h"
#include "tools/synth.h"

// The three music pieces: short loops (the game opens them and never plays them), each a
// melody over a bass line and a beat, in Ogg Vorbis at 22050 Hz.

namespace {

constexpr int kRate = 22050;

struct Piece {
    double bpm;
    std::vector<int> melody;   // semitones from A4 per eighth note; -99 is a rest
    std::vector<int> bass;     // semitones from A4 per quarter note, repeated over the melody
    Wave lead;
};

Sound render(const Piece& p) {
    double eighth = 30.0 / p.bpm;
    Sound s;
    s.rate = kRate;
    for (size_t i = 0; i < p.melody.size(); ++i) {
        if (p.melody[i] == -99) continue;
        double f = noteFrequency(p.melody[i]);
        s.mixIn(tone(kRate, eighth * 0.95, f, f, p.lead, 0.005, 0.9), eighth * static_cast<double>(i), 0.35);
    }
    const size_t quarters = p.melody.size() / 2;
    for (size_t i = 0; i < quarters; ++i) {
        double f = noteFrequency(p.bass[i % p.bass.size()]);
        s.mixIn(tone(kRate, eighth * 1.9, f, f, Wave::Triangle, 0.005, 0.7), eighth * 2.0 * static_cast<double>(i),
                0.5);
    }
    // Kick on every beat, hat on the off-beats.
    for (size_t i = 0; i < quarters; ++i) {
        s.mixIn(tone(kRate, 0.12, 150, 45, Wave::Sine, 0.001, 0.9999), eighth * 2.0 * static_cast<double>(i), 0.6);
        s.mixIn(noise(kRate, 0.04, 8000, 8000, 0.001, 0.9999, 7 + i), eighth * (2.0 * static_cast<double>(i) + 1.0),
                0.2);
    }
    // The piece lasts exactly its bars.
    s.samples.resize(static_cast<size_t>(eighth * static_cast<double>(p.melody.size()) * kRate), 0.0f);
    s.normalize(0.8);
    return s;
}

// A bright flying tune in A major, 140 beats a minute.
Piece innocentFlier() {
    return {
        140,
        {0, 4, 7, 12, 11, 7, 4, 7, 2, 5, 9, 14, 12, 9, 5, 9, 4, 7, 11, 16, 14, 11, 7, 11, 0, 4, 7, 12, 7, -99, 0, -99},
        {-24, -24, -22, -22, -20, -20, -24, -24},
        Wave::Square};
}

// A driving climb in E minor, 160 beats a minute.
Piece getOverTheWall() {
    return {160,
            {7, 7,  10, 12, 14, 12, 10, 7,  5,  5,  8,  10, 12, 10,  8, 5,
             7, 10, 14, 17, 19, 17, 14, 12, 10, 12, 14, 10, 7,  -99, 7, -99},
            {-29, -29, -31, -31, -33, -33, -31, -26},
            Wave::Saw};
}

// A dark, heavy theme for the rival in D minor, 120 beats a minute.
Piece rival() {
    return {120, {5, -99, 5, 8, 7, -99, 5, 3, 5, -99, 5, 8, 12, 10, 8, 7}, {-31, -31, -28, -26}, Wave::Square};
}

}   // namespace

bool writeMusic(const std::string& root) {
    std::string folder = root + "/music";
    if (!makeFolders(folder)) return false;
    bool ok = writeOgg(folder + "/INNOCENT_FLIER.ogg", render(innocentFlier()), 0.2);
    ok = writeOgg(folder + "/GET_OVER_THE_WALL!!.ogg", render(getOverTheWall()), 0.2) && ok;
    ok = writeOgg(folder + "/rival.ogg", render(rival()), 0.2) && ok;
    return ok;
}
