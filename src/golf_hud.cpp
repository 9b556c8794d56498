// The menus, panels and heads-up objects built once at start-up.
#include "Golf.h"

#include <cstring>

#include "Vdisplay.h"
#include "Vfont.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "Vpolyn.h"
#include "Vswf.h"
#include "Vtext.h"

namespace {


// Credit lines of the title screen, under the title line.
const char* const kCredits[] = {
    "by the Brambleton team", nullptr,
};

// A touch button: the key it stands for and its picture in m_images.
struct Button {
    char key;
    int picture;
};
const Button kPerspectiveButtons[] = {
    {Key::Menu, Picture::IconBack},    {Key::Clubs, Picture::IconClubs},    {Key::Map, Picture::IconOverhead},
    {Key::PadLeft, Picture::IconLeft}, {Key::PadRight, Picture::IconRight}, {Key::Swing, Picture::IconSwing},
};
const Button kOverheadButtons[] = {
    {Key::Menu, Picture::IconBack},     {Key::PadUp, Picture::IconUp},      {Key::MapIn, Picture::IconZoomIn},
    {Key::PadDown, Picture::IconDown},  {Key::MapOut, Picture::IconZoomOut}, {Key::PadLeft, Picture::IconLeft},
    {Key::PadRight, Picture::IconRight},
};

// A large screen: the large font, and buttons and pictures half as large
// again, so that nothing on it is tiny.
bool isLarge(int w, int h) { return w >= 800 && h >= 600; }

int buttonSizeFor(int w, int h) {
    if (isLarge(w, h)) return 108;
    if (w < 176 || h < 176) return 0;
    int m = w > 293 ? h : w;
    return m < 294 ? 48 : 72;
}

const char* fontFor(int w, int h) {
    if (isLarge(w, h)) return "f24.bin";
    if (h < 161 || w < 177) return "f10.bin";
    if (w < 320 || h < 320) return "f13.bin";
    return "f16.bin";
}

}  // namespace

void Golf::menuMake() {
    Vsprite::m_inset = 2;
    Vtext::m_textcolorDefault = static_cast<int>(0xFFFFFFFF);
    Vmenu::m_lib = m_images;
    Vmenu::m_mouse = true;
    readStoredSettings();
    readExtraPrefs();
    takeSizeClass();
    Vmenu::m_colorDefault = kPanelColor;
    menuMakeMain(new Vmenu());
    m_perspectiveMenu = makePerspectiveMenu();
    m_overheadMenu = makeOverheadMenu();
    m_clubMenu = makeClubMenu();
    makeCard();
    makeInfoPanel();
    wind();
    makeMeter();
    makeAboutPanel();
}

// A screen of this size takes other buttons or another font than the
// menus and panels have now.
bool Golf::sizeClassChanges(int w, int h) const {
    return buttonSizeFor(w, h) != m_buttonSize || std::strcmp(fontFor(w, h), m_screenFontName) != 0;
}

// The buttons, scale and font of the screen's size now: every menu, panel
// and card made from here on takes them.
void Golf::takeSizeClass() {
    m_buttonSize = buttonSizeFor(m_width, m_height);
    m_hudScale = isLarge(m_width, m_height) ? 49152 : 32768;
    m_screenFontName = fontFor(m_width, m_height);
    ref<Vfont> font = new Vfont();
    font->open(String::intern(m_screenFontName));
    Vtext::m_fontDefault = font;
}

// When nothing can be read, the settings keep the values they had. Otherwise the stored data goes
// through sanitizePrefs before use.
void Golf::readStoredSettings() {
    if (!m_display->prefsRead(String::intern("brambletongolf"), m_prefs)) return;
    sanitizePrefs();
    // Bit 0 turns the sound off and bit 1 picks the female golfer, so 3 means both. The player's
    // own choice is also kept apart from the current sound state.
    int flags = prefRead(4);
    m_soundOffByPlayer = (flags & 1) != 0;
    m_soundOff = m_soundOffByPlayer;
    m_golferImage = (flags & 2) != 0 ? Picture::Female : Picture::Male;
}

ref<Vmenu> Golf::makePerspectiveMenu() {
    ref<Vmenu> menu = new Vmenu();
    if (m_buttonSize != 0) {
        menu->m_buttonSize = m_buttonSize;
        menu->m_iconScale = m_hudScale;
        menu->setColor(0);
        menu->m_dimAlpha = 24576;
        for (const Button& b : kPerspectiveButtons) menu->addTouch(b.key, b.picture);
        return menu;
    }
    menu->add(String::intern("1 Club"));
    menu->addIcon(String::intern("4 Left"), Picture::IconLeft);
    menu->add(String::intern("5 Swing"));
    menu->addIcon(String::intern("6 Right"), Picture::IconRight);
    menu->add(String::intern("7 Above"));
    menu->add(String::intern("9 Back"));
    mend(menu);
    return menu;
}

ref<Vmenu> Golf::makeOverheadMenu() {
    ref<Vmenu> menu = new Vmenu();
    if (m_buttonSize != 0) {
        menu->m_buttonSize = m_buttonSize;
        menu->m_iconScale = m_hudScale;
        menu->setColor(0);
        menu->m_dimAlpha = 28672;
        for (const Button& b : kOverheadButtons) menu->addTouch(b.key, b.picture);
        return menu;
    }
    menu->add(String::intern("1 In"));
    menu->add(String::intern("3 Out"));
    menu->addIcon(String::intern("2 Up"), Picture::IconUp);
    menu->addIcon(String::intern("8 Down"), Picture::IconDown);
    menu->addIcon(String::intern("4 Left"), Picture::IconLeft);
    menu->addIcon(String::intern("6 Right"), Picture::IconRight);
    menu->add(String::intern("9 Back"));
    mend(menu);
    return menu;
}

ref<Vmenu> Golf::makeClubMenu() {
    ref<Vmenu> menu = new Vmenu();
    for (const ref<String>& label : m_clubs) menu->add(label);
    return menu;
}

// The card's lines are laid out afresh for each showing (golf_card.cpp).
void Golf::makeCard() { m_card = new Vsprite(); }

void Golf::makeInfoPanel() {
    m_infoPanel = new Vsprite(2, 2, 0, 0, kPanelColor);
    m_holeLabel = m_infoPanel->addBottom(String::intern("Hole "), 2);
    m_parLabel = m_infoPanel->addBottom(String::intern("Par 3  Shot "), 2);
    m_scoreLabel = m_infoPanel->addBs(String::intern("Score +99 (999)"));
    m_distanceLabel = m_infoPanel->addBottom(String::intern("Yards "), 3);
    m_clubLabel = m_infoPanel->addBs(String::intern("PT-100"));
    m_windLabel = m_infoPanel->addBs(String::intern("Wind 99 mph"));
    m_windArrow = new Vpolyn();
    m_arrowReader = new Vswf();
    int side = windArrowSide();
    m_windArrow->setWidthHeight(side, side);
    bool small = m_height < 161 || m_width < 177;
    // The arrow after the widest wind the label tells, the panel wide enough for it.
    int x = m_windLabel->getX() + (m_windLabel->getWidth() + 2) * 32768;
    int arrowRight = (x >> 15) + side - 4 + Vsprite::m_inset;
    if (m_infoPanel->getWidth() < arrowRight) m_infoPanel->setWidthHeight(arrowRight, m_infoPanel->getHeight());
    m_soloPanelWidth = m_infoPanel->getWidth();
    int y = m_windLabel->getY() - fmul(small ? 8 : 6, m_hudScale) * 32768;
    m_windArrow->setXy(x, y);
    m_infoPanel->addTail(m_windArrow);
}

// The wind arrow's square, pixels: 24, larger on a large screen.
int Golf::windArrowSide() const { return fmul(24, m_hudScale); }

void Golf::makeAboutPanel() {
    m_aboutPanel = new Vsprite(0, 0, fmul(200, m_hudScale), 0, 0);
    m_aboutPanel->addCenterBs(String::intern("Brambleton Golf 2.03"));
    addCredits(kCredits);
}
