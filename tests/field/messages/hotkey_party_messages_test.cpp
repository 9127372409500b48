// Hot-key slot confirmations (the own record's 24 words, the skill hot-key set's eight, the Pran's
// bar), the Pran's skill ranks, and the party: members' states and places, whole groups with their
// notices, out-of-view marks and colours, the party's target marks, and invitations.
#include <gmock/gmock.h>

#include <array>

#include "base/options.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "field/messages/hotkey_party_messages.h"
#include "field/messages/spawn_messages.h"
#include "own_state_fixture.h"
#include "ui/scursor.h"

namespace field_messages_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using HotKeyTest = OwnStateTest;
using PartyTest = OwnStateTest;

// The top 11 bits of a slot word, those above the 21 that a confirmation rewrites: 17 for the id
// and the four left for the kind. The slot test expects them to survive each write of a single
// slot.
constexpr uint32_t kHighBits = 0xFFE00000;

// ---- hot-key slots ----

TEST_F(HotKeyTest, ASlotTakesKindAndSeventeenBitsOfIdKeepingItsOtherBits) {
    // Filled with ones, because in a zeroed record a handler that wiped the upper bits would look
    // the same as one that kept them.
    std::memset(Record().SkillPreset, 0xFF, sizeof(Record().SkillPreset));
    std::fill_n(SetSlots(), kSkillSetSlots, 0xFFFFFFFFu);
    const uint8_t pran_bar[3] = {7, 8, 9};
    std::memcpy(app.m_pObjectManager->m_PranRecord.byQuickBar, pran_bar, 3);
    // Each row gives a message and the one place it may change. Slots 0 to 23 are the record's
    // words and 24 to 31 the skill set's, so slot 26 lands in set word 26 - 24 = 2, while 32 and
    // 0x7FFFFFFF lie past both. Kind 3 goes to the Pran's three-byte bar instead: slot 1 fits,
    // slot 5 does not. The id 131073 is 0x20001, whose low 17 bits are 1.
    const struct {
        int32_t slot, kind, id;
        int record_slot;  // -1 none
        int set_slot;     // -1 none
        int pran_slot;    // -1 none
        std::vector<int> bars;
    } cases[] = {
        {3, 2, 131073, 3, -1, -1, {3}},  // the id keeps 17 bits: 1
        {26, 2, 77, -1, 2, -1, {26}},   {1, 3, 0x1FF, -1, -1, 1, {}},       {5, 3, 9, -1, -1, -1, {}},
        {32, 2, 1, -1, -1, -1, {}},     {0x7FFFFFFF, 2, 1, -1, -1, -1, {}},
    };
    for (const auto& c : cases) {
        state->bars.clear();
        // The cases run on the same state without a reset, so all three stores are copied before
        // each message. Every word other than the target is then compared with its own earlier
        // value, which also catches a write to a neighbouring slot.
        const std::vector<uint8_t> before_record(reinterpret_cast<uint8_t*>(Record().SkillPreset),
                                                 reinterpret_cast<uint8_t*>(Record().SkillPreset) + 96);
        const std::vector<uint32_t> before_set(SetSlots(), SetSlots() + kSkillSetSlots);
        const int pran_bars = state->pran_bar;
        uint8_t before_pran[3];
        std::memcpy(before_pran, app.m_pObjectManager->m_PranRecord.byQuickBar, 3);
        Deliver(test_support::HotKeySlotMessage(c.slot, c.kind, c.id));
        EXPECT_EQ(state->bars, c.bars) << c.slot;
        for (int s = 0; s < 24; ++s) {
            uint32_t expected = 0;
            std::memcpy(&expected, before_record.data() + 4 * s, 4);
            if (s == c.record_slot) expected = kHighBits | PackHotKeySlot(c.kind, c.id);
            EXPECT_EQ(RecordSlot(s), expected) << c.slot << " word " << s;
        }
        for (int s = 0; s < 8; ++s) {
            const uint32_t expected =
                s == c.set_slot ? kHighBits | PackHotKeySlot(c.kind, c.id) : before_set[s];
            EXPECT_EQ(SetSlots()[s], expected) << c.slot << " set word " << s;
        }
        // The counter is never cleared in the loop, so the check is on its growth: one redraw when
        // a Pran slot was written, none when the slot was out of range or belonged to another bar.
        EXPECT_EQ(state->pran_bar, pran_bars + (c.pran_slot >= 0 ? 1 : 0)) << c.slot;
        for (int s = 0; s < 3; ++s) {
            // The Pran's bar holds one byte per slot, so the id 0x1FF is cut to 0xFF.
            const uint8_t expected = s == c.pran_slot ? uint8_t{0xFF} : before_pran[s];
            EXPECT_EQ(app.m_pObjectManager->m_PranRecord.byQuickBar[s], expected) << c.slot << " Pran " << s;
        }
    }
    // No later case writes word 3, so it still holds the first case's result and can be read back
    // through the accessors: kind 2, and id 1 from 131073.
    EXPECT_EQ(HotKeySlotKind(RecordSlot(3)), 2);
    EXPECT_EQ(HotKeySlotId(RecordSlot(3)), 1);

    // Slot -1 is the clear-all form: the kind and id sent with it are not stored, and all 32 words
    // become zero, upper bits included, unlike a write to a single slot. The bars are told once
    // more with -1 in place of a slot number.
    Deliver(test_support::HotKeySlotMessage(-1, 2, 5));
    for (int s = 0; s < 24; ++s) EXPECT_EQ(RecordSlot(s), 0u) << s;
    for (int s = 0; s < 8; ++s) EXPECT_EQ(SetSlots()[s], 0u) << s;
    EXPECT_EQ(state->bars.back(), -1);
}

TEST_F(HotKeyTest, AConfirmedSlotDropsTheDraggedIconAndShortMessagesChangeNothing) {
    SCursor* cursor = world->m_pControlContainer->m_pCursor;
    ASSERT_NE(cursor, nullptr);
    // The drag is set by hand, so that only the handling of the message can end it.
    cursor->m_nDragKind = kDragSlotRow;
    // The cut message comes first, while word 2 is still zero and the drag is under way; it must
    // leave both alone. The same message at full length then shows that the size alone made the
    // difference.
    Deliver(test_support::Resized(test_support::HotKeySlotMessage(2, 2, 40), 23));
    EXPECT_EQ(RecordSlot(2), 0u);
    EXPECT_EQ(cursor->m_nDragKind, kDragSlotRow);
    Deliver(test_support::HotKeySlotMessage(2, 2, 40));
    EXPECT_EQ(HotKeySlotId(RecordSlot(2)), 40);
    EXPECT_EQ(cursor->m_nDragKind, kDragNothing);
}

TEST_F(HotKeyTest, ThePransSkillRanksAreItsRecordsSkillBits) {
    std::array<uint8_t, 13> ranks{};
    // Thirteen different bytes, 0xA0 to 0xAC, so that a shifted, swapped or missing byte shows in
    // the comparison.
    for (size_t i = 0; i < ranks.size(); ++i) ranks[i] = static_cast<uint8_t>(0xA0 + i);
    // The own spawn's refresh of every window has drawn the list once already.
    state->pran_skills = 0;
    Deliver(test_support::PranSkillValuesMessage(ranks));
    const PranRecord& pran = app.m_pObjectManager->m_PranRecord;
    EXPECT_EQ(std::vector<uint8_t>(pran.LearnedSkillBits, pran.LearnedSkillBits + 13),
              std::vector<uint8_t>(ranks.begin(), ranks.end()));
    EXPECT_EQ(state->pran_skills, 1);
}

// ---- members ----

TEST_F(PartyTest, AMemberStateReachesEveryGroupListingItAndAPlaceOnlyTheFirst) {
    PartyTable& table = world->m_PartyTable;
    // The same id sits in two groups at different places, so a search that stops at the first
    // match, or that reuses the place number for every group, fails the checks below.
    table.Groups[0].sIds[2] = 40;
    table.Groups[3].sIds[5] = 40;
    Deliver(test_support::PartyMemberStateMessage(
        {.id = 40, .member_class = 12, .level = 9, .hp = 70, .max_hp = 90}));
    for (auto [g, p] : {std::pair{0, 2}, std::pair{3, 5}}) {
        EXPECT_EQ(table.Groups[g].cClass[p], 12);
        EXPECT_EQ(table.Groups[g].byLevel[p], 9);
        EXPECT_EQ(table.Groups[g].nHP[p], 70);
        EXPECT_EQ(table.Groups[g].nHPMax[p], 90);
    }
    // Empty places hold id 0, so a plain comparison of ids would match them and write the 5 hit
    // points there. Group 1 has no members and shows whether that happened.
    Deliver(test_support::PartyMemberStateMessage({.id = 0, .hp = 5}));
    EXPECT_EQ(table.Groups[1].nHP[0], 0) << "no member has the id of an empty place";

    Deliver(test_support::PartyMemberValueMessage(40, 123.5f, 456.0f));
    // The values array is laid out like the table, by group and place, so member 40 at group 0,
    // place 2 has its position at [0][2].
    EXPECT_EQ(world->m_PartyValues[0][2].nId, 40);
    EXPECT_FLOAT_EQ(world->m_PartyValues[0][2].fX, 123.5f);
    EXPECT_FLOAT_EQ(world->m_PartyValues[0][2].fZ, 456.0f);
    EXPECT_EQ(world->m_PartyValues[3][5].nId, 0) << "the first member only";
    // The whole array is compared as bytes, so a stray write at any place is found, not only one
    // at member 40's entry.
    const auto before =
        std::vector<uint8_t>(reinterpret_cast<uint8_t*>(world->m_PartyValues),
                             reinterpret_cast<uint8_t*>(world->m_PartyValues) + sizeof(world->m_PartyValues));
    Deliver(test_support::PartyMemberValueMessage(41, 1, 1));
    EXPECT_EQ(std::memcmp(before.data(), world->m_PartyValues, before.size()), 0)
        << "an unknown id changes nothing";
}

// ---- groups ----

TEST_F(PartyTest, AGroupMarksItsMembersInViewAndItsUnseenPlayersAndColoursItsLeaders) {
    JHuman* ally = SpawnNear(31);
    JHuman* ally_leader = SpawnNear(32);
    JHuman* leaver = SpawnNear(33);
    // The leaver is entered as a member of group 0 by hand. The first message lists group 0
    // without id 33, and that absence is what has to take the mark off.
    world->m_PartyTable.Groups[0].sIds[4] = 33;
    leaver->m_bPartyMember = 1;
    // A mark left over from earlier, at a place the group 2 message sends as empty. The row must
    // be rewritten whole, or this 1 would survive.
    world->m_PartyTable.sOutOfView[2][2] = 1;
    // Group 0 holds the own character and is the party; the other groups are its allies. Of its
    // ids, 44 has no figure in view and gets an out-of-view mark, while 3000, also unseen, counts
    // as a monster and gets none.
    Deliver(test_support::PartyGroupMessage(
        {.ids = {kOwnId, kOther, 3000, 44, 0, 0}, .leader = kOther, .group = 0}));
    // Here 31 and 32 are in view and 2047 is not, so only the last place is marked. The leader
    // flag is what gives 32 the alliance leader's colour.
    Deliver(test_support::PartyGroupMessage(
        {.ids = {31, 32, 0, 0, 0, 2047}, .leader = 32, .group = 1, .leader_flag = 1}));
    Deliver(test_support::PartyGroupMessage({.ids = {34, 0, 0, 0, 0, 0}, .leader = 34, .group = 2}));

    EXPECT_EQ(other->m_byMarkKind, 2);
    EXPECT_EQ(other->m_dwMarkColour, 0xFF4DABE4u) << "the party's leader";
    EXPECT_EQ(own->m_dwMarkColour, 0xAA88AAFFu);
    // Kind 8 marks members of an allied group, where the party's own members have kind 2; the
    // plain colour differs between the two as well.
    EXPECT_EQ(ally->m_byMarkKind, 8);
    EXPECT_EQ(ally->m_dwMarkColour, 0xAAAAFFAAu);
    EXPECT_EQ(ally_leader->m_dwMarkColour, 0xFF46DC19u) << "the alliance's leader";
    for (JHuman* member : {other, ally, ally_leader}) {
        EXPECT_EQ(member->m_bPartyMember, 1);
        EXPECT_EQ(member->m_NameLabel.m_TextSprite.dwColor, 0xFFBBCCFFu);
    }
    EXPECT_EQ(leaver->m_bPartyMember, 0) << "the group's earlier member left it";
    EXPECT_EQ(leaver->m_byMarkKind, 1);

    // Out of view: players not seen and not the own character; monsters never.
    const PartyTable& table = world->m_PartyTable;
    EXPECT_THAT(std::vector<int16_t>(table.sOutOfView[0], table.sOutOfView[0] + 6),
                ElementsAre(0, 0, 0, 1, 0, 0));
    EXPECT_THAT(std::vector<int16_t>(table.sOutOfView[1], table.sOutOfView[1] + 6),
                ElementsAre(0, 0, 0, 0, 0, 1));
    EXPECT_THAT(std::vector<int16_t>(table.sOutOfView[2], table.sOutOfView[2] + 6),
                ElementsAre(1, 0, 0, 0, 0, 0));

    // The alliance leader flag of a group without it leaves its leader plain.
    Deliver(test_support::PartyGroupMessage({.ids = {31, 32, 0, 0, 0, 0}, .leader = 32, .group = 1}));
    EXPECT_EQ(ally_leader->m_dwMarkColour, 0xAAAAFFAAu);
    EXPECT_FALSE(state->party_icons.empty());
}

TEST_F(PartyTest, TheOwnGroupTellsOfChangedModesAndGroupBytesPast3AreIgnored) {
    const struct {
        uint8_t share, loot;
        const char* notice;  // "" none new
    } cases[] = {{1, 1, ""}, {2, 1, "T795"}, {1, 1, "T794"}, {1, 2, "T797"}, {1, 4, "T799"}, {1, 5, ""}};
    // Sets the modes that the first case repeats. Each later case is compared with the one before
    // it, so their order matters.
    Deliver(test_support::PartyGroupMessage({.ids = {kOwnId}, .share_mode = 1, .loot_mode = 1}));
    for (const auto& c : cases) {
        // A placeholder notice is put up before each message. If the message raises none, the
        // placeholder is still the text read back, which tells silence from a repeated notice.
        world->m_pNoticePanel->ShowNotice("-", 0, 0, 3000);
        Tick(600);
        Deliver(
            test_support::PartyGroupMessage({.ids = {kOwnId}, .share_mode = c.share, .loot_mode = c.loot}));
        // Share mode n is told by text 793 + n and loot mode n by 795 + n, so share 2 gives T795
        // and loot 4 gives T799. Loot mode 5 is a change too, but has no notice.
        EXPECT_EQ(Notice(), *c.notice != '\0' ? c.notice : "-") << int(c.share) << " " << int(c.loot);
    }
    // The table has groups 0 to 3, so 4 is the first value past the end and 255 the largest a byte
    // can hold. The full table is compared, since an unchecked index would write outside its
    // groups.
    for (uint8_t group : {uint8_t{4}, uint8_t{255}}) {
        const PartyTable before = world->m_PartyTable;
        Deliver(test_support::PartyGroupMessage({.ids = {kOther}, .leader = kOther, .group = group}));
        EXPECT_EQ(std::memcmp(&before, &world->m_PartyTable, sizeof(before)), 0) << int(group);
    }
}

TEST_F(PartyTest, DuringAZoneEventTheLabelsShowTheMembersSides) {
    // The doubled percent sign leaves a single one in the table, so each entry is itself a format
    // that later takes the member's number.
    std::snprintf(StrDefTable[1998], kStrDefLength, "Red %%d");
    std::snprintf(StrDefTable[1999], kStrDefLength, "Blue %%d");
    std::snprintf(StrDefTable[2115], kStrDefLength, "East %%d");
    std::snprintf(StrDefTable[2116], kStrDefLength, "West side number %%d");
    // The faction value carries side and number together: 7 is number 7 of the first side, 1007 is
    // number 7 of the second and 1500 its number 500. Members with 0 or 2001 belong to neither
    // side and keep their names.
    const test_support::PartyGroupFields group{.names = {"a", "b", "c", "d", "e", "f"},
                                               .ids = {1, 2, 3, 4, 5, 6},
                                               .factions = {7, 1007, 0, 2001, 1500, 5}};
    // Mode 0 in the first field picks the Red and Blue texts, mode 1 in the second field East and
    // West. Without a mode, with mode 5 or in edition 6 the plain names stay. The longest label is
    // cut to 15 characters, as the name field must keep room for its terminator.
    const struct {
        int8_t first, second;
        int edition;
        std::array<const char*, 6> labels;
    } cases[] = {
        {0, -1, 0, {"Red 7", "Blue 7", "c", "d", "Blue 500", "Red 5"}},
        {-1, 1, 0, {"East 7", "West side numbe", "c", "d", "West side numbe", "East 5"}},
        {-1, -1, 0, {"a", "b", "c", "d", "e", "f"}},
        {5, -1, 0, {"a", "b", "c", "d", "e", "f"}},
        {0, -1, 6, {"a", "b", "c", "d", "e", "f"}},
    };
    for (const auto& c : cases) {
        world->m_cEventMode1099 = c.first;
        world->m_cEventMode10AA = c.second;
        g_nEdition = c.edition;
        Deliver(test_support::PartyGroupMessage(group));
        for (int p = 0; p < 6; ++p)
            EXPECT_STREQ(world->m_PartyTable.Groups[0].szNames[p], c.labels[p]) << int(c.first) << " " << p;
    }
    world->m_cEventMode1099 = world->m_cEventMode10AA = -1;
}

// ---- target marks ----

TEST_F(PartyTest, TheServersTargetMarksReplaceTheKeptOnesAndAShortOneChangesNothing) {
    MSG_PartyTargetMarks marks{};
    marks.nId = 7;
    marks.byMarkKind[2] = 1;
    marks.sMarkedId[2] = static_cast<int16_t>(kOther);
    // The body is the structure without its header, because WithHead puts its own in front.
    std::vector<uint8_t> body(sizeof(marks) - sizeof(MSG_Header));
    std::memcpy(body.data(), reinterpret_cast<const uint8_t*>(&marks) + sizeof(MSG_Header), body.size());
    const std::vector<uint8_t> message = test_support::WithHead(kMsgPartyMarks, 0, 0, body);

    Deliver(test_support::Resized(message, sizeof(marks) - 1));
    MSG_PartyTargetMarks kept{};
    std::memcpy(&kept, world->m_PartyMarkMessage, sizeof(kept));
    EXPECT_EQ(kept.sMarkedId[2], 0) << "the last mark id lies past a 39-byte message";

    Deliver(message);
    // The message is kept as raw bytes, so it is copied into a structure before its fields are
    // read.
    std::memcpy(&kept, world->m_PartyMarkMessage, sizeof(kept));
    EXPECT_EQ(kept.nId, 7);
    EXPECT_EQ(kept.byMarkKind[2], 1);
    EXPECT_EQ(kept.sMarkedId[2], kOther);
}

// ---- invitations ----

TEST_F(PartyTest, AnInvitationKeepsItsLabelOnlyAtItsFullSizeAndOpensTheRequestWindowByOption) {
    SPanel* window = AddControl(NewPanel(), 13393);
    window->Show(0);
    const struct {
        bool with_label;
        int popup;
        const char* stored;
    } cases[] = {{true, 1, "Wren"}, {false, 0, ""}};
    for (const auto& c : cases) {
        // Cleared before each case. Otherwise the name stored by the first invitation would still
        // be there in the second, which has no label and must store nothing.
        std::memset(world->m_PartyTable.szInvitation, 0, sizeof(world->m_PartyTable.szInvitation));
        world->m_dwBlinkStarts[0] = 0;
        window->Show(0);
        g_Options.PopupMsg = c.popup;
        Deliver(test_support::PartyInviteMessage(kOther, "Wren", c.with_label));
        EXPECT_EQ(world->m_nPartyInviterId, kOther);
        EXPECT_STREQ(world->m_PartyTable.szInvitation, c.stored);
        EXPECT_EQ(Notice(), "T88");
        EXPECT_EQ(window->m_bVisible, c.popup);
        // The option chooses between two ways of telling the player: with it on the request window
        // opens and becomes the active one, with it off the window stays shut and a blink timer is
        // started instead.
        EXPECT_EQ(world->m_dwBlinkStarts[0] != 0, c.popup == 0);
        if (c.popup != 0) {
            EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, window);
        }
        Tick(600);
    }
    g_Options.PopupMsg = 0;

    // The zone block where invitations are not taken.
    world->m_nPartyInviterId = 0;
    own->SetPosition(300, 0, 100);
    Deliver(test_support::PartyInviteMessage(kOther, "Wren"));
    EXPECT_EQ(world->m_nPartyInviterId, 0);
}

}  // namespace
}  // namespace field_messages_test
