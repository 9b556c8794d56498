// A list menu taller than the screen (the club menu at 128 x 160) scrolls so
// that the selected entry stays on screen, in the middle where it can; the
// New Game menu does the same above its course panel.
#include "Golf.h"

#include "Vmenu.h"

void Golf::keepSelectedOnScreen(ref<Vmenu> menu) { keepSelectedWithin(menu, 0, m_height); }

// The same within the rows from top to bottom (pixels) of the screen.
void Golf::keepSelectedWithin(ref<Vmenu> menu, int top, int bottom) {
    ref<Vsprite> selected = menu->getSelected();
    if (menu->m_buttonSize != 0 || !selected || menu->getHeight() <= bottom - top) return;
    int middle = (selected->getY() >> 15) + (selected->getHeight() >> 1);
    int y = std::min(top, std::max(bottom - menu->getHeight(), ((top + bottom) >> 1) - middle));
    menu->setXyi(menu->getX() >> 15, y);
}
