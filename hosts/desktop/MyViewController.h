// Owns the view and turns a change of the window's size into the game's
// rotation: the game holds back its frames while the size changes, records
// the new size, and the window waits for the next frame.
#pragma once

#include <memory>

#include "MyView.h"

class MyViewController {
public:
    // Creates the view that fills the window.
    void loadView(SDL_Window* window, SDL_Renderer* renderer, int scale, const std::string& shots);
    MyView* getView() { return m_myView.get(); }

    void willRotate();
    // The window is now w x h window pixels.
    void didRotate(int w, int h);

private:
    std::unique_ptr<MyView> m_myView;
};
