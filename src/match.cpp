/*
 * Keeps whose turn it is and the scores of a match. After begin(), each hole starts with
 * startHole(), advance() names the next player after a stroke, and finishHole() copies the counts
 * to the card. The card feeds total(), winners() and the next hole's tee order, so finishHole()
 * must come before the next startHole().
 */
#include "Match.h"

#include <algorithm>

void Match::clear() {
    m_count = 0;
    m_current = kNobody;
}

void Match::begin(int count, int course) {
    clear();
    if (count < 2 || count > kMostPlayers) return;
    m_count = count;
    m_course = course;
    m_hole = 0;
    for (int i = 0; i < kMostPlayers; i++) {
        m_players[i] = Player();
        m_players[i].name = defaultName(i);
        m_order[i] = i;
    }
}

std::string Match::defaultName(int i) { return "Player " + std::to_string(i + 1); }

void Match::startHole(int hole, int teeX, int teeZ) {
    m_hole = hole;
    if (hole == 0) {
        for (int i = 0; i < kMostPlayers; i++) m_order[i] = i;
    } else {
        // The lowest score on the last hole tees off first. The sort is stable, so equal scores
        // keep their former order: 4, 3, 4 in order 0, 1, 2 gives 1, 0, 2.
        std::stable_sort(m_order, m_order + m_count, [this, hole](int a, int b) {
            return m_players[a].holeStrokes[hole - 1] < m_players[b].holeStrokes[hole - 1];
        });
    }
    for (int i = 0; i < m_count; i++) {
        Player& p = m_players[i];
        p.strokes = 0;
        p.penalties = 0;
        p.holed = false;
        p.ballX = teeX;
        p.ballZ = teeZ;
    }
    m_current = m_order[0];
}

void Match::penalty() {
    if (m_current == kNobody) return;
    m_players[m_current].penalties++;
}

void Match::holeOut() {
    if (m_current != kNobody) m_players[m_current].holed = true;
}

// Taken in 64 bits, since a difference of 65536 squared is already past 32.
int64_t Match::distanceSquared(int ax, int az, int bx, int bz) {
    int64_t dx = int64_t(ax) - bx, dz = int64_t(az) - bz;
    return dx * dx + dz * dz;
}

int Match::advance(int cupX, int cupZ) {
    int next = kNobody;
    int64_t farthest = -1;
    // Whoever has not yet teed off goes first, in tee order; only then does distance count.
    for (int i = 0; i < m_count && next == kNobody; i++) {
        const Player& p = m_players[m_order[i]];
        if (!p.holed && p.strokes == 0) next = m_order[i];
    }
    if (next == kNobody) {
        for (int i = 0; i < m_count; i++) {
            const Player& p = m_players[m_order[i]];
            if (p.holed) continue;
            int64_t d = distanceSquared(p.ballX, p.ballZ, cupX, cupZ);
            // A tie goes to the earlier in tee order, and starting from -1 lets a ball at distance
            // 0 be chosen.
            if (d > farthest) {
                farthest = d;
                next = m_order[i];
            }
        }
    }
    m_current = next;
    return next;
}

bool Match::holeDone() const {
    for (int i = 0; i < m_count; i++) {
        if (!m_players[i].holed) return false;
    }
    return true;
}

void Match::finishHole() {
    for (int i = 0; i < m_count; i++) {
        m_players[i].holeStrokes[m_hole] = m_players[i].strokes;
        m_players[i].holePenalties[m_hole] = m_players[i].penalties;
    }
}

int Match::total(int player) const {
    int sum = 0;
    for (int s : m_players[player].holeStrokes) sum += s;
    return sum;
}

unsigned Match::winners() const {
    unsigned bits = 0;
    int best = 0;
    for (int i = 0; i < m_count; i++) {
        int t = total(i);
        // One bit for each player who shares the lowest total: 40, 38, 38 gives 1, then 2, then 6.
        if (bits == 0 || t < best) {
            best = t;
            bits = 1u << i;
        } else if (t == best) {
            bits |= 1u << i;
        }
    }
    return bits;
}

// Checks nothing and leaves the players' own fields alone; order must hold each index below count
// once.
void Match::restore(int count, int course, int hole, int current, const int* order) {
    m_count = count;
    m_course = course;
    m_hole = hole;
    m_current = current;
    for (int i = 0; i < kMostPlayers; i++) m_order[i] = i < count ? order[i] : i;
}
