// Characters entering and leaving view: the record's decoding, the short form, the own character's
// path, slots and the spawn-record cache, lying and revival, model loading, removal, party marks,
// auras and the small object messages.
#include <gmock/gmock.h>

#include "spawn_fixture.h"

namespace field_messages_test {
namespace {

using test_support::SpawnFields;

// ---- the record ----

TEST(SpawnRecord, ShortFormExpandsToTheFullRecordOfTheSameFields) {
    SpawnFields fields;
    fields.id = 3000;
    fields.time = 123456;
    fields.items = {11, 12, 13, 14, 15, 16, 17, 18, 0, 0};
    fields.x = 400.5f;
    fields.z = 77.25f;
    fields.facing = 90;
    fields.value66 = 6;
    fields.max_hp = 500;
    fields.max_mp = 60;
    fields.hp = 450;
    fields.mp = 30;
    fields.value84 = 4;
    fields.speed = 33;
    fields.appear_flags = 1;
    fields.shape = {1, 2, 3};
    fields.npc_code = 77;
    fields.stance = 2;
    fields.relation = 9;
    fields.nation = 3;
    fields.value490 = 490;
    fields.level = 42;
    fields.kind = 5;
    fields.second_flags = 2;
    fields.motion = 7;
    fields.cell_kind = 12;
    fields.value501 = 51;
    fields.faction = 1500;
    const std::vector<uint8_t> shortForm = test_support::SpawnObjectShortMessage(fields, 2101);
    ASSERT_EQ(shortForm.size(), sizeof(MSG_SpawnObjectShort));
    MSG_SpawnObjectShort s;
    std::memcpy(&s, shortForm.data(), sizeof(s));
    MSG_SpawnObject expanded;
    ExpandShortSpawn(s, &expanded);

    fields.name = "2101";
    const std::vector<uint8_t> full = test_support::SpawnObjectMessage(fields);
    ASSERT_EQ(full.size(), sizeof(MSG_SpawnObject));
    EXPECT_EQ(std::memcmp(&expanded, full.data(), full.size()), 0);
}

TEST(SpawnRecord, NationTitleAndRefineNibbles) {
    MSG_SpawnObject record{};
    record.wNationTitle = 0x8000;
    EXPECT_EQ(SpawnNation(record), -8) << "the top four bits are a signed number";
    EXPECT_EQ(SpawnTitleIndex(record), 0);
    record.wNationTitle = 0x3ABC;
    EXPECT_EQ(SpawnNation(record), 3);
    EXPECT_EQ(SpawnTitleIndex(record), 0xABC);
    record.byRefine[3] = 0x53;
    EXPECT_EQ(SpawnRefine(record, 6), 3);
    EXPECT_EQ(SpawnRefine(record, 7), 5);
}

// ---- spawning another character ----

TEST_F(SpawnTest, ShortAndFullFormGiveTheSameCharacter) {
    SpawnFields fields = Near(30);
    fields.level = 42;
    fields.kind = 5;
    fields.speed = 33;
    fields.nation = 2;
    fields.faction = 1500;
    fields.npc_code = 4;
    fields.items = {11, 12, 13, 14, 15, 16, 17, 18, 0, 0};
    Deliver(test_support::SpawnObjectShortMessage(fields, 2101));
    fields.id = 31;
    fields.name = "2101";
    fields.guild = "Guild";
    Spawn(fields);

    JHuman* fromShort = Find(30);
    JHuman* fromFull = Find(31);
    ASSERT_NE(fromShort, nullptr);
    ASSERT_NE(fromFull, nullptr);
    EXPECT_EQ(fromShort->m_cLevel, 42);
    EXPECT_EQ(fromShort->m_cKind, 5);
    EXPECT_EQ(fromShort->m_cMoveSpeed, 33);
    EXPECT_EQ(fromShort->m_cNation, 2);
    EXPECT_EQ(fromShort->m_sFaction, 1500);
    EXPECT_EQ(fromShort->m_sNpcIndex, 4);
    for (int slot = 0; slot < kEquipRows; ++slot)
        EXPECT_EQ(fromShort->m_sEquip[slot], fromFull->m_sEquip[slot]);
    EXPECT_EQ(fromShort->m_cLevel, fromFull->m_cLevel);
    EXPECT_EQ(fromShort->m_fX, fromFull->m_fX);
    EXPECT_EQ(fromShort->m_fZ, fromFull->m_fZ);
    EXPECT_STREQ(fromShort->m_NameLabel.GetText(), "2101");
    EXPECT_STREQ(fromShort->m_GuildLabel.GetText(), "");
    EXPECT_STREQ(fromFull->m_GuildLabel.GetText(), "<Guild>");
    ASSERT_EQ(world->buff_records.size(), 2u);
    const std::vector<char>& buffs = world->buff_records[0];
    EXPECT_TRUE(std::all_of(buffs.begin() + 12, buffs.end(), [](char b) { return b == 0; })) << "no buffs";
}

TEST_F(SpawnTest, ShortFormOfAnotherSizeIsIgnored) {
    std::vector<uint8_t> message = test_support::SpawnObjectShortMessage(Near(3000), 2101);
    message[0] = 83;
    Deliver(message);
    EXPECT_EQ(Find(3000), nullptr);
}

TEST_F(SpawnTest, NamesAndGuildNamesEndWithinTheirFields) {
    SpawnFields fields = Near(7);
    fields.name = "ABCDEFGHIJKLMNOP";
    fields.guild = std::string(32, 'g');
    Spawn(fields);
    JHuman* human = Find(7);
    ASSERT_NE(human, nullptr);
    EXPECT_STREQ(human->m_NameLabel.GetText(), "ABCDEFGHIJKLMN");
    EXPECT_EQ(std::string(human->m_GuildLabel.GetText()), "<" + std::string(30, 'g') + ">");
}

TEST_F(SpawnTest, NationBitsOfOffset488) {
    SpawnFields fields = Near(7);
    fields.raw_nation_title = 0x8000;
    Spawn(fields);
    ASSERT_NE(Find(7), nullptr);
    EXPECT_EQ(Find(7)->m_cNation, 0);
    EXPECT_EQ(Find(7)->m_sTitleIndex, 0);
}

TEST_F(SpawnTest, SetItemIsKeptOnlyForBodySlotTwoItems) {
    g_ItemList[1000].nSlotMask = 4;
    g_ItemList[1001].nSlotMask = 5;
    const struct {
        int16_t item;
        int16_t kept;
    } cases[] = {{1000, 1000}, {1001, 0}, {static_cast<int16_t>(26000), 0}, {-5, 0}};
    uint16_t id = 100;
    for (const auto& c : cases) {
        SpawnFields fields = Near(++id);
        fields.set_item = c.item;
        Spawn(fields);
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->m_sSetItem, c.kept) << c.item;
    }
    std::memset(g_ItemList, 0, sizeof(g_ItemList));
}

TEST_F(SpawnTest, RecordOfAnotherSizeIsIgnored) {
    std::vector<uint8_t> message = test_support::SpawnObjectMessage(Near(7));
    message.resize(504);
    message[0] = 248;
    message[1] = 1;
    Deliver(message);
    EXPECT_EQ(Find(7), nullptr);
}

TEST_F(SpawnTest, PositionsOutsideTheLoadedZonesOrTheMapAreDropped) {
    const struct {
        float x, z;
        bool placed;
    } cases[] = {{310, 320, true}, {767, 10, true},   {768, 10, false},           {10, 800, false},
                 {-1, 10, false},  {4097, 10, false}, {std::nanf(""), 10, false}, {10, INFINITY, false}};
    uint16_t id = 200;
    for (const auto& c : cases) {
        SpawnFields fields = Near(++id);
        fields.x = c.x;
        fields.z = c.z;
        Spawn(fields);
        EXPECT_EQ(Find(id) != nullptr, c.placed) << c.x << ", " << c.z;
    }
}

}  // namespace
}  // namespace field_messages_test
