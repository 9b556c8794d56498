// Picture drawing and decoding: scaled draws, the straight run-length draw,
// run-length and JPEG decodes, and opening the game's library.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"

namespace {

const int ONE = 32768;
const int SCREEN_W = 480, SCREEN_H = 320;

// A shaded disc: opaque inside, a translucent rim, transparent corners.
int discLevel(int x, int y, int size) {
    // Doubling the coordinates measures from pixel centres in whole numbers: at size 256, x = 0
    // gives -255 and x = 255 gives 255, so the disc is symmetrical.
    int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
    int d2 = dx * dx + dy * dy, r2 = size * size;
    // The rim starts at four fifths of the squared radius, which is about 0.89 of the radius.
    return d2 > r2 ? 0 : d2 > r2 * 4 / 5 ? 4 : 7;
}

// The low three bits of each channel are zero, so packing to five bits a channel in rleDisc loses
// nothing.
int discColour(int x, int y) { return ((x * 4) & 0xF8) << 16 | ((y * 4) & 0xF8) << 8 | 0x40; }

// Writes a run of n transparent pixels. Runs of 16 to 47 take two bytes, 134 and then the length
// less 16 above three set bits; 1 to 15 take the single byte 134 + n. A run of 50 becomes 134, 255
// (47 pixels) and 137 (the other 3); a run of 0 writes nothing.
void putSkip(std::vector<int>& out, int n) {
    for (; n >= 16; n -= std::min(n, 47)) {
        out.push_back(134);
        out.push_back((std::min(n, 47) - 16) << 3 | 7);
    }
    if (n > 0) out.push_back(134 + n);
}

// The disc as the library stores a run-length picture.
ref<Vpicture> rleDisc(int size) {
    std::vector<int> bytes;
    // The count carries over from one row to the next, so a run may span row ends. Transparent
    // pixels after the last visible one are not written.
    int skip = 0;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            int level = discLevel(x, y, size);
            if (level == 0) {
                skip++;
                continue;
            }
            putSkip(bytes, skip);
            skip = 0;
            // Only a translucent pixel gets a level byte before its colour: the rim's level 4
            // gives 131, below the 134 that begins a skip.
            if (level < 7) bytes.push_back(127 + level);
            int c = discColour(x, y);
            // Five bits a channel make 15 bits, so the first colour byte is at most 127 and cannot
            // be taken for a level or skip byte. At x = 10, y = 20 the channels are 5, 10 and 8, v
            // is 5448 and the bytes are 21 and 72.
            int v = (c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31);
            bytes.push_back(v >> 8);
            bytes.push_back(v & 255);
        }
    }
    ref<Vpicture> p = new Vpicture();
    p->m_format = 'r';
    p->m_width = p->m_height = static_cast<short>(size);
    p->m_data = Array<signed char>(static_cast<int>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); i++) p->m_data[static_cast<int>(i)] = static_cast<signed char>(bytes[i]);
    return p;
}

// Decodes ahead of time, so that BM_DrawScaled times the drawing alone. The pixel array must exist
// before drawRle writes into it.
ref<Vpicture> decodedDisc(int size) {
    ref<Vpicture> p = rleDisc(size);
    p->m_pixels = Array<int>(size * size);
    p->drawRle(p->m_pixels);
    return p;
}

Array<int> screen() {
    Array<int> frame(SCREEN_W * SCREEN_H);
    for (int i = 0; i < frame.length; i++) frame[i] = static_cast<int>(0x80336699u);
    return frame;
}

// Args: picture size, scale in 1/100.
void BM_DrawScaled(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    // The percentage becomes fixed point: 50 gives 16384 and 200 gives 65536.
    int scale = static_cast<int>(state.range(1) * ONE / 100);
    ref<Vpicture> p = decodedDisc(size);
    Array<int> frame = screen();
    int shown = std::min(static_cast<int>(int64_t{size} * scale / ONE), SCREEN_H);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p->draw(frame, SCREEN_W, SCREEN_H, 10, 10, 10 + shown, 10 + shown, 10 * ONE, 10 * ONE,
                                         scale, 100, ONE));
    }
    state.SetItemsProcessed(state.iterations() * shown * shown);
}
BENCHMARK(BM_DrawScaled)->ArgsProduct({{64, 256}, {50, 100, 200}});

void BM_DrawRleStraight(benchmark::State& state) {
    ref<Vpicture> p = rleDisc(256);
    Array<int> frame = screen();
    for (auto _ : state) {
        // The offset 4810 puts the top left corner at (10, 10), and the stride of 480 leads to the
        // next screen row.
        p->drawRle(frame, 10 * SCREEN_W + 10, SCREEN_W);
        // Makes the compiler treat the frame as read, so the writes to it cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_DrawRleStraight);

void BM_DecodeRle(benchmark::State& state) {
    ref<Vpicture> p = rleDisc(256);
    Array<int> pixels(256 * 256);
    for (auto _ : state) {
        p->drawRle(pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_DecodeRle);

// A 256 x 256 JPEG picture with a mask, decoded through the library.
void BM_DecodeJpeg(benchmark::State& state) {
    const int size = 256;
    std::vector<unsigned char> rgb;
    std::vector<int> mask;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            int c = discColour(x, y);
            rgb.insert(rgb.end(), {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                   static_cast<unsigned char>(c)});
            int level = discLevel(x, y, size);
            // A mask byte holds the run length in its upper five bits and the level in the lower
            // three. A run stops at 31, the most five bits hold: 40 opaque pixels become 255 and
            // then 79 (9 << 3 | 7).
            if (!mask.empty() && (mask.back() & 7) == level && (mask.back() >> 3) < 31) mask.back() += 8;
            else mask.push_back(8 | level);
        }
    }
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // With jpeg null, TurboJPEG allocates the output itself, which is why tjFree has to release
    // it.
    tjCompress2(tj, rgb.data(), size, 0, size, TJPF_RGB, &jpeg, &jpegSize, TJSAMP_444, 90, 0);
    tjDestroy(tj);
    // The picture keeps only what follows the header; the header goes into the library's
    // m_jpegHeader.
    int scan = static_cast<int>(jpegSize) - Vilib::JPEG_HEADER;

    ref<Vilib> lib = new Vilib(new Vdisplay(), String::intern("no such library"), 0);
    ref<Vpicture> p = new Vpicture();
    p->m_format = 'j';
    p->m_width = p->m_height = size;
    p->m_jpegLength = scan;
    // The mask bytes lie directly behind the scan, and m_jpegLength marks where they begin.
    p->m_data = Array<signed char>(scan + static_cast<int>(mask.size()));
    std::copy_n(jpeg + Vilib::JPEG_HEADER, scan, p->m_data.a);
    std::copy(mask.begin(), mask.end(), p->m_data.a + scan);
    // The array is as long as the whole JPEG though only the header is filled in, which leaves
    // room for the scan behind it.
    lib->m_jpegHeader = Array<signed char>(static_cast<int>(jpegSize));
    std::copy_n(jpeg, Vilib::JPEG_HEADER, lib->m_jpegHeader.a);
    tjFree(jpeg);
    lib->m_count = 1;
    lib->m_pictures = Array<ref<Vpicture>>(1);
    lib->m_pictures[0] = p;
    for (auto _ : state) {
        // Dropping the decoded pixels makes every round start from the compressed data again.
        p->m_pixels = Array<int>();
        benchmark::DoNotOptimize(lib->loadPicture(0));
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_DecodeJpeg);

// Opening the game's own library, when the build has made one.
void BM_OpenGameLibrary(benchmark::State& state) {
    InputStream::m_resourceDir = GOLF_DATA_DIR;
    // Checked first, so that a missing library is reported as an error instead of a failed open
    // being timed.
    std::FILE* f = std::fopen((std::string(GOLF_DATA_DIR) + "/golf0.bin").c_str(), "rb");
    if (!f) {
        state.SkipWithError("no golf0.bin in the data folder");
        return;
    }
    std::fclose(f);
    ref<Vdisplay> display = new Vdisplay();
    for (auto _ : state) {
        ref<Vilib> lib = new Vilib(display, String::intern("golf"), 0);
        benchmark::DoNotOptimize(lib->m_count);
    }
}
BENCHMARK(BM_OpenGameLibrary);

}  // namespace
