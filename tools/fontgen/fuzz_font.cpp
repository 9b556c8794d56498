// libFuzzer target for the font reader: any bytes as a font file, then every
// character measured and drawn, partly outside the frame. Seeds: the built fonts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "Vfont.h"

namespace {

// The data folder of the input, for the whole run.
const std::filesystem::path& fuzzDir() {
    static const test_support::TempFolder folder("fuzz_font");
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputStream::m_resourceDir = fuzzDir().string();
    FILE* f = std::fopen((fuzzDir() / "font.bin").c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    ref<Vfont> font = new Vfont();
    font->open(String::intern("font.bin"));
    constexpr int W = 24, H = 24;
    Array<int> frame(W * H);
    char text[257];
    for (int c = 0; c < 256; c++) {
        char ch = static_cast<char>(c);
        text[c] = c == 0 ? '\t' : ch;
        font->charWidth(ch);
        font->draw(ch, frame, W, H, 0, 0, W, H, -3 * 32768, -5 * 32768, 0xFFFFFF, 32768);
        font->draw(ch, frame, W, H, 2, 2, W - 2, H - 2, 20 * 32768, 20 * 32768, 0x808080, 20000);
    }
    text[256] = 0;
    font->stringWidth(String::copyOf(text, 256));
    font->tab(font->getHeight());
    return 0;
}
