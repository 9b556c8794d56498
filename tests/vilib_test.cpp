#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "ilib_writer.h"

namespace {

namespace fs = std::filesystem;
using ilib::Bytes;

const int ONE = 32768;

// A fresh data folder per test, made the resource directory.
class LibraryTest : public ::testing::Test {
protected:
    void writeFile(const std::string& name, const Bytes& bytes) { m_data.write(name, bytes); }
    // Writes the bytes as the library "t", cut into files of at most split bytes.
    ref<Vilib> library(const std::vector<Bytes>& files) {
        for (size_t i = 0; i < files.size(); i++) writeFile("t" + std::to_string(i) + ".bin", files[i]);
        return open();
    }
    ref<Vilib> library(const std::vector<ilib::Picture>& pictures, size_t split = 1 << 20) {
        ilib::Stream s;
        std::string error;
        EXPECT_TRUE(ilib::buildStream(pictures, s, error)) << error;
        EXPECT_TRUE(ilib::writeFiles(ilib::split(s, split), m_data.path().string(), "t", error)) << error;
        return open();
    }
    ref<Vilib> open() { return new Vilib(new Vdisplay(), String::intern("t"), 0); }

    test_support::DataFolder m_data{"vilib_test"};
};

// A picture of w x h pixels in the given format; pixel colours and alpha
// from a small pattern with opaque, translucent and transparent areas.
ilib::Rgba pattern(int w, int h, bool transparent) {
    ilib::Rgba im;
    im.width = w;
    im.height = h;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            int alpha = 255;
            if (transparent) alpha = x < w / 4 ? 0 : x < w / 2 ? (y * 37) % 256 : 255;
            uint8_t px[4] = {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                             static_cast<uint8_t>(((x / 3 + y / 5) % 3) * 100), static_cast<uint8_t>(alpha)};
            im.pixels.insert(im.pixels.end(), px, px + 4);
        }
    }
    return im;
}

ilib::Picture encoded(char format, const ilib::Rgba& im, int ax = 0, int ay = 0) {
    ilib::Picture p;
    std::string error;
    EXPECT_TRUE(ilib::makePicture(format, im, ax, ay, p, error)) << error;
    return p;
}

ilib::Picture rle(int w, int h, const Bytes& data) {
    ilib::Picture p;
    p.width = w;
    p.height = h;
    p.data = data;
    return p;
}

std::vector<uint32_t> pixelsOf(ref<Vpicture> p) {
    return std::vector<uint32_t>(p->m_pixels.a, p->m_pixels.a + p->m_pixels.length);
}

// The pixel words with transparent-run markers read as plain transparency.
std::vector<uint32_t> withoutMarkers(std::vector<uint32_t> px) {
    for (uint32_t& w : px) {
        if (w >> 29 == 0) w = 0;
    }
    return px;
}

TEST_F(LibraryTest, ReadsVariableLengthNumbers) {
    const std::pair<Bytes, int> cases[] = {
        {{0x05}, 5}, {{0x7F}, 127}, {{0x81, 0x00}, 128}, {{0x82, 0x80, 0x01}, 32769},
        {{}, -1}, {{0x81}, -1},  // the stream ends inside the number
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 0x7FFFFFFF},  // too long: held at the largest int
    };
    ref<Vilib> lib = open();
    for (const auto& [bytes, value] : cases) {
        writeFile("n0.bin", bytes);
        lib->m_name = String::intern("/n");
        lib->m_fileIndex = 0;
        lib->m_in = nullptr;
        EXPECT_EQ(lib->rv(), value) << bytes.size();
    }
}

TEST_F(LibraryTest, StreamContinuesInTheNextFile) {
    // One run-length picture of 3 red pixels whose data crosses into t1.bin.
    ref<Vilib> lib = library(std::vector<Bytes>{{1, 0, 'r', 3, 1, 1, 0, 4, 0x7C, 0x00, 0x96}, {0x96}});
    EXPECT_EQ(lib->m_fileIndex, 2);
    EXPECT_FALSE(lib->m_in);
    ASSERT_EQ(lib->m_count, 1);
    ref<Vpicture> p = lib->loadPicture(0);
    EXPECT_EQ(p->m_centerX, 1);
    EXPECT_EQ(pixelsOf(p), (std::vector<uint32_t>{0xFFF80000, 0xFFF80000, 0xFFF80000}));
}

TEST_F(LibraryTest, MissingOrDamagedLibrariesStaySafe) {
    ref<Vilib> none = open();
    EXPECT_EQ(none->m_count, 0);
    EXPECT_FALSE(none->getPicture(0));
    EXPECT_FALSE(none->loadPicture(0));
    Array<int> frame(4);
    EXPECT_EQ(none->drawPicture(0, frame, 2, 2, 0, 0, 2, 2, 0, 0, ONE, 0, ONE), 0);

    // Claims a million pictures, the second of which claims a huge data length;
    // then a picture too wide, one of unknown format, and the stream ends.
    ref<Vilib> lib = library(std::vector<Bytes>{{0xBD, 0x84, 0x40, 0,                     // count 1000000
                                                 'r', 1, 1, 0, 0, 1, 0x96,                  // one black pixel
                                                 'r', 2, 1, 0, 0, 0x87, 0xFF, 0xFF, 0x7F,   // length 2^28 - 1
                                                 0x7C, 0x00}});
    EXPECT_LT(lib->m_count, 10);
    EXPECT_EQ(pixelsOf(lib->loadPicture(0)), (std::vector<uint32_t>{0xFF000000}));
    ref<Vpicture> cut = lib->loadPicture(1);
    EXPECT_EQ(cut->m_data.length, 2);
    EXPECT_EQ(pixelsOf(cut), (std::vector<uint32_t>{0xFFF80000, 0}));
    for (int i = 2; i < lib->m_count; i++) {
        ref<Vpicture> empty = lib->loadPicture(i);
        EXPECT_EQ(empty->m_data.length, 0);
        EXPECT_FALSE(empty->m_pixels.a);
    }

    ref<Vilib> odd = library(std::vector<Bytes>{{3, 0,
                                                 'r', 0x90, 0x01, 1, 0, 0, 1, 0x96,  // 2049 wide
                                                 'x', 2, 1, 0, 0, 1, 0x96,           // unknown format
                                                 'r', 0, 1, 0, 0, 1, 0x96}});        // no width
    EXPECT_FALSE(odd->loadPicture(0)->m_pixels.a);
    EXPECT_EQ(pixelsOf(odd->loadPicture(1)), (std::vector<uint32_t>{0, 0}));
    EXPECT_FALSE(odd->loadPicture(2)->m_pixels.a);
    EXPECT_EQ(odd->drawPicture(0, frame, 2, 2, 0, 0, 2049, 1, 0, 0, ONE, 0, ONE), 0);
}

TEST_F(LibraryTest, LoadDecodesOnceAndMarksUsed) {
    ref<Vilib> lib = library(std::vector<ilib::Picture>{rle(2, 1, {0x7C, 0x00, 0x96})});
    ref<Vpicture> p = lib->getPicture(0);
    EXPECT_FALSE(p->m_pixels.a);
    lib->loadPicture(0);
    EXPECT_EQ(p->m_used, 1);
    p->m_used = 0;
    p->m_pixels[0] = 0x12345678;  // a second load must not decode again
    lib->loadPicture(0);
    EXPECT_EQ(p->m_pixels[0], 0x12345678);
    EXPECT_EQ(p->m_used, 1);
}

TEST_F(LibraryTest, DirectDrawOnlyWholeAtOneToOne) {
    ref<Vilib> lib = library(std::vector<ilib::Picture>{rle(2, 2, {0x7C, 0x00, 0x96, 0x96, 0x96})});
    Array<int> frame(16);
    EXPECT_EQ(lib->drawPicture(0, frame, 4, 4, 1, 1, 3, 3, ONE, ONE, ONE, 5, ONE), 0);
    EXPECT_FALSE(lib->getPicture(0)->m_pixels.a);
    EXPECT_EQ(static_cast<uint32_t>(frame[5]), 0x00F80000u);  // straight draw writes depth 0
    EXPECT_EQ(static_cast<uint32_t>(frame[10]), 0x00F80000u);

    frame[5] = static_cast<int>(0xFF000000);  // far away: the depth-tested draw covers it
    lib->drawPicture(0, frame, 4, 4, 1, 1, 2, 3, ONE, ONE, ONE, 5, ONE);  // one column clipped
    EXPECT_TRUE(lib->getPicture(0)->m_pixels.a);
    EXPECT_EQ(static_cast<uint32_t>(frame[5]), 0x05F80000u);
}

TEST_F(LibraryTest, DeleteAndDeleteEverySecond) {
    std::vector<ilib::Picture> pictures(50, rle(1, 1, {0x96}));
    ref<Vilib> lib = library(pictures);
    lib->delete2(33, 48);
    for (int i = 30; i < 50; i++) EXPECT_EQ(static_cast<bool>(lib->getPicture(i)), i < 33 || i > 48 || i % 2 == 0) << i;
    lib->deletePicture(0);
    lib->deletePicture(-1);
    lib->deletePicture(50);
    EXPECT_FALSE(lib->loadPicture(0));
    lib->delete2(-3, 3);  // keeps its parity below 0: 1 and 3
    EXPECT_FALSE(lib->getPicture(1));
    EXPECT_TRUE(lib->getPicture(2));
    EXPECT_FALSE(lib->getPicture(3));
}

TEST_F(LibraryTest, ReclaimSweepGivesASecondChance) {
    // Three decoded 4 x 4 pictures (64 bytes each), all used lately.
    std::vector<ilib::Picture> pictures(3, rle(4, 4, {0x96}));
    ref<Vilib> lib = library(pictures);
    EXPECT_EQ(lib->preload(0, 2), 1);
    EXPECT_EQ(lib->free(100), 1);  // first pass clears the flags, the second drops 0 and 1
    EXPECT_FALSE(lib->getPicture(0)->m_pixels.a);
    EXPECT_FALSE(lib->getPicture(1)->m_pixels.a);
    EXPECT_TRUE(lib->getPicture(2)->m_pixels.a);
    EXPECT_EQ(lib->m_clock, 1);

    lib->deletePicture(0);
    EXPECT_EQ(lib->free(1000), 0);  // not enough left: everything dropped
    EXPECT_FALSE(lib->getPicture(2)->m_pixels.a);

    // A released sprite picture is offered first.
    lib->preload(1, 2);
    lib->getPicture(2)->m_used = 0;
    lib->m_clock = 2;
    EXPECT_EQ(lib->free(1), 1);
    EXPECT_FALSE(lib->getPicture(2)->m_pixels.a);
    EXPECT_TRUE(lib->getPicture(1)->m_pixels.a);
}

TEST_F(LibraryTest, JpegPicturesShareOneHeader) {
    ilib::Rgba opaque = pattern(24, 16, false), masked = pattern(16, 8, true);
    ilib::Picture first = encoded('j', opaque), second = encoded('j', masked);
    ASSERT_FALSE(second.mask.empty());
    ref<Vilib> lib = library({first, encoded('r', masked), second}, 200);
    ASSERT_EQ(lib->m_count, 3);
    EXPECT_GT(lib->m_fileIndex, 3);
    EXPECT_EQ(lib->m_jpegHeader.length, 623 + static_cast<int>(std::max(first.data.size(), second.data.size())));
    EXPECT_EQ(lib->getPicture(0)->m_jpegLength, static_cast<int>(first.data.size()));
    EXPECT_EQ(lib->getPicture(2)->m_jpegLength, static_cast<int>(second.data.size()));
    EXPECT_EQ(lib->getPicture(2)->m_data.length, static_cast<int>(second.data.size() + second.mask.size()));

    // Colours come back close to the source; levels exactly as quantised.
    for (int index : {0, 2}) {
        const ilib::Rgba& src = index == 0 ? opaque : masked;
        std::vector<uint32_t> want = ilib::quantised(src);
        std::vector<uint32_t> got = pixelsOf(lib->loadPicture(index));
        ASSERT_EQ(got.size(), want.size());
        long error = 0;
        for (size_t i = 0; i < got.size(); i++) {
            int level = static_cast<int>(got[i] >> 29);
            ASSERT_EQ(level, static_cast<int>(want[i] >> 29)) << index << " pixel " << i;
            if (level == 0) continue;
            for (int shift : {0, 8, 16}) error += std::abs(static_cast<int>((got[i] >> shift) & 255) - static_cast<int>(src.pixels[i * 4 + 2 - shift / 8]));
        }
        EXPECT_LT(error / static_cast<long>(got.size() * 3), 6) << index;
    }
}

// A JPEG picture whose scan data is empty decodes to nothing: it stays transparent.
TEST_F(LibraryTest, JpegPictureWithoutDataStaysTransparent) {
    ilib::Picture jpeg = encoded('j', pattern(8, 8, false)), empty = jpeg;
    empty.data.clear();
    empty.mask.clear();
    ref<Vilib> lib = library(std::vector<ilib::Picture>{jpeg, empty});
    ASSERT_EQ(lib->m_count, 2);
    ASSERT_EQ(lib->getPicture(1)->m_jpegLength, 0);
    std::vector<uint32_t> px = pixelsOf(lib->loadPicture(1));
    ASSERT_EQ(px.size(), 64u);
    for (uint32_t p : px) EXPECT_EQ(p >> 24, 0u);
}

TEST_F(LibraryTest, JpegMaskRunsAndDamage) {
    ilib::Picture jpeg = encoded('j', pattern(35, 1, false));
    ref<Vilib> lib = library(std::vector<ilib::Picture>{jpeg, jpeg, jpeg});
    auto withMask = [&](int index, const Bytes& mask) {
        ref<Vpicture> p = lib->getPicture(index);
        Array<signed char> data(p->m_jpegLength + static_cast<int>(mask.size()));
        std::copy_n(p->m_data.a, p->m_jpegLength, data.a);
        std::copy(mask.begin(), mask.end(), data.a + p->m_jpegLength);
        p->m_data = data;
        return pixelsOf(lib->loadPicture(index));
    };
    // 32 transparent, one at level 7, two at level 3.
    std::vector<uint32_t> px = withMask(0, {0x00, 0x0F, 0x13});
    for (int i = 0; i < 32; i++) EXPECT_EQ(px[static_cast<size_t>(i)], static_cast<uint32_t>(31 - i));
    EXPECT_EQ(px[32] >> 29, 7u);
    EXPECT_EQ(px[33] >> 29, 3u);
    EXPECT_EQ(px[34] >> 29, 3u);
    EXPECT_NE(px[34] & 0xFFFFFF, 0u);

    // A mask running past the end is cut there; the markers stay inside.
    px = withMask(1, {0x0C, 0x00, 0x00});
    EXPECT_EQ(px[0] >> 29, 4u);
    EXPECT_EQ(px[1], 31u);
    EXPECT_EQ(px[33], 1u);
    EXPECT_EQ(px[34], 0u);

    // Scan data that does not decode leaves the picture transparent, mask or not.
    ref<Vpicture> broken = lib->getPicture(2);
    std::fill_n(broken->m_data.a, broken->m_jpegLength, static_cast<signed char>(0));
    EXPECT_EQ(withoutMarkers(withMask(2, {0x0F})), std::vector<uint32_t>(35, 0));

    // Scan data longer than the shared buffer is not decoded at all.
    ref<Vpicture> big = lib->getPicture(1);
    big->m_pixels = Array<int>();
    big->m_jpegLength = lib->m_jpegHeader.length - 622;
    big->m_data = Array<signed char>(big->m_jpegLength);
    EXPECT_EQ(pixelsOf(lib->loadPicture(1)), std::vector<uint32_t>(35, 0));
}

TEST_F(LibraryTest, BuilderRoundTripThroughGameReader) {
    // Run-length: every level, runs of all lengths, repeated and new colours.
    ilib::Rgba im = pattern(97, 31, true);
    for (size_t i = 0; i < im.pixels.size() / 4; i++) {
        if (i % 211 < 60) im.pixels[i * 4 + 3] = 0;  // long transparent runs across row ends
    }
    ilib::Picture a = encoded('r', im, -5, 40000 - 65536), b = encoded('r', pattern(3, 2, false), 0, 1);
    ref<Vilib> lib = library({a, b}, 64);
    EXPECT_GT(lib->m_fileIndex, 10);
    EXPECT_EQ(lib->getPicture(0)->m_centerX, -5);
    EXPECT_EQ(lib->getPicture(0)->m_centerY, 40000 - 65536);
    EXPECT_EQ(pixelsOf(lib->loadPicture(0)), ilib::quantised(im));
    EXPECT_EQ(pixelsOf(lib->loadPicture(1)), ilib::quantised(pattern(3, 2, false)));

    // The straight draw gives the same opaque pixels as the decode.
    Array<int> frame(97 * 31);
    ref<Vpicture> straight = lib->getPicture(0);
    straight->drawRle(frame, 0, 97);
    for (int i = 0; i < frame.length; i++) {
        uint32_t want = static_cast<uint32_t>(straight->m_pixels[i]);
        if (want >> 29 == 7) {
            EXPECT_EQ(static_cast<uint32_t>(frame[i]), want & 0xFFFFFF) << i;
        }
    }

    // Deterministic, and every split point lies outside a number.
    ilib::Stream s1, s2;
    std::string error;
    ASSERT_TRUE(ilib::buildStream({a, b}, s1, error));
    ASSERT_TRUE(ilib::buildStream({encoded('r', im, -5, 40000 - 65536), b}, s2, error));
    EXPECT_EQ(s1.bytes, s2.bytes);
    for (size_t size : {1, 2, 3, 7}) {
        size_t total = 0;
        for (const Bytes& f : ilib::split(s1, size)) {
            total += f.size();
            EXPECT_TRUE(s1.splittable[total]);
        }
        EXPECT_EQ(total, s1.bytes.size());
    }
}

TEST_F(LibraryTest, BuilderRefusesMismatchedJpegHeaders) {
    ilib::Picture a = encoded('j', pattern(8, 8, false)), b = encoded('j', pattern(16, 8, false));
    ilib::Stream s;
    std::string error;
    EXPECT_TRUE(ilib::buildStream({a, b}, s, error));
    b.header[30] ^= 1;  // a quantisation table entry
    EXPECT_FALSE(ilib::buildStream({a, b}, s, error));
    EXPECT_NE(error.find("picture 1"), std::string::npos) << error;

    ilib::Picture big;
    ilib::Rgba wide;
    wide.width = 2049;
    wide.height = 1;
    EXPECT_FALSE(ilib::makePicture('r', wide, 0, 0, big, error));
}

}  // namespace
