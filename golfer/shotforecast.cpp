#include "ShotForecast.h"

#include "Golf.h"
#include "ShotRules.h"
#include "Vphob.h"
#include "VpolyTerrain.h"
#include "Vector.h"

ShotForecast::ShotForecast(Golf& game) : m_game(game), m_ball(new Vphob()), m_rules(new ShotRules()) {}

ShotForecast::~ShotForecast() {}

void ShotForecast::prepare(const ShotStart& start, ref<VpolyTerrain> ground) {
    m_start = start;
    m_ground = ground;
    m_ball->m_ground = ground;
    m_rules->m_ruleSet = start.m_ruleSet;
    m_rules->setCup(start.m_cupX, start.m_cupY, start.m_cupZ);
}

// The private ball starts as the game's will: the contact of the last shot
// carries over, and the launch is the game's own. The game's ball is only
// read, never shared, so that this may run on any thread.
void ShotForecast::launch(int club, int aim, int power, int curve) {
    Vphob& b = *m_ball;
    const Vphob& game = *m_game.m_phob;
    b.m_restitution = game.m_restitution;
    b.m_normal->set(game.m_normal);
    b.m_slideDir->set(game.m_slideDir);
    b.m_drag = game.m_drag;
    b.m_friction = game.m_friction;
    b.m_onGround = game.m_onGround;
    b.m_altitude = game.m_altitude;
    b.m_accel->set(game.m_accel);
    b.m_wind->m_x = m_start.m_windX;
    b.m_wind->m_y = 0;
    b.m_wind->m_z = m_start.m_windZ;
    b.setPosition(m_start.m_x, m_start.m_y, m_start.m_z);

    Ground lie = m_ground->groundAt(m_start.m_x, m_start.m_z);
    Golf::launchVelocity(club, power, aim, b.m_velocity, ShotRules::distanceKept(m_start.m_ruleSet, lie, club));
    ShotRules::curveLaunch(b, curve);

    m_rules->m_lastDist = m_start.m_lastDist;
    m_rules->start(m_start.m_x, m_start.m_z);
}

// The frames as the game plays them: the golfer's follow-through first (three
// flight frames per picture while the ball moves, a picture of 96 ms while it
// lies still), then one flight frame per turn of the main loop until it rests.
ShotResult ShotForecast::fly(bool putt) {
    m_predictions++;
    int frameMs = 96;  // the impact picture
    int pictures = putt ? 4 : 7;
    for (int i = 0; i < pictures; i++) {
        if (m_ball->m_velocity->magnitudeApprox() == 0) {
            frameMs = 96;
            continue;
        }
        for (int j = 0; j < 3; j++) {
            ShotRules::Move m = m_rules->frame(*m_ball, *m_ground, frameMs);
            frameMs = 32;
            if (m == ShotRules::Move::Holed) return result(ShotResult::Holed);
            if (m == ShotRules::Move::Water) return result(ShotResult::Water);
            if (m == ShotRules::Move::Out) return result(ShotResult::Out);
        }
    }
    for (;;) {
        ShotRules::Move m = m_rules->frame(*m_ball, *m_ground, frameMs);
        frameMs = 32;
        switch (m) {
            case ShotRules::Move::Flying: break;
            case ShotRules::Move::Rest: return result(ShotResult::Rest);
            case ShotRules::Move::Holed: return result(ShotResult::Holed);
            case ShotRules::Move::Water: return result(ShotResult::Water);
            case ShotRules::Move::Out: return result(ShotResult::Out);
        }
    }
}

ShotResult ShotForecast::result(ShotResult::Kind kind) const {
    ShotResult r;
    r.m_kind = kind;
    r.m_x = m_ball->m_position->m_x;
    r.m_z = m_ball->m_position->m_z;
    return r;
}

ShotResult ShotForecast::predict(int club, int aim, int power, int curve) {
    launch(club, aim, power, curve);
    return fly(club == ShotRules::kPutter);
}
