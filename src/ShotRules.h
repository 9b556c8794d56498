// The rules of a shot, as the game plays it and the computer golfer foresees
// it: how far the swing meter climbs in a frame, and what one frame of a ball
// in flight or rolling comes to (still moving, at rest, in the cup, in the
// water or off the map). The game draws, sounds and scores around them.
//
// Positions are 17.15 yards, frame times milliseconds, meter readings percent
// in 16.16.
#pragma once

#include "GameCodes.h"
#include "runtime.h"

class Vector;
class Vphob;
class VpolyTerrain;

class ShotRules : public Object {
public:
    // What a frame of the flight comes to.
    enum class Move { Flying, Rest, Holed, Water, Out };
    // The described rules, and the harder ones for good players: a cup that
    // takes only a ball at a real putt's speed, bounces by ground and lies that cost distance.
    enum class RuleSet : uint8_t { Classic, Championship, Count };

    static constexpr int kFullPower = 100 << 16;
    static constexpr int kWedge = 9;
    static constexpr int kPutter = 10;
    // The main loop's frame, the one the meter readings below count in.
    static constexpr int kFrameMs = 32;

    ShotRules();
    ~ShotRules() override;

    // The meter's climb in a frame of frameMs (50 at most); the putter's is two thirds of the others'.
    static int meterStep(int club, int frameMs);
    // The meter one frame of frameMs after it read power; it stops when full.
    static int meterAfterFrame(int club, int power, int frameMs);
    // The meter after steps frames of kFrameMs from empty.
    static int meterReading(int club, int steps);
    // Frames of kFrameMs that fill the meter to the top.
    static int fullSteps(int club);

    // The meter's second stop, under Championship: after the power stop the
    // bar runs back at the same pace from where it stopped (from the top of
    // the window round the mark at least, so that a short putt can be stopped
    // on it too), past the start and down to kPastStart, where it stops by itself.
    static constexpr int kMark = 5 << 16;
    static constexpr int kWindow = 5 << 16;
    static constexpr int kPastStart = -(5 << 16);
    static bool hasSecondStop(RuleSet rules) { return rules == RuleSet::Championship; }
    // Where the bar starts running back after a power stop at power.
    static int backFrom(int power);
    // The bar one frame of frameMs after it read reading; it stops at kPastStart.
    static int meterBackAfterFrame(int club, int reading, int frameMs);
    // The bar after steps frames of kFrameMs from a power stop at power.
    static int backReading(int club, int power, int steps);
    // Frames of kFrameMs from a power stop at power until the bar stops by itself.
    static int backSteps(int club, int power);

    // How a shot stopped at reading curves: on the mark straight, above it
    // (early) a draw to the left, below it a fade to the right, by up to
    // kMostCurve; past the start a hard slice.
    enum class Curve { Straight, Draw, Fade, Slice };
    static constexpr int kMostCurve = 728;   // 8 degrees
    static constexpr int kHardCurve = 1820;  // 20 degrees
    static Curve curveKind(int reading);
    // Angle units (32768 a turn) the shot turns by, negative to the left.
    static int curveAngle(int reading);
    // A ball just launched curves by angle: a flying ball turns gradually in
    // the air until it first comes down, so that it lands about angle off its
    // line; a putt, rolling from the start, leaves on a line a quarter of angle off.
    static void curveLaunch(Vphob& ball, int angle);

    // The share of a landing's speed into the ground that comes back (17.15).
    static int restitution(RuleSet rules, Ground g);
    // The share of the club's distance (percent) a shot from the lie keeps.
    static int distanceKept(RuleSet rules, Ground lie, int club);

    // The hole's cup, where a slow ball drops.
    void setCup(int x, int y, int z);
    // A shot leaves from (x, z). The distance to the cup at which the ball
    // last moved carries over from the last shot, as it does in the game.
    void start(int x, int z);
    // Steps ball by one frame of frameMs (a frame out of 1..60 counts as 60)
    // and judges where it is, over ground.
    Move frame(Vphob& ball, VpolyTerrain& ground, int frameMs);
    // The shot was ended where the ball lay because it never came to rest.
    bool timedOut() const;

    // The squared distance of (px, pz) from the path a..b, or the largest
    // int when its foot lies off the path or the path has no length.
    static int distanceSquaredToLine(int px, int pz, int ax, int az, int bx, int bz);

    RuleSet m_ruleSet = RuleSet::Classic;
    // Distance to the cup when the ball last moved an inch nearer or further.
    int m_lastDist = 0;
    // Frames since then.
    int m_stillFrames = 0;
    // Game time the ball has been moving in this shot.
    int m_flightMs = 0;

private:
    bool overCup(int x, int y, int z, int& r, int& offCentre);
    bool dropsIn(int speed, int offCentre) const;
    bool countStill(int r);

    int m_cupX = 0, m_cupY = 0, m_cupZ = 0;
    // Where the ball was before the frame.
    int m_prevX = 0, m_prevZ = 0;
    ref<Vector> m_toCup;
};
