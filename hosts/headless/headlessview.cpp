#include "HeadlessView.h"

// The game is asleep while the script plays, so no frame can be asked for
// during the turn and the rotating flag has nothing to hold back.
void HeadlessView::rotate(int width, int height) {
    m_width = width;
    m_height = height;
    resize(width, height);
}

void HeadlessView::requestPaint(bool) {
    m_frames++;
    m_paint = true;
}
