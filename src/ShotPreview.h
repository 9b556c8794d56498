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
    // the cup, the water or off the map, it stops there).
    void fly(Golf& game, int club, int aim);

    int m_x = 0;
    int m_z = 0;

private:
    void launch(Golf& game, int club, int aim);

    ref<Vphob> m_ball;
    ref<ShotRules> m_rules;
};
