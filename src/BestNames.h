// The names of the players of the best rounds, in a record of their own
// beside the 40-byte record's table of the best rounds (which stays as it
// is): a round of a match enters the table with the player's name, a round
// of one player with none.
//
// Layout, 99 bytes: 0 version, 1; then for each of the seven best rounds 14
// bytes: the round's key (strokes * 3 + course, 16 bits low byte first,
// which must match the table's entry at the same place) and its name,
// printable ASCII, zero after its end. A name whose key does not match, or
// that is not a name, is none.
#pragma once

#include <string>

#include "ExtraPrefs.h"
#include "Match.h"

class Vdisplay;

class BestNames {
public:
    static constexpr int kSize = 1 + ExtraPrefs::kBestRounds * (2 + Match::kNameLength);
    static constexpr int kVersion = 1;

    BestNames() { clear(); }
    void clear();
    // False (and no names) when there is no record or it is damaged.
    bool load(Vdisplay& display);
    bool save(Vdisplay& display) const;
    void encode(Array<signed char>& bytes) const;
    bool decode(Array<signed char>& bytes);

    // The name of the best round at place i whose key is key; "" for none.
    std::string nameOf(int i, int key) const;
    // A round entered the table at place at (the rounds from there on moved
    // down one place).
    void insert(int at, int key, const std::string& name);

private:
    int m_keys[ExtraPrefs::kBestRounds];
    std::string m_names[ExtraPrefs::kBestRounds];
};
