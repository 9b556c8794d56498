/*
 * Renders every voice of a description into one float mix, then masters that mix to 16-bit
 * samples. A voice is expanded into repeated instances; each is rendered as one tone or as notes,
 * shaped by drive and filters, and added to the voice's own buffer, which then gets the echo and
 * the gain. Oscillators and filters carry state from one sample to the next, so samples are
 * computed in time order, with a fresh object for each tone, note or filter pass. Mastering
 * measures loudness and peak last, after the steps that change the waveform.
 */
#include "synth.h"

#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPeakLimit = 0.891;       // -1 dBFS
constexpr double kFilterTail = 0.15;       // seconds a filter may ring after its voice ends
constexpr double kDcCutoff = 20;           // Hz

// A small deterministic generator, so every build makes the same sounds.
class Random {
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {
        // A zero state would stay zero through every shift and xor in next().
        if (m_state == 0) m_state = 1;
    }
    // Uniform in -1..1.
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state is never 0, so the result stays inside -1..1; a state of 2147483648 gives
        // exactly 0.
        return m_state / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// Softens the step of a saw or square wave across one sample (poly-BLEP), so
// that high notes do not alias.
double polyBlep(double phase, double step) {
    // Just after the jump the correction climbs from -1 to 0, and just before it from 0 to 1. At
    // phase 0 a saw's raw value is -1; subtracting the correction of -1 gives 0, halfway through
    // the jump.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

class Oscillator {
public:
    Oscillator(const Voice& v, unsigned seed, int rate) : m_voice(v), m_noise(seed), m_rate(rate) {}

    // One sample at `frequency` Hz; `envelope` scales the FM index.
    double next(double frequency, double envelope) {
        // Half a cycle per sample is the highest pitch the rate can hold. The output is taken
        // before the phases advance, so a sine starts at 0; wrapping them to 0..1 keeps the range
        // that shape() and polyBlep() rely on.
        double step = std::min(frequency / m_rate, 0.5);
        double out = shape(step, envelope);
        m_phase += step;
        m_phase -= std::floor(m_phase);
        m_modPhase += step * m_voice.fmRatio;
        m_modPhase -= std::floor(m_modPhase);
        return out;
    }

private:
    double shape(double step, double envelope) {
        switch (m_voice.wave) {
        case Wave::Sine: {
            double mod = m_voice.fmIndex * envelope * std::sin(kTwoPi * m_modPhase);
            return std::sin(kTwoPi * m_phase + mod);
        }
        case Wave::Triangle: return 4 * std::fabs(m_phase - 0.5) - 1;
        case Wave::Square: {
            double square = m_phase < 0.5 ? 1 : -1;
            // The falling edge lies at phase 0.5, so the phase is moved half a cycle to reuse the
            // same correction with the opposite sign.
            double shifted = m_phase + 0.5;
            return square + polyBlep(m_phase, step) - polyBlep(shifted - std::floor(shifted), step);
        }
        case Wave::Saw: return 2 * m_phase - 1 - polyBlep(m_phase, step);
        case Wave::Noise: return m_noise.next();
        }
        return 0;
    }

    // Held by reference: the voice must outlive the oscillator.
    const Voice& m_voice;
    Random m_noise;
    int m_rate;
    double m_phase = 0;
    double m_modPhase = 0;
};

// A state-variable filter (trapezoidal form): stable while its cutoff moves.
class SvFilter {
public:
    SvFilter(const Filter& f, int rate) : m_filter(f), m_rate(rate) {}

    double next(double in, double time) {
        // The cap keeps the tangent's argument below pi/2, where it would run off to infinity.
        double cutoff = std::min(curveExponential(m_filter.cutoff, time), m_rate * 0.45);
        double g = std::tan(M_PI * cutoff / m_rate);
        double k = 1 / m_filter.q;
        double a1 = 1 / (1 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = in - m_ic2;
        double band = a1 * m_ic1 + a2 * v3;
        double low = m_ic2 + a2 * m_ic1 + a3 * v3;
        m_ic1 = 2 * band - m_ic1;
        m_ic2 = 2 * low - m_ic2;
        switch (m_filter.kind) {
        case FilterKind::Lowpass: return low;
        case FilterKind::Highpass: return in - k * band - low;
        case FilterKind::Bandpass: return k * band;  // unity gain at the centre
        }
        return in;
    }

private:
    const Filter& m_filter;
    int m_rate;
    double m_ic1 = 0;
    double m_ic2 = 0;
};

// One copy of a voice: when it starts, how loud and at which pitch.
struct Instance {
    double start;
    double level;
    double pitchScale;
    unsigned seed;
};

// The jitter moves a start but does not feed into the next gap. Without jitter, a start of 0, a
// gap of 0.2 and a gapRatio of 0.5 give starts at 0, 0.2 and 0.3. Each turn draws pitch first,
// then gap; swapping the draws would change the existing sounds.
std::vector<Instance> instancesOf(const Voice& v) {
    std::vector<Instance> out;
    Random jitter(v.seed + 7919);
    double start = v.start, gap = v.repeat.gap, level = 1;
    for (int i = 0; i < v.repeat.count; i++) {
        out.push_back({start, level, 1 + v.repeat.pitchJitter * jitter.next(), v.seed + 101u * i});
        start += gap * (1 + v.repeat.gapJitter * jitter.next());
        gap *= v.repeat.gapRatio;
        level *= v.repeat.levelRatio;
    }
    return out;
}

double adsrLevel(const Adsr& a, double t, double gate) {
    auto held = [&](double u) {
        if (u < a.attack) return u / a.attack;
        double d = u - a.attack;
        // The time constant is a third of the decay, so about 5% of the drop is left after `decay`
        // seconds.
        return a.decay > 0 ? a.sustain + (1 - a.sustain) * std::exp(-d / (a.decay / 3)) : a.sustain;
    };
    if (t < gate) return held(t);
    if (a.release <= 0 || t >= gate + a.release) return 0;
    return held(gate) * (1 - (t - gate) / a.release);
}

double vibrato(const Voice& v, double t) {
    return 1 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
}

// A voice without notes: one tone following the pitch and amplitude curves.
void renderTone(const Voice& v, const Instance& in, int rate, std::vector<double>& out) {
    Oscillator osc(v, in.seed, rate);
    for (size_t i = 0; i < out.size(); i++) {
        double t = static_cast<double>(i) / rate;
        double env = curveLinear(v.amp, t);
        double f = curveExponential(v.pitch, t) * in.pitchScale * vibrato(v, t);
        out[i] += env * osc.next(f, env);
    }
}

// A voice with notes: each note (and each note of a chord) with its own envelope.
void renderNotes(const Voice& v, const Instance& in, int rate, std::vector<double>& out) {
    double beatSeconds = 60 / v.tempo;
    for (const Note& note : v.notes) {
        double gate = note.beats * beatSeconds * v.legato;
        double start = note.beat * beatSeconds * rate;
        // Leaving the loop here relies on the notes being sorted by beat.
        if (start >= out.size()) break;
        size_t first = static_cast<size_t>(start);
        size_t count = static_cast<size_t>(std::min((gate + v.adsr.release) * rate, double(out.size() - first)));
        for (size_t k = 0; k < note.frequencies.size(); k++) {
            Oscillator osc(v, in.seed + static_cast<unsigned>(k), rate);
            for (size_t i = 0; i < count; i++) {
                double t = static_cast<double>(i) / rate;
                double voiceTime = static_cast<double>(first + i) / rate;
                // The ADSR runs from the start of the note, the amplitude curve from the start of
                // the voice, so the curve can swell across a whole phrase.
                double env = adsrLevel(v.adsr, t, gate) * curveLinear(v.amp, voiceTime);
                double f = note.frequencies[k] * in.pitchScale * vibrato(v, t);
                out[first + i] += env * osc.next(f, env);
            }
        }
    }
}

double voiceSeconds(const Voice& v) {
    // Without an amplitude curve the tone has no end of its own; renderVoice() cuts the huge value
    // to what is left of the sound.
    if (v.notes.empty()) return v.amp.empty() ? 1e9 : curveEnd(v.amp) + kFilterTail;
    const Note& last = v.notes.back();
    return (last.beat + last.beats) * 60 / v.tempo + v.adsr.release + kFilterTail;
}

void shapeInstance(const Voice& v, int rate, std::vector<double>& samples) {
    if (v.drive > 0) {
        // Dividing by tanh(drive) keeps an input of 1 at 1 while quieter samples rise: with a
        // drive of 2, 0.5 becomes about 0.79.
        double norm = std::tanh(v.drive);
        for (double& s : samples) s = std::tanh(v.drive * s) / norm;
    }
    for (const Filter& f : v.filters) {
        SvFilter filter(f, rate);
        for (size_t i = 0; i < samples.size(); i++) samples[i] = filter.next(samples[i], double(i) / rate);
    }
}

void applyEcho(const Voice& v, int rate, std::vector<double>& samples) {
    if (v.echoDelay * rate >= samples.size()) return;
    size_t delay = static_cast<size_t>(v.echoDelay * rate);
    if (delay == 0) return;
    // Reading samples that already hold their echo makes the echo repeat: a feedback of 0.5 gives
    // 0.5, 0.25, 0.125 and so on.
    for (size_t i = delay; i < samples.size(); i++) samples[i] += v.echoFeedback * samples[i - delay];
}

void renderVoice(const Voice& v, int rate, size_t total, std::vector<float>& mix) {
    std::vector<double> voice(total, 0.0);
    for (const Instance& in : instancesOf(v)) {
        if (in.start < 0 || in.start * rate >= total) continue;
        size_t first = static_cast<size_t>(in.start * rate);
        double seconds = std::min(voiceSeconds(v), static_cast<double>(total - first) / rate);
        std::vector<double> samples(static_cast<size_t>(seconds * rate), 0.0);
        if (v.notes.empty()) renderTone(v, in, rate, samples);
        else renderNotes(v, in, rate, samples);
        shapeInstance(v, rate, samples);
        // The level is applied after the drive, so a quieter repeat keeps the same distortion. The
        // echo comes after the loop, on the full-length buffer, so it can ring on past the end of
        // an instance.
        for (size_t i = 0; i < samples.size() && first + i < total; i++) voice[first + i] += in.level * samples[i];
    }
    applyEcho(v, rate, voice);
    for (size_t i = 0; i < total; i++) mix[i] += static_cast<float>(v.gain * voice[i]);
}

// A runaway filter must not turn the whole sound into noise or garbage.
void dropNonFinite(std::vector<float>& s) {
    // This has to run before removeDc(), whose feedback would carry one bad sample into all the
    // later ones.
    for (float& v : s)
        if (!std::isfinite(v)) v = 0;
}

void removeDc(std::vector<float>& s, int rate) {
    // A constant input cancels in v - x1, and what remains in y1 decays by r per sample, about
    // 0.9974 at 48000 Hz.
    double r = std::exp(-kTwoPi * kDcCutoff / rate);
    double x1 = 0, y1 = 0;
    for (float& v : s) {
        double y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = static_cast<float>(y);
    }
}

// Raised-cosine fades: the first and the last sample are exactly zero.
void fadeEnds(std::vector<float>& s, double fadeIn, double fadeOut, int rate) {
    // The extra sample makes a fade of 0 seconds still silence the end sample, and it avoids
    // dividing by zero.
    size_t in = static_cast<size_t>(std::min(double(s.size()), fadeIn * rate + 1));
    size_t out = static_cast<size_t>(std::min(double(s.size()), fadeOut * rate + 1));
    for (size_t i = 0; i < in; i++) s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / in));
    for (size_t i = 0; i < out; i++)
        s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / out));
}

double peakOf(const std::vector<float>& s) {
    double peak = 0;
    for (float v : s) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

}  // namespace

std::vector<float> mixVoices(const SoundDescription& d, int rate) {
    size_t total = static_cast<size_t>(std::lround(d.length * rate));
    std::vector<float> mix(total, 0.0f);
    for (const Voice& v : d.voices) renderVoice(v, rate, total, mix);
    return mix;
}

std::vector<int16_t> masterSound(std::vector<float> mix, const SoundDescription& d, int rate) {
    dropNonFinite(mix);
    removeDc(mix, rate);
    fadeEnds(mix, d.fadeIn, d.fadeOut, rate);
    double rms = loudestWeightedRms(mix, rate);
    double peak = peakOf(mix);
    // Silence gets a gain of 0 instead of a division by zero. The peak limit wins over the
    // loudness: at -20 dB an RMS of 0.05 asks for a gain of 2, but a peak of 0.6 would reach 1.2,
    // so the gain drops to 1.485.
    double gain = rms > 0 ? std::pow(10.0, d.loudness / 20) / rms : 0;
    if (peak * gain > kPeakLimit) gain = kPeakLimit / peak;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); i++) out[i] = static_cast<int16_t>(std::lround(mix[i] * gain * 32767));
    return out;
}
