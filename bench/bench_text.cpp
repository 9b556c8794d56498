// The costs of text: measuring, re-measuring a long text, and drawing lines
// and a page of wrapped text in the 16-pixel font onto a 480 x 320 frame, and
// loading a long help file.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <string>

#include "DataFolder.h"
#include "Vtext.h"

namespace {

constexpr int W = 480, H = 320;

const char kParagraph[] =
    "Aim with the arrows, then touch the golfer to start the swing meter and touch again to stop it. "
    "The wind drifts the ball: watch the arrow on the information panel before choosing a club. ";

// The font is loaded on the first call and shared from then on. That first call also points
// m_resourceDir at the build's data folder; later calls leave it alone.
ref<Vfont> font16() {
    static ref<Vfont> font = [] {
        InputStream::m_resourceDir = GOLF_DATA_DIR;
        ref<Vfont> f = new Vfont();
        f->open(String::intern("f16.bin"));
        return f;
    }();
    return font;
}

std::string repeated(size_t length) {
    std::string s;
    while (s.size() < length) s += kParagraph;
    // The loop adds whole paragraphs and may overshoot, so the text is cut to the exact length,
    // even in mid-word.
    s.resize(length);
    return s;
}

// The constructor receives only the text, so the font and colour are put in the static defaults
// before it runs. They stay set for texts made later.
ref<Vtext> textOf(const std::string& s) {
    Vtext::m_fontDefault = font16();
    Vtext::m_textcolorDefault = 0xFFFFFFFF;
    return new Vtext(String::copyOf(s.c_str(), static_cast<int>(s.size())));
}

void BM_stringWidth(benchmark::State& state) {
    ref<Vfont> font = font16();
    ref<String> line = String::intern("Brambleton Classic, hole 18: par 4, 412 yards");
    for (auto _ : state) benchmark::DoNotOptimize(font->stringWidth(line));
}
BENCHMARK(BM_stringWidth);

void BM_recalc2000(benchmark::State& state) {
    ref<Vtext> t = textOf(repeated(2000));
    for (auto _ : state) {
        t->recalc();
        benchmark::DoNotOptimize(t->m_charSum);
    }
}
BENCHMARK(BM_recalc2000);

void BM_drawLine(benchmark::State& state) {
    ref<Vtext> t = textOf("Strokes:\t 72   Wind 12 mph   245 yards");
    Array<int> frame(W * H);
    // Positions are in fixed point, 32768 to a pixel: the line starts at (10, 100).
    t->m_left = 10 * 32768;
    t->m_top = 100 * 32768;
    for (auto _ : state) t->draw(frame, W, H, 0, 0, W, H);
}
BENCHMARK(BM_drawLine);

// 40 lines, of which the frame shows the first 20: the rest is skipped.
void BM_drawWrapped40Lines(benchmark::State& state) {
    ref<Vtext> t = textOf("");
    // The wrap width of 468 pixels has to be set before setTextWrap breaks the text into lines.
    t->setWidthHeight(W - 12, 0);
    ref<StringBuffer> b = new StringBuffer();
    b->append(String::copyOf(repeated(6000).c_str(), 6000));
    t->setTextWrap(b);
    std::string wrapped = t->toString()->c_str();
    size_t cut = 0;
    // Each search starts one past the newline found before, so 40 rounds end on the 40th newline
    // and the cut leaves 40 lines. If the text has fewer, cut becomes npos, the loop stops and the
    // min below keeps all of it.
    for (int line = 0; line < 40 && cut != std::string::npos; line++) cut = wrapped.find('\n', cut + 1);
    t->setText(String::copyOf(wrapped.c_str(), static_cast<int>(std::min(cut, wrapped.size()))));
    t->m_color = static_cast<int>(0x80008080);
    Array<int> frame(W * H);
    for (auto _ : state) t->draw(frame, W, H, 0, 0, W, H);
    state.counters["lines"] = t->getHeight() / font16()->getHeight();
}
BENCHMARK(BM_drawWrapped40Lines);

// The help screen's load: a megabyte of text read, wrapped and measured.
void BM_setFile1MB(benchmark::State& state) {
    std::string text = repeated(1 << 20);
    // Made before the folder, because a first font16() call would otherwise change m_resourceDir
    // after the folder is set up.
    ref<Vtext> t = textOf("");
    {
        test_support::DataFolder dir("bench_text");
        dir.write("big.txt", std::vector<uint8_t>(text.begin(), text.end()));
        for (auto _ : state) {
            // Set again before each load, so every round wraps from the same width and a height of
            // 0.
            t->setWidthHeight(228, 0);
            t->setFile(String::intern("big.txt"));
        }
    }
    // Text height over font height gives the number of wrapped lines, which shows how much work a
    // round did.
    state.counters["lines"] = t->getHeight() / font16()->getHeight();
}
BENCHMARK(BM_setFile1MB)->Unit(benchmark::kMillisecond);

}  // namespace
