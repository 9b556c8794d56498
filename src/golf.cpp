/*
 * Drives the game as a state machine. run prepares the pictures and the menu once, then in each
 * turn applies a new screen size, has stateStep call the handler for m_state, renders and waits.
 * Handlers hand over by changing m_state: a shot goes from swing or putt to flight and from there
 * back to aiming or on to the scorecard. The swing and the putt differ in playing a whole
 * animation within one turn, drawing and waiting for themselves through g.
 */
#include "Golf.h"

#include "Host.h"
#include "ShotPreview.h"
#include "ShotRules.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Vpicture.h"
#include "Vmenu.h"
#include "Vphob.h"
#include "VpolyTerrain.h"
#include "Vswf.h"
#include "Vterrain.h"
#include "Vtext.h"
#include "Vector.h"
#include "Woods.h"

const char* const Golf::m_courseNames[3] = {"Brambleton Classic", "Dedadu Dodir", "Ruzivavu Zuvid"};

// Indexed by hole alone, so the three courses share these pars; every three holes are a par 4, a
// par 3 and a par 5.
const signed char Golf::m_par[18] = {4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5};

// Per course and hole, in yards of the hole's map: tee x, z; cup x, z; aim x, z.
const int Golf::m_holeCoords[3 * 18][6] = {
    {89, 436, 75, 76, 75, 76},       {178, 95, 187, 252, 187, 252},   {291, 461, 472, 56, 300, 167},
    {89, 441, 94, 71, 94, 71},       {193, 150, 190, 332, 190, 332},  {282, 450, 459, 57, 303, 251},
    {175, 449, 88, 134, 161, 202},   {272, 268, 279, 380, 279, 380},  {426, 444, 307, 61, 411, 304},
    {88, 436, 92, 94, 92, 94},       {176, 196, 184, 386, 184, 386},  {447, 465, 236, 67, 427, 183},
    {75, 447, 150, 138, 90, 215},    {191, 252, 190, 428, 203, 432},  {289, 460, 462, 62, 288, 169},
    {90, 402, 84, 97, 84, 97},       {165, 152, 175, 385, 175, 388},  {442, 457, 199, 56, 452, 216},
    {79, 465, 58, 60, 58, 60},       {170, 158, 174, 343, 174, 343},  {409, 463, 187, 64, 420, 209},
    {62, 455, 127, 67, 127, 67},     {199, 230, 212, 418, 212, 418},  {294, 454, 446, 64, 298, 225},
    {79, 464, 102, 63, 102, 63},     {175, 189, 168, 400, 168, 400},  {408, 464, 198, 95, 404, 203},
    {66, 452, 134, 74, 50, 293},     {203, 172, 197, 382, 197, 382},  {304, 449, 417, 59, 281, 204},
    {59, 448, 158, 71, 71, 192},     {268, 291, 288, 449, 288, 449},  {409, 465, 269, 60, 406, 262},
    {79, 461, 194, 69, 83, 202},     {170, 164, 179, 398, 179, 398},  {266, 446, 430, 68, 260, 167},
    {93, 461, 212, 60, 77, 179},     {192, 151, 163, 307, 163, 307},  {223, 463, 449, 61, 273, 248},
    {182, 465, 74, 79, 152, 180},    {276, 154, 280, 333, 280, 333},  {444, 469, 215, 46, 398, 86},
    {69, 455, 74, 72, 99, 219},      {227, 247, 225, 384, 225, 384},  {438, 470, 185, 63, 418, 105},
    {58, 400, 64, 63, 76, 196},      {144, 200, 137, 457, 137, 457},  {232, 464, 457, 48, 215, 106},
    {76, 460, 259, 102, 82, 154},    {197, 247, 196, 463, 196, 463},  {283, 462, 155, 48, 386, 153},
    {65, 457, 63, 127, 64, 231},     {151, 231, 158, 366, 158, 366},  {445, 453, 157, 93, 440, 120},
};

// Range (yards x 32766) and loft (angle units) of each club.
const int Golf::m_clubRangeLoft[11][2] = {
    {8191500, 1092}, {7536180, 1365}, {6553200, 1456}, {6061710, 1820}, {5570220, 2184}, {5078730, 2548},
    {4587240, 2912}, {4095750, 3276}, {3604260, 3640}, {1965960, 5461}, {1092200, 0},
};

// In the order of m_clubRangeLoft, whose ranges the labels repeat: 6553200 / 32766 = 200 for the
// 3i. The putter's 1092200 comes to 33.3 yards, which its label gives as 100 feet.
ref<String> Golf::m_clubs[11] = {
    String::intern("1 1W-250"), String::intern("2 3W-230"), String::intern("3 3i-200"), String::intern("4 4i-185"),
    String::intern("5 5i-170"), String::intern("6 6i-155"), String::intern("7 7i-140"), String::intern("8 8i-125"),
    String::intern("9 9i-110"), String::intern("# PW-60"),  String::intern("* PT-100"),
};

// Three neighbouring holes share one map, so entries 3 to 5 (holes 4 to 6) name the same one.
ref<String> Golf::m_holeTerrain[18] = {
    String::intern("holes_1-3"),   String::intern("holes_1-3"),   String::intern("holes_1-3"),
    String::intern("holes_4-6"),   String::intern("holes_4-6"),   String::intern("holes_4-6"),
    String::intern("holes_7-9"),   String::intern("holes_7-9"),   String::intern("holes_7-9"),
    String::intern("holes_10-12"), String::intern("holes_10-12"), String::intern("holes_10-12"),
    String::intern("holes_13-15"), String::intern("holes_13-15"), String::intern("holes_13-15"),
    String::intern("holes_16-18"), String::intern("holes_16-18"), String::intern("holes_16-18"),
};

Golf::Golf()
    : m_prefs(40),
      m_sb(new StringBuffer()),
      m_shotFrom(new Vector()),
      m_shotRules(new ShotRules()),
      m_trail(8),
      m_phob(new Vphob()),
      m_mapReader(new Vswf()) {}

// The panels and menus that are not on screen hold their children, which
// point back at them: take those trees apart so that they are freed too.
Golf::~Golf() {
    ref<Vsprite> trees[] = {m_mainMenu, m_perspectiveMenu, m_overheadMenu, m_clubMenu, m_card,
                            m_infoPanel, m_meterFrame, m_meterBack, m_aboutPanel, m_perspective, m_map, m_notice, m_shotNote,
                            m_coursePanel, m_aimLine, m_otherTags[0], m_otherTags[1], m_otherTags[2],
                            m_otherTags[3]};
    for (ref<Vsprite>& tree : trees) {
        // Some of these may not have been made, so null entries are passed over.
        if (tree) tree->removeAllStar();
    }
}

void Golf::init(ref<Vdisplay> d) {
    Viewport::init(d);
    m_state = GameState::MainMenu;
}

// The host records a new size (from its own thread after the first time);
// the main loop applies it. The first size is applied at once.
void Golf::setWidthHeight(int w, int h) {
    if (w == m_newWidth && h == m_newHeight) return;
    // A width of 0 means that no size has come yet, so this has to be read before m_newWidth is
    // overwritten.
    bool first = m_newWidth == 0;
    m_newWidth = w;
    m_newHeight = h;
    if (first) applySize(w, h);
}

void Golf::applySize(int w, int h) {
    Viewport::setWidthHeight(w, h);
    // Fully zoomed out, the whole map shows across the screen's shorter side.
    m_mapScale = (w < h ? w : h) * 64;
}

// Only notes the wish: run reads it during its first-time setup, so a call after that has no
// effect. A negative course leads to the main menu.
void Golf::startAt(int course, int hole) {
    m_startCourse = course;
    m_startHole = hole;
}

void Golf::run() {
    // The picture library doubles as the mark that setup is done, so entering run again goes
    // straight on with the current state.
    if (!m_images) {
        m_images = new Vilib(m_display, String::intern("golf"), 0);
        menuMake();
        // Starting directly on a hole skips the menu, so what the round needs is set here and the
        // first turn goes to holeInit.
        if (m_startCourse >= 0) {
            sizeInit();
            m_course = m_startCourse;
            m_hole = m_startHole;
            m_roundFromFirstHole = m_startHole == 0;
            m_canResume = true;
            if (m_startPlayers >= 2) {
                m_match.begin(m_startPlayers, m_course);
                for (int i = 0; i < m_match.count(); i++) m_match.player(i).control = m_startControls[i];
            }
            m_state = GameState::HoleStart;
        }
    }
    while (isRunning()) {
        // Sizes are applied between turns, so a handler does not see the screen change halfway
        // through its work.
        screenResize();
        int before = m_state;
        stateStep();
        // Leaving the scorecard sets the next hole up in the same turn.
        if (before == GameState::Scorecard && m_state == GameState::HoleStart) continue;
        render();
        waitMs(32);
    }
}

void Golf::stateStep() {
    // One handler runs per turn; a state it sets is acted on in the next turn, apart from the
    // match check below, which sees the new state at once.
    switch (m_state) {
        case GameState::Flight: flightPerspectiveStep(); break;
        case GameState::HoleStart: holeInit(); break;
        case GameState::Overhead: keyOverhead(); break;
        case GameState::Splash: waterStep(); break;
        case GameState::Aiming: keyPerspective(); break;
        case GameState::FlightOverhead: flightOverheadStep(); break;
        case GameState::MainMenu: menuMain(); break;
        case GameState::Scorecard: holeDoneStep(); break;
        case GameState::Meter: forceSet(); break;
        case GameState::Accuracy: accuracySet(); break;
        case GameState::FullSwing: fullSwing(); break;
        case GameState::Putt: putt(); break;
        default: break;
    }
    // In a match the next player takes over as soon as a shot has ended.
    if (m_turnPending && m_state == GameState::Aiming) passTurn();
}

void Golf::flightPerspectiveStep() {
    // The ball counts as visible up to 20 pixels above the top edge, and its shadow can stand in
    // for it, so a high shot does not change the view at once.
    bool visibleBall = m_ball->m_hidden == 0 && m_ball->m_x1 > 0 && m_ball->m_x0 < m_width && m_ball->m_y0 > -20;
    if (!visibleBall) visibleBall = m_ballShadow->m_hidden == 0 && visible(m_ballShadow);
    char k = keyGet();
    if (k == Key::Map || k == Key::Touch || k == Key::Space || !visibleBall) {
        overheadSwitch(GameState::FlightOverhead);
        return;
    }
    // A result of 0 means the ball has stopped moving. If that brought up the scorecard, the view
    // must be left alone.
    if (ballMove() == 0 && m_state != GameState::Scorecard) {
        holeViewChange();
        if (!m_ballHoled) noteRest();
        wipeLeftToRight();
        // The controls come back with the next shot, not with the next key.
        if (!m_perspectiveMenu->isLinked()) showPerspectiveControls();
    }
}

void Golf::flightOverheadStep() {
    if (ballMove() == 0) {
        if (m_state == GameState::Scorecard) return;
        holeViewChange();
        if (!m_ballHoled) noteRest();
        // The ground is rendered for the new camera, and the state set, before the perspective
        // view is switched in.
        m_perspective->renderTerrain();
        m_state = GameState::Aiming;
        perspectiveSwitch();
        return;
    }
    // The state is tested again because ballMove may have changed it. The view is reset only when
    // both the ball and its height marker have left the screen.
    if (m_state == GameState::FlightOverhead && !visible(m_mapBall) && !visible(m_mapBallHeight)) overheadView();
}

void Golf::waterStep() {
    // Each turn takes 512 off, so a ball at 32768 fades to 0 in 64 turns. The next turn restores
    // it for later use, pauses a second and returns to aiming.
    if (m_mapBall->getAlpha() < 512) {
        m_mapBall->setAlpha(32768);
        waitMs(1000);
        m_state = GameState::Aiming;
        perspectiveSwitch();
        return;
    }
    m_mapBall->setAlpha(m_mapBall->getAlpha() - 512);
    m_mapBall->addXy(0, 2048);
}

void Golf::holeDoneStep() {
    char k = keyGet();
    // A key that turned a page is used up here, so it does not also close the card.
    if (turnCardPage(k)) {
        relayHoleCard();
        return;
    }
    // Arrow keys do not close the card; any other key does.
    if (k == Key::None || (k >= Key::Left && k <= Key::Down)) return;
    m_card->off();
    // The hole is not advanced here: finding it at 0 is taken as the end of the round. The course
    // then moves on, from 0 to 1 to 2 and back to 0.
    if (m_hole == 0) {
        topShow();
        m_course = m_course == 2 ? 0 : m_course + 1;
        if (m_match.isOn()) nextMatch();
    } else if (m_map) {
        m_map->off();
    }
    m_state = GameState::HoleStart;
    // Keys and touches left over from the card would otherwise act on the next hole.
    flush();
}

void Golf::fullSwing() {
    int b = m_golferImage;
    // Fetched before the first frame, so that loading does not hold up the swing halfway.
    preload(b + GolferFrame::SwingFirst, b + GolferFrame::SwingLast);
    // The swing is heard two frames before the impact.
    for (int i = GolferFrame::SwingFirst; i < GolferFrame::Impact - 2; i++) g(b + i);
    sound(String::intern("swing"));
    g(b + GolferFrame::Impact - 2);
    g(b + GolferFrame::Impact - 1);
    // g returns at once when the game is stopping, so without this test the ball would still be
    // hit on the way out.
    if (!isRunning()) return;
    ballHit();
    // The ball is now moving, so g lets it fly on between these frames.
    for (int i = GolferFrame::Impact; i <= GolferFrame::SwingLast; i++) g(b + i);
}

void Golf::putt() {
    int b = m_golferImage;
    preload(b + GolferFrame::PuttFirst, b + GolferFrame::PuttLast);
    g(b + GolferFrame::PuttFirst);
    ballHit();
    for (int i = GolferFrame::PuttFirst + 1; i <= GolferFrame::PuttLast; i++) g(b + i);
}

void Golf::g(int image) {
    // The follow-through continues into Flight. Once the state is any other, such as the overhead
    // view, the remaining frames pass without drawing or waiting.
    if (!isRunning() || (m_state != GameState::Flight && m_state != GameState::FullSwing && m_state != GameState::Putt)) return;
    // If the picture cannot be had, the golfer keeps the previous one and the timing stays the
    // same.
    if (m_images->getPicture(image)) {
        m_golfer->releaseImage();
        m_golfer->setImage(image);
    }
    // With the ball at rest, a frame is drawn once and held for 96 ms.
    if (m_phob->m_velocity->magnitudeApprox() == 0) {
        render();
        waitMs(96);
        return;
    }
    golferFrameWhileFlying();
}

// After the impact the ball flies on while the golfer finishes the swing.
void Golf::golferFrameWhileFlying() {
    int elapsed = 0;
    // Three turns of 32 ms match the 96 ms of a frame with the ball at rest. Slow turns cut the
    // count: at 60 ms each, the sum is 120 after the second and the loop ends.
    for (int i = 0; i < 3 && elapsed <= 96; i++) {
        // The state is tested in each pass, because ballMove may itself end the flight.
        if (m_state == GameState::Flight) ballMove();
        render();
        waitMs(32);
        elapsed += m_frameMs;
    }
}

// Every call returns the same shared buffer, so its text must be used before the next call
// replaces it.
ref<StringBuffer> Golf::sbinit(ref<String> s) {
    m_sb->setLength(0);
    m_sb->append(s);
    return m_sb;
}

void Golf::sound(ref<String> name) {
    if (m_soundOff || !isRunning()) return;
    // After one failure no more sounds are tried until soundOn(true). m_soundOffByPlayer is left
    // alone, which keeps a failure apart from the player's own choice.
    if (!m_display->audio(name)) m_soundOff = true;
}

void Golf::soundOn(bool on) {
    m_soundOff = !on;
    m_soundOffByPlayer = !on;
    // The menu item may not exist yet when the setting changes.
    if (m_soundItem) mcenter(m_soundItem, String::intern(on ? "Sound: on" : "Sound: off"));
    prefSave();
}

void Golf::flush() {
    // Each keyGet takes one key, so this runs until none is waiting.
    while (keyGet() != Key::None) {
    }
    m_touchX = 0;
    m_touchY = 0;
    m_dragX = 0;
    m_dragY = 0;
}

bool Golf::keyPressed() {
    // The key is taken from the queue even when it is an arrow, which does not count as a press.
    char k = keyGet();
    return !(k == Key::None || (k >= Key::Left && k <= Key::Down));
}

void Golf::preload(int from, int to) {
    // Once memory has run short, nothing is loaded ahead any more; g then asks for each picture as
    // its frame comes up.
    if (m_lowMemory) return;
    if (m_images->preload(from, to) != 0) return;
    m_lowMemory = true;
    // Only the golfers' addresses and putting stances are kept.
    for (int golfer : {Picture::Male, Picture::Female}) {
        // Both golfers' moving frames are given up, whichever of them the failed request was for.
        m_images->delete2(golfer + GolferFrame::SwingFirst, golfer + GolferFrame::SwingLast);
        m_images->delete2(golfer + GolferFrame::PuttFirst, golfer + GolferFrame::PuttLast);
    }
}
