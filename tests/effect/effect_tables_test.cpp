// The effect tables: which files, their sizes and reading rules, and the loading thread's step 80.
#include <fstream>

#include "effect_fixture.h"
#include "frame/loading_state.h"

namespace effect_test {
namespace {

// Growing a file appends zero bytes and shrinking cuts its end. The other bytes stay valid, so the
// length alone decides whether a table is refused.
void Resize(const std::filesystem::path& path, size_t size) {
    std::filesystem::resize_file(path, size);
}

// The skill table must be exactly 225280 bytes long; one byte less or more is refused. A refused
// table still gives out definitions, with no lifetime and no attach points.
TEST_F(EffectStore, ExactSizeTablesRefuseEveryOtherLength) {
    const auto skill = folder.Path() / "Effect/SkillEffect.bin";
    for (size_t size : {size_t{225279}, size_t{225281}}) {
        SCOPED_TRACE(size);
        // Each pass writes the files anew, since the previous one left the skill file at a wrong
        // length.
        ASSERT_TRUE(test_support::WriteEffectTables(folder.Path(), false));
        Resize(skill, size);
        EXPECT_EQ(effects->LoadSkillEffect(), 0);
        const EffectDefinition* first = effects->GetDefinition(1);
        EXPECT_EQ(first->LifeTime, 0u) << "nothing is read";
        EXPECT_EQ(first->byAttachPoint[0], kAttachNone) << "an empty definition attaches nowhere";
        EXPECT_EQ(first->bySecondAttachPoint[15], kAttachNone);
    }
    ASSERT_TRUE(test_support::WriteEffectTables(folder.Path(), false));
    EXPECT_EQ(effects->LoadSkillEffect(), 1);
    // The file with its proper length loads through the same object that refused the others, so a
    // failed load does not block a later one.
    EXPECT_EQ(effects->GetDefinition(1)->LifeTime, 3000u);
    EXPECT_EQ(effects->GetDefinition(1)->byAttachPoint[0], 23);
    EXPECT_EQ(effects->GetDefinition(1)->byAttachPoint[1], kAttachNone)
        << "attachment bytes of the file stand";

    Resize(folder.Path() / "Effect/ContainEffect.bin", 516);
    EXPECT_EQ(effects->LoadContainEffect(), 0);
    EXPECT_EQ(effects->GetContainRecord(1)->dwPeriod, 0u);
    // A missing file fails in the same way as a wrong length, with a result of 0.
    std::filesystem::remove(folder.Path() / "Effect/ContainEffect.bin");
    EXPECT_EQ(effects->LoadContainEffect(), 0);

    Resize(folder.Path() / "Effect/SetitemEffect.bin", 21503);
    // The set table is read by the constructor, so the shortened file affects this new manager,
    // while the one built earlier keeps its data.
    EffectManager again;
    EXPECT_EQ(again.GetSetItemEffect(0)->sContain[0], 0) << "a wrong length leaves the set table zero";
    EXPECT_EQ(effects->GetSetItemEffect(0)->sContain[0], kSampleContainRecord);
    // The valid indices are 0 to 255; the first one past the end gives null.
    EXPECT_EQ(effects->GetSetItemEffect(256), nullptr);
}

TEST_F(EffectStore, OtherTablesReadAtMostTheirSizeAndAShortFileLeavesTheRestZero) {
    // One record of 352 bytes: record 0 only.
    std::vector<uint8_t> one(352, 0);
    // The bytes 10 00 00 00 at offset 40 read as 0x10 in little-endian order.
    one[40] = 0x10;  // dwCycle of record 0
    folder.Write("Effect/BillEffect.bin", one);
    EXPECT_EQ(effects->LoadBillEffect(), 1);
    EXPECT_EQ(effects->GetBillRecord(0)->dwCycle, 0x10u);
    EXPECT_EQ(effects->GetBillRecord(1)->dwCycle, 0u);
    // The billboard table has 1500 records, so 1500 is the first index outside it.
    EXPECT_EQ(effects->GetBillRecord(1500), nullptr);
    EXPECT_EQ(effects->GetBillRecord(-1), nullptr);

    // Longer than the table: the rest is not read.
    std::vector<uint8_t> longer(sizeof(SwingClassRecord) * kSwingClassCount + 100, 1);
    // Every byte is 1, so any 32-bit field that was filled reads 0x01010101. The 100 extra bytes
    // lie past the last record.
    folder.Write("Effect/Swing.bin", longer);
    EXPECT_EQ(effects->LoadSwing(), 1);
    EXPECT_EQ(effects->m_pTables->Swing[5].nResultHitEffect, 0x01010101);

    // Each file is paired with a pointer to the method that loads it, so one loop can check the
    // result for a missing file.
    struct Case {
        const char* file;
        int (EffectManager::*load)();
    } cases[] = {{"Effect/Swing.bin", &EffectManager::LoadSwing},
                 {"Effect/BillEffect.bin", &EffectManager::LoadBillEffect},
                 {"Effect/PartEffect.bin", &EffectManager::LoadPartEffect},
                 {"Effect/MeshEffects.bin", &EffectManager::LoadMeshEffect},
                 {"Effect/SkinEffect.bin", &EffectManager::LoadSkinEffect},
                 {"Effect/TailEffect.bin", &EffectManager::LoadTailEffect},
                 {"Effect/DecalEffect.bin", &EffectManager::LoadDecalEffect},
                 {"Effect/MobEffect.bin", &EffectManager::LoadMobEffect},
                 {"Effect/Effects.bin", &EffectManager::LoadEffects}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove(folder.Path() / c.file);
        // The call goes through get() because unique_ptr has no ->* operator, and the parentheses
        // are needed as a call binds tighter than ->*.
        EXPECT_EQ((effects.get()->*c.load)(), 0);
    }
    EXPECT_EQ(effects->GetMobEffect(1)->DieEffect, 0) << "a missing table reads zero";
}

// These tables are there as soon as the manager is constructed; no Load method is called first.
TEST_F(EffectStore, ConstructorTablesAndThePartColour) {
    uint32_t colour = 0;
    uint16_t value = 0;
    EXPECT_EQ(effects->GetPartColor(2, &colour, &value), 1);
    EXPECT_EQ(colour, 0xFF336699u);
    EXPECT_EQ(value, 7);
    // Codes 0 and 1, like those outside the table, have no colour and return 0.
    for (int code : {0, 1, 256, -1}) EXPECT_EQ(effects->GetPartColor(code, &colour, &value), 0) << code;
    EXPECT_EQ(effects->m_pTables->WeaponGlowColour[0][0][0], static_cast<int32_t>(0xFF00FF00));
    EXPECT_EQ(effects->m_pTables->WeaponGlowEffect[0][0][0][0], 1);

    std::filesystem::remove_all(folder.Path() / "Effect");
    std::filesystem::remove_all(folder.Path() / "UI");
    // Code 2 stays valid without the file: the call still returns 1 but delivers colour 0, so the
    // result tells nothing about whether the file was read.
    EffectManager bare;
    EXPECT_EQ(bare.GetPartColor(2, &colour, &value), 1);
    EXPECT_EQ(colour, 0u) << "a missing file leaves its table zero";
}

// A definition's parts are read letter by letter. An unknown letter gives group -1 and is passed
// over, while a 0 ends the list.
TEST_F(EffectStore, DefinitionPartsByLetter) {
    ASSERT_EQ(effects->LoadSkillEffect(), 1);
    const EffectDefinition* d = effects->GetDefinition(3);
    EXPECT_EQ(EffectManager::GroupOfLetter(d->cPartKind[0]), -1) << "X is skipped";
    EXPECT_EQ(EffectManager::GroupOfLetter(d->cPartKind[1]), kEffectGroupLightMap);
    EXPECT_EQ(d->cPartKind[2], 0) << "a 0 ends the parts";
    const char letters[] = "BMPSDCT";
    // Kind and group number the same letters differently: M is kind 2 but group 0, and B is kind 1
    // but group 5. The pairs agree with the order of the pool's slices.
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7};
    const int groups[] = {5, 0, 4, 1, 2, 3, 6};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(EffectManager::KindOfLetter(letters[i]), kinds[i]) << letters[i];
        EXPECT_EQ(EffectManager::GroupOfLetter(letters[i]), groups[i]) << letters[i];
    }
}

// Both tables are loaded first, because the answer depends on the record's contents. An empty
// record, an index past the table and a group that map objects don't use all give 0.
TEST_F(EffectStore, RecordsInUseForTheMapObjects) {
    ASSERT_EQ(effects->LoadContainEffect(), 1);
    ASSERT_EQ(effects->LoadBillEffect(), 1);
    EXPECT_EQ(effects->IsEffectRecordUsed(kEffectGroupContain, kSampleContainRecord), 1);
    EXPECT_EQ(effects->IsEffectRecordUsed(kEffectGroupContain, 0), 0);
    EXPECT_EQ(effects->IsEffectRecordUsed(kEffectGroupBillboard, kSampleBillRecord), 1);
    EXPECT_EQ(effects->IsEffectRecordUsed(kEffectGroupBillboard, 1500), 0);
    EXPECT_EQ(effects->IsEffectRecordUsed(6, 1), 0) << "tails are no map effect";
}

}  // namespace
}  // namespace effect_test
