/*
 * Turns RGBA pictures into the bytes of an image library and writes them as numbered files.
 * makePicture encodes one picture, as run lengths over 15-bit colours or as a JPEG scan with an
 * opacity mask. buildStream joins the encoded pictures, storing the shared JPEG header once, and
 * notes where a cut is allowed. split cuts at those places and writeFiles puts the pieces on disk,
 * so the calls run in that order.
 */
#include "ilib_writer.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>

namespace ilib {

namespace {

// Ring references are coded as 150 plus the slot, so 106 slots end exactly at 255; more would not
// fit in a byte.
const int RING_SIZE = 106;
// One quality for every picture keeps the quantisation tables, and so the
// shared header, the same across the library.
const int JPEG_QUALITY = 90;

int levelOf(uint32_t word) { return static_cast<int>(word >> 29); }

// Run-length stream writer that mirrors the game's decoder state.
class RleEncoder {
public:
    // The first byte tells the codes apart: 0..127 begins a two-byte colour, 128..133 sets level
    // 1..6, 134 begins a long skip, 135..149 skips 1..15 pixels and 150..255 names a ring slot.
    // Use a new encoder for each picture, since the ring and output are not reset.
    Bytes finish(const std::vector<uint32_t>& pixels) {
        size_t end = pixels.size();
        while (end > 0 && pixels[end - 1] == 0) end--;  // trailing transparency is implied
        for (size_t i = 0; i < end;) {
            if (pixels[i] == 0) {
                // The search needs no bound: the pixel at end - 1 is visible, so the run stops
                // there at the latest.
                size_t run = 1;
                while (pixels[i + run] == 0) run++;
                skip(static_cast<int>(run), levelOf(pixels[i + run]));
                i += run;
            } else {
                draw(pixels[i++]);
            }
        }
        return m_out;
    }

private:
    // Long skips of 16..47 carry the level of the pixel after the last one.
    void skip(int run, int nextLevel) {
        // A skip of 50 becomes 134, 255 for 47 pixels, then 137 for the last 3. A skip of 20
        // before a level 3 pixel becomes 134, 35, and draw then leaves out the level byte.
        while (run >= 16) {
            int chunk = std::min(run, 47);
            run -= chunk;
            m_levelSet = run == 0 && nextLevel < 7;
            m_out.push_back(134);
            m_out.push_back(static_cast<uint8_t>((chunk - 16) << 3 | (m_levelSet ? nextLevel : 7)));
        }
        if (run > 0) m_out.push_back(static_cast<uint8_t>(134 + run));
    }

    void draw(uint32_t word) {
        int level = levelOf(word);
        // A level holds for one pixel, so each pixel below 7 needs its own level byte unless skip
        // has just given it.
        if (level < 7 && !m_levelSet) m_out.push_back(static_cast<uint8_t>(127 + level));
        m_levelSet = false;
        uint32_t colour = word & 0xFFFFFF;
        // The ring starts as zeros, so black is found at first without ever being written. A hit
        // leaves the ring unchanged; only a new colour overwrites the oldest slot.
        const uint32_t* slot = std::find(m_ring, m_ring + RING_SIZE, colour);
        if (slot != m_ring + RING_SIZE) {
            m_out.push_back(static_cast<uint8_t>(150 + (slot - m_ring)));
            return;
        }
        // Undoes expand15: 0xF80000 gives 0x7C00, sent as 124 and 0. Fifteen bits keep the first
        // byte below 128, clear of the other codes.
        int v = static_cast<int>((colour >> 19 & 31) << 10 | (colour >> 11 & 31) << 5 | (colour >> 3 & 31));
        m_out.push_back(static_cast<uint8_t>(v >> 8));
        m_out.push_back(static_cast<uint8_t>(v & 255));
        m_ring[m_write] = colour;
        m_write = (m_write + 1) % RING_SIZE;
    }

    Bytes m_out;
    uint32_t m_ring[RING_SIZE] = {};
    int m_write = 0;
    bool m_levelSet = false;
};

// RGB for the JPEG encoder: every transparent pixel takes the colour of the
// nearest visible one, so that edges do not ring with the hidden colours.
Bytes bledRgb(const Rgba& image) {
    size_t n = static_cast<size_t>(image.width) * image.height;
    Bytes rgb(n * 3, 0);
    std::vector<bool> known(n, false);
    std::deque<size_t> queue;
    for (size_t i = 0; i < n; i++) {
        if (opacityLevel(image.pixels[i * 4 + 3]) == 0) continue;
        std::copy_n(&image.pixels[i * 4], 3, &rgb[i * 3]);
        known[i] = true;
        queue.push_back(i);
    }
    // The search spreads from the visible pixels together, so a hidden pixel is reached by the
    // fewest side steps. With nothing visible the queue is empty and the picture stays black.
    while (!queue.empty()) {
        size_t i = queue.front();
        queue.pop_front();
        int x = static_cast<int>(i % image.width), y = static_cast<int>(i / image.width);
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; k++) {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
            size_t j = static_cast<size_t>(ny) * image.width + nx;
            if (known[j]) continue;
            // Marked when queued, so that no pixel is queued twice.
            known[j] = true;
            std::copy_n(&rgb[i * 3], 3, &rgb[j * 3]);
            queue.push_back(j);
        }
    }
    return rgb;
}

// mgr must stay first: onJpegError casts the library's pointer to it back to a JpegError.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr cinfo) {
    JpegError* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    // libjpeg requires that error_exit does not return, so control goes back to the setjmp in
    // compressJpeg.
    longjmp(e->jump, 1);
}

bool compressJpeg(const Rgba& image, Bytes& out, std::string& error) {
    Bytes rgb = bledRgb(image);
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which installs a handler that would end the process.
    err.mgr.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        error = std::string("JPEG encoder: ") + err.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates the buffer and may replace it as it grows; freeing it is left to this
    // function.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, JPEG_QUALITY, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = FALSE;  // the standard Huffman tables, the same for all
    for (int c = 0; c < 3; c++) {   // full-resolution colour: the pictures are small
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * image.width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return true;
}

// The header must be SOI, APP0, two DQT, SOF0, four DHT and SOS, ending at
// byte 623, for the game to patch the size at 163..166.
bool checkHeaderLayout(const Bytes& file, std::string& error) {
    const uint8_t expected[] = {0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA};
    size_t pos = 2;
    bool ok = file.size() > static_cast<size_t>(JPEG_HEADER) && file[0] == 0xFF && file[1] == 0xD8;
    for (size_t k = 0; ok && k < sizeof expected; k++) {
        ok = pos + 4 <= file.size() && file[pos] == 0xFF && file[pos + 1] == expected[k];
        // A segment's length counts its own two bytes but not the marker, hence the extra 2.
        if (ok) pos += 2 + (file[pos + 2] << 8 | file[pos + 3]);
    }
    // In SOF0 the marker, length and precision take five bytes before the height, so a height at
    // 163 puts the marker's second byte at 159.
    ok = ok && pos == static_cast<size_t>(JPEG_HEADER) && file[JPEG_HEIGHT_AT - 4] == 0xC0;
    if (!ok) error = "the JPEG encoder's header does not have the library's 623-byte layout";
    return ok;
}

// Flag i tells whether a cut may fall just before byte i. The push here is for the position after
// b, so the stream must start with one flag.
void putByte(Stream& s, uint8_t b) {
    s.bytes.push_back(b);
    s.splittable.push_back(true);
}

void putBytes(Stream& s, const Bytes& b) {
    s.bytes.insert(s.bytes.end(), b.begin(), b.end());
    s.splittable.insert(s.splittable.end(), b.size(), true);
}

// Both headers must hold JPEG_HEADER bytes, which buildStream checks first. The four height and
// width bytes may differ between pictures.
bool sameHeader(const Bytes& a, const Bytes& b) {
    for (int i = 0; i < JPEG_HEADER; i++) {
        bool sizeByte = i >= JPEG_HEIGHT_AT && i < JPEG_HEIGHT_AT + 4;
        if (!sizeByte && a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

// The game shows levels 1..6 as that many eighths and 7 as fully opaque, so
// an alpha of seven eighths is nearer to level 6 than to level 7.
int opacityLevel(int alpha) {
    // Rounds to the nearest eighth: 128 gives 1151 / 255 = 4. Alphas 208..223 round to 7 and are
    // put back to 6, and 255 gives 8, which is capped.
    int eighths = (alpha * 8 + 127) / 255;
    if (eighths == 7 && alpha * 8 < 7 * 255) return 6;
    return std::min(eighths, 7);
}

int colour15(int r, int g, int b) {
    // Rounds to the nearest multiple of 8: 11 becomes 1 and 12 becomes 2. From 252 up the result
    // would be 32, hence the cap.
    auto five = [](int c) { return std::min((c + 4) >> 3, 31); };
    return five(r) << 10 | five(g) << 5 | five(b);
}

uint32_t expand15(int v) {
    return static_cast<uint32_t>(((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3);
}

std::vector<uint32_t> quantised(const Rgba& image) {
    size_t n = static_cast<size_t>(image.width) * image.height;
    std::vector<uint32_t> out(n, 0);
    for (size_t i = 0; i < n; i++) {
        const uint8_t* p = &image.pixels[i * 4];
        uint32_t level = static_cast<uint32_t>(opacityLevel(p[3]));
        if (level == 0) continue;
        uint32_t colour = expand15(colour15(p[0], p[1], p[2]));
        // Visible black is still non-zero because its level bits are set, so 0 can only mean
        // transparent, as RleEncoder needs.
        out[i] = (level == 7 ? 0xFF000000u : level << 29) | colour;
    }
    return out;
}

Bytes encodeRle(const Rgba& image) { return RleEncoder().finish(quantised(image)); }

Bytes encodeMask(const Rgba& image) {
    size_t n = static_cast<size_t>(image.width) * image.height;
    Bytes mask;
    size_t end = n;
    while (end > 0 && opacityLevel(image.pixels[(end - 1) * 4 + 3]) == 7) end--;  // decoded JPEG is opaque
    for (size_t i = 0; i < end;) {
        int level = opacityLevel(image.pixels[i * 4 + 3]);
        size_t run = 1;
        while (run < 32 && i + run < end && opacityLevel(image.pixels[(i + run) * 4 + 3]) == level) run++;
        // Five bits hold the run, so 32 is stored as 0: forty transparent pixels give the bytes 0
        // and 64.
        mask.push_back(static_cast<uint8_t>((run & 31) << 3 | level));
        i += run;
    }
    return mask;
}

bool encodeJpeg(const Rgba& image, Jpeg& out, std::string& error) {
    Bytes file;
    if (!compressJpeg(image, file, error) || !checkHeaderLayout(file, error)) return false;
    out.header.assign(file.begin(), file.begin() + JPEG_HEADER);
    out.scan.assign(file.begin() + JPEG_HEADER, file.end());
    return true;
}

bool makePicture(char format, const Rgba& image, int anchorX, int anchorY, Picture& out, std::string& error) {
    if (image.width < 1 || image.height < 1 || image.width > MAX_SIDE || image.height > MAX_SIDE) {
        error = "picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                ", the library holds 1 to " + std::to_string(MAX_SIDE) + " pixels a side";
        return false;
    }
    if (anchorX < -32768 || anchorX > 32767 || anchorY < -32768 || anchorY > 32767) {
        error = "anchor does not fit in 16 bits";
        return false;
    }
    // A size or anchor failure leaves out untouched, but a later one leaves it partly filled.
    out = Picture();
    out.format = format;
    out.width = image.width;
    out.height = image.height;
    out.anchorX = anchorX;
    out.anchorY = anchorY;
    if (format == 'r') {
        out.data = encodeRle(image);
        return true;
    }
    if (format != 'j') {
        error = std::string("unknown format '") + format + "'";
        return false;
    }
    Jpeg jpeg;
    if (!encodeJpeg(image, jpeg, error)) return false;
    out.data = std::move(jpeg.scan);
    out.header = std::move(jpeg.header);
    out.mask = encodeMask(image);
    return true;
}

void putNumber(Stream& s, uint32_t v) {
    // Seven bits a byte, highest group first, with 128 added to each but the last: 300 becomes
    // 130, 44. Zero still takes one byte.
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 127);
        v >>= 7;
    } while (v != 0);
    for (int i = n - 1; i >= 0; i--) {
        if (i != n - 1) s.splittable.back() = false;  // never between a number's bytes
        putByte(s, static_cast<uint8_t>(i > 0 ? 128 | groups[i] : groups[i]));
    }
}

bool buildStream(const std::vector<Picture>& pictures, Stream& out, std::string& error) {
    out = Stream();
    out.splittable.push_back(true);
    size_t largestScan = 0;
    const Picture* firstJpeg = nullptr;
    for (const Picture& p : pictures) {
        if (p.format != 'j') continue;
        if (!firstJpeg) firstJpeg = &p;
        if (p.header.size() != static_cast<size_t>(JPEG_HEADER) || !sameHeader(p.header, firstJpeg->header)) {
            error = "picture " + std::to_string(&p - pictures.data()) + ": its JPEG header differs from picture " +
                    std::to_string(firstJpeg - pictures.data()) + "'s; all JPEG pictures must share one";
            return false;
        }
        largestScan = std::max(largestScan, p.data.size());
    }
    putNumber(out, static_cast<uint32_t>(pictures.size()));
    putNumber(out, firstJpeg ? static_cast<uint32_t>(JPEG_HEADER + largestScan) : 0);
    for (const Picture& p : pictures) {
        bool first = &p == firstJpeg;
        putNumber(out, static_cast<uint8_t>(p.format));
        putNumber(out, static_cast<uint32_t>(p.width));
        putNumber(out, static_cast<uint32_t>(p.height));
        // Negative anchors go as 16-bit two's complement: -1 is written as 65535.
        putNumber(out, static_cast<uint32_t>(p.anchorX) & 0xFFFF);
        putNumber(out, static_cast<uint32_t>(p.anchorY) & 0xFFFF);
        // The first JPEG's count includes the shared header: a 1000-byte scan is stored as 1623.
        putNumber(out, static_cast<uint32_t>(p.data.size() + (first ? JPEG_HEADER : 0)));
        if (p.format == 'j') putNumber(out, static_cast<uint32_t>(p.mask.size()));
        if (first) putBytes(out, p.header);
        putBytes(out, p.data);
        putBytes(out, p.mask);
    }
    return true;
}

std::vector<Bytes> split(const Stream& s, size_t splitBytes) {
    std::vector<Bytes> files;
    size_t size = s.bytes.size();
    for (size_t start = 0; start < size;) {
        // With pieces of 4 and a number in bytes 3 to 5, the cut moves back from 4 to 3. A
        // splitBytes of 0 counts as 1, so the loop still advances.
        size_t end = std::min(start + std::max<size_t>(splitBytes, 1), size);
        while (end > start && !s.splittable[end]) end--;
        if (end == start) {  // a piece smaller than one number: take the whole number
            // In a stream from buildStream the flag after the last byte is true, which stops the
            // forward search at size.
            end = start + 1;
            while (!s.splittable[end]) end++;
        }
        files.emplace_back(s.bytes.begin() + static_cast<long>(start), s.bytes.begin() + static_cast<long>(end));
        start = end;
    }
    return files;
}

bool writeFiles(const std::vector<Bytes>& files, const std::string& dir, const std::string& name, std::string& error) {
    namespace fs = std::filesystem;
    auto path = [&](size_t i) { return fs::path(dir) / (name + std::to_string(i) + ".bin"); };
    // Every piece is written under its .tmp name before the first rename, so a failed write leaves
    // the existing library files alone.
    for (size_t i = 0; i < files.size(); i++) {
        fs::path tmp = path(i).string() + ".tmp";
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(files[i].data()), static_cast<std::streamsize>(files[i].size()));
        f.close();
        // Tested after close, because buffered bytes may be written, and fail, only then.
        if (!f) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    for (size_t i = 0; i < files.size() && !ec; i++) fs::rename(path(i).string() + ".tmp", path(i), ec);
    // Runs upward from the first unused number and stops at the first gap.
    for (size_t i = files.size(); !ec && fs::exists(path(i)); i++) fs::remove(path(i), ec);
    if (ec) error = "cannot replace the library in " + dir + ": " + ec.message();
    return !ec;
}

}  // namespace ilib
