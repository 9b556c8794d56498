// The message after a shot: how far the ball went and where it lies, the
// water, out of bounds or a spoiled swing; a teal panel like the
// information panel, beside it at the top, until the next key.
#include "Golf.h"

#include <algorithm>

#include "ShotRules.h"
#include "Vector.h"
#include "Vfont.h"
#include "Vpolyn.h"
#include "VpolyTerrain.h"
#include "Vtext.h"

namespace {

const int kGap = 2;

// Where the ball lies, by the kind of ground; the stands among the holes by course.
const char* const kLies[GROUND_KINDS] = {"off the course", nullptr, "rough", "fairway", "on the green",
                                         "in the bunker", "in the water"};
const char* const kStands[3] = {"in the trees", "in the scrub", "in the heather"};
// How the second stop sent the ball, by ShotRules::Curve; a putt's line only turns.
const char* const kCurves[4] = {"", "Draw\n", "Fade\n", "Slice!\n"};
const char* const kPuttLines[4] = {"", "Pulled left\n", "Pushed right\n", "Pushed wide!\n"};

}  // namespace

// The panel's lowest row on the screen, its wind arrow's included.
int Golf::panelBottom() {
    if (!m_infoPanel) return 0;
    int top = m_infoPanel->getY() >> 15;
    int arrow = m_windArrow ? (m_windArrow->getY() >> 15) + m_windArrow->getHeight() : 0;
    return top + std::max(m_infoPanel->getHeight(), arrow);
}

ref<String> Golf::lieName(int x, int z) {
    Ground g = m_terrain->groundAt(x, z);
    if (g == Ground::Patch) return String::intern(kStands[m_course]);
    return String::intern(kLies[static_cast<int>(g)]);
}

// "Drive 243 yards, fairway": from the tee a drive, with the putter a putt;
// above it a line on a curving shot.
void Golf::noteRest() {
    int bx = m_ball->getWx(), bz = m_ball->getWz();
    int d = groundDistance(m_shotFrom->m_x, m_shotFrom->m_z, bx, bz);
    const int* row = m_holeCoords[m_course * 18 + m_hole];
    bool fromTee = (m_shotFrom->m_x >> 15) == row[0] && (m_shotFrom->m_z >> 15) == row[1];
    bool putt = m_clubOfShot == ShotRules::kPutter;
    int curve = static_cast<int>(m_curveKind);
    ref<StringBuffer> b = sbinit(String::intern(m_mishit ? "Mishit!\n" : putt ? kPuttLines[curve] : kCurves[curve]));
    b->append(String::intern(putt ? "Putt " : fromTee ? "Drive " : "Shot "));
    b->append(toldDistance(d, m_clubOfShot));
    b->append(String::intern(inFeet(d, m_clubOfShot) ? " feet, " : " yards, "));
    b->append(lieName(bx, bz));
    shotNote(b->toString());
}

void Golf::shotNote(ref<String> text) {
    shotNoteOff();
    if (!Vtext::m_fontDefault) return;
    m_shotNote = new Vsprite(0, 0, 0, 0, kPanelColor);
    m_shotNote->addBs(text);
    placeShotNote();
}

void Golf::shotNoteOff() {
    if (!m_shotNote) return;
    m_shotNote->off();
    m_shotNote->removeAllStar();
    m_shotNote = nullptr;
}

// Right of the information panel when it fits there, else under it; a line
// too long for the screen breaks after its commas.
void Golf::placeShotNote() {
    if (!m_shotNote) return;
    ref<Vtext> line = static_cast<Vtext*>(m_shotNote->getChild().get());
    int panelRight = m_infoPanel ? (m_infoPanel->getX() >> 15) + m_infoPanel->getWidth() : 0;
    int besideRoom = m_width - panelRight - 2 * kGap;
    if (m_shotNote->getWidth() > m_width - 2 * kGap) {
        ref<StringBuffer> b = sbinit(line->m_text);
        for (int i = 0; i + 1 < b->m_length; i++) {
            if (b->m_buffer[i] == ',' && b->m_buffer[i + 1] == ' ') b->m_buffer[i + 1] = '\n';
        }
        line->setText(b->toString());
        m_shotNote->setWidthHeight(line->getWidth() + 2 * Vsprite::m_inset, line->getHeight());
    }
    m_shotNote->off();
    addTail(m_shotNote);
    int w = m_shotNote->getWidth();
    if (w <= besideRoom) {
        m_shotNote->setXyi(panelRight + kGap + (besideRoom - w) / 2, kGap);
    } else {
        m_shotNote->setXyi((m_width - w) / 2, panelBottom() + kGap);
    }
}
