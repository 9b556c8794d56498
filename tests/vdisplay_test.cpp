// The platform services besides the preferences: JPEG decoding and sounds.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Host.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace {

// A w x h JPEG of one colour, at the best quality.
std::vector<unsigned char> jpegOf(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgb;
    // Rows follow each other without padding, three bytes a pixel, which is what the pitch of 0
    // below tells the encoder.
    for (int i = 0; i < w * h; i++) rgb.insert(rgb.end(), {r, g, b});
    tjhandle tj = tjInitCompress();
    // A null buffer makes the encoder allocate one. It belongs to the library, so its bytes are
    // copied out before tjFree releases it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, 100, 0);
    std::vector<unsigned char> jpeg(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

// The JPEG placed at byte offset `at` of a larger source array.
Array<signed char> sourceWith(const std::vector<unsigned char>& jpeg, int at, int extra) {
    Array<signed char> src(at + static_cast<int>(jpeg.size()) + extra);
    // The array holds signed chars; viewing it as unsigned copies the bytes without changing their
    // bits.
    std::copy(jpeg.begin(), jpeg.end(), reinterpret_cast<unsigned char*>(src.a) + at);
    return src;
}

// JPEG is lossy, so each colour channel may differ by up to 2, while the alpha byte must match
// exactly.
bool near(int pixel, unsigned expected) {
    auto channel = [](unsigned v, int s) { return static_cast<int>((v >> s) & 255); };
    // An opaque pixel is a negative int. As unsigned, its top byte shifts down without copies of
    // the sign bit.
    unsigned p = static_cast<unsigned>(pixel);
    if ((p >> 24) != (expected >> 24)) return false;
    for (int s : {0, 8, 16}) {
        if (std::abs(channel(p, s) - channel(expected, s)) > 2) return false;
    }
    return true;
}

class Display : public ::testing::Test {
protected:
    ref<Vdisplay> m_display = new Vdisplay();
};

TEST_F(Display, JpegDecodesIntoOpaqueWordsAtTheByteOffset) {
    std::vector<unsigned char> jpeg = jpegOf(4, 3, 200, 100, 50);
    Array<signed char> src = sourceWith(jpeg, 5, 7);
    // Two words in front, 4 * 3 = 12 pixels and one word behind. The destination offset counts
    // bytes, so 8 means word 2, and the neighbouring words show any write outside the picture.
    Array<int> dst(2 + 12 + 1);
    dst[0] = dst[1] = dst[14] = 0x12345678;
    ASSERT_TRUE(m_display->getImage(src, 5, static_cast<int>(jpeg.size()), dst, 8));
    EXPECT_EQ(dst[1], 0x12345678);
    EXPECT_EQ(dst[14], 0x12345678);
    for (int i = 2; i < 14; i++) EXPECT_TRUE(near(dst[i], 0xFFC86432u)) << std::hex << dst[i];
}

// Damaged data never writes outside dst nor reads outside src.
TEST_F(Display, BadJpegOrBadBoundsLeaveTheDestinationAlone) {
    std::vector<unsigned char> jpeg = jpegOf(4, 3, 10, 20, 30);
    int size = static_cast<int>(jpeg.size());
    Array<signed char> src = sourceWith(jpeg, 0, 0);
    Array<signed char> garbage(size);
    for (int i = 0; i < size; i++) garbage[i] = static_cast<signed char>(i * 7);
    // result is false only for bounds that are refused outright. Data that cannot be decoded, or a
    // picture that does not fit, still gives true. Destination offsets are in bytes: 12 words end
    // at 48, so 52 lies past the end, and an offset of 4 leaves 11 words for 12 pixels.
    struct Case {
        const char* what;
        Array<signed char> src;
        int offset, count, dstLength, dstOffset;
        bool result;
    } cases[] = {
        {"not a JPEG", garbage, 0, size, 12, 0, true},
        {"cut short", src, 0, size / 2, 12, 0, true},
        {"empty", src, 0, 0, 12, 0, true},
        {"destination one pixel short", src, 0, size, 11, 0, true},
        {"offset too far in the destination", src, 0, size, 12, 4, true},
        {"count past the source", src, 1, size, 12, 0, false},
        {"negative offset", src, -1, size, 12, 0, false},
        {"negative count", src, 0, -1, 12, 0, false},
        {"destination offset past its end", src, 0, size, 12, 52, false},
        {"destination offset inside a word", src, 0, size, 13, 2, false},
    };
    for (const Case& c : cases) {
        Array<int> dst(c.dstLength);
        for (int i = 0; i < dst.length; i++) dst[i] = 77;
        EXPECT_EQ(m_display->getImage(c.src, c.offset, c.count, dst, c.dstOffset), c.result) << c.what;
        for (int i = 0; i < dst.length; i++) ASSERT_EQ(dst[i], 77) << c.what;
    }
}

// Stands in for the sound device: a file that opens gets the next number from 41 up, and one that
// does not gives -1 and is not counted.
class CountingPlayer : public SoundPlayer {
public:
    int load(const std::string& path, const char*) override {
        std::ifstream in(path);
        if (!in) return -1;
        m_loads++;
        return 40 + m_loads;
    }
    void play(int sound) override { m_played.push_back(sound); }
    void setVolume(int, int) override {}
    int m_loads = 0;
    std::vector<int> m_played;
};

class Sounds : public Display {
protected:
    void SetUp() override {
        // The player above only checks that the file opens, so four bytes will do. The temporary
        // stream closes at the end of the statement.
        std::ofstream(m_dir / "swing.wav") << "RIFF";
        m_savedDir = InputStream::m_resourceDir;
        InputStream::m_resourceDir = m_dir.string();
        // Loaded sounds are remembered across tests; a leftover would make the load count wrong
        // and bring back a number from another player.
        Vdisplay::forgetSounds();
        Vdisplay::m_player = &m_player;
    }
    void TearDown() override {
        // The player is a member of the fixture, so the static pointer is cleared before the
        // fixture goes away.
        Vdisplay::m_player = nullptr;
        Vdisplay::forgetSounds();
        InputStream::m_resourceDir = m_savedDir;
    }
    test_support::TempFolder m_folder{"golf_sounds"};
    // Refers into m_folder, which therefore has to be declared first.
    const std::filesystem::path& m_dir = m_folder.path();
    std::string m_savedDir;
    CountingPlayer m_player;
};

TEST_F(Sounds, SoundLoadsOnceAndPlaysEachTime) {
    ref<String> swing = String::intern("swing");
    EXPECT_TRUE(m_display->audio(swing));
    EXPECT_TRUE(m_display->audio(swing));
    EXPECT_EQ(m_player.m_loads, 1);
    // Both plays use the number from the single load, 40 + 1.
    EXPECT_EQ(m_player.m_played, (std::vector<int>{41, 41}));
}

TEST_F(Sounds, MissingSoundOrNoPlayerFails) {
    EXPECT_FALSE(m_display->audio(String::intern("water")));
    EXPECT_FALSE(m_display->audio(String::intern("../swing")));
    // The file exists here, so it is the absent player alone that makes the call fail.
    Vdisplay::m_player = nullptr;
    EXPECT_FALSE(m_display->audio(String::intern("swing")));
    EXPECT_TRUE(m_player.m_played.empty());
}

}  // namespace
