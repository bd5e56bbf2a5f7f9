#pragma once

#include <cstdint>
#include <vector>

// Mono sound as floating-point samples in -1..1 at a fixed rate, and the few generators the
// game's effects and music are made of. Everything is deterministic.
struct Sound {
    int rate = 22050;
    std::vector<float> samples;

    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    // Adds other into this sound from the given second on, growing it as needed.
    void mixIn(const Sound& other, double atSeconds, double gain = 1.0);
    // Scales the sound so that its loudest sample has the given peak.
    void normalize(double peak);
    // Loudness of the part that sounds, in dB of full scale: the mean power of the 20 ms windows
    // that come within 30 dB of the loudest one (so a fading tail or a silent end does not
    // count). -inf for silence.
    double activeLoudness() const;
    // Scales the sound to the given active loudness (dB of full scale); silence stays silent.
    void setLoudness(double decibels);
};

enum class Wave { Sine, Square, Saw, Triangle };

// A tone whose frequency glides from f0 to f1 (Hz) over its length, with a linear attack and an
// exponential decay (decayPerSecond: the fraction of loudness lost per second, 0..1).
Sound tone(int rate, double seconds, double f0, double f1, Wave wave, double attack, double decayPerSecond);
// White noise through a one-pole low-pass whose cut-off glides from c0 to c1 (Hz), with the
// same envelope as tone.
Sound noise(int rate, double seconds, double c0, double c1, double attack, double decayPerSecond, uint64_t seed);

// Frequency of a note: semitones from A4 (440 Hz).
double noteFrequency(int semitonesFromA4);

// The sound as signed 16-bit samples, clipped.
std::vector<int16_t> toPcm16(const Sound& sound);
