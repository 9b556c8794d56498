// The match in progress, in a record of its own beside the 40-byte record
// and the settings record, stored the same safe way. A damaged record, or
// one of another version, is no match in progress.
//
// Layout, 300 bytes, 32-bit values low byte first:
//   0      version, 1
//   1      players: 0 no match, 2 to 4
//   2      course, 0 to 2
//   3      hole in play, 0 to 17
//   4      the player whose turn it is (not holed)
//   5..8   the tee order of the hole, each player once
//   9      reserved, zero
//   10..   72 bytes a player:
//     0..11  name, printable ASCII, zero after its end
//     12     flags: bit 0 female golfer
//     13     who plays: 0 a person, 1 expert, 2 amateur, 3 novice computer
//     14     strokes on the hole in play, 0 to 55
//     15     penalties among them
//     16     1 holed, else 0 (a holed ball has strokes)
//     17     reserved
//     18..21 ball x, 22..25 ball z, within the hole's map
//     26..43 the strokes of each hole: 1 to 55 before the hole in play, 0 after
//     44..61 the penalties among them
//     62..71 reserved
//   298..299 reserved
#pragma once

#include "Match.h"
#include "runtime.h"

class Vdisplay;

class MatchRecord {
public:
    static constexpr int kSize = 300;
    static constexpr int kVersion = 1;
    static constexpr int kMostStrokes = 55;
    // The edge of every hole's map: 512 yards, 17.15.
    static constexpr int kMapEdge = 512 << 15;

    // The match's bytes (no match: count 0), and back; false and no match
    // when the bytes are not a whole, sound match.
    static void encode(const Match& match, Array<signed char>& bytes);
    static bool decode(Array<signed char>& bytes, Match& match);

    // The stored match into match (none when there is none or it is damaged).
    static bool load(Vdisplay& display, Match& match);
    static bool save(Vdisplay& display, const Match& match);
    static const char* key();

private:
    static bool decodePlayer(Array<signed char>& bytes, int at, int hole, Match::Player& p);
};
