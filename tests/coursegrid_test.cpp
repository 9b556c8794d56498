// The course builder's grid helpers: the regions of a labelled grid and the
// noise found a row at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "noise.h"
#include "regions.h"

using course::Noise;
using course::Regions;

namespace {

// A grid drawn as rows of letters, one letter a label.
std::vector<uint16_t> grid(const std::vector<std::string>& rows) {
    std::vector<uint16_t> label;
    for (const std::string& r : rows)
        for (char c : r) label.push_back(uint16_t(c));
    return label;
}

}  // namespace

// B's two arms meet only in the fourth row, after the second arm has begun a
// region of its own; B keeps the two As apart.
TEST(Regions, ArmsJoinedLowerDownAreOneRegionNumberedByItsFirstCell) {
    Regions r(grid({"ABAAA", "ABABA", "ABABA", "BBBBA", "CBCCA"}), 5);
    const std::vector<std::vector<size_t>> expected = {
        {0, 5, 10},
        {1, 6, 8, 11, 13, 15, 16, 17, 18, 21},
        {2, 3, 4, 7, 9, 12, 14, 19, 24},
        {20},
        {22, 23},
    };
    ASSERT_EQ(r.count(), expected.size());
    for (size_t k = 0; k < expected.size(); k++) {
        EXPECT_EQ(r.cells(k), expected[k]) << "region " << k;
        EXPECT_EQ(r.cellCount(k), expected[k].size()) << "region " << k;
    }
}

TEST(Regions, OneLabelIsOneRegionAndACheckerboardIsAllSingleCells) {
    Regions one(grid({"AAAA", "AAAA", "AAAA", "AAAA"}), 4);
    ASSERT_EQ(one.count(), 1u);
    EXPECT_EQ(one.cellCount(0), 16u);
    Regions board(grid({"ABAB", "BABA", "ABAB", "BABA"}), 4);
    ASSERT_EQ(board.count(), 16u);
    for (size_t k = 0; k < 16; k++) EXPECT_EQ(board.cells(k), std::vector<size_t>{k});
}

// One noise asked for rows and points of more sizes than it keeps squares
// for, mixed point by point as the painter does, gives each value a new
// noise gives for that point alone.
TEST(Noise, RowsAndMixedSizesGiveTheValuesOfAFreshNoise) {
    const double sizes[] = {8, 9, 14, 30, 45};
    std::vector<double> xs;
    for (int i = 0; i < 300; i++) xs.push_back((i + 0.5) * 0.25);
    Noise shared(1234);
    for (double z : {0.125, 0.375, 60.125, 300.875}) {
        for (int octaves = 1; octaves <= 5; octaves++) {
            double size = sizes[octaves - 1];
            std::vector<double> row(xs.size());
            shared.row(xs.data(), xs.size(), z, size, octaves, row.data());
            for (size_t k = 0; k < xs.size(); k++) {
                double other = sizes[(k + size_t(octaves)) % 5];
                EXPECT_EQ(row[k], Noise(1234).at(xs[k], z, size, octaves));
                EXPECT_EQ(shared.at(xs[k], z, other), Noise(1234).at(xs[k], z, other));
                EXPECT_EQ(shared.at(xs[k], z, size, octaves), row[k]);
            }
        }
    }
}
