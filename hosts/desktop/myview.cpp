#include "MyView.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "GameCodes.h"
#include "KeyNames.h"
#include "PngWriter.h"
#include "WindowFit.h"

namespace {

// Event codes of the paint request.
const int kPaintAll = 1;
const int kPaintRect = 0;
// The event code of a setWindow request: data1 full screen, data2 the scale.
const int kWindowRequest = 2;

SDL_Rect usableBounds(SDL_Window* window) {
    SDL_Rect r = {0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) r = {0, 0, 0, 0};
    return r;
}

SDL_Rect displayBounds(SDL_Window* window) {
    SDL_Rect r = {0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) r = {0, 0, 0, 0};
    return r;
}

}  // namespace

MyView::MyView(SDL_Window* window, SDL_Renderer* renderer, int scale, const std::string& shots)
    : m_window(window), m_renderer(renderer), m_scale(scale), m_shots(shots), m_paintEvent(SDL_RegisterEvents(1)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    m_boundsWidth = std::max(1, toScreen(w));
    m_boundsHeight = std::max(1, toScreen(h));
}

MyView::~MyView() {
    if (m_texture) SDL_DestroyTexture(m_texture);
}

void MyView::requestPaint(bool all) {
    SDL_Event e{};
    e.type = m_paintEvent;
    e.user.code = all ? kPaintAll : kPaintRect;
    SDL_PushEvent(&e);
}

void MyView::setWindow(bool fullscreen, int scale) {
    SDL_Event e{};
    e.type = m_paintEvent;
    e.user.code = kWindowRequest;
    e.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(fullscreen));
    e.user.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(scale));
    SDL_PushEvent(&e);
}

bool MyView::applyWindowRequest(const SDL_Event& e, SDL_Point& size) {
    if (e.type != m_paintEvent || e.user.code != kWindowRequest) return false;
    bool fullscreen = reinterpret_cast<intptr_t>(e.user.data1) != 0;
    size = applyWindow(fullscreen, static_cast<int>(reinterpret_cast<intptr_t>(e.user.data2)));
    return true;
}

// The game's screen keeps its size in a window (the window takes the new
// scale, at most the display's size) and takes the display divided by the
// scale in full screen. The caller hands the window's new size to the game
// (the window system may still change it: a resize event follows then).
SDL_Point MyView::applyWindow(bool fullscreen, int scale) {
    int screenW = m_boundsWidth, screenH = m_boundsHeight;
    if (isFullScreen()) {
        screenW = std::max(1, m_windowedSize.x / m_scale);
        screenH = std::max(1, m_windowedSize.y / m_scale);
    }
    if (fullscreen) {
        SDL_Rect d = displayBounds(m_window);
        m_scale = scale != 0 ? scale : WindowFit::fullScreenScale(d.w, d.h);
        m_windowedSize = {screenW * m_scale, screenH * m_scale};
        setFullScreen(true);
        if (d.w > 0 && d.h > 0) return {d.w, d.h};
        SDL_Point size;
        SDL_GetWindowSize(m_window, &size.x, &size.y);
        return size;
    }
    SDL_Rect d = usableBounds(m_window);
    m_scale = scale != 0 ? scale : WindowFit::autoScale(screenW, screenH, d.w, d.h);
    int w = screenW * m_scale, h = screenH * m_scale;
    if (d.w > 0 && d.h > 0) {
        w = std::min(w, d.w);
        h = std::min(h, d.h);
    }
    setFullScreen(false);
    SDL_SetWindowMinimumSize(m_window, m_scale, m_scale);
    SDL_SetWindowSize(m_window, w, h);
    return {w, h};
}

bool MyView::handleEvent(const SDL_Event& e) {
    if (e.type == m_paintEvent) {
        drawFrame(e.user.code == kPaintAll);
        return true;
    }
    if (m_pads.handleEvent(e, *this)) return true;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            m_mouseDown = true;
            touchBegan(toScreen(e.button.x), toScreen(e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (!m_mouseDown || e.motion.which == SDL_TOUCH_MOUSEID) return false;
            touchMoved(toScreen(e.motion.x), toScreen(e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (!m_mouseDown || e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            m_mouseDown = false;
            touchEnded(toScreen(e.button.x), toScreen(e.button.y));
            return true;
        case SDL_MOUSEWHEEL: {
            int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (y == 0) return false;
            char k = y > 0 ? Key::ZoomIn : Key::ZoomOut;
            keyPressed(k);
            keyReleased(k);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(e.tfinger); return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key); return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) present();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseKeys();
            return true;
        default: return false;
    }
}

// Finger positions come as fractions of the window.
void MyView::handleFinger(const SDL_TouchFingerEvent& f) {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_Point p = {toScreen(static_cast<int>(f.x * w)), toScreen(static_cast<int>(f.y * h))};
    if (f.type == SDL_FINGERDOWN) {
        fingerDown(f.fingerId, p.x, p.y);
    } else if (f.type == SDL_FINGERUP) {
        fingerUp(f.fingerId, p.x, p.y);
    } else {
        fingerMoved(f.fingerId, p.x, p.y);
    }
}

char MyView::keyCode(SDL_Keycode sym, Uint16 mod) { return KeyNames::gameKey(keyName(sym, mod)); }

// The keypad's digits are the row's; Shift with 8 and 3 gives '*' and '#'.
std::string MyView::keyName(SDL_Keycode sym, Uint16 mod) {
    bool shift = (mod & KMOD_SHIFT) != 0;
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        if (shift && sym == SDLK_8) return "*";
        if (shift && sym == SDLK_3) return "#";
        return std::string(1, static_cast<char>('0' + (sym - SDLK_0)));
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (sym - SDLK_KP_1)));
    if (sym >= SDLK_a && sym <= SDLK_z) return std::string(1, static_cast<char>('A' + (sym - SDLK_a)));
    switch (sym) {
        case SDLK_KP_0: return "0";
        case SDLK_ASTERISK:
        case SDLK_KP_MULTIPLY: return "*";
        case SDLK_HASH:
        case SDLK_KP_HASH: return "#";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Enter";
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_BACKSPACE: return "Backspace";
        default: return "";
    }
}

// A held key is one press: repeats of the keyboard are not new keys.
void MyView::handleKey(const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYUP) {
        auto held = m_heldKeys.find(key.keysym.scancode);
        if (held == m_heldKeys.end()) return;
        keyReleased(held->second);
        m_heldKeys.erase(held);
        return;
    }
    if (key.repeat) return;
    if (key.keysym.sym == SDLK_F12) {
        saveShot();
        return;
    }
    if (key.keysym.sym == SDLK_F11) {
        toggleFullScreen();
        return;
    }
    char k = keyboardCode(keyCode(key.keysym.sym, key.keysym.mod));
    if (k == Key::None) return;
    m_heldKeys[key.keysym.scancode] = k;
    keyPressed(k);
}

// The screen then takes the whole display (divided by the scale), as any
// other change of the window's size.
// Leaving it restores the window's own size (not every window system does).
void MyView::toggleFullScreen() {
    if (!isFullScreen()) SDL_GetWindowSize(m_window, &m_windowedSize.x, &m_windowedSize.y);
    setFullScreen(!isFullScreen());
}

bool MyView::isFullScreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void MyView::setFullScreen(bool on) {
    if (on == isFullScreen()) return;
    if (on) {
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowSize(m_window, m_windowedSize.x, m_windowedSize.y);
}

// Keys and the button still held when the window loses the keyboard would
// never come up.
void MyView::releaseKeys() {
    for (const auto& [scancode, k] : m_heldKeys) keyReleased(k);
    m_heldKeys.clear();
    m_pads.releaseButtons(*this);
    if (m_mouseDown) {
        m_mouseDown = false;
        touchEnded(m_mx, m_my);
    }
}

void MyView::resizeWindow(int w, int h) {
    m_boundsWidth = std::max(1, toScreen(w));
    m_boundsHeight = std::max(1, toScreen(h));
    resize(m_boundsWidth, m_boundsHeight);
}

// The game thread waits while this runs, so its frame buffer and rectangle
// list hold still.
void MyView::drawFrame(bool all) {
    Viewport* vp = getViewport();
    if (!vp) return;
    int w = vp->m_width, h = vp->m_height;
    if (vp->m_pixels.length != w * h || w <= 0 || h <= 0) return;
    if (fitTexture(w, h)) {
        drawRect(vp, 0, 0, w, h);
    } else if (all) {
        for (int e = 0; e + 3 < vp->m_rectsUsed; e += 4) {
            const int* r = vp->m_rects.a + e;
            drawRect(vp, r[0], r[1], r[2] - r[0], r[3] - r[1]);
        }
    } else {
        drawRect(vp, m_rect[0], m_rect[1], m_rect[2] - m_rect[0], m_rect[3] - m_rect[1]);
    }
    // The frame is copied: the game may go on while the window waits for
    // the display's next refresh.
    m_paint = true;
    present();
}

// Copies the part of the rectangle inside the frame into the window's copy.
void MyView::drawRect(Viewport* vp, int x, int y, int w, int h) {
    int width = m_frameWidth, height = m_frameHeight;
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x >= x1 || y >= y1) return;
    w = x1 - x;
    h = y1 - y;
    for (int row = y; row < y + h; row++) {
        const int* src = vp->m_pixels.a + row * width + x;
        std::copy(src, src + w, m_frame.begin() + row * width + x);
    }
    SDL_Rect r = {x, y, w, h};
    SDL_UpdateTexture(m_texture, &r, m_frame.data() + y * width + x, width * 4);
}

// Makes the texture w x h; true when it is new (and so needs the whole frame).
bool MyView::fitTexture(int w, int h) {
    if (m_texture && w == m_frameWidth && h == m_frameHeight) return false;
    if (m_texture) SDL_DestroyTexture(m_texture);
    // 32-bit words 0x??RRGGBB, the top byte ignored: the frame buffer's format.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    m_frameWidth = w;
    m_frameHeight = h;
    m_frame.assign(static_cast<size_t>(w) * h, 0);
    return true;
}

// On a high-density display the window has more pixels than window units;
// a whole number of them per unit keeps the game's pixels square and even.
int MyView::drawablePerWindowPixel() const {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(m_renderer, &drawableW, &drawableH) != 0 || windowW <= 0) return 1;
    return std::max(1, drawableW / windowW);
}

void MyView::present() {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_texture) {
        int ratio = drawablePerWindowPixel();
        SDL_Rect dst = {0, 0, m_frameWidth * m_scale * ratio, m_frameHeight * m_scale * ratio};
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    }
    SDL_RenderPresent(m_renderer);
}

// F12: the screen as the player sees it, into the screenshot folder. Numbers
// already taken there (by earlier runs) are skipped: no screenshot is lost.
void MyView::saveShot() {
    if (m_frame.empty()) return;
    std::string path;
    std::error_code ec;
    do {
        char name[32];
        snprintf(name, sizeof name, "golf-%03d.png", ++m_shotCount);
        path = (std::filesystem::path(m_shots) / name).string();
    } while (std::filesystem::exists(path, ec));
    if (PngWriter::writeRgb(path, m_frame.data(), m_frameWidth, m_frameHeight)) {
        printf("screenshot %s\n", path.c_str());
        fflush(stdout);
    } else {
        fprintf(stderr, "golf: could not write the screenshot %s\n", path.c_str());
    }
}
