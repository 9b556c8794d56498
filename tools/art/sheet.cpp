/*
 * Gathers pictures from two sources, PNG files named by a manifest or the game's own library
 * decoder, and draws them into PNG sheets for checking by eye. Both readers fill the same Picture
 * list in straight alpha, and the sheet writers turn each picture back into a premultiplied cairo
 * surface just before painting it over a checkerboard, so transparent areas show. The enlarged
 * view skips that list and paints its input PNG directly. The writers all end in save, which also
 * destroys the surface, so drawing must be finished by then.
 */
#include "sheet.h"

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"

namespace art {
namespace {

// Converts a cairo ARGB32 surface (premultiplied) into straight pixels.
std::vector<uint32_t> straightPixels(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    // RGB24 surfaces leave the top byte undefined, so alpha must not be read from it and is taken
    // as 255.
    bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = opaque ? 255 : p >> 24;
            // Besides clearing the pixel, this keeps the division by a below from dividing by
            // zero.
            if (a == 0) {
                out[static_cast<size_t>(y) * w + x] = 0;
                continue;
            }
            // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives
            // (16320 + 64) / 128 = 128. The cap catches a channel larger than its alpha, which
            // would otherwise spill into the neighbouring byte.
            auto un = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
            out[static_cast<size_t>(y) * w + x] =
                a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255);
        }
    }
    return out;
}

// Inverse of straightPixels. The caller owns the returned surface and must destroy it.
cairo_surface_t* surfaceOf(const Picture& p) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.pixels[static_cast<size_t>(y) * p.width + x];
            unsigned a = c >> 24;
            // Rounds to nearest: value 128 at alpha 128 becomes (16384 + 127) / 255 = 64.
            auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
            row[x] = a << 24 | pre((c >> 16) & 255) << 16 | pre((c >> 8) & 255) << 8 | pre(c & 255);
        }
    }
    // Cairo has to be told that the pixels were written behind its back, or it may draw from stale
    // contents.
    cairo_surface_mark_dirty(s);
    return s;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h, int cell) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The squares at the right and bottom edges can overhang: width 20 with cell 8 draws squares
    // up to 24, and the clip cuts them at 20. The cell size must be positive or the loops would
    // not end.
    cairo_clip(cr);
    for (int j = 0; j * cell < h; ++j)
        for (int i = 0; i * cell < w; ++i) {
            double g = (i + j) % 2 ? 0.62 : 0.78;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void drawPicture(cairo_t* cr, const Picture& p, double x, double y, double zoomBy) {
    cairo_surface_t* s = surfaceOf(p);
    cairo_save(cr);
    // Translating before scaling keeps x and y in sheet pixels, whatever the zoom.
    cairo_translate(cr, x, y);
    cairo_scale(cr, zoomBy, zoomBy);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    // Nearest keeps enlarged pixels as hard squares.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// Here y is the text baseline, not its top. The font and colour stay set on the context
// afterwards.
void label(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Takes over the surface and destroys it whether or not the write succeeds.
bool save(cairo_surface_t* s, const std::string& path) {
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

std::vector<ManifestLine> readManifest(const std::string& manifest) {
    std::vector<ManifestLine> out;
    std::ifstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find returns npos and the whole line is kept. Blank and comment-only
        // lines then fail the extraction below and are skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        ManifestLine m;
        // All five fields must parse or the line is dropped. Anchors stay text because words such
        // as "mid" need the picture size.
        if (words >> m.index >> m.format >> m.anchorX >> m.anchorY >> m.file) out.push_back(m);
    }
    return out;
}

std::vector<Picture> picturesFromManifest(const std::string& manifest, const std::string& images) {
    std::vector<Picture> out;
    for (const ManifestLine& m : readManifest(manifest)) {
        Picture p;
        p.index = m.index;
        p.format = m.format;
        cairo_surface_t* s = cairo_image_surface_create_from_png((images + "/" + m.file).c_str());
        // A PNG that fails to load still yields an entry, with size 0x0 and no pixels, so it
        // appears on the contact sheet as a bare label.
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            p.width = cairo_image_surface_get_width(s);
            p.height = cairo_image_surface_get_height(s);
            p.pixels = straightPixels(s);
        }
        cairo_surface_destroy(s);
        auto anchor = [](const std::string& v, int size) {
            // For size 9, "mid" gives 4 and "end" gives 8; other text is read as a number, with 0
            // if it is not one.
            return v == "mid" ? size / 2 : v == "end" ? size - 1 : std::atoi(v.c_str());
        };
        p.anchorX = anchor(m.anchorX, p.width);
        p.anchorY = anchor(m.anchorY, p.height);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<Picture> picturesFromLibrary(const std::string& dataDir) {
    InputStream::m_resourceDir = dataDir;
    ref<Vilib> lib = new Vilib(new Vdisplay(), String::intern("golf"), 0);
    std::vector<Picture> out;
    for (int i = 0; i < lib->m_count; ++i) {
        ref<Vpicture> v = lib->loadPicture(i);
        // Skipped entries leave gaps, so a picture's position in the list can differ from its
        // index.
        if (!v || !v->isDecoded()) continue;
        Picture p;
        p.index = i;
        p.format = v->m_format;
        p.width = v->m_width;
        p.height = v->m_height;
        p.anchorX = v->m_centerX;
        p.anchorY = v->m_centerY;
        p.pixels.resize(static_cast<size_t>(p.width) * p.height);
        for (size_t k = 0; k < p.pixels.size(); ++k) {
            uint32_t w = static_cast<uint32_t>(v->m_pixels[static_cast<int>(k)]);
            uint32_t level = w >> 29;  // opacity in eighths; 0 is a transparent run
            // Stretches levels 1 to 7 over the alpha range: 7 becomes 255 and 3 becomes 109. Level
            // 0 drops the colour bits too.
            p.pixels[k] = level ? (level * 255 / 7) << 24 | (w & 0xFFFFFF) : 0;
        }
        out.push_back(std::move(p));
    }
    return out;
}

bool writeContactSheet(const std::vector<Picture>& pictures, const std::string& out) {
    const int sheetWidth = 1280, pad = 10, labelHeight = 16;
    // Lay the cells out in rows first, to know the height.
    struct Place {
        double x, y;
    };
    // Runs parallel to pictures: places[i] is the top left of the cell for pictures[i].
    std::vector<Place> places;
    double x = pad, y = pad, rowHeight = 0;
    for (const Picture& p : pictures) {
        // The minimum width of 96 leaves room for the label above narrow pictures.
        double w = std::max(p.width, 96), h = p.height + labelHeight;
        // A cell may reach x = 1270. With cells 96 wide, eleven fit, since the twelfth would start
        // at 1176 and end at 1272.
        if (x + w > sheetWidth - pad) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + pad;
        rowHeight = std::max(rowHeight, h);
    }
    // Here y is still the top of the last row, so that row's height is added. An empty list gives
    // a sheet 20 pixels high.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetWidth, static_cast<int>(y + rowHeight + pad));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.90);
    cairo_paint(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        char text[48];
        std::snprintf(text, sizeof text, "%d %c %dx%d", p.index, p.format, p.width, p.height);
        label(cr, places[i].x, places[i].y + 12, text);
        double py = places[i].y + labelHeight;
        checkerboard(cr, places[i].x, py, p.width, p.height, 8);
        drawPicture(cr, p, places[i].x, py, 1);
        // The anchor pixel is marked last so the picture cannot cover it.
        cairo_set_source_rgba(cr, 1, 0, 0, 0.8);
        cairo_rectangle(cr, places[i].x + p.anchorX, py + p.anchorY, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return save(s, out);
}

bool writeGolferStrips(const std::vector<Picture>& pictures, const std::string& outDir) {
    bool ok = true;
    // Each strip takes 23 consecutive indices: 32 to 54, then 55 to 77.
    const int firsts[] = {32, 55};
    for (int g = 0; g < 2; ++g) {
        std::vector<const Picture*> frames;
        for (const Picture& p : pictures)
            if (p.index >= firsts[g] && p.index < firsts[g] + 23) frames.push_back(&p);
        // An empty range ends the whole call, though the first strip may already be written.
        if (frames.empty()) return false;
        int cellW = 0, cellH = 0, left = 0, up = 0;
        for (const Picture* p : frames) {
            left = std::max(left, p->anchorX);
            up = std::max(up, p->anchorY);
        }
        // Needs the final left and up, hence a second pass. Anchors 10 and 14 with widths 30 and
        // 28 give left 14 and a cell width of max(34, 28) = 34.
        for (const Picture* p : frames) {
            cellW = std::max(cellW, left + p->width - p->anchorX);
            cellH = std::max(cellH, up + p->height - p->anchorY);
        }
        const int zoomBy = 2, labelHeight = 16;
        int w = static_cast<int>(frames.size()) * (cellW + 4) * zoomBy, h = cellH * zoomBy + labelHeight;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.90);
        cairo_paint(cr);
        for (size_t i = 0; i < frames.size(); ++i) {
            double x = i * (cellW + 4) * zoomBy;
            checkerboard(cr, x, labelHeight, cellW * zoomBy, cellH * zoomBy, 8);
            // Shifts each frame so its anchor lands on the shared point: anchor 10 with left 14
            // moves it 4 pixels, or 8 after zooming. The figure then holds still from cell to
            // cell.
            drawPicture(cr, *frames[i], x + (left - frames[i]->anchorX) * zoomBy, labelHeight + (up - frames[i]->anchorY) * zoomBy, zoomBy);
            label(cr, x + 2, 12, std::to_string(frames[i]->index));
            cairo_set_source_rgba(cr, 1, 0, 0, 0.8);
            cairo_rectangle(cr, x + left * zoomBy, labelHeight + up * zoomBy, zoomBy, zoomBy);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        // Calling save before testing ok means an earlier failure does not stop this strip from
        // being written.
        ok = save(s, outDir + (g ? "/golfer_female.png" : "/golfer_male.png")) && ok;
    }
    return ok;
}

bool zoom(const std::string& in, const std::string& out, int factor, int tiles) {
    cairo_surface_t* src = cairo_image_surface_create_from_png(in.c_str());
    // On failure cairo returns an error surface rather than null, so it can be destroyed like a
    // normal one.
    if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS || factor < 1 || tiles < 1) {
        cairo_surface_destroy(src);
        return false;
    }
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    // A 64-pixel side at factor 4 with 3 tiles becomes 768.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * factor * tiles, h * factor * tiles);
    cairo_t* cr = cairo_create(s);
    checkerboard(cr, 0, 0, w * factor * tiles, h * factor * tiles, 8);
    for (int j = 0; j < tiles; ++j)
        for (int i = 0; i < tiles; ++i) {
            // Saving and restoring per tile keeps the offsets and scales from piling up. The
            // copies touch edge to edge, so seams in a repeating texture become visible.
            cairo_save(cr);
            cairo_translate(cr, i * w * factor, j * h * factor);
            cairo_scale(cr, factor, factor);
            cairo_set_source_surface(cr, src, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    return save(s, out);
}

}  // namespace art
