/*
 * Builds a WAV file in memory and writes it in one go, or loads one whole and walks its chunks.
 * Values are put together byte by byte, low byte first, so the machine's own byte order does not
 * matter. The get helpers do not check bounds: their callers must first make sure that the bytes
 * exist.
 */
#include "wavfile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void putTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

// The size test comes first, so a file too short for the tag gives false and is not read past its
// end.
bool tagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(&b[at], tag, 4) == 0;
}

bool readFormat(const std::vector<uint8_t>& b, size_t at, uint32_t size, WavSound& out, std::string& error) {
    if (size < 16) return error = "short fmt chunk", false;
    uint32_t format = get16(b, at), channels = get16(b, at + 2), rate = get32(b, at + 4);
    uint32_t byteRate = get32(b, at + 8), align = get16(b, at + 12), bits = get16(b, at + 14);
    if (format != 1 || channels != 1 || bits != 16) return error = "not 16-bit PCM mono", false;
    // With one 16-bit channel a frame is 2 bytes, so a rate of 48000 needs a byte rate of 96000.
    if (rate == 0 || byteRate != rate * 2 || align != 2) return error = "inconsistent rate fields", false;
    out.rate = static_cast<int>(rate);
    return true;
}

}  // namespace

bool writeWav(const std::string& path, const WavSound& sound) {
    uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    // The 36 bytes are WAVE (4), the fmt chunk (24) and the data header (8); 100 samples give 236.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(sound.rate));
    put32(b, static_cast<uint32_t>(sound.rate) * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int16_t s : sound.samples) put16(b, static_cast<uint16_t>(s));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // Flushing here brings a late write error into the result; a failed open also ends up as
    // false.
    return static_cast<bool>(out.flush());
}

bool readWav(const std::string& path, WavSound& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot open", false;
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return error = "not a RIFF WAVE file", false;
    out = WavSound();
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = get32(b, at + 4);
        size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap.
        if (size > b.size() - body) return error = "chunk runs past the end", false;
        if (tagAt(b, at, "fmt ")) {
            if (!readFormat(b, body, size, out, error)) return false;
            haveFormat = true;
        } else if (tagAt(b, at, "data")) {
            if (!haveFormat) return error = "data before fmt", false;
            for (size_t i = 0; i + 1 < size; i += 2) out.samples.push_back(static_cast<int16_t>(get16(b, body + i)));
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes with its body at 20 is followed by
        // the next at 26.
        at = body + size + (size & 1);
    }
    return error = "no data chunk", false;
}
