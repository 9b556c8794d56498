#include "ComputerGolfer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Golf.h"
#include "Host.h"
#include "ShotRules.h"
#include "TouchView.h"
#include "Vmenu.h"
#include "VpolyTerrain.h"
#include "Vterrain.h"

namespace {

const int kCameraSwing = 1024;  // an aim further off the camera swings it round
const int kQueueRoom = 9;
// Game time after which a key that had no effect is pressed again.
const int64_t kRetryMs = 1000;
const int64_t kRepeatMs = 250;
// The camera's eye should be at least a yard above the ground.
const int kLowestEye = 32768;

// Angle a folded to 0..16384, how far it is from straight ahead either way.
int offAngle(int a) {
    int d = a & 32767;
    return d > 16384 ? 32768 - d : d;
}

// Angle a - b wrapped to -16384..16383.
int angleBetween(int a, int b) {
    int d = static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) & 32767;
    return d >= 16384 ? d - 32768 : d;
}

}  // namespace

ComputerGolfer::ComputerGolfer(TouchView& view, GolferSkill skill, uint32_t seed)
    : m_view(view), m_hand(skill, seed) {}

ComputerGolfer::~ComputerGolfer() {}

long ComputerGolfer::predictions() const { return m_planner ? m_planner->predictions() : 0; }

Golf* ComputerGolfer::game() { return dynamic_cast<Golf*>(m_view.getViewport()); }

void ComputerGolfer::act() {
    Golf* g = game();
    if (!g || !m_playing) return;
    if (m_plannerGame != g) {
        m_planner = std::make_unique<ShotPlanner>(*g);
        m_plannerGame = g;
    }
    m_nowMs = Vclock::now();
    keepScore(*g);
    // Keys still queued: the game has not seen the last ones yet.
    if (g->keyWaiting()) return;
    if (m_handBack) {
        leadToMainMenu(*g);
        return;
    }
    switch (g->m_state) {
        case GameState::Aiming: aimAndSwing(*g); break;
        case GameState::Meter: stopMeter(*g); break;
        case GameState::Accuracy: stopBar(*g); break;
        case GameState::FullSwing:
        case GameState::Putt: m_phase = Phase::Aiming; break;
        case GameState::Overhead: press(Key::Map); break;  // back from the map after out of bounds
        case GameState::Scorecard:  // the scorecard, then after a round the best rounds
            if (m_nowMs - std::max(m_stateSince, m_askedAt) >= m_cardMs) press(Key::Swing);
            break;
        case GameState::MainMenu: mainMenu(*g); break;
        default: break;
    }
}

bool ComputerGolfer::playTurn(int holes) {
    act();
    if (m_holeKey >= 0 && m_strokesNow > kMostStrokes) m_failure = "more than " + std::to_string(kMostStrokes) + " strokes";
    if (m_holeKey >= 0 && m_nowMs - m_holeStartMs > kMostMsOnHole) m_failure = "more than ten minutes";
    if (!m_failure.empty()) {
        m_failure = "course " + std::to_string(m_holeKey / 18 + 1) + " hole " + std::to_string(m_holeKey % 18 + 1) +
                    ": " + m_failure;
    }
    return m_failure.empty() && static_cast<int>(m_cards.size()) < holes;
}

// One card per hole: strokes, penalties (water and out of bounds) and game time.
void ComputerGolfer::keepScore(Golf& g) {
    int state = g.m_state;
    if (state == GameState::Aiming && g.m_strokes == 0 && g.m_course * 18 + g.m_hole != m_holeKey) {
        m_holeKey = g.m_course * 18 + g.m_hole;
        m_holeStartMs = m_nowMs;
        m_penalties = 0;
    }
    if (state != m_lastState) {
        bool outOfBounds = state == GameState::Overhead && m_lastState != GameState::Aiming;
        if (state == GameState::Splash || outOfBounds) m_penalties++;
        if (state == GameState::Scorecard && m_expecting) {
            (m_expected.m_kind == ShotResult::Holed ? m_predictedRight : m_predictedWrong)++;
            m_expecting = false;
        }
        if (state == GameState::Scorecard && m_holeKey >= 0) {
            HoleCard c;
            c.m_course = m_holeKey / 18;
            c.m_hole = m_holeKey % 18;
            c.m_par = Golf::m_par[c.m_hole];
            c.m_strokes = g.m_strokes;
            c.m_penalties = m_penalties;
            c.m_ms = m_nowMs - m_holeStartMs;
            m_cards.push_back(c);
            m_holeKey = -1;
        }
        m_lastState = state;
        m_stateSince = m_nowMs;
    }
    m_strokesNow = g.m_strokes;
}

// Plans the shot once per lie, then: the club, the aim, and the swing.
void ComputerGolfer::aimAndSwing(Golf& g) {
    if (g.m_clubMenu && g.m_clubMenu->isLinked()) return;  // the club menu is still choosing
    if (m_phase == Phase::SwingAsked && m_nowMs - m_askedAt < kRetryMs) return;
    int lie[5] = {g.m_course, g.m_hole, g.m_strokes, g.m_ball->getWx(), g.m_ball->getWz()};
    if (!m_planned || !std::equal(lie, lie + 5, m_plannedFor)) {
        planShot(g);
        std::copy(lie, lie + 5, m_plannedFor);
        m_planned = true;
    }
    m_phase = Phase::Aiming;
    if (g.m_club != m_shot.m_club) {
        if (m_nowMs - m_askedAt < kRetryMs) return;
        pressNow(Key::Clubs);
        pressNow(Golf::m_clubs[m_shot.m_club]->charAt(0));  // the club's key in the club menu
        return;
    }
    int keys = angleBetween(m_shotAim, g.m_aim) / ShotPlanner::kAimKey;
    if (keys != 0) {
        turn(g, keys);
        return;
    }
    if (m_nowMs - m_stateSince < m_addressMs) return;
    pressNow(Key::Swing);
    m_phase = Phase::SwingAsked;
}

// A new lie: the last flight should have come to rest by itself, and the
// camera behind the ball should stand above the ground.
void ComputerGolfer::inspectLie(Golf& g) {
    if (g.m_strokes > 0 && g.m_shotRules->timedOut()) {
        note(g, "the ball never came to rest; the shot was ended at", g.m_ball->getWx(), g.m_ball->getWz());
    }
    ref<Vterrain> camera = g.m_perspective;
    int ground = g.m_terrain->getHeight(camera->getWx(), camera->getWz());
    if (camera->getWy() < ground + kLowestEye) note(g, "the camera stands in a hill at", camera->getWx(), camera->getWz());
}

void ComputerGolfer::note(Golf& g, const char* what, int x, int z) {
    char line[160];
    snprintf(line, sizeof line, "course %d hole %d: %s %d, %d", g.m_course + 1, g.m_hole + 1, what, x >> 15, z >> 15);
    m_findings.push_back(line);
}

// A new lie: the last shot is checked against its prediction, the next one planned.
void ComputerGolfer::planShot(Golf& g) {
    inspectLie(g);
    if (m_expecting && g.m_strokes == m_expectedStrokes) {
        bool right = m_expected.m_kind == ShotResult::Rest && m_expected.m_x == g.m_ball->getWx() &&
                     m_expected.m_z == g.m_ball->getWz();
        (right ? m_predictedRight : m_predictedWrong)++;
    } else if (m_expecting && g.m_strokes == m_expectedStrokes + 1) {
        bool right = m_expected.m_kind == ShotResult::Water || m_expected.m_kind == ShotResult::Out;
        (right ? m_predictedRight : m_predictedWrong)++;
    }
    m_expecting = false;
    if (m_hasGiven) {
        m_shot = m_given;
        m_error = HandError();
        m_hasGiven = false;
    } else {
        m_shot = m_planner->plan(m_hand.spread(false), m_hand.spread(true));
        m_error = m_hand.draw(m_shot.m_club == ShotRules::kPutter, ShotRules::hasSecondStop(g.m_shotRules->m_ruleSet));
    }
    m_shotAim = g.m_aim + (m_shot.m_aimKeys + m_error.m_keys) * ShotPlanner::kAimKey;
}

// Where the meter will stop: the plan, as this hand plays it. A press late
// past the top still stops a full meter: the golfer never lets it run over.
int ComputerGolfer::stopReading() const {
    int steps = std::clamp(m_shot.m_steps + m_error.m_frames, 1, ShotRules::fullSteps(m_shot.m_club));
    return ShotRules::meterReading(m_shot.m_club, steps);
}

// Where the bar will stop on its way back: where planned, as this hand plays it.
int ComputerGolfer::backStopReading() const {
    return ShotPlanner::backStop(m_shot.m_club, stopReading(), m_shot.m_backAt, m_error.m_backFrames);
}

int ComputerGolfer::curveOfShot(Golf& g) const {
    if (!ShotRules::hasSecondStop(g.m_shotRules->m_ruleSet)) return 0;
    return ShotRules::curveAngle(backStopReading());
}

// With the meter running the wind is the one the shot will have: where the
// ball will end is known exactly.
void ComputerGolfer::expectShot(Golf& g) {
    m_planner->look();
    m_expected = m_planner->predict(g.m_club, g.m_aim, stopReading(), curveOfShot(g));
    m_expectedStrokes = g.m_strokes + 1;
    m_expecting = true;
}

// As many aim keys as the game takes in one frame: a turn that swings the
// camera round drops the keys queued after it.
void ComputerGolfer::turn(Golf& g, int keys) {
    int step = keys > 0 ? ShotPlanner::kAimKey : -ShotPlanner::kAimKey;
    char key = keys > 0 ? Key::PadRight : Key::PadLeft;
    int heading = g.m_perspective->getHeading(), aim = g.m_aim;
    for (int i = 0; i < std::abs(keys) && i < kQueueRoom; i++) {
        pressNow(key);
        aim += step;
        if (offAngle(aim - heading) > kCameraSwing) break;
    }
}

// Stops the meter in the frame whose reading is nearest the one planned.
void ComputerGolfer::stopMeter(Golf& g) {
    if (m_phase == Phase::StopAsked || g.m_power == 0) return;
    if (m_phase != Phase::Metering) expectShot(g);
    m_phase = Phase::Metering;
    int next = ShotRules::meterStep(g.m_club, g.m_frameMs);
    if (g.m_power + next / 2 < stopReading() && g.m_power < ShotRules::kFullPower) return;
    pressNow(Key::Swing);
    m_phase = Phase::StopAsked;
}

// Stops the bar on its way back in the frame whose reading is nearest the one
// planned; one that ran out past the start has stopped by itself.
void ComputerGolfer::stopBar(Golf& g) {
    if (m_phase == Phase::BackStopAsked) return;
    int next = ShotRules::meterStep(g.m_club, g.m_frameMs);
    if (g.m_backReading - next / 2 > backStopReading() && g.m_backReading > ShotRules::kPastStart) return;
    pressNow(Key::Swing);
    m_phase = Phase::BackStopAsked;
}

// The demo starts a new round on the course after the one last played.
void ComputerGolfer::mainMenu(Golf& g) {
    if (g.m_mainMenu && g.m_mainMenu->isLinked()) {
        press(Key::NewGame);
    } else {
        press(static_cast<char>(Key::FirstCourse + g.m_course));  // the new-game menu
    }
}

// Back to the main menu from wherever the game is, then hands over.
void ComputerGolfer::leadToMainMenu(Golf& g) {
    switch (g.m_state) {
        case GameState::MainMenu:
            if (g.m_mainMenu && g.m_mainMenu->isLinked()) {
                m_playing = false;
            } else {
                press(Key::Back);  // out of the new-game menu
            }
            break;
        case GameState::Aiming: press(Key::Menu); break;
        case GameState::Overhead: press(Key::Map); break;
        case GameState::Meter:
        case GameState::Accuracy: press(Key::Cancel); break;  // the swing is abandoned
        case GameState::Scorecard: press(Key::Swing); break;
        default: break;
    }
}

// A key at most every kRepeatMs of game time, so that a screen has come up
// before it is pressed again.
void ComputerGolfer::press(char k) {
    if (m_nowMs - m_askedAt < kRepeatMs) return;
    pressNow(k);
}

void ComputerGolfer::pressNow(char k) {
    m_view.keyPressed(k);
    m_view.keyReleased(k);
    m_askedAt = m_nowMs;
}

std::string ComputerGolfer::cardLine(const HoleCard& c) {
    char line[120];
    snprintf(line, sizeof line, "course %d  hole %2d  par %d  strokes %2d  penalties %d  %7.1f s", c.m_course + 1,
             c.m_hole + 1, c.m_par, c.m_strokes, c.m_penalties, c.m_ms / 1000.0);
    return line;
}

std::string ComputerGolfer::totalLine(const std::vector<HoleCard>& cards) {
    int par = 0, strokes = 0, penalties = 0;
    int64_t ms = 0;
    for (const HoleCard& c : cards) {
        par += c.m_par;
        strokes += c.m_strokes;
        penalties += c.m_penalties;
        ms += c.m_ms;
    }
    char line[120];
    snprintf(line, sizeof line, "total %zu holes  par %d  strokes %d  penalties %d  %.1f s", cards.size(), par,
             strokes, penalties, ms / 1000.0);
    return line;
}
