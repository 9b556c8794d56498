// A window resized or turned into another size class (another font, other
// buttons): the menus and panels are made again in the new ones, each with
// its selection and its texts as they were. This runs where the game applies
// a new size, between frames, so no loop holds a menu half made.
#include "Golf.h"

#include <vector>

#include "Vmenu.h"
#include "Vtext.h"

namespace {

// The key of a list menu's selection; -1 for a button menu, whose
// selection is only the last button touched, fading.
int selectedKey(ref<Vmenu> menu) {
    return menu->m_buttonSize == 0 && menu->m_selected ? menu->m_selected->getId() : -1;
}

void selectKey(ref<Vmenu> menu, int key) {
    if (key >= 0 && menu->m_buttonSize == 0) menu->select(key);
}

// A button's entry is the last child of its slot.
ref<Vsprite> entryOf(ref<Vsprite> slot) {
    ref<Vsprite> entry = slot->getChild();
    while (entry && entry->m_next) entry = entry->m_next;
    return entry;
}

void letGo(ref<Vsprite> s) {
    s->off();
    s->removeAllStar();
}

// The text and counter of a label of the old panel on its new one.
void carryLabel(ref<Vtext> from, ref<Vtext> to) {
    to->setText(from->m_text);
    if (from->m_fieldLength > 0) to->setNumber(from->getNumber());
}

}  // namespace

void Golf::restyle() {
    takeSizeClass();
    remakeControlMenus();
    remakeInfoPanel();
    remakeClubMenu();
    remakeMainMenu(m_mainMenu->m_selected ? m_mainMenu->m_selected->getId() : Key::NewGame);
    remakeAboutPanel();
    m_meterFrame->setScale(m_hudScale);
    remakeShotNote();
}

void Golf::remakeControlMenus() {
    int perspective = selectedKey(m_perspectiveMenu), overhead = selectedKey(m_overheadMenu);
    letGo(m_perspectiveMenu);
    letGo(m_overheadMenu);
    m_perspectiveMenu = makePerspectiveMenu();
    m_overheadMenu = makeOverheadMenu();
    selectKey(m_perspectiveMenu, perspective);
    selectKey(m_overheadMenu, overhead);
}

void Golf::remakeInfoPanel() {
    ref<Vtext> before[] = {m_holeLabel, m_parLabel, m_scoreLabel, m_distanceLabel, m_clubLabel, m_windLabel};
    letGo(m_infoPanel);
    makeInfoPanel();
    ref<Vtext> after[] = {m_holeLabel, m_parLabel, m_scoreLabel, m_distanceLabel, m_clubLabel, m_windLabel};
    for (size_t i = 0; i < sizeof before / sizeof before[0]; i++) carryLabel(before[i], after[i]);
    if (m_match.isOn()) widenPanelForScore();
    m_arrowAngle = -1;  // the new arrow is drawn afresh
    windArrow();
}

void Golf::remakeClubMenu() {
    int selected = m_clubMenu->selectedOrdinal();
    letGo(m_clubMenu);
    m_clubMenu = makeClubMenu();
    m_clubMenu->selectOrdinal(selected);
}

// The message keeps its words; the line breaks it took for the old font go.
void Golf::remakeShotNote() {
    if (!m_shotNote) return;
    ref<Vtext> line = static_cast<Vtext*>(m_shotNote->getChild().get());
    ref<StringBuffer> b = sbinit(line->m_text);
    for (int i = 0; i + 1 < b->m_length; i++) {
        if (b->m_buffer[i] == ',' && b->m_buffer[i + 1] == '\n') b->m_buffer[i + 1] = ' ';
    }
    shotNote(b->toString());
}

// A list menu's entries are in the screen's font (the large font comes
// with the large buttons, so the font tells the class).
bool Golf::inScreenFont(ref<Vmenu> menu) {
    for (ref<Vsprite> slot = menu->getChild(); slot; slot = slot->m_next) {
        ref<Vtext> text = dynamic_cast<Vtext*>(entryOf(slot).get());
        if (text) return text->m_font == Vtext::m_fontDefault;
    }
    return true;
}

// The entries are taken off their buttons, set in the screen's font and
// put on new buttons; the objects stay, so whoever holds one may change it.
void Golf::restyleListMenu(ref<Vmenu> menu, const int* hole) {
    int selected = menu->m_selected ? menu->m_selected->getId() : -1;
    std::vector<ref<Vsprite>> entries;
    for (ref<Vsprite> slot = menu->getChild(); slot; slot = slot->m_next) {
        ref<Vsprite> entry = entryOf(slot);
        if (entry) entries.push_back(entry);
    }
    for (ref<Vsprite>& entry : entries) entry->off();
    menu->off();
    menu->removeAllStar();
    menu->m_selected = nullptr;
    menu->setWidthHeight(0, 0);
    for (ref<Vsprite>& entry : entries) {
        ref<Vtext> text = dynamic_cast<Vtext*>(entry.get());
        if (text) text->setText(Vtext::m_fontDefault, text->m_text);
        menu->addSpaced(entry);
    }
    if (selected >= 0) menu->select(selected);
    fitListMenu(menu, hole);
}
