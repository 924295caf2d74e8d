/*
 * Turns a sound entry into samples at kRate and packs samples into the bytes of a WAV file.
 * synthesise picks a wave by recipe name, shapes it over time with envelope, and clamps the mix at
 * the end, which is the range wavBytes needs for its 16-bit conversion. The noise generator starts
 * from the same state on each call, so an unchanged entry gives the same samples again.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace artgen {

namespace {

struct Noise {
    std::uint32_t state = 0x12345678u;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Bits 8 to 23 give 0 to 65535, which maps to -1 up to just under 1.
        return static_cast<float>((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

// Items that do not start with a number are dropped, so "523,x,784" gives two values and 784 takes
// the second place.
std::vector<double> numbers(const std::string& list) {
    std::vector<double> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            out.push_back(std::stod(item));
        } catch (...) {
        }
    }
    return out;
}

// Rises in a straight line during the attack, then decays exponentially. An attack of 0 skips the
// first branch for t from 0 on, so nothing is divided by zero.
double envelope(double t, double length, double attack, double decay) {
    if (t < attack) {
        return t / attack;
    }
    double k = std::exp(-(t - attack) / std::max(decay, 1e-4));
    // The last 10 ms fade to zero: 5 ms before the end the factor is 0.5.
    double tail = std::min(1.0, (length - t) / 0.01);  // no click at the end
    return k * std::max(0.0, tail);
}

}  // namespace

bool Sound::knownRecipe(const std::string& r) {
    return r == "tone" || r == "notes" || r == "noise" || r == "sweep" || r == "click";
}

std::vector<float> Sound::synthesise(const Entry& e) {
    // At least 10 ms long; a width of 500 gives 0.5 s, or 11025 samples.
    double length = std::max(10, e.width) / 1000.0;
    auto count = static_cast<std::size_t>(length * kRate);
    std::vector<float> out(count, 0.0f);
    Noise noise;
    double volume = e.number("volume", 0.6);
    double decay = e.number("decay", length / 3);
    double attack = e.number("attack", 0.004);
    const std::string& r = e.recipe;
    if (r == "tone" || r == "click") {
        double f = e.number("freq", r == "click" ? 1800 : 660);
        double harmonic = e.number("harmonic", 0.3);
        for (std::size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kRate;
            double s = std::sin(2 * M_PI * f * t) + harmonic * std::sin(4 * M_PI * f * t);
            if (r == "click") {
                s = s * 0.6 + noise.next() * 0.4;
            }
            // Dividing by 1 + harmonic keeps the two sines together within the volume: with 0.3
            // their sum can reach 1.3 at most.
            out[i] = static_cast<float>(volume * envelope(t, length, attack, decay) * s / (1 + harmonic));
        }
    } else if (r == "notes") {
        // A short melody or chord: notes in Hz, each starting `step` seconds after the previous one.
        auto freqs = numbers(e.param("freqs", "523,659,784"));
        double step = e.number("step", 0.08);
        for (std::size_t n = 0; n < freqs.size(); ++n) {
            double start = n * step;
            // Notes are added to what is already there, so they ring over one another. A note that
            // would start after the end adds nothing.
            for (std::size_t i = static_cast<std::size_t>(start * kRate); i < count; ++i) {
                double t = static_cast<double>(i) / kRate - start;
                double s = std::sin(2 * M_PI * freqs[n] * t) + 0.25 * std::sin(6 * M_PI * freqs[n] * t);
                out[i] += static_cast<float>(volume * 0.6 * envelope(t, length - start, attack, decay) * s);
            }
        }
    } else if (r == "noise") {
        // Filtered noise: low values of `tone` give thuds, high ones hiss; `grains` makes a rattle.
        double smooth = std::clamp(e.number("tone", 0.3), 0.01, 1.0);
        double grains = e.number("grains", 0);
        double y = 0;
        for (std::size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kRate;
            // A one-pole low-pass filter: y moves by the fraction `smooth` towards each new noise
            // value, so 1 lets the noise through unchanged.
            y += smooth * (noise.next() - y);
            // The eighth power narrows the positive half-waves to short bursts. The sine is
            // positive once per 2 / grains seconds, so 40 grains give 20 bursts a second.
            double g = grains > 0 ? std::pow(std::max(0.0, std::sin(M_PI * grains * t)), 8) : 1.0;
            out[i] = static_cast<float>(volume * envelope(t, length, attack, decay) * y * g * 2.0);
        }
    } else if (r == "sweep") {
        double f0 = e.number("from", 300), f1 = e.number("to", 1200);
        double phase = 0, noiseMix = e.number("noise", 0.0);
        for (std::size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = f0 + (f1 - f0) * (t / length);
            // The phase is summed step by step because the frequency changes. Using sin(2πft) with
            // the moving f would make a sweep from 300 to 1200 Hz end near 2100 Hz.
            phase += 2 * M_PI * f / kRate;
            double s = (1 - noiseMix) * std::sin(phase) + noiseMix * noise.next();
            out[i] = static_cast<float>(volume * envelope(t, length, attack, decay) * s);
        }
    }
    // An unknown recipe arrives here with silence of the requested length.
    for (auto& s : out) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    return out;
}

std::vector<std::uint8_t> Sound::wavBytes(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> b;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * 2));
    put16(2);
    put16(16);
    tag("data");
    put32(dataSize);
    for (float s : samples) {
        // Samples must lie within -1..1, which maps to -32767..32767. The step through int16_t
        // keeps the sign bits of negative values.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    }
    return b;
}

}  // namespace artgen
