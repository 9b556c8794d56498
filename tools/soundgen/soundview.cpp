// The sound viewer: prints the measurements of each sound and draws its
// waveform and spectrogram into one PNG, a strip per sound, to look at.
//
//   soundview [--data DIR] OUT.png FILE.wav...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "PngWriter.h"
#include "Vfont.h"
#include "analysis.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kLabelHeight = 18;
constexpr int kWaveHeight = 120;
constexpr int kSpectrumHeight = 240;
// 18 + 120 + 240 + 6 = 384 rows; the last 6 are left as a gap between strips.
constexpr int kStripHeight = kLabelHeight + kWaveHeight + kSpectrumHeight + 6;
constexpr int kFft = 2048;
constexpr double kLowHz = 40;
constexpr double kFloorDb = -100;  // darkest spectrogram level, dB below a full-scale sine

struct Canvas {
    int width;
    int height;
    Array<int> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(w * h) {}
    // Points outside the canvas are dropped, so the drawing code need not clip.
    void set(int x, int y, int color) {
        if (x >= 0 && x < width && y >= 0 && y < height) pixels[y * width + x] = color;
    }
};

int heatColor(double level) {  // 0..1: black, blue, red, yellow, white
    static const int stops[][3] = {{0, 0, 0}, {20, 30, 140}, {200, 30, 60}, {250, 200, 40}, {255, 255, 255}};
    // Five stops make four segments: level 0.6 gives f = 2.4, so i = 2 and t = 0.4, which is 40
    // percent of the way from red to yellow.
    double f = std::clamp(level, 0.0, 1.0) * 4;
    // Without the limit, level 1 would give i = 4 and read a stop past the table's end.
    int i = std::min(3, static_cast<int>(f));
    double t = f - i;
    int c[3];
    for (int k = 0; k < 3; k++) c[k] = static_cast<int>(stops[i][k] + t * (stops[i + 1][k] - stops[i][k]));
    return (c[0] << 16) | (c[1] << 8) | c[2];
}

void drawText(Canvas& c, ref<Vfont> font, int x, int y, const std::string& text) {
    for (char ch : text) {
        font->draw(ch, c.pixels, c.width, c.height, 0, 0, c.width, c.height, x * 32768, y * 32768, 0xFFFFFFFF, 32768);
        x += font->charWidth(ch);
    }
}

// Min-max columns, with the -6 dB and full-scale lines marked.
void drawWave(Canvas& c, const WavSound& s, int top) {
    int mid = top + kWaveHeight / 2;
    for (int x = 0; x < c.width; x++) {
        c.set(x, mid, 0x404040);
        c.set(x, top + kWaveHeight / 4, 0x282828);
        c.set(x, top + 3 * kWaveHeight / 4, 0x282828);
    }
    size_t n = s.samples.size();
    for (int x = 0; x < c.width && n; x++) {
        // Column x covers samples a up to but not including b. With 44100 samples and 1000
        // columns, column 1 covers 44 to 87. The max gives each column at least one sample when
        // the sound has fewer samples than columns.
        size_t a = n * x / c.width, b = std::max(a + 1, n * (x + 1) / c.width);
        // Starting with the extremes swapped lets the first sample set both.
        int lo = 32767, hi = -32768;
        for (size_t i = a; i < b && i < n; i++) lo = std::min<int>(lo, s.samples[i]), hi = std::max<int>(hi, s.samples[i]);
        // Rows grow downwards, so the highest sample gives the upper end. A sample of 16384 lands
        // 30 rows above mid, on the -6 dB line.
        int y0 = mid - hi * (kWaveHeight / 2) / 32768, y1 = mid - lo * (kWaveHeight / 2) / 32768;
        for (int y = y0; y <= y1; y++) c.set(x, y, 0x60D060);
    }
}

// Log-frequency spectrogram from kLowHz to half the rate, grid at 100 Hz, 1 kHz, 10 kHz.
void drawSpectrogram(Canvas& c, const WavSound& s, int top) {
    double nyquist = s.rate / 2.0, span = std::log(nyquist / kLowHz);
    // A sine of amplitude 1 that falls on a bin has magnitude n / 2 there, and the Hann window
    // halves it to 512 for n = 2048; power is the square.
    double fullScale = std::pow(kFft / 4.0, 2);  // a full-scale sine under the Hann window
    for (int x = 0; x < c.width; x++) {
        long centre = static_cast<long>(s.samples.size() * (x + 0.5) / c.width);
        // The window is centred on the column's moment, so near the ends it reaches past the
        // sound, where powerSpectrum reads silence.
        std::vector<double> p = powerSpectrum(s, centre - kFft / 2, kFft);
        for (int y = 0; y < kSpectrumHeight; y++) {
            // Equal steps in rows are equal frequency ratios: the top row is half the rate and the
            // bottom row is kLowHz.
            double hz = kLowHz * std::exp(span * (kSpectrumHeight - 1 - y) / (kSpectrumHeight - 1));
            // Adding 0.5 rounds to the nearest bin: 1000 Hz at a rate of 44100 is 46.4, so bin 46.
            size_t bin = std::min(p.size() - 1, static_cast<size_t>(hz * kFft / s.rate + 0.5));
            // The small constant keeps the logarithm finite: silence gives -120 dB, which is below
            // kFloorDb and so comes out black.
            double db = 10 * std::log10(p[bin] / fullScale + 1e-12);
            // Maps -100 to 0 dB onto 0 to 1, so -40 dB gives 0.6.
            c.set(x, top + y, heatColor((db - kFloorDb) / -kFloorDb));
        }
    }
    for (double hz : {100.0, 1000.0, 10000.0}) {
        // The inverse of the row formula above, so the grid lines up with the spectrum; drawing
        // every fourth pixel leaves the picture visible beneath.
        int y = top + kSpectrumHeight - 1 - static_cast<int>(std::log(hz / kLowHz) / span * (kSpectrumHeight - 1));
        for (int x = 0; x < c.width; x += 4) c.set(x, y, 0x808080);
    }
}

std::string describe(const std::string& name, const SoundStats& st, int rate) {
    char line[256];
    // snprintf cuts the text to the buffer, so a very long name can push measurements off the end.
    std::snprintf(line, sizeof line,
                  "%-10s %5d Hz %6.3f s  peak %6.1f dBFS  rms %6.1f  loudness %6.1f  centroid %5.0f Hz  "
                  "ends %d %d  edge peak %.4f",
                  name.c_str(), rate, st.seconds, toDb(st.peak), toDb(st.rms), toDb(st.loudest), st.centroid,
                  st.firstSample, st.lastSample, st.edgePeak);
    return line;
}

void drawStrip(Canvas& c, ref<Vfont> font, const std::string& name, const WavSound& s, const SoundStats& st,
               int top) {
    char label[160];
    std::snprintf(label, sizeof label, "%s   %.2f s   peak %.1f dBFS   loudness %.1f dB   centroid %.0f Hz",
                  name.c_str(), st.seconds, toDb(st.peak), toDb(st.loudest), st.centroid);
    drawText(c, font, 4, top + 2, label);
    drawWave(c, s, top + kLabelHeight);
    drawSpectrogram(c, s, top + kLabelHeight + kWaveHeight);
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    std::string data = GOLF_DATA_DIR;
    // The option is recognised only as the first argument; i then moves past it and its value.
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) data = argv[i + 1], i += 2;
    if (argc - i < 2) {
        std::fprintf(stderr, "usage: soundview [--data DIR] OUT.png FILE.wav...\n");
        return 2;
    }
    InputStream::m_resourceDir = data;
    ref<Vfont> font = new Vfont();
    font->open(String::intern("f13.bin"));  // without it the strips have no labels
    const char* out = argv[i++];
    // i has already moved past the output name, so argc - i is the number of sounds and the canvas
    // holds one strip for each.
    Canvas canvas(kWidth, kStripHeight * (argc - i));
    bool ok = true;
    // strip advances even when a file cannot be read, so its place stays undrawn and later sounds
    // keep their positions.
    for (int strip = 0; i < argc; i++, strip++) {
        WavSound s;
        std::string error;
        std::string name = std::filesystem::path(argv[i]).stem().string();
        if (!readWav(argv[i], s, error)) {
            std::fprintf(stderr, "soundview: %s: %s\n", argv[i], error.c_str());
            ok = false;
            continue;
        }
        SoundStats st = measure(s);
        std::printf("%s\n", describe(name, st, s.rate).c_str());
        drawStrip(canvas, font, name, s, st, strip * kStripHeight);
    }
    // The picture is written even if some sounds failed; the exit code still reports them.
    if (!PngWriter::writeRgb(out, canvas.pixels.a, canvas.width, canvas.height)) {
        std::fprintf(stderr, "soundview: cannot write %s\n", out);
        return 1;
    }
    return ok ? 0 : 1;
}
