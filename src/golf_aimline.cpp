// Where the chosen club's full shot would come down with no wind (the
// putter's: where the putt would stop), marked by the same yellow ring on the
// overhead map, at the end of dots from the ball along the aim, and on the
// ground seen from behind the ball.
#include "Golf.h"

#include "ShotPreview.h"
#include "VpolyTerrain.h"
#include "Vsprite.h"
#include "Vterrain.h"

namespace {

const int kAimDots = 12;
const int kAimDotMark = 16384;   // a dot on the map: at least 5 pixels
const int kMapLandingMark = 28672;  // the landing ring on the map: at least 21 pixels
// The ring behind the ball stands this far above the ground where it lies,
// so that the ground round it does not cover its foot.
const int kAboveGround = 10923;  // a foot

}  // namespace

ShotPreview& Golf::previewShot() {
    if (!m_shotPreview) m_shotPreview = new ShotPreview();
    m_shotPreview->fly(*this, m_club, m_aim);
    return *m_shotPreview;
}

// Computed when the map opens: the aim and the club cannot change while it shows.
void Golf::showAimLine() {
    if (!m_aimLine) m_aimLine = new Vsprite();
    m_aimLine->removeAll();
    ShotPreview& landing = previewShot();
    int bx = m_ball->getWx(), bz = m_ball->getWz();
    int64_t dx = int64_t(landing.m_x) - bx, dz = int64_t(landing.m_z) - bz;
    for (int i = 1; i < kAimDots; i++) {
        ref<Vsprite> dot = sprite2d(m_aimLine, Picture::Ball, 0, 0, 0, mapMarkScale(kAimDotMark));
        dot->setScale(4096);
        dot->setAlpha(24576);
        dot->setXy(static_cast<int>(bx + dx * i / kAimDots), static_cast<int>(bz + dz * i / kAimDots));
    }
    ref<Vsprite> mark = sprite2d(m_aimLine, Picture::LandingMark, 0, 0, 0, mapMarkScale(kMapLandingMark));
    mark->setScale(8192);
    // Seen from above, the ring's middle marks the spot, not its foot.
    mark->setCenter(mark->getWidth() / 2, mark->getHeight() / 2);
    mark->setXy(landing.m_x, landing.m_z);
    if (!m_aimLine->isLinked()) m_map->add(m_aimLine);
}

void Golf::hideAimLine() {
    if (m_aimLine && m_aimLine->isLinked()) m_aimLine->off();
}

// The mark behind the ball follows the aim and the club from frame to frame;
// it goes with the other controls.
void Golf::showLandingMark() {
    if (m_menuHidden) {
        hideLandingMark();
        return;
    }
    ShotPreview& landing = previewShot();
    m_landingMark->setWxyz(landing.m_x, m_terrain->getHeight(landing.m_x, landing.m_z) + kAboveGround, landing.m_z);
    if (!m_landingMark->isLinked()) m_perspective->add(m_landingMark);
}

void Golf::hideLandingMark() {
    if (m_landingMark && m_landingMark->isLinked()) m_landingMark->off();
}
