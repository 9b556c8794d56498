// A computer golfer: it plays the game through the game's own input (keys
// pressed on the host's view, as a player would), and only reads the game's
// state to decide. For each shot it asks the planner for club, aim and power,
// turns the aim key by key, changes the club in the club menu, starts the
// swing meter and stops it in the frame where it reads the wanted power
// (and, under the Championship rules, the bar on its way back where wanted).
//
// act() is called while the game thread sleeps, so the game holds still
// while it is looked at: the headless host calls it from its lockstep, the
// desktop's demo from the game thread's own sleeps.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GolferHand.h"
#include "ShotPlanner.h"

class Golf;
class TouchView;

struct HoleCard {
    int m_course = 0;  // 0..2
    int m_hole = 0;    // 0..17
    int m_par = 0;
    int m_strokes = 0;  // penalties included
    int m_penalties = 0;
    int64_t m_ms = 0;  // game time from the tee to the cup
};

class ComputerGolfer {
public:
    // A golfer of the strength given, its errors drawn from seed.
    explicit ComputerGolfer(TouchView& view, GolferSkill skill = GolferSkill::Amateur, uint32_t seed = kGolferSeed);
    ~ComputerGolfer();

    // Looks at the game and presses what the moment needs.
    void act();
    // One turn of a run of `holes` holes: act(), then whether the run goes
    // on. It ends early when the hole in play passes the bounds below;
    // m_failure then says which.
    bool playTurn(int holes);
    static constexpr int kMostStrokes = 15;
    static constexpr int64_t kMostMsOnHole = 10 * 60 * 1000;
    std::string m_failure;

    // The next shot is this one, struck as given, instead of one planned.
    void playNext(const Shot& shot) { m_given = shot; m_hasGiven = true; }
    // Any thread: lead the game back to the main menu and let go there.
    void handBack() { m_handBack = true; }
    // False once control has been handed back.
    bool isPlaying() const { return m_playing; }

    // The holes finished so far.
    const std::vector<HoleCard>& cards() const { return m_cards; }

    static std::string cardLine(const HoleCard& c);
    static std::string totalLine(const std::vector<HoleCard>& cards);

    // Game time the golfer stands over the ball before a swing, and leaves
    // the scorecard and the best rounds up (a demo lets them be seen).
    int m_addressMs = 0;
    int m_cardMs = 0;

    // What looked wrong on the way: a camera in a hill, a ball that never
    // came to rest. One line each, with the course, hole and place.
    std::vector<std::string> m_findings;

    // Shots that ended as predicted when the meter started (in the headless
    // host all of them: the prediction is the game's own physics), and not.
    int m_predictedRight = 0;
    int m_predictedWrong = 0;

    // Predictions made for all shots so far.
    long predictions() const;

private:
    enum class Phase { Aiming, SwingAsked, Metering, StopAsked, BackStopAsked };

    Golf* game();
    void keepScore(Golf& g);
    void aimAndSwing(Golf& g);
    void planShot(Golf& g);
    int stopReading() const;
    int backStopReading() const;
    int curveOfShot(Golf& g) const;
    void expectShot(Golf& g);
    void inspectLie(Golf& g);
    void note(Golf& g, const char* what, int x, int z);
    void turn(Golf& g, int keys);
    void stopMeter(Golf& g);
    void stopBar(Golf& g);
    void mainMenu(Golf& g);
    void leadToMainMenu(Golf& g);
    void press(char k);
    void pressNow(char k);

    TouchView& m_view;
    std::unique_ptr<ShotPlanner> m_planner;
    Golf* m_plannerGame = nullptr;

    std::atomic<bool> m_handBack = false;
    std::atomic<bool> m_playing = true;

    Phase m_phase = Phase::Aiming;
    int64_t m_nowMs = 0;
    int64_t m_askedAt = 0;  // game time of the last key pressed
    Shot m_shot;
    int m_shotAim = 0;      // the absolute aim of the shot planned
    HandError m_error;      // how this shot will go off the plan
    ShotResult m_expected;  // where the shot being played will end
    int m_expectedStrokes = 0;  // the strokes on the hole once it has
    bool m_expecting = false;
    Shot m_given;
    bool m_hasGiven = false;

    GolferHand m_hand;
    bool m_planned = false;
    int m_plannedFor[5] = {};  // course, hole, strokes, ball x, ball z

    // Score keeping.
    std::vector<HoleCard> m_cards;
    int m_lastState = -1;
    int64_t m_stateSince = 0;  // game time the state began
    int m_holeKey = -1;  // course * 18 + hole being played
    int64_t m_holeStartMs = 0;
    int m_penalties = 0;
    int m_strokesNow = 0;
};
