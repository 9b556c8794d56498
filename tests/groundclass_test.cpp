// The table of the kinds of ground: the course builder's fill colours, the
// game's decoding of them and the textures agree row by row.
#include <gtest/gtest.h>

#include <set>

#include "GroundClass.h"
#include "VpolyTerrain.h"
#include "levels.h"

// Takes each row through a round trip: fillColor paints a level of that ground, groundOfColour
// must name the same ground again, and VpolyTerrain::ground must give back the height with the
// row's textures, friction and water flag.
TEST(GroundClass, EveryKindDecodesFromTheColourTheBuilderPaints) {
    for (int k = 0; k < GROUND_KINDS; k++) {
        const GroundClass& row = GROUND_CLASSES[k];
        SCOPED_TRACE(row.name);
        // Row k must hold the kind whose enum value is k, so that the table can be indexed by the
        // enum.
        EXPECT_EQ(static_cast<int>(row.ground), k);
        for (int value : {1, 0x5A, 255}) {
            uint32_t rgb = course::fillColor(course::Level{row.ground, value});
            EXPECT_EQ(groundOfColour(static_cast<int>(rgb)).ground, row.ground);
            for (int c = 0; c < 3; c++) {
                VpolyTerrain::Ground g = VpolyTerrain::ground(static_cast<int>(rgb), c);
                EXPECT_EQ(g.height, value);
                EXPECT_EQ(g.texture, row.texture[c]);
                EXPECT_EQ(g.friction, row.friction);
                EXPECT_EQ(g.water, row.water);
                EXPECT_EQ(groundOfTexture(g.texture), row.ground);
            }
        }
    }
}

TEST(GroundClass, KindsNeverShareChannelsOrTextures) {
    std::set<int> channels, textures;
    for (const GroundClass& row : GROUND_CLASSES) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(row.channels(), 0);
        EXPECT_TRUE(channels.insert(row.channels()).second);
        // A row may use one picture for several of its three textures. The set folds those
        // repeats, so only a picture shared between two rows fails the insert below.
        std::set<int> own(row.texture, row.texture + 3);
        for (int t : own) EXPECT_TRUE(textures.insert(t).second) << "picture " << t;
    }
    EXPECT_EQ(textures.size(), 11u);  // the library's ground textures, 1 to 11
    EXPECT_EQ(groundOfColour(0).ground, Ground::Land);
    for (int picture : {Picture::Title, Picture::Ball, -1}) EXPECT_EQ(groundOfTexture(picture), Ground::Land);
}
