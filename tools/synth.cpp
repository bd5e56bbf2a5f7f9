/*
 * Mixing and level tools for Sound, plus tone and noise generators that share one envelope. The
 * generators sweep frequency or cut-off linearly over the sound's length and use no randomness
 * except a seeded Random, so the same arguments always give the same samples. activeLoudness feeds
 * setLoudness, and toPcm16 is the final conversion.
 */
#include "tools/synth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/geometry.h"
#include "tools/random.h"

void Sound::mixIn(const Sound& other, double atSeconds, double gain) {
    // A start time is rounded to the nearest sample at this sound's rate: 0.5 s at 22050 Hz starts
    // at 11025, and negative times start at 0.
    size_t start = static_cast<size_t>(std::max(0.0, atSeconds) * rate + 0.5);
    if (samples.size() < start + other.samples.size()) samples.resize(start + other.samples.size(), 0.0f);
    for (size_t i = 0; i < other.samples.size(); ++i) samples[start + i] += static_cast<float>(other.samples[i] * gain);
}

void Sound::normalize(double peak) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::fabs(s));
    // Silence is left unchanged rather than divided by zero.
    if (top <= 0.0f) return;
    float k = static_cast<float>(peak / top);
    for (float& s : samples) s *= k;
}

double Sound::activeLoudness() const {
    // Windows of 20 ms, 441 samples at 22050 Hz; a partial window at the end is ignored.
    const size_t window = static_cast<size_t>(rate / 50);
    std::vector<double> powers;
    for (size_t start = 0; window > 0 && start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        powers.push_back(sum / static_cast<double>(window));
    }
    double loudest = 0;
    for (double p : powers) loudest = std::max(loudest, p);
    if (loudest <= 0) return -std::numeric_limits<double>::infinity();
    double sum = 0;
    int counted = 0;
    for (double p : powers)
        if (p >= loudest * 1e-3) {
            sum += p;
            ++counted;
        }
    return 10.0 * std::log10(sum / counted);
}

void Sound::setLoudness(double decibels) {
    const double now = activeLoudness();
    if (!std::isfinite(now)) return;
    // The dB difference becomes an amplitude gain: raising -20 dB to -14 dB multiplies by about
    // 1.995.
    const float k = static_cast<float>(std::pow(10.0, (decibels - now) / 20.0));
    for (float& s : samples) s *= k;
}

namespace {

double envelope(double t, double seconds, double attack, double decayPerSecond) {
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // The loudness left after t seconds: a decay of 0.9 per second leaves 0.1^0.5 ≈ 0.316 at half
    // a second.
    double d = std::pow(std::max(1e-6, 1.0 - decayPerSecond), t);
    // A short release at the very end so that no sound stops with a click.
    double r = std::min(1.0, (seconds - t) / 0.005);
    return a * d * std::max(0.0, r);
}

}   // namespace

Sound tone(int rate, double seconds, double f0, double f1, Wave wave, double attack, double decayPerSecond) {
    Sound s;
    s.rate = rate;
    size_t n = static_cast<size_t>(seconds * rate);
    s.samples.resize(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = f0 + (f1 - f0) * (t / seconds);
        // Accumulating phase keeps the wave continuous while the frequency glides; it is wrapped
        // to [0, 1).
        phase += f / rate;
        phase -= std::floor(phase);
        double v = 0;
        switch (wave) {
        case Wave::Sine: v = std::sin(2 * kPi * phase); break;
        case Wave::Square: v = phase < 0.5 ? 0.6 : -0.6; break;
        case Wave::Saw: v = 2 * phase - 1; break;
        case Wave::Triangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
        }
        s.samples[i] = static_cast<float>(v * envelope(t, seconds, attack, decayPerSecond));
    }
    return s;
}

Sound noise(int rate, double seconds, double c0, double c1, double attack, double decayPerSecond, uint64_t seed) {
    Sound s;
    s.rate = rate;
    size_t n = static_cast<size_t>(seconds * rate);
    s.samples.resize(n);
    Random r(seed);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double c = c0 + (c1 - c0) * (t / seconds);
        // One-pole coefficient for the cut-off: 1000 Hz at 22050 Hz gives k ≈ 0.248.
        double k = 1.0 - std::exp(-2 * kPi * c / rate);
        y += k * ((r.unit() * 2 - 1) - y);
        s.samples[i] = static_cast<float>(y * envelope(t, seconds, attack, decayPerSecond));
    }
    return s;
}

// +12 gives 880 Hz and +3 about 523.25 Hz.
double noteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

std::vector<int16_t> toPcm16(const Sound& sound) {
    std::vector<int16_t> out(sound.samples.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(sound.samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}
