/*
 * Converts the game's frame buffer into canvas pixels and hands them to the page. A paint normally
 * copies only the changed rectangles into a buffer kept between frames; a change of size, or a
 * forced full draw, refills it all.
 */
#include "WebView.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>

#include "Viewport.h"

WebView::WebView(int width, int height, int scale) : m_width(width), m_height(height), m_scale(scale) {}

void WebView::setScreen(int w, int h, int scale) {
    // Stored before the early return, so a change of scale alone still reaches the next frame
    // shown.
    m_scale = scale;
    if (w == m_width && h == m_height) return;
    m_width = w;
    m_height = h;
    resize(w, h);
}

// The game thread waits while this runs, so its frame buffer and rectangle
// list hold still.
void WebView::requestPaint(bool all) {
    Viewport* vp = getViewport();
    int w = vp ? vp->m_width : 0, h = vp ? vp->m_height : 0;
    if (!vp || w <= 0 || h <= 0 || vp->m_pixels.length != w * h) {
        m_paint = true;
        return;
    }
    // A buffer of a new size holds nothing of the old frame, so everything is copied, not just the
    // rectangles.
    if (w != m_rgbaWidth || h != m_rgbaHeight) {
        m_rgbaWidth = w;
        m_rgbaHeight = h;
        m_rgba.assign(static_cast<size_t>(w) * h, 0xFF000000u);
        copyRect(*vp, 0, 0, w, h);
    } else if (all) {
        // Four numbers per rectangle: left, top, then right and bottom, both exclusive.
        for (int e = 0; e + 3 < vp->m_rectsUsed; e += 4) {
            const int* r = vp->m_rects.a + e;
            copyRect(*vp, r[0], r[1], r[2], r[3]);
        }
    } else {
        copyRect(*vp, m_rect[0], m_rect[1], m_rect[2], m_rect[3]);
    }
    showFrame(w, h);
    m_paint = true;
}

void WebView::presentAll() {
    Viewport* vp = getViewport();
    if (!vp || vp->m_width <= 0 || vp->m_height <= 0 || vp->m_pixels.length != vp->m_width * vp->m_height) return;
    // Width 0 never matches a real frame, which forces the full copy in requestPaint.
    m_rgbaWidth = 0;  // the whole frame is copied
    requestPaint(true);
}

void WebView::keepFrame(const char* name) {
    presentAll();
    MAIN_THREAD_EM_ASM({ Module.golfKeepFrame(UTF8ToString($0)); }, name);
}

// Frame buffer words are 0x00RRGGBB; the canvas wants the bytes R, G, B, A.
void WebView::copyRect(const Viewport& vp, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_rgbaWidth);
    y1 = std::min(y1, m_rgbaHeight);
    for (int y = y0; y < y1; y++) {
        const int* src = vp.m_pixels.a + y * m_rgbaWidth;
        uint32_t* dst = m_rgba.data() + static_cast<size_t>(y) * m_rgbaWidth;
        for (int x = x0; x < x1; x++) {
            uint32_t p = static_cast<uint32_t>(src[x]);
            // 0x00112233 becomes 0xFF332211, which little-endian memory holds as 11 22 33 FF.
            dst[x] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
    }
}

void WebView::showFrame(int w, int h) {
    // The call waits for the page, so the buffer is not rewritten while it is being read.
    MAIN_THREAD_EM_ASM({ Module.golfShowFrame($0, $1, $2, $3); }, m_rgba.data(), w, h, m_scale.load());
}
