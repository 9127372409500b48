// The own character's attributes and speed under the server's speed limit, learned skills, level
// changes with their notice and name colours, base stats with the skill points text, and the Pran
// record: where its fields land (the same places as the account block of character selection), its
// cooldowns restarted, and a record too short for its block.
#include <gmock/gmock.h>

#include <cstring>

#include "base/world_entry.h"
#include "field/messages/own_value_messages.h"
#include "item_fixture.h"
#include "world/jhuman_container.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

// Each test delivers one built server message through the item fixture, then reads back what the
// handler left in the character or Pran record, in text controls and in the item world's call log.
// TakeCalls() returns the calls logged since it was last used and empties the log, so the expected
// lists hold just the latest deliveries, in call order.
class OwnValueTest : public ItemTest {
protected:
    // The speed limit is a global that outlives the scene, so it is put back here, or the next
    // test would start with a capped speed.
    void TearDown() override {
        g_nSpeedCap = 0;
        ItemTest::TearDown();
    }
};

TEST_F(OwnValueTest, TheSpeedLimitCapsTheOwnSpeedAndTheWalkNeverPasses70) {
    // The cap is a switch, not a speed: with it on, 60 comes down to 45 while 30 is already below
    // and stays. With it off, 90 is kept as the own speed but the scene's walk speed stops at 70.
    // The negative speed checks that both bounds work from above and leave -1 as it is.
    const struct {
        int cap;
        int16_t speed;
        int own, walk;
    } cases[] = {{1, 60, 45, 45}, {0, 60, 60, 60}, {0, 90, 90, 70}, {1, 30, 30, 30}, {0, -1, -1, -1}};
    for (const auto& c : cases) {
        g_nSpeedCap = c.cap;
        // The second speed is the same in each row, so the check below shows that the cap does not
        // touch the attack speed.
        Deliver(ts::CharacterAttributesMessage({.speed = c.speed, .second_speed = 14}));
        EXPECT_EQ(own->m_cMoveSpeed, c.own) << c.cap << " " << c.speed;
        EXPECT_EQ(world->m_nMoveSpeed, c.walk) << c.cap << " " << c.speed;
        EXPECT_EQ(own->m_sAttackSpeed, 14);
    }
}

TEST_F(OwnValueTest, AttributesLandInTheRecordAndTwoValuesInTheirTexts) {
    // The two controls run against the order of the values: 8535 takes shown42 and 8537 takes
    // shown40.
    SText* shown42 = AddText(8535);
    SText* shown40 = AddText(8537);
    // The upper half is filled beforehand so that a write of the wrong width shows. A 16-bit write
    // of 160 gives 0x7F7F00A0, while a 32-bit one would leave 0x000000A0.
    Record().Stat.nValue160 = 0x7F7F0000;
    Deliver(ts::CharacterAttributesMessage({.values140 = {1, 2, 3, 4},
                                            .value154 = 154,
                                            .value158 = 158,
                                            .value148 = 148,
                                            .value152 = 152,
                                            .value160 = 160,
                                            .shown40 = 40,
                                            .shown42 = 42}));
    const CharacterStatValues& stat = Record().Stat;
    // The unary plus turns the field into a temporary, so the macro binds its reference to that
    // and not to the field inside the record.
    EXPECT_EQ(+stat.sValue140, 1);
    EXPECT_EQ(+stat.sValue146, 4);
    EXPECT_EQ(+stat.nValue154, 154);
    EXPECT_EQ(+stat.sValue158, 158);
    EXPECT_EQ(+stat.nValue148, 148);
    EXPECT_EQ(+stat.sValue152, 152);
    EXPECT_EQ(+stat.nValue160, 0x7F7F0000 | 160) << "16 bits into record 160, its bytes 162 and 163 kept";
    EXPECT_STREQ(shown42->GetText(), "42");
    EXPECT_STREQ(shown40->GetText(), "40");
    EXPECT_THAT(items->TakeCalls(), ElementsAre("UpdateStatDetailText()"));
}

TEST_F(OwnValueTest, LearnedSkillsAndTheirPointsRebuildTheSkillLists) {
    std::array<uint8_t, 120> bits{};
    // Bits in the first and the last of the 120 bytes make a copy that is short or shifted fail
    // the comparison below.
    bits[0] = 0x81;
    bits[119] = 0x40;
    Deliver(ts::LearnedSkillsMessage(bits, 7));
    EXPECT_EQ(Record().sSkillPoints, 7);
    EXPECT_EQ(std::memcmp(Record().LearnedSkillBits, bits.data(), bits.size()), 0);
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshSkillList(1)", "RefreshSkillTrainerList()"));
}

TEST_F(OwnValueTest, ALevelRiseAnnouncesItselfAndRecoloursMonstersAndTheSameLevelDoesNeither) {
    ts::SpawnFields monster = Near(3000);
    monster.level = 8;
    Deliver(ts::SpawnObjectShortMessage(monster, 1));
    JHuman* boar = Find(3000);
    ASSERT_NE(boar, nullptr);
    // The record starts at the level the first message carries, so that delivery is no change. The
    // marker colour on the monster's label then shows whether the labels were recoloured.
    Record().sLevel = 3;
    constexpr uint32_t kMarked = 0xFF123456;
    boar->m_NameLabel.SetColor(kMarked);
    // The last value needs more than 32 bits: 12345678901 is stored as its low half, 3755744309,
    // which reads as a negative number in the signed field.
    Deliver(ts::CharacterPointsMessage(3, 5000, 9, 12345678901));
    EXPECT_EQ(Record().llExp, 5000);
    EXPECT_EQ(Record().nCurrentValue[0], static_cast<int32_t>(12345678901 & 0xFFFFFFFF));
    EXPECT_EQ(Record().sTitleListValue, 9) << "the growth value's cycle mark";
    EXPECT_NE(Notice(), "T137");
    EXPECT_EQ(boar->m_NameLabel.m_Font.dwTextColor, kMarked);
    EXPECT_THAT(items->TakeCalls(), ElementsAre("FormatExpText()"));

    // Level 3 to 4 is a rise, so besides the experience text the inventory icon states are reset
    // too.
    Deliver(ts::CharacterPointsMessage(4, 6000, 0, 0));
    EXPECT_EQ(Record().sLevel, 4);
    EXPECT_EQ(Notice(), "T137");
    EXPECT_NE(boar->m_NameLabel.m_Font.dwTextColor, kMarked) << "the colour of the level difference";
    EXPECT_THAT(items->TakeCalls(), ElementsAre("FormatExpText()", "ResetInventoryIconStates()"));

    // The row still shows the notice of the rise, so it has to be cleared before its absence can
    // be checked for the fall from 4 to 2.
    world->m_pNoticePanel->m_pPlainRows[0]->SetText("");
    Deliver(ts::CharacterPointsMessage(2, 6000, 0, 0));
    EXPECT_NE(Notice(), "T137") << "a fall is no rise";
}

TEST_F(OwnValueTest, BaseStatsAndTheSkillPointsTextOnlyWhenThePointsChange) {
    SText* points = AddText(9999);
    // The marker text tells an untouched control from one rewritten with the same number: 3 points
    // against a recorded 3 leave it, 4 replace it.
    points->SetText("keep");
    Record().sSkillPoints = 3;
    Deliver(ts::BaseStatsMessage({11, 12, 13, 14, 15}, 6, 3));
    EXPECT_THAT(Record().sStat, ElementsAre(11, 12, 13, 14, 15));
    EXPECT_EQ(Record().sFreeStatPoints, 6);
    EXPECT_STREQ(points->GetText(), "keep");
    Deliver(ts::BaseStatsMessage({11, 12, 13, 14, 15}, 6, 4));
    EXPECT_STREQ(points->GetText(), "4");
    // The stat refresh runs for both messages, whether or not the skill points changed.
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshCharacterStats()", "RefreshCharacterStats()"));
}

TEST_F(OwnValueTest, ThePranRecordLandsWhereTheAccountBlockDoesAndRestartsItsCooldowns) {
    // The learned skill bytes come from three neighbouring fields. Bytes 1 to 8 are followed by
    // 0x0C0B0A09, which in little-endian order adds 9, 10, 11 and 12, and the single byte adds 13.
    ts::AccountBlockFields block{.text = "Pip",
                                 .bytes28 = {72, 100, 4},
                                 .value32 = 200,
                                 .values36 = {500, 400, 300, 200},
                                 .value52 = 9000,
                                 .values56 = {7, 8},
                                 .bytes60 = {1, 2, 3, 4, 5, 6, 7, 8},
                                 .value68 = 0x0C0B0A09,
                                 .byte72 = 13};
    block.block76.assign(320, 0);
    block.block76[20] = 0x85;  // equipment entry 1
    block.block396.assign(840, 0);
    block.block396[800] = 0x21;  // the first bag page item
    Record().Equip[10] = Instance(104);
    // The full length is in milliseconds but the message gives the seconds left. With 4 of 10
    // seconds to go the start is set back by 10000 - 4000 = 6000, so that start plus length falls
    // 4000 from now.
    Skill(5861).nCooldown = 10000;
    std::vector<int32_t> cooldowns(10, 0);
    cooldowns[0] = 4;
    cooldowns[9] = 2;
    Deliver(ts::PranRecordMessage(block, 0x1111, 0x3216, cooldowns));

    const PranRecord& pran = Pran();
    EXPECT_STREQ(pran.szName, "Pip");
    EXPECT_EQ(pran.cClass, 72);
    EXPECT_EQ(pran.byGauge, 100);
    EXPECT_EQ(pran.byTemperament, 4);
    // This value goes to the object manager and not into the Pran record.
    EXPECT_EQ(Manager().m_dwPranRecordWord, 200u);
    EXPECT_EQ(pran.nMaxHP, 500);
    EXPECT_EQ(pran.nMP, 200);
    EXPECT_EQ(pran.nExp, 9000);
    EXPECT_THAT(pran.sStatus, ElementsAre(7, 8));
    EXPECT_THAT(pran.LearnedSkillBits, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13));
    EXPECT_EQ(pran.Equip[1].wItemId, 0x85);
    EXPECT_EQ(pran.BagPage[0].wItemId, 0x21);
    EXPECT_EQ(pran.sValue2016, 0x1111);
    EXPECT_EQ(pran.sValue2018, 0x3216);
    EXPECT_EQ(pran.cInteraction, 0x32) << "the block's byte 1239";
    EXPECT_EQ(pran.nSkillCooldown[0], 4);
    EXPECT_EQ(pran.nSkillCooldown[9], 2);
    EXPECT_EQ(world->m_dwPranSkillEnd[0] - world->m_dwPranSkillStart[0], 10000u);
    EXPECT_EQ(GameTime() - world->m_dwPranSkillStart[0], 6000u) << "4 of 10 seconds left";
    EXPECT_THAT(items->TakeCalls(),
                ElementsAre("RefreshPranWindow()", "RefreshPranEquipment()", "RefreshPranBag()",
                            "RefreshPranQuickBar()", "RefreshPranSkillList()"));

    // Cooldowns the message does not reach read 0; a record shorter than the block changes nothing.
    Deliver(ts::Resized(ts::PranRecordMessage(block, 0, 0, cooldowns), 1244));
    // The cooldowns start at byte 1240, four bytes each, so 1244 bytes hold just the first. Entry
    // 9 held 2 before and must now read 0, not keep its old value.
    EXPECT_EQ(Pran().nSkillCooldown[0], 4);
    EXPECT_EQ(Pran().nSkillCooldown[9], 0);
    const PranRecord before = Pran();
    // A changed name makes a partial write of the too short message visible in the byte
    // comparison.
    block.text = "Other";
    Deliver(ts::Resized(ts::PranRecordMessage(block, 0, 0, cooldowns), 1200));
    EXPECT_EQ(std::memcmp(&Pran(), &before, sizeof(before)), 0);
    // The log still holds the calls of the 1244-byte record. It is emptied so that the second
    // short delivery is measured alone.
    items->TakeCalls();
    Deliver(ts::Resized(ts::PranRecordMessage(block, 0, 0, cooldowns), 1200));
    EXPECT_THAT(items->TakeCalls(), IsEmpty());
}

}  // namespace
}  // namespace field_messages_test
