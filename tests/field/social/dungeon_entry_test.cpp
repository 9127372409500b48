// The dungeon entry window: who sees the enter and refuse buttons, the level and class-family
// refusals before the answer 0x3034, the special offer's first row in the editions that name it,
// offers outside the table ignored; and the teleport rows a skill's value allows.
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "field/messages/item_fixture.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Tests the dungeon entry window by delivering offer messages to the scene, then reading its
// controls, the notice and the frames it sends. SetUp builds the controls with an empty difficulty
// table and makes the player party leader. A test writes the difficulties it needs, then delivers
// the offer, then answers or closes. Reading the answers empties the sink, so each reading covers
// only what was sent since the last one.
class DungeonEntryTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        entry = AddControl(NewPanel(), 15361);
        // Hidden at the start, so a visible window later shows that the offer opened it.
        entry->Show(0);
        // The position in this array is the place that Shown takes: place 1 is control 15364.
        // Place 5 has to be a list box; the other places are texts.
        const int ids[9] = {15362, 15364, 15365, 15367, 15368, 15369, 15375, 15377, 15379};
        for (int i = 0; i < 9; ++i) {
            SControl* control =
                i == 5 ? static_cast<SControl*>(AddControl(
                             new SListBox(-1, 128, 9, 0, 0, 170, 144, 0, 6, 1, 0, 0, -1, -1), ids[i]))
                       : AddText(ids[i]);
            world->m_pTeleportControls[i] = control;
        }
        for (int r = 0; r < 4; ++r) {
            world->m_pTeleportPages[r] = AddText(15370 + r);
            world->m_pTeleportTabs[r] = AddToggle(15383 + r, 0);
        }
        // 56 dungeons with 4 difficulties of 40 bytes each, 8960 bytes in all. Zeroed records mean
        // that no difficulty exists until a test writes one.
        world->m_TabValueTable.assign(56 * 4 * 40, 0);
        std::snprintf(world->m_szDungeonNames[7], sizeof(world->m_szDungeonNames[7]), "Crypt");
        world->m_wPartyLeader = kOwnId;
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        box->Show(0);
        world->m_pMessageBox = box;
        // Throws away whatever the set-up sent, so the first reading in a test holds only its own
        // frames.
        sink->Drain();
    }
    void TearDown() override {
        // The edition is a global that would otherwise carry over into later tests.
        g_nEdition = 0;
        ItemTest::TearDown();
    }
    // Difficulty d of dungeon n exists with that minimum level.
    void Difficulty(int n, int d, int minimum) {
        // Records lie dungeon by dungeon: dungeon 7, difficulty 2 starts at (7 * 4 + 2) * 40 =
        // 1200. Byte 2 marks the record as present and byte 21 holds the minimum, so it must fit
        // in one byte.
        uint8_t* record = world->m_TabValueTable.data() + (n * 4 + d) * 40;
        record[2] = 1;
        record[21] = static_cast<uint8_t>(minimum);
    }
    // Builds the 24-byte offer by hand: size at 0, type at 6, dungeon index at 12, state at 16 and
    // seconds at 20. The remaining bytes stay zero.
    void Offer(int32_t index, int8_t state, int32_t seconds = 0) {
        std::vector<uint8_t> msg(24, 0);
        const uint16_t size = 24, type = 0x1019;
        std::memcpy(msg.data(), &size, 2);
        std::memcpy(msg.data() + 6, &type, 2);
        std::memcpy(msg.data() + 12, &index, 4);
        msg[16] = static_cast<uint8_t>(state);
        std::memcpy(msg.data() + 20, &seconds, 4);
        Deliver(msg);
    }
    bool Shown(int place) { return world->m_pTeleportControls[place]->m_bVisible != 0; }
    // Takes the 32-bit value at offset 12 of each 0x3034 frame, in the order sent. Frames of other
    // types are dropped for good, because Drain has already removed them from the sink.
    std::vector<int32_t> Answers() {
        std::vector<int32_t> values;
        for (const test_support::PeerFrame& frame : sink->Drain()) {
            if (frame.type != 0x3034) continue;
            int32_t value = 0;
            std::memcpy(&value, frame.plain.data() + 12, 4);
            values.push_back(value);
        }
        return values;
    }

    SControl* entry = nullptr;
    SMessageBox* box = nullptr;
};

TEST_F(DungeonEntryTest, TheOfferNamesTheDungeonAndShowsItsDifficulties) {
    // Difficulty 1 is left out on purpose: its tab must stay hidden between two shown ones.
    Difficulty(7, 0, 1);
    Difficulty(7, 2, 1);
    Offer(7, 1, 60);
    EXPECT_TRUE(entry->m_bVisible);
    EXPECT_EQ(TextOf(15368), "Crypt");
    EXPECT_EQ(TextOf(15362), "T779");
    EXPECT_EQ(TextOf(15370), "T767");
    EXPECT_TRUE(world->m_pTeleportTabs[0]->m_bVisible);
    EXPECT_FALSE(world->m_pTeleportTabs[1]->m_bVisible);
    EXPECT_TRUE(world->m_pTeleportTabs[2]->m_bVisible);
    EXPECT_NE(world->m_llDungeonOfferEnd, 0);
    EXPECT_TRUE(Shown(1) && Shown(2)) << "the leader may enter and refuse";
}

TEST_F(DungeonEntryTest, AMemberSeesNoRefuseButtonAndStateZeroNoEnterButton) {
    world->m_wPartyLeader = 77;
    Offer(7, 0);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
}

TEST_F(DungeonEntryTest, TheSpecialOffer33NamesItsFirstRowInTheFirstEditions) {
    for (int edition : {1, 3}) {
        // Set before the offer, since the edition decides the row's text: T2100 in edition 1, T771
        // in edition 3. The heading is T780 in both.
        g_nEdition = edition;
        Offer(33, 1);
        EXPECT_EQ(TextOf(15362), "T780");
        EXPECT_EQ(TextOf(15370), edition == 1 ? "T2100" : "T771");
    }
}

TEST_F(DungeonEntryTest, AnOfferOutsideTheTableIsIgnored) {
    // The table holds 0 to 55, so 56 is the first index past it. 1 << 30 is so large that
    // multiplying it by 4 no longer fits in 32 bits.
    for (int32_t index : {-1, 56, 1 << 30}) {
        Offer(index, 1);
        EXPECT_EQ(TextOf(15362), "") << index;
    }
}

TEST_F(DungeonEntryTest, TheStoredLevelMayBeOneBelowTheMinimum) {
    Difficulty(7, 0, 20);
    Offer(7, 1);
    // With a minimum of 20, a stored 18 is refused with a notice alone, while 19 passes.
    Record().sLevel = 18;
    world->AnswerDungeonEntry(0);
    EXPECT_EQ(Notice(), "T943");
    EXPECT_TRUE(Answers().empty());
    Record().sLevel = 19;
    world->AnswerDungeonEntry(0);
    world->AnswerDungeonEntry(-1);
    // Only the two later calls reach the server: difficulty 0, then -1, the refusal of the offer.
    EXPECT_THAT(Answers(), testing::ElementsAre(0, -1));
}

TEST_F(DungeonEntryTest, Dungeon12RefusesTwoMembersOfOneClassFamily) {
    Difficulty(12, 0, 1);
    Offer(12, 1);
    int8_t* classes = world->m_PartyTable.Groups[0].cClass;
    // 11 and 23 belong to different families, so the first answer goes out. The 13 added later
    // shares a family with 11 and blocks the second.
    classes[0] = 11;
    classes[1] = 0;
    classes[2] = 0;
    classes[3] = 23;
    world->AnswerDungeonEntry(0);
    EXPECT_EQ(Answers().size(), 1u) << "empty places do not count";
    classes[4] = 13;
    world->AnswerDungeonEntry(0);
    EXPECT_EQ(Notice(), "T2227");
    EXPECT_TRUE(Answers().empty());
}

TEST_F(DungeonEntryTest, ClosingReportsKind11Once) {
    Offer(7, 1);
    // The button already closes the window, so the direct call after it must not report a second
    // time.
    world->OnDungeonCloseButton();
    world->CloseDungeonEntryWindow();
    const auto frames = sink->Drain();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 0x3048);
    EXPECT_EQ(frames[0].plain[12], 11);
}

TEST_F(DungeonEntryTest, ASkillValueOf3AllowsTheFirstThreeTeleportRows) {
    auto* list = AddControl(new SListBox(-1, 128, 5, 0, 0, 170, 80, 0, 6, 1, 0, 0, -1, -1), 16389);
    for (int r = 0; r < 5; ++r) list->AddItem(new SListBoxItem("row", 0xFFFFFFFF, 0, 0, 170, 16, 0, 0, 0, 0));
    SkillRecord& skill = Skill(900);
    skill.nEffectAbility[0] = 166;
    skill.nEffectValue[0] = 3;
    world->m_nTeleportSkill = 900;
    // No row is selected yet, which has its own notice, T745.
    EXPECT_EQ(world->CanUseTeleportRow(), 0);
    EXPECT_EQ(Notice(), "T745");
    // Value 3 allows rows 0 to 2. Row 3 comes last, so the T742 read after the loop is its
    // refusal.
    for (int row = 0; row < 4; ++row) {
        list->SetSelection(row);
        EXPECT_EQ(world->CanUseTeleportRow(), row < 3 ? 1 : 0) << row;
    }
    EXPECT_EQ(Notice(), "T742");
    // Back to an allowed row, as the save button should open the question box, hidden since SetUp.
    list->SetSelection(1);
    world->OnTeleportSaveButton();
    EXPECT_TRUE(box->m_bVisible);
    EXPECT_EQ(box->m_nPurpose, 16390);
}

}  // namespace
}  // namespace field_social_test
