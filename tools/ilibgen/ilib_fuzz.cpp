// libFuzzer target for the image library reader: any bytes, read as a
// library split over two files, then every picture decoded and drawn in each
// way the game draws. Built only with clang (see golf_fuzz_target); run e.g.
//   ilib_fuzz -max_total_time=60 CORPUS_DIR
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"

namespace {

const int FRAME = 64;
const int ONE = 32768;

// The data folder of the input, for the whole run.
const std::filesystem::path& dataDir() {
    static const test_support::TempFolder folder("ilib_fuzz");
    return folder.path();
}

void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* f = fopen((dataDir() / name).c_str(), "wb");
    if (!f) return;
    if (size > 0) fwrite(data, 1, size, f);
    fclose(f);
}

void drawAll(ref<Vilib> lib) {
    Array<int> frame(FRAME * FRAME);
    for (int i = 0; i < lib->m_count && i < 64; i++) {
        ref<Vpicture> p = lib->getPicture(i);
        int scale = ONE / 2 * (1 + i % 4);
        lib->drawPicture(i, frame, FRAME, FRAME, 0, 0, p->m_width, p->m_height, 0, 0, ONE, 0, ONE);
        lib->drawPicture(i, frame, FRAME, FRAME, 0, 0, FRAME, FRAME, ONE / 3, -ONE, scale, i & 255, ONE * 3 / 4);
        lib->loadPicture(i)->drawShadow(frame, FRAME, FRAME, 0, 0, FRAME, FRAME, 5 * ONE, 0, scale, 3, ONE / 2);
    }
    lib->free(1 << 30);
    lib->delete2(0, lib->m_count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputStream::m_resourceDir = dataDir().string();
    // The first byte places the cut between the two files.
    size_t cut = size == 0 ? 0 : 1 + data[0] * (size - 1) / 255;
    writeFile("f0.bin", data, cut);
    writeFile("f1.bin", data + cut, size - cut);
    static ref<Vdisplay> display = new Vdisplay();
    drawAll(new Vilib(display, String::intern("f"), 0));
    return 0;
}
