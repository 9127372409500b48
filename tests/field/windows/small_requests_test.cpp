// The small requests and their spacing, the mailbox's refusals, the party member as target, the
// siege-row request and the price slot; the requests are read by the scripted peer on loopback.
#include <gtest/gtest.h>

#include <cstring>

#include "data/battle_tables.h"
#include "item_grids_fixture.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "ui/stext.h"

namespace control_events_test {
namespace {

class SmallRequestTest : public ItemGridTest {
protected:
    void SetUp() override {
        ItemGridTest::SetUp();
        Advance(5000);
    }
};

TEST_F(SmallRequestTest, TheSpacedRequestsGoAtMostOnceIn500Ms) {
    JHuman* member = Human(40);
    member->m_bPartyMember = 1;
    own->m_bPartyMember = 1;
    s->m_pSelectedTarget = member;
    const struct {
        uint32_t after;
        bool sent;
    } steps[] = {{0, true}, {400, false}, {100, true}, {499, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        Advance(step.after);
        s->RequestPartyMemberInfo();
        if (step.sent)
            ExpectOne(0x3039, Body(20).At<int32_t>(12, 40));
        else
            EXPECT_TRUE(Sent().empty());
    }
    // Without the party flag on either side nothing is asked.
    Advance(1000);
    own->m_bPartyMember = 0;
    s->RequestPartyMemberInfo();
    EXPECT_TRUE(Sent().empty());

    // Information requests: only while a character slot is free, the first of two ids in 500 ms.
    for (JHuman* human : humans->list) human->m_sSkinType = 0;
    s->RequestEntityInfo(900, 2);
    EXPECT_TRUE(Sent().empty());
    member->m_sSkinType = -1;
    s->RequestEntityInfo(0, 2);
    EXPECT_TRUE(Sent().empty());
    s->RequestEntityInfo(900, 2);
    s->RequestEntityInfo(901, 2);
    ExpectOne(0x3006, Body(20).At<int32_t>(12, 900).At<int32_t>(16, 2));
    Advance(500);
    s->RequestEntityInfo(901, 3);
    ExpectOne(0x3006, Body(20).At<int32_t>(12, 901).At<int32_t>(16, 3));
}

TEST_F(SmallRequestTest, TheBareAndValueRequests) {
    s->SendRequest200A();
    ExpectOne(0x200A, Body(12));
    s->SendRequest2026();
    ExpectOne(0x2026, Body(12));
    s->RequestDevirInfo(9);
    ExpectOne(0x3852, Body(16).At<int32_t>(12, 9));
    // Row 2 of the second half is row 12; rows past the table and no selection send nothing.
    for (int n = 0; n < 24; ++n) reinterpret_cast<uint8_t*>(&g_Siege02[12])[n] = static_cast<uint8_t>(n + 1);
    s->SendSelectedEntry(2, 1);
    ExpectOne(0x3C31, Body(60).Bytes(12, &g_Siege02[12], 24));
    s->SendSelectedEntry(10, 1);
    s->SendSelectedEntry(-1, 0);
    EXPECT_TRUE(Sent().empty());
    std::memset(&g_Siege02[12], 0, sizeof(g_Siege02[12]));
}

TEST_F(SmallRequestTest, TheMailboxOpensUnlessAMatchOrACombinationRuns) {
    Window(17297, false);
    Window(28967, true);
    s->OpenMailbox();
    EXPECT_EQ(Notice(), "T1359");
    s->ControlById(28967)->Show(0);
    s->m_cEventMode10AA = 0;
    s->OpenMailbox();
    EXPECT_EQ(Notice(), "T1011");
    EXPECT_TRUE(Sent().empty());
    s->m_cEventMode10AA = -1;
    s->OpenMailbox();
    EXPECT_TRUE(s->IsControlShown(17297));
    ExpectOne(0x3F17, Body(12));
}

TEST_F(SmallRequestTest, APartyRowSelectsTheMemberOfItsPlace) {
    Human(77);
    Human(78);
    s->m_PartyTable.Groups[1].sIds[2] = 77;
    s->m_PartyTable.Groups[1].sIds[0] = 78;
    // The frame shows place 2 first (the own character's place comes first), then place 0.
    auto* frame = AddControl(new SListBox(-1, 64, 10, 0, 0, 200, 200, 0, 6, 0, 0, 0, -1, -1), 11270);
    int16_t flags[6] = {};
    for (int place : {2, 0})
        frame->AddItem(new SListBoxPartyItem(&s->m_PartyTable.Groups[1], nullptr, 0, place, flags, 0, 0, 145,
                                             44, 0, 0xFF535353, 0, 0));
    s->SelectPartyMemberTarget(1, 6);
    s->SelectPartyMemberTarget(1, 2);  // no such row
    s->SelectPartyMemberTarget(4, 0);
    EXPECT_EQ(s->m_pSelectedTarget, nullptr);
    s->SelectPartyMemberTarget(1, 1);
    ASSERT_NE(s->m_pSelectedTarget, nullptr);
    EXPECT_EQ(s->m_pSelectedTarget->m_nId, 78);
    s->SelectPartyMemberTarget(1, 0);
    ASSERT_NE(s->m_pSelectedTarget, nullptr);
    EXPECT_EQ(s->m_pSelectedTarget->m_nId, 77);
}

TEST_F(SmallRequestTest, ThePriceSlotShowsWhatTheDroppedItemIsWorth) {
    std::snprintf(StrDefTable[1037], kStrDefLength, "%%s");
    std::snprintf(StrDefTable[1038], kStrDefLength, "%%d");
    Cells(17993, 1, 1);
    auto* name = Text(17994);
    auto* value = Text(17995);
    Item(50, 1).nField428 = 1000;
    std::snprintf(g_ItemList[50].szName, sizeof(g_ItemList[50].szName), "Blade");
    Item(51, 1).nField428 = 1000;
    g_ItemList[51].sStackKind = 1;
    Item(52, 1);
    struct Case {
        int item;
        uint16_t count;  // the refine byte and the byte after it for an unstacked item
        const char* shown;
    };
    const Case cases[] = {{50, 0x35, "1200"}, {50, 0x0135, "1200"}, {50, 0x0F, "1000"},
                          {50, 0xC5, "0"},    {51, 7, "7000"},      {51, 0, "1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.count);
        Bag(6, c.item, c.count);
        Cursor().StartDrag(1, 6, nullptr, "");
        EXPECT_EQ(s->DropOnPriceSlot(), 1);
        EXPECT_STREQ(value->GetText(), c.shown);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
        EXPECT_EQ(s->m_nPriceSlotBagSlot, 6);
        EXPECT_STREQ(name->GetText(), c.item == 50 ? "Blade" : "");
    }
    // An item without a price is refused and the drag stays.
    value->SetText("");
    Bag(6, 52);
    Cursor().StartDrag(1, 6, nullptr, "");
    s->DropOnPriceSlot();
    EXPECT_STREQ(value->GetText(), "");
    EXPECT_EQ(Cursor().m_nDragKind, 1);
}

}  // namespace
}  // namespace control_events_test
