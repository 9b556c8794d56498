#include "Golf.h"

#include "Vdisplay.h"

namespace {

const int kSky = static_cast<int>(0xFF005995);
const int kSkyLow = static_cast<int>(0xFF3399FF);
const int kGrass = static_cast<int>(0xFF2F8F3A);
const int kGrassNear = static_cast<int>(0xFF1C5E24);
const int kPanel = static_cast<int>(0x80006666);  // translucent teal
const int kBall = static_cast<int>(0xFFF4F4F0);
const int kMarker = static_cast<int>(0xC0FFD040);

const int kStep = 4 * 32768;  // arrow keys move the ball four pixels

}  // namespace

Golf::Golf() {}

Golf::~Golf() {}

void Golf::init(ref<Vdisplay> d) {
    Viewport::init(d);
    m_state = 9;
}

void Golf::setWidthHeight(int w, int h) {
    if (w == m_newWidth && h == m_newHeight) return;
    m_mapScale = (w > h ? w : h) * 64;
    m_newWidth = w;
    m_newHeight = h;
    if (m_width == 0) Viewport::setWidthHeight(w, h);
}

void Golf::screenResize() {
    int w = m_newWidth, h = m_newHeight;
    if (w == m_width && h == m_height) return;
    Viewport::setWidthHeight(w, h);
    layout();
}

void Golf::layout() {
    setColor(kSky);
    setColorGradient(kSkyLow);
    m_ground->setXyi(0, m_height / 2);
    m_ground->setWidthHeight(m_width, m_height - m_height / 2);
    m_panel->setXyi(m_width / 8, m_height / 8);
    m_panel->setWidthHeight(m_width / 3, m_height / 4);
}

void Golf::run() {
    m_ground = new Vsprite(0, 0, 0, 0, kGrass);
    m_ground->setColorGradient(kGrassNear);
    m_ground->setZ(100 * 32768);
    m_panel = new Vsprite(0, 0, 0, 0, kPanel);
    m_ball = new Vsprite(0, 0, 12, 12, kBall);
    m_ball->setCenter(6, 6);
    m_marker = new Vsprite(0, 0, 8, 8, kMarker);
    m_marker->setCenter(4, 4);
    add(m_ground);
    add(m_panel);
    add(m_ball);
    add(m_marker);
    layout();
    m_ball->setXyi(m_width / 2, m_height * 3 / 4);
    while (isRunning()) {
        screenResize();
        handleKeys();
        handleDrag();
        render();
        waitMs(32);
    }
    removeAllStar();
}

void Golf::handleKeys() {
    for (char k = keyGet(); k != 0; k = keyGet()) {
        switch (k) {
            case 1: case '4': m_ball->addXy(-kStep, 0); break;
            case 2: case '6': m_ball->addXy(kStep, 0); break;
            case 3: case '2': m_ball->addXy(0, -kStep); break;
            case 4: case '8': m_ball->addXy(0, kStep); break;
            case 5: m_marker->setXyi(m_touchX, m_touchY); break;
            case '5': case '\n': case ' ': m_ball->setXyi(m_width / 2, m_height * 3 / 4); break;
            default: break;
        }
    }
}

// A drag moves the translucent panel.
void Golf::handleDrag() {
    int dx = m_dragX.exchange(0), dy = m_dragY.exchange(0);
    if (dx != 0 || dy != 0) m_panel->addXy(dx * 32768, dy * 32768);
}
