/*
 * Turns description text into a SoundDescription and evaluates the curves it holds.
 * parseDescription splits each line into words and keeps a pointer to the open voice: while it is
 * set, lines go to parseVoiceLine, otherwise to parseSoundLine. A false from either ends the parse
 * with the line's number and text. Values are stored as lines are read, so after a failure the
 * output may be partly filled.
 */
#include "description.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

using Words = std::vector<std::string>;

Words splitWords(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    Words words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so "0.5s" fails. isfinite turns away "inf", "nan" and
    // numbers too large for a double, which strtod itself accepts.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Reads words[first..] as exactly `count` numbers.
bool numbers(const Words& words, size_t first, size_t count, std::vector<double>& out) {
    // Missing and surplus words both fail the line. Callers index into out without checking its
    // size, relying on exactly count values after a true result.
    if (words.size() != first + count) return false;
    out.clear();
    for (size_t i = first; i < words.size(); i++) {
        double v;
        if (!toNumber(words[i], v)) return false;
        out.push_back(v);
    }
    return true;
}

bool splitPair(const std::string& word, std::string& left, std::string& right) {
    size_t colon = word.find(':');
    if (colon == std::string::npos) return false;
    left = word.substr(0, colon);
    right = word.substr(colon + 1);
    return true;
}

// "time:value" points in rising time order, at least one.
bool parseCurve(const Words& words, size_t first, Curve& out) {
    out.clear();
    for (size_t i = first; i < words.size(); i++) {
        std::string t, v;
        CurvePoint p;
        if (!splitPair(words[i], t, v) || !toNumber(t, p.time) || !toNumber(v, p.value)) return false;
        // Equal times are allowed and make a step: with 0:1 0.2:1 0.2:0 the value jumps from 1 to
        // 0 at time 0.2.
        if (p.time < 0 || (!out.empty() && p.time < out.back().time)) return false;
        out.push_back(p);
    }
    return !out.empty();
}

// Exponential interpolation divides neighbouring values and raises the ratio to a fractional
// power, so zero and mixed signs must be kept out.
bool positiveCurve(const Curve& c) {
    for (const CurvePoint& p : c)
        if (p.value <= 0) return false;
    return true;
}

// "C5:0.5", "E4+G4+C5:2", "r:1" (a rest) or "x:0.5" (an untuned hit, for
// noise), appended after the notes so far.
bool parseNote(const std::string& word, std::vector<Note>& notes) {
    std::string names, length;
    Note note;
    if (!splitPair(word, names, length) || !toNumber(length, note.beats) || note.beats <= 0) return false;
    // Each note starts where the one before it ends: after C5:0.5 and r:1 the next starts at beat
    // 1.5. A second "notes" line in the same voice carries on from there.
    note.beat = notes.empty() ? 0 : notes.back().beat + notes.back().beats;
    if (names == "x") {
        // Frequency 0 marks the untuned hit. A rest is stored too, with no frequencies, because
        // its length moves the next note's start.
        note.frequencies.push_back(0);
    } else if (names != "r") {
        std::istringstream in(names);
        for (std::string name; std::getline(in, name, '+');) {
            double f = noteFrequency(name);
            if (f <= 0) return false;
            note.frequencies.push_back(f);
        }
        // An empty name, as in ":1", skips the loop entirely and would otherwise be stored as a
        // rest.
        if (note.frequencies.empty()) return false;
    }
    notes.push_back(note);
    return true;
}

bool parseWave(const std::string& name, Wave& out) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},     {"triangle", Wave::Triangle},
                                                      {"square", Wave::Square}, {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    auto it = waves.find(name);
    if (it == waves.end()) return false;
    out = it->second;
    return true;
}

bool parseFilter(const Words& words, Filter& out) {
    static const std::map<std::string, FilterKind> kinds = {
        {"lowpass", FilterKind::Lowpass}, {"highpass", FilterKind::Highpass}, {"bandpass", FilterKind::Bandpass}};
    // The keyword, kind and Q take three words, and the cutoff curve needs at least one point
    // after them.
    if (words.size() < 4) return false;
    auto it = kinds.find(words[1]);
    if (it == kinds.end() || !toNumber(words[2], out.q) || out.q <= 0) return false;
    out.kind = it->second;
    return parseCurve(words, 3, out.cutoff) && positiveCurve(out.cutoff);
}

// One line inside a voice block.
bool parseVoiceLine(const Words& w, Voice& v) {
    const std::string& key = w[0];
    std::vector<double> n;
    // The value is stored first and then tested, so a rejected line has already changed the voice.
    // That does no harm to the parse, which stops there.
    if (key == "at") return numbers(w, 1, 1, n) && (v.start = n[0]) >= 0;
    // The comma operator stores the value and yields true, so that a gain of 0 does not count as a
    // failure.
    if (key == "gain") return numbers(w, 1, 1, n) && (v.gain = n[0], true);
    if (key == "amp") return parseCurve(w, 1, v.amp);
    if (key == "pitch") return parseCurve(w, 1, v.pitch) && positiveCurve(v.pitch);
    if (key == "filter") {
        // Filled as a local, so the voice gains a filter only when the whole line parses. Several
        // "filter" lines add up in file order.
        Filter f;
        if (!parseFilter(w, f)) return false;
        v.filters.push_back(f);
        return true;
    }
    if (key == "fm") return numbers(w, 1, 2, n) && (v.fmRatio = n[0], v.fmIndex = n[1], true);
    if (key == "vibrato") return numbers(w, 1, 2, n) && (v.vibratoRate = n[0], v.vibratoDepth = n[1], true);
    if (key == "drive") return numbers(w, 1, 1, n) && (v.drive = n[0]) >= 0;
    if (key == "echo")
        return numbers(w, 1, 2, n) && n[0] > 0 && n[1] >= 0 && n[1] < 1 &&
               (v.echoDelay = n[0], v.echoFeedback = n[1], true);
    if (key == "repeat") {
        // The range is checked before the cast to int, which drops the fraction: a count of 2.7
        // becomes 2.
        if (!numbers(w, 1, 4, n) || n[0] < 1 || n[0] > 64 || n[1] < 0 || n[2] <= 0) return false;
        v.repeat.count = static_cast<int>(n[0]);
        v.repeat.gap = n[1];
        v.repeat.gapRatio = n[2];
        v.repeat.levelRatio = n[3];
        return true;
    }
    if (key == "jitter")
        return numbers(w, 1, 2, n) && (v.repeat.gapJitter = n[0], v.repeat.pitchJitter = n[1], true);
    // The upper bound is the largest 32-bit unsigned value; converting a double beyond the
    // target's range is undefined.
    if (key == "seed")
        return numbers(w, 1, 1, n) && n[0] >= 0 && n[0] <= 4294967295.0 && (v.seed = static_cast<unsigned>(n[0]), true);
    if (key == "tempo") return numbers(w, 1, 1, n) && (v.tempo = n[0]) > 0;
    if (key == "adsr")
        return numbers(w, 1, 4, n) && n[0] >= 0 && n[1] >= 0 && n[3] >= 0 &&
               (v.adsr = Adsr{n[0], n[1], n[2], n[3]}, true);
    if (key == "legato") return numbers(w, 1, 1, n) && (v.legato = n[0]) > 0;
    if (key == "notes") {
        for (size_t i = 1; i < w.size(); i++)
            if (!parseNote(w[i], v.notes)) return false;
        return w.size() > 1;
    }
    return false;
}

// One line outside the voice blocks.
bool parseSoundLine(const Words& w, SoundDescription& d) {
    std::vector<double> n;
    if (w[0] == "length") return numbers(w, 1, 1, n) && (d.length = n[0]) > 0 && d.length <= 60;
    if (w[0] == "loudness") return numbers(w, 1, 1, n) && (d.loudness = n[0]) < 0;
    if (w[0] == "fade")
        return numbers(w, 1, 2, n) && n[0] >= 0 && n[1] >= 0 && (d.fadeIn = n[0], d.fadeOut = n[1], true);
    return false;
}

}  // namespace

double curveLinear(const Curve& c, double t) {
    // An empty curve acts as the constant 1, so a missing curve leaves whatever it multiplies
    // unchanged.
    if (c.empty()) return 1;
    if (t <= c.front().time) return c.front().value;
    for (size_t i = 1; i < c.size(); i++) {
        // The first point later than t ends the segment. Points sharing a time are passed over
        // together, so the division below never has a zero divisor.
        if (t < c[i].time) {
            double f = (t - c[i - 1].time) / (c[i].time - c[i - 1].time);
            return c[i - 1].value + f * (c[i].value - c[i - 1].value);
        }
    }
    return c.back().value;
}

double curveExponential(const Curve& c, double t) {
    if (c.empty()) return 1;
    if (t <= c.front().time) return c.front().value;
    for (size_t i = 1; i < c.size(); i++) {
        if (t < c[i].time) {
            double f = (t - c[i - 1].time) / (c[i].time - c[i - 1].time);
            // Equal time steps multiply by equal ratios: halfway from 900 to 100 this gives 900 *
            // (1/9)^0.5 = 300, where the linear curve gives 500.
            return c[i - 1].value * std::pow(c[i].value / c[i - 1].value, f);
        }
    }
    return c.back().value;
}

double curveEnd(const Curve& c) { return c.empty() ? 0 : c.back().time; }

double noteFrequency(const std::string& name) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = semitones[name[0] - 'A'];
    size_t i = 1;
    // The semitone may leave the range 0 to 11, and the sum below still works: Cb4 gives 12 * 5 -
    // 1 = 59, the same as B3.
    if (name[i] == '#') semitone++, i++;
    else if (name[i] == 'b') semitone--, i++;
    // Exactly one octave digit must be left, so "C10" and "A4x" are refused.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
    // For A4 this is 12 * (4 + 1) + 9 = 69, which makes the exponent 0 and the result 440 Hz.
    int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool parseDescription(std::istream& in, SoundDescription& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse survives in out.
    out = SoundDescription();
    Voice* voice = nullptr;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        lineNumber++;
        Words w = splitWords(line);
        if (w.empty()) continue;
        bool ok;
        if (w[0] == "voice") {
            Wave wave;
            ok = !voice && w.size() == 2 && parseWave(w[1], wave);
            if (ok) {
                out.voices.push_back(Voice());
                // This pointer into the vector stays valid while the voice is open, because a
                // voice is added only when none is open. Allowing nested voices would break that.
                voice = &out.voices.back();
                voice->wave = wave;
            }
        } else if (w[0] == "end") {
            // Tested before the pointer is cleared, so an "end" without an open voice is an error.
            ok = voice && w.size() == 1;
            voice = nullptr;
        } else {
            ok = voice ? parseVoiceLine(w, *voice) : parseSoundLine(w, out);
        }
        if (!ok) {
            error = "line " + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (voice) {
        error = "the last voice has no \"end\"";
        return false;
    }
    if (out.voices.empty()) {
        error = "no voice";
        return false;
    }
    return true;
}
