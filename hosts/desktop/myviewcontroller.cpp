/*
 * Creates the view and brackets a size change with the viewport's rotating flag; loadView must
 * come first, as the other two use its view.
 */
#include "MyViewController.h"

void MyViewController::loadView(SDL_Window* window, SDL_Renderer* renderer, int scale, const std::string& shots) {
    m_myView = std::make_unique<MyView>(window, renderer, scale, shots);
}

void MyViewController::willRotate() {
    if (Viewport* vp = m_myView->getViewport()) vp->m_rotating = true;
}

void MyViewController::didRotate(int w, int h) {
    if (Viewport* vp = m_myView->getViewport()) vp->m_rotating = false;
    m_myView->resizeWindow(w, h);
    m_myView->waitRepaint();
}
