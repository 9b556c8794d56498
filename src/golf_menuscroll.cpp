// A list menu taller than the screen (the club menu at 128 x 160) scrolls so
// that the selected entry stays on screen, in the middle where it can.
#include "Golf.h"

#include "Vmenu.h"

void Golf::keepSelectedOnScreen(ref<Vmenu> menu) {
    ref<Vsprite> selected = menu->getSelected();
    if (menu->m_buttonSize != 0 || !selected || menu->getHeight() <= m_height) return;
    int middle = (selected->getY() >> 15) + (selected->getHeight() >> 1);
    int y = std::min(0, std::max(m_height - menu->getHeight(), (m_height >> 1) - middle));
    menu->setXyi(menu->getX() >> 15, y);
}
