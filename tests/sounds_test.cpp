// The built sounds and the help text: the files the game reads from its data
// folder, checked byte by byte, and the sound builder's description reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "Vtext.h"
#include "description.h"
#include "synth.h"
#include "wavfile.h"

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

bool tag(const std::vector<uint8_t>& b, size_t at, const char* t) {
    return at + 4 <= b.size() && std::memcmp(&b[at], t, 4) == 0;
}

// A decoded 16-bit mono PCM file, or a failure with the reason.
struct Decoded {
    uint32_t rate = 0;
    std::vector<int> samples;
};

::testing::AssertionResult decodeWav(const std::vector<uint8_t>& b, Decoded& out) {
    if (b.size() < 12 || !tag(b, 0, "RIFF") || !tag(b, 8, "WAVE")) return ::testing::AssertionFailure() << "no RIFF WAVE";
    if (le32(b, 4) != b.size() - 8) return ::testing::AssertionFailure() << "RIFF size " << le32(b, 4);
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le32(b, at + 4);
        if (size > b.size() - at - 8) return ::testing::AssertionFailure() << "chunk past the end";
        if (tag(b, at, "fmt ")) {
            if (size < 16) return ::testing::AssertionFailure() << "short fmt";
            if (le16(b, at + 8) != 1 || le16(b, at + 10) != 1 || le16(b, at + 22) != 16)
                return ::testing::AssertionFailure() << "not 16-bit PCM mono";
            out.rate = le32(b, at + 12);
            if (le32(b, at + 16) != out.rate * 2 || le16(b, at + 20) != 2)
                return ::testing::AssertionFailure() << "byte rate or block align wrong";
            format = true;
        } else if (tag(b, at, "data")) {
            if (!format) return ::testing::AssertionFailure() << "data before fmt";
            if (size % 2) return ::testing::AssertionFailure() << "odd data size";
            for (size_t i = 0; i < size; i += 2) out.samples.push_back(static_cast<int16_t>(le16(b, at + 8 + i)));
            return ::testing::AssertionSuccess();
        }
        at += 8 + size + (size & 1);
    }
    return ::testing::AssertionFailure() << "no data chunk";
}

int peakOf(const std::vector<int>& s, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < s.size(); i++) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

struct SoundCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// What each sound is: a swish of about 0.4 s, a short click, a thud with a
// note, a splash, a rattle, a jingle of a few seconds.
const SoundCase kSounds[] = {{"swing", 0.3, 0.55}, {"hit", 0.05, 0.3},  {"bad", 0.5, 1.6},
                             {"water", 0.6, 2.0},  {"incup", 0.4, 1.5}, {"music", 2.0, 6.0}};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class BuiltSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(BuiltSound, IsANormalisedClickFreePcmFile) {
    const SoundCase& c = GetParam();
    std::vector<uint8_t> bytes = readBytes(std::string(GOLF_DATA_DIR) + "/" + c.name + ".wav");
    Decoded d;
    ASSERT_TRUE(decodeWav(bytes, d)) << c.name;
    EXPECT_EQ(d.rate, 44100u) << "every sound has the same rate";
    double seconds = static_cast<double>(d.samples.size()) / d.rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    int peak = peakOf(d.samples, 0, d.samples.size());
    EXPECT_LT(peak, 29500) << "peak at most about -1 dBFS: no clipping";
    EXPECT_GT(peak, 8000) << "not left quiet";
    size_t edge = d.rate / 1000;  // a millisecond at each end
    EXPECT_LT(peakOf(d.samples, 0, edge), 200) << "starts from silence";
    EXPECT_LT(peakOf(d.samples, d.samples.size() - edge, d.samples.size()), 200) << "ends in silence";
    EXPECT_EQ(d.samples.front(), 0);
    EXPECT_EQ(d.samples.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, BuiltSound, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

std::string helpText() {
    std::vector<uint8_t> b = readBytes(std::string(GOLF_DATA_DIR) + "/help.txt");
    return std::string(b.begin(), b.end());
}

TEST(HelpText, IsPlainAsciiWithNewlines) {
    std::string text = helpText();
    ASSERT_GT(text.size(), 1000u);
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char ch = text[i];
        EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << "byte " << int(ch) << " at " << i;
    }
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find(" \n"), std::string::npos) << "no spaces at line ends";
}

// Wrapped as the Help screen wraps it, no line may run past the wrap width
// (a word too long for a line would), in every font the game may choose. The
// wrap measures a carried-over line without the one-pixel margin, and so does this.
TEST(HelpText, WrapsWithinTheHelpScreenInEveryFont) {
    InputStream::m_resourceDir = GOLF_DATA_DIR;
    struct Case {
        const char* font;
        int width;
    } cases[] = {{"f16.bin", 228}, {"f13.bin", 228}, {"f10.bin", 228}, {"f10.bin", 164}};
    for (const Case& c : cases) {
        ref<Vfont> font = new Vfont();
        ASSERT_TRUE(font->open(String::intern(c.font))) << c.font;
        ref<Vtext> t = new Vtext();
        t->m_font = font;
        t->setWidthHeight(c.width, 0);
        t->setFile(String::intern("help.txt"));
        ASSERT_TRUE(t->m_text) << c.font;
        std::istringstream lines(t->m_text->c_str());
        int count = 0;
        for (std::string line; std::getline(lines, line); count++)
            EXPECT_LE(font->stringWidth(String::copyOf(line.c_str(), static_cast<int>(line.size()))), c.width) << c.font << ": " << line;
        EXPECT_GT(count, 40) << c.font;
    }
}

bool parses(const std::string& text, std::string& error) {
    std::istringstream in(text);
    SoundDescription d;
    return parseDescription(in, d, error);
}

TEST(SoundDescription, NamesTheLineOfEveryFault) {
    const char* faults[] = {
        "voice sine\n  pitch 0:440 0.1:0\nend\n",      // a frequency must be above zero
        "voice sine\n  amp 0.2:1 0.1:0\nend\n",        // breakpoints out of time order
        "voice buzz\nend\n",                           // no such wave
        "voice sine\n  notes C5:1 H5:1\nend\n",        // no such note
        "voice sine\n  filter notch 1 0:100\nend\n",   // no such filter
        "voice sine\n  gain\nend\n",                   // a missing number
        "length 1\nvoice sine\nvoice saw\nend\n",      // a voice inside a voice
        "length -1\nvoice sine\nend\n",                // a length must be positive
    };
    for (const char* text : faults) {
        std::string error;
        EXPECT_FALSE(parses(text, error)) << text;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << text << " gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(parses("voice sine\n", error));
    EXPECT_FALSE(parses("length 1\n", error)) << "a sound needs a voice";
}

TEST(SoundDescription, ReadsNotesAndChordsInSequence) {
    std::istringstream in("voice square\n  tempo 120\n  notes A4:0.5 r:1 C4+E4+G4:2 # chord\nend\n");
    SoundDescription d;
    std::string error;
    ASSERT_TRUE(parseDescription(in, d, error)) << error;
    const std::vector<Note>& n = d.voices[0].notes;
    ASSERT_EQ(n.size(), 3u);
    EXPECT_DOUBLE_EQ(n[0].frequencies[0], 440.0);
    EXPECT_TRUE(n[1].frequencies.empty());
    EXPECT_DOUBLE_EQ(n[2].beat, 1.5);
    ASSERT_EQ(n[2].frequencies.size(), 3u);
    EXPECT_NEAR(n[2].frequencies[0], 261.63, 0.01);
    EXPECT_NEAR(noteFrequency("F#5"), 739.99, 0.01);
    EXPECT_NEAR(noteFrequency("Bb3"), 233.08, 0.01);
}

// A loud square wave is brought down to the peak limit; a quiet sine is
// raised to the asked loudness; both fade from and to silence.
TEST(SoundSynth, NormalisesAndFades) {
    const int rate = 44100;
    struct Case {
        const char* text;
        double expectPeakDb;
    } cases[] = {{"length 0.5\nloudness -0.5\nvoice square\n  pitch 0:200\nend\n", -1.0},
                 {"length 0.5\nloudness -20\nvoice sine\n  gain 0.01\n  pitch 0:440\nend\n", -17.0}};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        SoundDescription d;
        std::string error;
        ASSERT_TRUE(parseDescription(in, d, error)) << error;
        std::vector<int16_t> s = synthesise(d, rate);
        ASSERT_EQ(s.size(), 22050u);
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_NEAR(20 * std::log10(peak / 32767.0), c.expectPeakDb, 0.3) << c.text;
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
    }
}

// The viewer's reader takes back what the builder wrote, and refuses every
// damaged copy without reading past the bytes it has.
TEST(WavFile, ReadsWhatItWritesAndRefusesDamage) {
    test_support::TempFolder folder("golf_sounds_test");
    std::string path = (folder.path() / "sound.wav").string();
    WavSound written;
    written.rate = 22050;
    written.samples = {0, 1, -1, 32767, -32768, 1234};
    ASSERT_TRUE(writeWav(path, written));
    WavSound read;
    std::string error;
    ASSERT_TRUE(readWav(path, read, error)) << error;
    EXPECT_EQ(read.rate, 22050);
    EXPECT_EQ(read.samples, written.samples);

    std::vector<uint8_t> good = readBytes(path);
    auto damaged = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(good.begin(), good.begin() + 40),  // cut inside the data header
        std::vector<uint8_t>(good.begin(), good.end() - 2),     // data shorter than its size
        damaged(0, 'X'),                                        // not RIFF
        damaged(20, 3),                                         // not PCM
        damaged(22, 2),                                         // stereo
        damaged(34, 8),                                         // 8-bit
        damaged(43, 0x7F),                                      // data size past the end
        damaged(19, 0x7F),                                      // fmt size past the end
    };
    for (size_t i = 0; i < bad.size(); i++) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bad[i].data()),
                                                    static_cast<std::streamsize>(bad[i].size()));
        EXPECT_FALSE(readWav(path, read, error)) << "damaged copy " << i;
    }
}

}  // namespace
