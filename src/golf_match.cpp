// Two to four players at one screen: the turns, each player's ball and
// strokes, the other balls on the ground and on the map, the stored match.
#include "Golf.h"

#include "MatchRecord.h"
#include "ShotRules.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "VpolyTerrain.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Vector.h"

namespace {

const int kOtherBallMark = 40960;  // as the ball's own mark on the map
const int kTagSize = 6;          // the tag over a ball, pixels
const int kMapMarkSize = 5;      // a ball on the map, pixels
const int kTagDepth = 0x7FFFFE;  // just before the perspective view

ref<String> text(const std::string& s) { return String::copyOf(s.c_str(), static_cast<int>(s.size())); }

}  // namespace

// Red, yellow, sky blue, magenta: apart from the grass, the sand and the water.
const int Golf::m_playerColors[Match::kMostPlayers] = {
    static_cast<int>(0xFFE02020), static_cast<int>(0xFFFFE020), static_cast<int>(0xFF40C0FF),
    static_cast<int>(0xFFE040E0)};

void Golf::startMatchAt(int course, int count, const Match::Control* controls) {
    m_startCourse = course;
    m_startHole = 0;
    m_startPlayers = count;
    for (int i = 0; i < count && i < Match::kMostPlayers; i++) m_startControls[i] = controls[i];
}

// The tee of a new hole, or the lie of a resumed one, for the player whose turn it is.
void Golf::matchHoleStart() {
    if (!m_matchResumed) {
        const int* row = m_holeCoords[m_course * 18 + m_hole];
        m_match.startHole(m_hole, row[0] * 32768, row[1] * 32768);
    }
    m_matchResumed = false;
    m_turnPending = false;
    makeOtherBalls();
    takeTurn(m_match.current());
    shotNote(turnNote());
    saveMatch();
}

// Once a shot has ended: the ball and strokes kept, the next player on.
void Golf::passTurn() {
    m_turnPending = false;
    bool holed = m_ballHoled;
    ref<StringBuffer> b = sbinit(String::intern(""));
    if (holed) {
        b->append(text(m_match.player(m_match.current()).name));
        b->append(String::intern(" holed out in "));
        b->append(m_strokes);
        b->append('\n');
    }
    ref<String> before = b->toString();
    keepTurn();
    m_match.advance(m_cup->getWx(), m_cup->getWz());
    for (int i = 0; i < m_trail.length; i++) {
        if (m_trail[i]) m_trail[i]->off();
    }
    takeTurn(m_match.current());
    ref<String> turn = turnNote();
    ref<StringBuffer> note = sbinit(before);
    note->append(turn);
    shotNote(note->toString());
    saveMatch();
}

ref<String> Golf::turnNote() {
    const Match::Player& p = m_match.player(m_match.current());
    ref<StringBuffer> b = sbinit(text(p.name));
    b->append(String::intern(p.control == Match::Control::Person ? " to play" : " (computer) to play"));
    return b->toString();
}

void Golf::keepTurn() {
    Match::Player& p = m_match.player(m_match.current());
    p.strokes = m_strokes;
    if (p.holed) return;
    p.ballX = m_ball->getWx();
    p.ballZ = m_ball->getWz();
}

// The player's ball, strokes and golfer; the camera behind the ball as
// after any shot (from the tee, towards the hole's aiming point).
void Golf::takeTurn(int player) {
    const Match::Player& p = m_match.player(player);
    m_strokes = p.strokes;
    m_ballHoled = false;
    m_golferImage = p.female ? Picture::Female : Picture::Male;
    int y = m_terrain->getHeight(p.ballX, p.ballZ);
    m_shotFrom->m_x = p.ballX;
    m_shotFrom->m_y = y;
    m_shotFrom->m_z = p.ballZ;
    if (!m_ball->isLinked()) m_perspective->add(m_ball);
    if (!m_ballShadow->isLinked()) m_perspective->add(m_ballShadow);
    if (!m_mapBall->isLinked()) m_map->add(m_mapBall);
    if (!m_mapBallHeight->isLinked()) m_map->add(m_mapBallHeight);
    m_ballShadow->setWxyz(p.ballX, y, p.ballZ);
    m_mapBall->setXy(p.ballX, p.ballZ);
    m_mapBallHeight->setXy(p.ballX, p.ballZ);
    backToShotStart();
    placeOtherBalls();
}

// The ball of the player whose turn it was went in: the hole ends when
// every ball has.
void Golf::matchHoled() {
    m_ballHoled = true;
    m_match.player(m_match.current()).strokes = m_strokes;
    m_match.holeOut();
    if (m_match.holeDone()) {
        matchScoreCard();
        return;
    }
    m_turnPending = true;
}

// A ball, its tag and its map mark for every player; the ones of the player
// whose turn it is stay off.
void Golf::makeOtherBalls() {
    for (int i = 0; i < Match::kMostPlayers; i++) {
        if (m_otherTags[i]) m_otherTags[i]->off();
        m_otherBalls[i] = nullptr;
        m_otherTags[i] = nullptr;
        m_otherMapBalls[i] = nullptr;
        if (i >= m_match.count()) continue;
        m_otherBalls[i] = spriteTerrain(Picture::Ball, 0, 0, 3640, 20480);
        m_otherBalls[i]->off();
        m_otherTags[i] = new Vsprite(0, 0, kTagSize, kTagSize, m_playerColors[i]);
        m_otherTags[i]->setZ(kTagDepth);
        m_otherMapBalls[i] = new Vsprite(0, 0, kMapMarkSize, kMapMarkSize, m_playerColors[i]);
        m_otherMapBalls[i]->setScaleMin(mapMarkScale(kOtherBallMark));
    }
}

void Golf::placeOtherBalls() {
    for (int i = 0; i < m_match.count(); i++) {
        const Match::Player& p = m_match.player(i);
        bool shown = i != m_match.current() && !p.holed;
        if (!shown) {
            m_otherBalls[i]->off();
            m_otherTags[i]->off();
            m_otherMapBalls[i]->off();
            continue;
        }
        m_otherBalls[i]->setWxyz(p.ballX, m_terrain->getHeight(p.ballX, p.ballZ), p.ballZ);
        if (!m_otherBalls[i]->isLinked()) m_perspective->add(m_otherBalls[i]);
        int half = kMapMarkSize / 2;
        m_otherMapBalls[i]->setXy(p.ballX - half * 32768, p.ballZ - half * 32768);
        if (!m_otherMapBalls[i]->isLinked()) m_map->add(m_otherMapBalls[i]);
    }
}

// Each frame: the tags over the other balls where the perspective view
// shows them (where they were drawn last).
void Golf::placeBallTags() {
    bool view = m_perspective && m_perspective->isLinked();
    for (int i = 0; i < m_match.count(); i++) {
        ref<Vsprite> ball = m_otherBalls[i], tag = m_otherTags[i];
        if (!ball || !tag) continue;
        bool seen = view && ball->isLinked() && ball->m_hidden == 0 && ball->m_x1 > 0 && ball->m_x0 < m_width &&
                    ball->m_y1 > 0 && ball->m_y0 < m_height;
        if (!seen) {
            tag->off();
            continue;
        }
        int x = (ball->m_x0 + ball->m_x1 - kTagSize) / 2, y = ball->m_y0 - kTagSize - 2;
        tag->setXyi(x, y);
        if (!tag->isLinked()) add(tag);
    }
}

// The panel's score line in a match: the player's name, the score against
// the par of the holes played and the strokes so far.
void Golf::showMatchStrokes() {
    int who = m_match.current();
    if (who == Match::kNobody) return;
    const Match::Player& p = m_match.player(who);
    int par = 0;
    for (int h = 0; h < m_match.hole(); h++) par += m_par[h];
    int total = m_match.total(who), against = total - par;
    ref<StringBuffer> lead = sbinit(text(p.name));
    lead->append(' ');
    showScore(lead->toString(), against, total + m_strokes);
    widenPanelForScore();
}

// A long name widens the panel for the match.
void Golf::widenPanelForScore() {
    int right = (m_scoreLabel->getX() >> 15) + m_scoreLabel->getWidth() + Vsprite::m_inset;
    if (right > m_infoPanel->getWidth()) m_infoPanel->setWidthHeight(right, m_infoPanel->getHeight());
}

// After the 18th hole the same players go on with the next course.
void Golf::nextMatch() {
    Match::Player players[Match::kMostPlayers];
    int count = m_match.count();
    for (int i = 0; i < count; i++) players[i] = m_match.player(i);
    m_match.begin(count, m_course);
    for (int i = 0; i < count; i++) {
        m_match.player(i).name = players[i].name;
        m_match.player(i).female = players[i].female;
        m_match.player(i).control = players[i].control;
    }
}

// A stored match is the round in progress: it is resumed as it was left.
void Golf::loadStoredMatch() {
    if (!MatchRecord::load(*m_display, m_match)) return;
    m_course = m_match.course();
    m_hole = m_match.hole();
    m_matchResumed = true;
    m_practice = false;
}

// A match whose last hole is done is over: no match is stored.
void Golf::saveMatch() { MatchRecord::save(*m_display, m_match.holeDone() ? Match() : m_match); }

// A new round replaces the stored match, whether or not it was loaded.
void Golf::leaveMatch(bool keepStored) {
    if (!keepStored) MatchRecord::save(*m_display, Match());
    if (!m_match.isOn()) return;
    m_match.clear();
    m_golferImage = (prefRead(4) & 2) != 0 ? Picture::Female : Picture::Male;
    m_infoPanel->setWidthHeight(m_soloPanelWidth, m_infoPanel->getHeight());
    for (int i = 0; i < Match::kMostPlayers; i++) {
        if (m_otherTags[i]) m_otherTags[i]->off();
    }
}
