// What the sample folder's world holds where a server or a test must find it: the items that
// dress its characters, and the places of its people.
#pragma once

#include <vector>

namespace test_support {

// Body items (equipment row 0) of the monster and the NPC; a class's face item is 10 x class + 10.
inline constexpr int kSampleMonsterBodyItem = 3001;
inline constexpr int kSampleNpcBodyItem = 3002;
// The monster-name table's row of the NPC (a spawn names a monster or an NPC by its row number)
// and what it says; the monster's row 12 is left empty.
inline constexpr int kSampleNpcNameRow = 1;
inline constexpr const char* kSampleNpcName = "Trader Wren";
// The starting clothes of class c (equipment rows 3, 4 and 5), as the creation view dresses its
// class models: the item index's defaults plus 120 x c and the class's clothing code 7.
inline constexpr int kSampleTopItem = 1697;
inline constexpr int kSampleGlovesItem = 1727;
inline constexpr int kSampleBootsItem = 1757;
inline constexpr int kSampleClothesStep = 120;

// The sample zone's trees (map object types), and where they stand: world (x, z), the tree type
// and its scale. They keep clear of the roads, the middle of the meadow and the wall.
inline constexpr int kSampleBroadleafType = 7502;
inline constexpr int kSampleConiferType = 7503;
struct TreePlace {
    float x, z;
    int type;
    float scale;
};
std::vector<TreePlace> SampleTreePlaces();

}  // namespace test_support
