#include "tools/data_set.h"
#include "tools/file_output.h"
#include "tools/synth.h"
#include "tools/wav_writer.h"

// The six sound effects, 16-bit mono WAV at 22050 Hz. The game plays them over one another
// with no mixing of its own, so they are all brought to one loudness over the part that sounds;
// the level leaves the sharpest of them (the shot's crack) below full scale.

namespace {

constexpr int kRate = 22050;
constexpr double kLoudness = -14.0;   // dB of full scale

// A springy upward blip.
Sound jump() {
    Sound s = tone(kRate, 0.22, 280, 940, Wave::Square, 0.004, 0.95);
    s.mixIn(tone(kRate, 0.22, 140, 470, Wave::Triangle, 0.004, 0.95), 0, 0.5);
    s.setLoudness(kLoudness);
    return s;
}

// A crunchy hit: a noise burst over a falling low square.
Sound damage() {
    Sound s = noise(kRate, 0.35, 5000, 600, 0.001, 0.999, 71);
    s.mixIn(tone(kRate, 0.35, 170, 55, Wave::Square, 0.001, 0.99), 0, 0.8);
    s.setLoudness(kLoudness);
    return s;
}

// Picking up a cube: two bright rising notes.
Sound pickUp() {
    Sound s = tone(kRate, 0.09, noteFrequency(15), noteFrequency(15), Wave::Square, 0.002, 0.9);
    s.mixIn(tone(kRate, 0.22, noteFrequency(22), noteFrequency(22), Wave::Square, 0.002, 0.97), 0.08);
    s.mixIn(tone(kRate, 0.22, noteFrequency(34), noteFrequency(34), Wave::Sine, 0.002, 0.97), 0.08, 0.4);
    s.setLoudness(kLoudness);
    return s;
}

// Falling off the floor: a long descending whistle.
Sound fall() {
    Sound s = tone(kRate, 0.9, 1300, 180, Wave::Triangle, 0.01, 0.6);
    s.mixIn(tone(kRate, 0.9, 1310, 182, Wave::Sine, 0.01, 0.6), 0, 0.5);
    s.setLoudness(kLoudness);
    return s;
}

// A blade through the air: a swelling, brightening and fading whoosh.
Sound slash() {
    Sound s = noise(kRate, 0.28, 800, 7000, 0.06, 0.9999, 81);
    s.setLoudness(kLoudness);
    return s;
}

// A shot: a sharp crack and a low thump.
Sound gun() {
    Sound s = noise(kRate, 0.3, 9000, 1500, 0.0005, 0.99999, 91);
    s.mixIn(tone(kRate, 0.3, 120, 40, Wave::Sine, 0.001, 0.999), 0, 1.2);
    s.setLoudness(kLoudness);
    return s;
}

}   // namespace

bool writeEffects(const std::string& root) {
    std::string folder = root + "/music";
    if (!makeFolders(folder)) return false;
    bool ok = writeWAV(folder + "/jump.wav", jump());
    ok = writeWAV(folder + "/damage.wav", damage()) && ok;
    ok = writeWAV(folder + "/get.wav", pickUp()) && ok;
    ok = writeWAV(folder + "/fall.wav", fall()) && ok;
    ok = writeWAV(folder + "/zr4_slash000.wav", slash()) && ok;
    ok = writeWAV(folder + "/zr4_gun000.wav", gun()) && ok;
    return ok;
}
