// The information panel's texts that change during a hole: the stroke about
// to be played, the round's score and the wind.
#include "Golf.h"

#include "ShotRules.h"
#include "Vtext.h"

namespace {

// The wind moves the air at m_windSpeed x 6.007 yards per 32768 time units
// of the flight, which runs 32 units a millisecond: yards a second are
// 0.9766 of that, and a yard a second is 2.045 miles an hour.
int milesAnHour(int windSpeed) {
    int64_t yardsPerSecond = (int64_t(windSpeed) * 196836 >> 15) * 1000 / 1024;
    return static_cast<int>((yardsPerSecond * 2045 / 1000 + 16384) >> 15);
}

const int kYard = 32766;
const int kToldFoot = 10922;
const int kFeetBelow = 1092200;  // 33.3 yards

}  // namespace

// With the putter, distances under 33 yards are told in feet.
bool Golf::inFeet(int distance, int club) { return club == ShotRules::kPutter && distance < kFeetBelow; }

int Golf::toldDistance(int distance, int club) { return inFeet(distance, club) ? distance / kToldFoot : distance / kYard; }

// "Shot 2" beside the par; the score against the par of the holes finished
// (E for even), then the strokes of the round so far.
void Golf::showStrokes() {
    m_parLabel->setNumber(m_strokes + 1);
    if (m_match.isOn()) {
        showMatchStrokes();
        return;
    }
    showScore(String::intern("Score "), m_roundScore - m_roundPar, m_roundScore + m_strokes);
}

// The score line: its lead, the score against par (E for even) and the strokes.
void Golf::showScore(ref<String> lead, int against, int strokes) {
    ref<StringBuffer> b = sbinit(lead);
    if (against == 0) {
        b->append('E');
    } else {
        b->append(against > 0 ? '+' : '-');
        b->append(against > 0 ? against : -against);
    }
    b->append(String::intern(" ("));
    b->append(strokes);
    b->append(')');
    m_scoreLabel->setText(b->toString());
}

void Golf::showWind() {
    if (!m_windLabel) return;
    ref<StringBuffer> b = sbinit(String::intern("Wind "));
    b->append(milesAnHour(m_windSpeed));
    b->append(String::intern(" mph"));
    m_windLabel->setText(b->toString());
}
