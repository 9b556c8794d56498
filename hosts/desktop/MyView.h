// The desktop view: shows the game's frame buffer in the SDL window, scaled
// by a whole number with square pixels, and turns the mouse, touch screens,
// the wheel and the keyboard into the game's keys and pointer fields.
#pragma once

#include <SDL.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "GamePads.h"
#include "TouchView.h"

class MyView : public TouchView {
public:
    MyView(SDL_Window* window, SDL_Renderer* renderer, int scale, const std::string& shots);
    ~MyView() override;

    int boundsWidth() override { return m_boundsWidth; }
    int boundsHeight() override { return m_boundsHeight; }

    // Interface thread: handles an input or paint event; false when it is
    // none of the view's.
    bool handleEvent(const SDL_Event& e);
    // Interface thread: the window now has this size in window pixels.
    void resizeWindow(int w, int h);
    // Whether a window of w x h window pixels gives the game another screen size.
    bool changesScreen(int w, int h) const { return toScreen(w) != m_boundsWidth || toScreen(h) != m_boundsHeight; }
    // Shows the last frame again (after the window was uncovered).
    void present();
    // F11: full screen on the whole display, or back to the window's own size.
    void toggleFullScreen();
    // Game thread: asks the interface thread for full screen or not and a
    // scale (0: the largest that fits).
    void setWindow(bool fullscreen, int scale) override;
    // Interface thread: applies a request of setWindow and gives the size
    // in window pixels the window was asked to take; false when e is none.
    bool applyWindowRequest(const SDL_Event& e, SDL_Point& size);
    // The scale in use.
    int scale() const { return m_scale; }

    // The game's key code for a key of the keyboard; 0 for none.
    static char keyCode(SDL_Keycode sym, Uint16 mod);
    // The shared name of a key of the keyboard (KeyNames); empty for none.
    static std::string keyName(SDL_Keycode sym, Uint16 mod);

protected:
    void requestPaint(bool all) override;

private:
    void drawFrame(bool all);
    void drawRect(Viewport* vp, int x, int y, int w, int h);
    bool fitTexture(int w, int h);
    void handleKey(const SDL_KeyboardEvent& key);
    void handleFinger(const SDL_TouchFingerEvent& f);
    void releaseKeys();
    void saveShot();
    int drawablePerWindowPixel() const;
    int toScreen(int windowPixels) const { return windowPixels / m_scale; }
    bool isFullScreen() const;
    void setFullScreen(bool on);
    SDL_Point applyWindow(bool fullscreen, int scale);

    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture = nullptr;
    int m_scale;  // interface thread
    std::string m_shots;
    int m_shotCount = 0;
    Uint32 m_paintEvent;
    std::atomic<int> m_boundsWidth = 0;
    std::atomic<int> m_boundsHeight = 0;
    // What the window shows: a copy of the frame buffer's changed rectangles.
    std::vector<int> m_frame;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    SDL_Point m_windowedSize = {0, 0};  // the window's size before full screen
    bool m_mouseDown = false;
    // The code each held key gave when pressed, released with it.
    std::map<SDL_Scancode, char> m_heldKeys;
    GamePads m_pads;
};
