// The swing meter: the bar climbs until the player stops it for power; under
// the Championship rules it then runs back, and a second stop against the
// mark near its foot sets the shot's curve. Both stops take the same keys.
#include "Golf.h"

#include <algorithm>

#include "ShotRules.h"
#include "Vphob.h"
#include "Vsprite.h"

namespace {

// The meter is 100 pixels high, one a percent; the part past the start hangs below its foot.
const int kMeterHeight = 100;
const int kMeterWidth = 24;
const int kPower = static_cast<int>(0xFFFF8040);
const int kRunningBack = static_cast<int>(0xFFFFF060);

bool stopsMeter(char k) { return k == Key::Swing || k == Key::Touch || k == Key::Enter || k == Key::Space; }

// The pixel row of a meter reading, from the meter's top.
int rowOf(int reading) { return kMeterHeight - (reading >> 16); }

}  // namespace

void Golf::makeMeter() {
    m_meterFrame = new Vsprite();
    m_meterFrame->setScale(m_hudScale);
    m_meterBar = new Vsprite();
    m_meterFrame->add(m_meterBar);
    const int shades[4] = {static_cast<int>(0x80E0E0E0), static_cast<int>(0x80A0A0A0),
                           static_cast<int>(0x80606060), static_cast<int>(0x80202020)};
    for (int i = 0; i < 4; i++) m_meterFrame->add(new Vsprite(0, i * 25, kMeterWidth, 25, shades[i]));
    makeSecondStop();
}

// What the second stop adds to the meter: the stretch past the start, the
// window round the mark, the mark, and a line where the power was stopped.
void Golf::makeSecondStop() {
    m_meterBack = new Vsprite();
    int past = -(ShotRules::kPastStart >> 16);
    m_meterBack->add(new Vsprite(0, kMeterHeight, kMeterWidth, past, static_cast<int>(0x70E02010)));
    int windowTop = rowOf(ShotRules::kMark + ShotRules::kWindow);
    m_meterBack->add(new Vsprite(kMeterWidth, windowTop, 3, kMeterHeight - windowTop, static_cast<int>(0xFF40C040)));
    m_meterBack->add(new Vsprite(-4, rowOf(ShotRules::kMark) - 1, kMeterWidth + 8, 2, static_cast<int>(0xFFFFFFFF)));
    m_powerLine = new Vsprite(0, 0, kMeterWidth, 1, kPower);
    m_meterBack->add(m_powerLine);
}

void Golf::startSwing() {
    m_turnKey = Key::None;
    m_mishit = false;
    m_curve = 0;
    m_curveKind = ShotRules::Curve::Straight;
    m_aimMarker->off();
    hideLandingMark();
    // The meter's foot by the ball, within the screen: a ball picture far
    // taller than the screen puts no sum out of range.
    int bottom = std::max(0, std::min(m_height - 8, m_ball->m_y1));
    m_meterFrame->setXyi(m_width * 3 / 4 - fmul(kMeterWidth / 2, m_hudScale), bottom - fmul(kMeterHeight, m_hudScale));
    m_meterBack->off();
    if (ShotRules::hasSecondStop(m_shotRules->m_ruleSet)) m_meterFrame->add(m_meterBack);
    add(m_meterFrame);
    m_phob->setVelocity(0, 0, 0);
    m_power = 0;
    render();
    forceSet();
    m_state = GameState::Meter;
}

void Golf::forceSet() {
    char k = keyGet();
    if (k == Key::Cancel) {
        m_meterFrame->off();
        m_state = GameState::Aiming;
        return;
    }
    int next = ShotRules::meterAfterFrame(m_club, m_power, m_frameMs);
    if (m_power == 0 || (m_power < ShotRules::kFullPower && !stopsMeter(k))) {
        m_power = next;
        showMeterBar(next, kPower);
        return;
    }
    if (stopsMeter(k) && ShotRules::hasSecondStop(m_shotRules->m_ruleSet)) {
        startRunningBack();
        return;
    }
    m_meterFrame->off();
    if (!stopsMeter(k)) spoilSwing();
    swingNow();
}

// A meter that ran full spoils the swing: 10 to 15 degrees off line.
void Golf::spoilSwing() {
    sound(String::intern("bad"));
    m_mishit = true;
    shotNote(String::intern("Mishit!"));
    int e = fmul(fran(), 456) + 910;
    m_aim += fran() < 16384 ? -e : e;
}

void Golf::swingNow() { m_state = m_club == ShotRules::kPutter ? GameState::Putt : GameState::FullSwing; }

void Golf::startRunningBack() {
    m_powerLine->setXyi(0, rowOf(m_power));
    m_backReading = ShotRules::backFrom(m_power);
    showMeterBar(m_backReading, kRunningBack);
    m_state = GameState::Accuracy;
}

// The second stop: the reading where the bar stops sets the curve; a bar
// that ran out past the start stops by itself, with the sound of a spoiled swing.
void Golf::accuracySet() {
    char k = keyGet();
    if (k == Key::Cancel) {
        m_meterFrame->off();
        m_state = GameState::Aiming;
        return;
    }
    if (!stopsMeter(k) && m_backReading > ShotRules::kPastStart) {
        m_backReading = ShotRules::meterBackAfterFrame(m_club, m_backReading, m_frameMs);
        showMeterBar(m_backReading, kRunningBack);
        return;
    }
    m_meterFrame->off();
    if (!stopsMeter(k)) sound(String::intern("bad"));
    m_curve = ShotRules::curveAngle(m_backReading);
    m_curveKind = ShotRules::curveKind(m_backReading);
    swingNow();
}

// The bar from the meter's foot up to a reading, or down into the stretch past the start.
void Golf::showMeterBar(int reading, int color) {
    int p = reading >> 16;
    if (reading >= 0) {
        m_meterBar->setWidthHeight(kMeterWidth, p);
        m_meterBar->setXyi(0, kMeterHeight - p);
    } else {
        m_meterBar->setWidthHeight(kMeterWidth, -(reading / 65536));
        m_meterBar->setXyi(0, kMeterHeight);
    }
    m_meterBar->setColor(color);
}
