// The aim line on the overhead map: dots from the ball along the aim to
// where a full swing of the chosen club would come down with no wind (the
// putter's: where the putt would stop), and a mark there.
#include "Golf.h"

#include "ShotPreview.h"
#include "Vsprite.h"

namespace {

const int kAimDots = 12;
const int kAimDotMark = 16384;   // a dot on the map: at least 5 pixels
const int kLandingMark = 57344;  // the landing mark: at least 14 pixels

}  // namespace

// Computed when the map opens: the aim and the club cannot change while it shows.
void Golf::showAimLine() {
    if (!m_aimLine) {
        m_aimLine = new Vsprite();
        m_shotPreview = new ShotPreview();
    }
    m_aimLine->removeAll();
    m_shotPreview->fly(*this, m_club, m_aim);
    int bx = m_ball->getWx(), bz = m_ball->getWz();
    int64_t dx = int64_t(m_shotPreview->m_x) - bx, dz = int64_t(m_shotPreview->m_z) - bz;
    for (int i = 1; i < kAimDots; i++) {
        ref<Vsprite> dot = sprite2d(m_aimLine, Picture::Ball, 0, 0, 0, mapMarkScale(kAimDotMark));
        dot->setScale(4096);
        dot->setAlpha(24576);
        dot->setXy(static_cast<int>(bx + dx * i / kAimDots), static_cast<int>(bz + dz * i / kAimDots));
    }
    ref<Vsprite> landing = sprite2d(m_aimLine, Picture::BallShadow, 0, 0, 0, mapMarkScale(kLandingMark));
    landing->setScale(16384);
    landing->setXy(m_shotPreview->m_x, m_shotPreview->m_z);
    if (!m_aimLine->isLinked()) m_map->add(m_aimLine);
}

void Golf::hideAimLine() {
    if (m_aimLine && m_aimLine->isLinked()) m_aimLine->off();
}
