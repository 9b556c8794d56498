// Where a full swing of a club would take the ball with no wind: the end of
// the aim line. Flown by the game's own rules on a private ball, so the ball
// in play and the rules' memory of the last shot are left as they are.
//
// Positions are 17.15 yards.
#pragma once

#include "runtime.h"

class Golf;
class ShotRules;
class Vphob;

class ShotPreview : public Object {
public:
    ShotPreview();
    ~ShotPreview() override;

    // A full swing of club along aim from where the game's ball lies: a lofted
    // club's ball where it first comes down, the putter's where it stops (in
    // the cup, the water or off the map, it stops there). Flown again only
    // when the ball, the hole, the club, the aim or the rules have changed
    // since the last.
    void fly(Golf& game, int club, int aim);
    // The next flight is flown afresh: the ball in play has been struck and
    // lies differently even where it comes back to.
    void forget() { m_flown = false; }

    int m_x = 0;
    int m_z = 0;

private:
    struct Inputs {
        int club, aim, x, y, z, cupX, cupZ, rules;
        bool operator==(const Inputs&) const = default;
    };
    static Inputs inputsOf(Golf& game, int club, int aim);
    void launch(Golf& game, int club, int aim);

    bool m_flown = false;
    Inputs m_inputs{};

    ref<Vphob> m_ball;
    ref<ShotRules> m_rules;
};
