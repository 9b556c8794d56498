// The menus, panels and heads-up objects built once at start-up.
#include "Golf.h"

#include "Vdisplay.h"
#include "Vfont.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "Vpolyn.h"
#include "Vswf.h"
#include "Vtext.h"

namespace {

const int kTeal = static_cast<int>(0x80008080);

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

// Returns the side of a touch button in pixels, or 0 for text menus on screens under 176 either
// way. Wide screens are judged by height, others by width: 240 by 320 and 320 by 240 both give 48,
// 480 by 320 gives 72.
int buttonSizeFor(int w, int h) {
    if (w < 176 || h < 176) return 0;
    int m = w > 293 ? h : w;
    return m < 294 ? 48 : 72;
}

// The smallest font is tested first, so one short side is enough to choose it: 176 by 208 gets
// f10, 240 by 320 gets f13, and f16 needs at least 320 both ways.
const char* fontFor(int w, int h) {
    if (h < 161 || w < 177) return "f10.bin";
    if (w < 320 || h < 320) return "f13.bin";
    return "f16.bin";
}

}  // namespace

// Order matters: the inset, picture library, default font and colours are shared statics, set
// before the menus and panels that are built with them. m_buttonSize must also be known first, as
// it decides between touch and text menus.
void Golf::menuMake() {
    Vsprite::m_inset = 2;
    Vtext::m_textcolorDefault = static_cast<int>(0xFFFFFFFF);
    Vmenu::m_lib = m_images;
    Vmenu::m_mouse = true;
    m_buttonSize = buttonSizeFor(m_width, m_height);
    readStoredSettings();
    readExtraPrefs();
    ref<Vfont> font = new Vfont();
    font->open(String::intern(fontFor(m_width, m_height)));
    Vtext::m_fontDefault = font;
    Vmenu::m_colorDefault = kTeal;
    menuMakeMain(new Vmenu());
    m_perspectiveMenu = makePerspectiveMenu();
    m_overheadMenu = makeOverheadMenu();
    m_clubMenu = new Vmenu();
    for (const ref<String>& label : m_clubs) m_clubMenu->add(label);
    makeCard();
    makeInfoPanel();
    makeMeter();
    makeAboutPanel();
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

// Makes either touch buttons or text lines. Only the touch form sets the menu's own m_buttonSize,
// and holeInit, sizeInit2 and screenResize tell the two forms apart by it.
ref<Vmenu> Golf::makePerspectiveMenu() {
    ref<Vmenu> menu = new Vmenu();
    if (m_buttonSize != 0) {
        menu->m_buttonSize = m_buttonSize;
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

// Built in the same two forms as the perspective menu, with zoom and four directions in place of
// the club and swing entries.
ref<Vmenu> Golf::makeOverheadMenu() {
    ref<Vmenu> menu = new Vmenu();
    if (m_buttonSize != 0) {
        menu->m_buttonSize = m_buttonSize;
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

// The card's lines are laid out afresh for each showing (golf_card.cpp).
void Golf::makeCard() { m_card = new Vsprite(); }

// The lines start with long sample texts, such as "Wind 99 mph", so the panel is wide enough
// before real values replace them.
void Golf::makeInfoPanel() {
    m_infoPanel = new Vsprite(2, 2, 0, 0, kTeal);
    m_holeLabel = m_infoPanel->addBottom(String::intern("Hole "), 2);
    m_parLabel = m_infoPanel->addBottom(String::intern("Par 3  Shot "), 2);
    m_scoreLabel = m_infoPanel->addBs(String::intern("Score +99 (999)"));
    m_distanceLabel = m_infoPanel->addBottom(String::intern("Yards "), 3);
    m_clubLabel = m_infoPanel->addBs(String::intern("PT-100"));
    m_windLabel = m_infoPanel->addBs(String::intern("Wind 99 mph"));
    m_windArrow = new Vpolyn();
    m_arrowReader = new Vswf();
    m_windArrow->setWidthHeight(24, 24);
    bool small = m_height < 161 || m_width < 177;
    // The arrow after the widest wind the label tells, the panel wide enough for it.
    int x = m_windLabel->getX() + (m_windLabel->getWidth() + 2) * 32768;
    // x is 17.15, so it is shifted down to pixels: a label at 2 that is 70 wide puts the arrow at
    // 74, and with an inset of 2 the panel must reach 96. The panel is only ever widened here.
    int arrowRight = (x >> 15) + 20 + Vsprite::m_inset;
    if (m_infoPanel->getWidth() < arrowRight) m_infoPanel->setWidthHeight(arrowRight, m_infoPanel->getHeight());
    int y = m_windLabel->getY() - (small ? 8 : 6) * 32768;
    m_windArrow->setXy(x, y);
    m_infoPanel->addTail(m_windArrow);
    // Called once the label and the arrow both exist.
    wind();
}

void Golf::makeMeter() {
    m_meterFrame = new Vsprite();
    m_meterBar = new Vsprite();
    m_meterFrame->add(m_meterBar);
    const int shades[4] = {static_cast<int>(0x80E0E0E0), static_cast<int>(0x80A0A0A0),
                           static_cast<int>(0x80606060), static_cast<int>(0x80202020)};
    // Four bands of 25 pixels, light to dark going down, make a scale 100 pixels tall.
    for (int i = 0; i < 4; i++) m_meterFrame->add(new Vsprite(0, i * 25, 24, 25, shades[i]));
}

void Golf::makeAboutPanel() {
    m_aboutPanel = new Vsprite(0, 0, 200, 0, 0);
    m_aboutPanel->addCenterBs(String::intern("Brambleton Golf 2.03"));
    // The list carries its own end, a nullptr, which must stay last when lines are added.
    addCredits(kCredits);
}
