// The game without a window: a virtual clock, a screen in memory, sounds
// logged, and a script of touches, keys and screenshots played at virtual
// times. The same script gives the same screenshots on every run.
#pragma once

#include <functional>
#include <string>

#include "HeadlessScript.h"
#include "HeadlessView.h"
#include "MatchGolfers.h"
#include "Host.h"
#include "VirtualClock.h"

class HeadlessHost {
public:
    HeadlessHost(const HeadlessScript& script, int width, int height, const std::string& shots);

    // What runs on the game thread: IphoneApp unless a test brings its own.
    using Game = std::function<void(GameView& view)>;

    // Runs the game on its own thread until the script ends; 0, or 1 when a
    // screenshot could not be written. Installs the virtual clock meanwhile.
    int run(const StartSettings& settings);
    int run(const Game& game);

    // Instead of the script: called each time the game sleeps, while it
    // holds still (a computer player looks and presses keys then); the run
    // ends when it returns false.
    using Player = std::function<bool()>;
    void setPlayer(Player player) { m_player = std::move(player); }
    HeadlessView& view() { return m_view; }
    // With the script: the computer players of a match play their turns,
    // and the script's keys and touches meanwhile only speed them up.
    void setOpponents(MatchGolfers* opponents) { m_opponents = opponents; }

private:
    void play();
    void playByPlayer();
    // Applies one event; false when it ends the run.
    bool apply(const ScriptEvent& e);
    bool shot(const std::string& file);

    const HeadlessScript& m_script;
    std::string m_shots;
    VirtualClock m_clock;
    HeadlessView m_view;
    bool m_failed = false;
    Player m_player;
    MatchGolfers* m_opponents = nullptr;
};
