// A sound description: a small hand-written text that says how one of the
// game's sounds is synthesised. One file per sound; '#' starts a comment.
//
//   length 0.42            total length in seconds
//   loudness -16           dBFS: weighted RMS of the loudest 100 ms (loudness.h)
//   fade 0.004 0.03        fade-in and fade-out in seconds
//
//   voice noise            a layer: sine, triangle, square, saw or noise
//     at 0.02              start in seconds
//     gain 0.8             mix level
//     amp 0:0 0.2:1 0.4:0  envelope, time:level, linear (times from the voice's start)
//     pitch 0:900 0.3:80   frequency, time:Hz, exponential between points
//     filter bandpass 2 0:800 0.3:3000   lowpass/highpass/bandpass, Q, time:Hz...
//     fm 3.5 2             sine only: modulator ratio and index (follows the envelope)
//     vibrato 5 0.01       rate in Hz, depth as a fraction of the pitch
//     drive 2              soft saturation
//     echo 0.18 0.3        delay in seconds and feedback
//     repeat 6 0.08 0.8 0.7   copies: count, first gap (s), gap ratio, level ratio
//     jitter 0.2 0.05      random spread of the gaps and of the copies' pitch
//     seed 3               noise and jitter seed
//     tempo 150            beats per minute of the notes
//     adsr 0.005 0.1 0.5 0.15   note envelope: attack, decay, sustain level, release
//     legato 0.9           fraction of a note's length it is held
//     notes C5:0.5 E5+G5:1 r:0.5 x:1   notes or chords with their length in
//                          beats; r rests, x is an untuned hit (for noise)
//   end
#pragma once

#include <istream>
#include <string>
#include <vector>

struct CurvePoint {
    double time;
    double value;
};

// Breakpoints in time order; before the first and after the last the end value holds.
using Curve = std::vector<CurvePoint>;

double curveLinear(const Curve& c, double t);
double curveExponential(const Curve& c, double t);
double curveEnd(const Curve& c);

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { Lowpass, Highpass, Bandpass };

struct Filter {
    FilterKind kind = FilterKind::Lowpass;
    double q = 0.707;
    Curve cutoff;
};

struct Note {
    double beat = 0;   // start, in beats from the voice's start
    double beats = 1;  // length
    std::vector<double> frequencies;  // empty for a rest
};

struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;
    double release = 0.1;
};

struct Repeat {
    int count = 1;
    double gap = 0;
    double gapRatio = 1;
    double levelRatio = 1;
    double gapJitter = 0;
    double pitchJitter = 0;
};

struct Voice {
    Wave wave = Wave::Sine;
    double start = 0;
    double gain = 1;
    Curve amp;
    Curve pitch;
    std::vector<Filter> filters;
    double fmRatio = 0;
    double fmIndex = 0;
    double vibratoRate = 0;
    double vibratoDepth = 0;
    double drive = 0;
    double echoDelay = 0;
    double echoFeedback = 0;
    Repeat repeat;
    unsigned seed = 1;
    double tempo = 120;
    Adsr adsr;
    double legato = 0.9;
    std::vector<Note> notes;
};

struct SoundDescription {
    double length = 1;
    double loudness = -16;
    double fadeIn = 0.004;
    double fadeOut = 0.02;
    std::vector<Voice> voices;
};

// Reads a description; false with a message naming the line on a fault.
bool parseDescription(std::istream& in, SoundDescription& out, std::string& error);

// Frequency of a note name such as "A4" (440 Hz), "F#5" or "Bb3"; 0 when it is not one.
double noteFrequency(const std::string& name);
