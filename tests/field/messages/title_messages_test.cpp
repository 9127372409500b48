// Titles gained (their bit, their notice after the arrival's quiet time), all title bits, the title
// over a player, the skill presets with the skill hot-key set they empty, and the character values
// of the own record by kind and index.
#include <gmock/gmock.h>

#include <array>

#include "base/game_clock.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "data/title_records.h"
#include "field/messages/title_messages.h"
#include "own_state_fixture.h"

namespace field_messages_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Fixture with two named levels of title 5 and a notice format for each wording: level 0 is told
// as new, level 2 as raised. The arrival lies 10000 ms back, beyond the 3000 ms in which notices
// are held, so a test that wants the quiet time moves the arrival itself.
class TitleTest : public OwnStateTest {
protected:
    void SetUp() override {
        OwnStateTest::SetUp();
        // The doubled percent sign leaves a plain %s in the table, which is filled with the
        // title's name when the notice is made.
        std::snprintf(StrDefTable[1872], kStrDefLength, "New %%s");
        std::snprintf(StrDefTable[1873], kStrDefLength, "Raised %%s");
        std::snprintf(g_TitleLevel[5][0].szName, sizeof(g_TitleLevel[5][0].szName), "Sage");
        std::snprintf(g_TitleLevel[5][2].szName, sizeof(g_TitleLevel[5][2].szName), "Elder sage");
        // The own character arrived long ago.
        world->m_dwArrivalTime = GameTime() - 10000;
    }
    void TearDown() override {
        // The title table is global, so names set here would otherwise reach later tests.
        std::memset(g_TitleLevel, 0, sizeof(g_TitleLevel));
        OwnStateTest::TearDown();
    }
    // The offset counts bytes from the start of the record. Copying the two bytes avoids reading
    // through a wrongly typed or unaligned pointer.
    int16_t Value(int offset) {
        int16_t value = 0;
        std::memcpy(&value, reinterpret_cast<const uint8_t*>(&Record()) + offset, sizeof(value));
        return value;
    }
};

TEST_F(TitleTest, AGainedTitleSetsItsLevelBitAndIsToldAfterTheArrivalsQuietTime) {
    Deliver(test_support::TitleGainedMessage(5, 2));
    // Each title has four bits, one per level: 5 * 4 + 2 = 22, which is byte 2, bit 6. Level 0
    // gives 20, bit 4 of the same byte.
    EXPECT_EQ(Record().TitleBits[2], 1 << 6);
    EXPECT_EQ(Notice(), "Raised Elder sage");
    EXPECT_THAT(SystemRows(), ElementsAre("Raised Elder sage"));
    EXPECT_EQ(system_list->GetItem(0)->m_TextSprite.dwColor, 0xFF99FF99u);
    EXPECT_EQ(world->m_sLastTitle, 5);
    EXPECT_EQ(state->title_lists.size(), 1u);

    Tick(600);
    // At 2900 ms the bit is set but the notice is held back. The 200 ms tick below makes it 3100
    // ms, and the same title, though its bit is already set, is then told.
    world->m_dwArrivalTime = GameTime() - 2900;
    Deliver(test_support::TitleGainedMessage(5, 0));
    EXPECT_EQ(Record().TitleBits[2], (1 << 6) | (1 << 4));
    EXPECT_EQ(SystemRows().size(), 1u) << "within 3000 ms of arriving: no notice";
    Tick(200);
    Deliver(test_support::TitleGainedMessage(5, 0));
    EXPECT_EQ(Notice(), "New Sage");

    // Titles and levels past the bits write nothing.
    const std::array<uint8_t, 128> before = std::to_array(Record().TitleBits);
    // 128 bytes hold 256 titles of four levels, so title 256 is the first past the end. Level 4 of
    // title 3 would land on title 4's first bit, and level -1 on title 2's last.
    for (auto [title, level] : {std::pair{-1, 0}, std::pair{256, 0}, std::pair{3, 4}, std::pair{3, -1}})
        Deliver(test_support::TitleGainedMessage(title, level));
    EXPECT_EQ(std::to_array(Record().TitleBits), before);
    EXPECT_EQ(world->m_sLastTitle, 5);
}

TEST_F(TitleTest, TitleBitsReplaceThemAllAndForgetTheLastTitleGained) {
    std::array<uint8_t, 128> bits{};
    // Bits in the first and the last byte show that the whole array is copied.
    bits[0] = 0x21;
    bits[127] = 0x80;
    world->m_sLastTitle = 9;
    Deliver(test_support::TitleFlagsMessage(bits));
    EXPECT_EQ(std::to_array(Record().TitleBits), bits);
    EXPECT_EQ(world->m_sLastTitle, -1);
    // The flags sent here are all clear, so accepting the short message would wipe the bits set
    // above.
    Deliver(test_support::Resized(test_support::TitleFlagsMessage({}), 139));
    EXPECT_EQ(std::to_array(Record().TitleBits), bits) << "one byte short";
}

TEST_F(TitleTest, ATitleOverAPlayerInViewAndTheOwnSelectedTitle) {
    Deliver(test_support::ObjectTitleTextMessage(kOther, 5, 2));
    EXPECT_STREQ(other->m_TitleLabel.GetText(), "Elder sage");
    EXPECT_EQ(Record().byActiveTitle, 0);
    // The record keeps only the low byte of 0x105, which is 5, while the character keeps the whole
    // number.
    Deliver(test_support::ObjectTitleTextMessage(kOwnId, 0x105, 0));
    EXPECT_EQ(Record().byActiveTitle, 5) << "the low byte";
    EXPECT_EQ(own->m_sTitle, 0x105);
    // Title 7 from these senders must not reach the own record, which still holds 5.
    for (uint16_t sender : {uint16_t{0}, uint16_t{2048}, uint16_t{31}}) {
        Deliver(test_support::ObjectTitleTextMessage(sender, 7, 0));
        EXPECT_EQ(Record().byActiveTitle, 5) << sender;
    }
}

TEST_F(TitleTest, SkillPresetsFillTheRecordsWordsAndEmptyTheSkillHotKeySet) {
    // Filled with a value other than zero, so that the emptying can be seen.
    std::fill_n(SetSlots(), kSkillSetSlots, 0x12u);
    std::array<uint8_t, 96> presets{};
    // The bytes run from 1 to 96 without repeating, so a swapped or shifted word would show.
    for (size_t i = 0; i < presets.size(); ++i) presets[i] = static_cast<uint8_t>(i + 1);
    state->bars.clear();
    Deliver(test_support::SkillPresetsMessage(presets));
    EXPECT_EQ(std::memcmp(Record().SkillPreset, presets.data(), presets.size()), 0);
    EXPECT_THAT(std::vector<uint32_t>(SetSlots(), SetSlots() + kSkillSetSlots), testing::Each(0u));
    EXPECT_THAT(state->bars, ElementsAre(-3));
}

TEST_F(TitleTest, CharacterValuesWriteTheirKindsFieldAndNothingPastItsRun) {
    // Indexed kinds step by two bytes: kind 8 ends at 4084 + 2 * 95 = 4274. Kind 16 has two runs,
    // indices 0 to 4 from 4200 and 5 to 29 from 4428, so index 29 lies at 4428 + 2 * 24 = 4476.
    const struct {
        int32_t kind, index;
        int offset;  // -1: nothing written
    } cases[] = {
        {4, 0, 4186},   {7, 9, 4190},   {8, 0, 4084},  {8, 95, 4274}, {8, 96, -1},   {8, -1, -1},
        {9, 0, 4184},   {10, 0, 4188},  {11, 0, 4192}, {12, 0, 4194}, {13, 0, 4196}, {14, 0, 4210},
        {14, 32, 4274}, {14, 33, -1},   {15, 0, 4198}, {16, 0, 4200}, {16, 3, 4206}, {16, 4, 4208},
        {16, 5, 4428},  {16, 29, 4476}, {16, 30, -1},  {16, -1, -1},  {19, 0, 3948}, {23, 0, 4246},
        {5, 0, -1},     {0, 0, -1},     {26, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterValueOffset(c.kind, c.index), c.offset) << c.kind << " " << c.index;
        const CharacterRecord before = Record();
        // The value is wider than the 16-bit field, so only 0x2345 of 0x12345 is stored.
        Deliver(test_support::CharacterValueMessage(c.kind, 0x12345, c.index));
        if (c.offset >= 0) {
            EXPECT_EQ(Value(c.offset), 0x2345) << c.kind << " " << c.index;
        } else {
            EXPECT_EQ(std::memcmp(&before, &Record(), sizeof(before)), 0) << c.kind << " " << c.index;
        }
        // Put back after each case, so that every one starts from the same record.
        Record() = before;
    }
}

TEST_F(TitleTest, CharacterValue25SetsItsByteAndTellsOfIt) {
    std::snprintf(StrDefTable[2200], kStrDefLength, "%%s: %%d");
    std::snprintf(g_TitleLevel[80][0].szName, sizeof(g_TitleLevel[80][0].szName), "Hunter");
    // 0x107 is 263: the byte in the record keeps 7, but the notice tells the full number. The name
    // in it is that of title 80, level 0.
    Deliver(test_support::CharacterValueMessage(25, 0x107, 0));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&Record())[4479], 7);
    EXPECT_EQ(Notice(), "Hunter: 263");
    EXPECT_THAT(SystemRows(), ElementsAre("Hunter: 263"));
    EXPECT_EQ(system_list->GetItem(0)->m_TextSprite.dwColor, 0xFFAAAAAAu);
}

}  // namespace
}  // namespace field_messages_test
