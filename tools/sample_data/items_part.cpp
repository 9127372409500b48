// The sample folder's item table: the tables part's sample item, the faces of the six classes (the
// body items that choose a character's class model) and the bodies of the monster and the NPC.
#include <cstddef>
#include <string>

#include "data/item_record.h"
#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/figure_writers.h"
#include "support/writers/sample_world.h"
#include "support/writers/table_writers.h"

namespace {

bool WriteItems(const std::filesystem::path& folder) {
    test_support::RecordBytes items(sizeof(ItemRecord), kItemRecordCount);
    items.Text(1, offsetof(ItemRecord, szName), 64, "Sample item").Int(1, offsetof(ItemRecord, sKind), 2, 1);
    const std::vector<test_support::FigureKind> figures = test_support::SampleFigureKinds();
    const char* const faces[] = {"Warrior face",  "Guardian face", "Scout face",
                                 "Marksman face", "Mage face",     "Cleric face"};
    // Each class has five faces (items 10 x class + 10 .. + 14); their model is the class's skin
    // type plus 1.
    for (int c = 0; c < 6; ++c) {
        for (int f = 0; f < 5; ++f) {
            const size_t id = static_cast<size_t>(10 * c + 10 + f);
            items.Text(id, offsetof(ItemRecord, szName), 64, faces[c])
                .Int(id, offsetof(ItemRecord, sModel), 2, c + 1);
        }
    }
    // The hair items (equipment row 1): their style's mesh and their colour's texture.
    for (int id = test_support::kFirstFigureHair; id < test_support::kFirstFigureHair + 24; ++id) {
        const auto at = static_cast<size_t>(id);
        items.Text(at, offsetof(ItemRecord, szName), 64, "Hair")
            .Int(at, offsetof(ItemRecord, sAppearanceA), 2, test_support::FigureHairMesh(id))
            .Int(at, offsetof(ItemRecord, sAppearanceB), 2,
                 (id - test_support::kFirstFigureHair) % test_support::kFigureHairColours + 1);
    }
    // The classes' starting clothes show mesh 1 of their parts.
    const char* const clothes[] = {"tunic", "gloves", "boots"};
    const int firsts[] = {test_support::kSampleTopItem, test_support::kSampleGlovesItem,
                          test_support::kSampleBootsItem};
    for (int c = 0; c < 6; ++c) {
        for (int k = 0; k < 3; ++k) {
            const auto id = static_cast<size_t>(firsts[k] + test_support::kSampleClothesStep * c);
            const std::string name = std::string(figures[static_cast<size_t>(c)].name) + "'s " + clothes[k];
            items.Text(id, offsetof(ItemRecord, szName), 64, name)
                .Int(id, offsetof(ItemRecord, sAppearanceA), 2, 1);
        }
    }
    // The monster's and the NPC's bodies show mesh 1 on their parts.
    const struct {
        int id, skin;
        const char* name;
    } bodies[] = {{test_support::kSampleMonsterBodyItem, test_support::kSampleMonsterSkinType, "Wolf hide"},
                  {test_support::kSampleNpcBodyItem, test_support::kSampleNpcSkinType, "Trader's coat"}};
    for (const auto& body : bodies) {
        const auto id = static_cast<size_t>(body.id);
        items.Text(id, offsetof(ItemRecord, szName), 64, body.name)
            .Int(id, offsetof(ItemRecord, sModel), 2, body.skin + 1);
        for (int a = 0; a < 3; ++a) items.Int(id, offsetof(ItemRecord, sAppearanceA) + 2 * a, 2, 1);
    }
    const std::string name = "ItemList" + std::to_string(sample_data::Options().edition) + ".bin";
    return test_support::WriteFileBytes(folder, name, test_support::ItemListFile(items.Bytes()));
}

}  // namespace

// After the tables part, whose item table this one replaces.
VEYL_SAMPLE_DATA_PART("items", 11, WriteItems);
