// The social, quest and battlefield rows: what each shows of its record (the friend's location
// rules, guild ranks and the officer bar, the party row's buff columns and their tooltips, the
// block-list date, the war values, room side sizes, grey battle members) and the refusals of bad
// values (channels, ranks and coupons outside their tables).
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "base/login_state.h"
#include "data/battle_records.h"
#include "data/mail_entry.h"
#include "data/map_tables.h"
#include "data/party_match_records.h"
#include "data/social_records.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/ui_tables.h"
#include "frame/object_manager.h"
#include "ui/battle_rows.h"
#include "ui/quest_rows.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/war_info_row.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// The rows take their texts from global tables, which the fixture blanks and then seeds with a few
// recognisable names. Entries left blank give empty strings, which the tests use to tell a refused
// lookup from a wrong one.
class SocialRows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Each string is its own index with a T in front, so the expected texts below name the
        // table entry used.
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        std::memset(g_nMapAreaKind, 0, sizeof(g_nMapAreaKind));
        std::memset(g_szMapRegionName, 0, sizeof(g_szMapRegionName));
        // The table is indexed by server group and then by channel, so this name is found only
        // while g_nServerGroup is 0.
        std::snprintf(g_ServerTable[0][3].szName, sizeof(g_ServerTable[0][3].szName), "Ch3");
        std::snprintf(g_szMapRegionName[0], sizeof(g_szMapRegionName[0]), "Harbour");
        // Regions in a friend record count from 1: region 5 reads entry 4, "Hills", and region 1
        // reads entry 0, "Harbour".
        std::snprintf(g_szMapRegionName[4], sizeof(g_szMapRegionName[4]), "Hills");
        g_nServerGroup = 0;
    }
    void TearDown() override {
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        std::memset(g_nMapAreaKind, 0, sizeof(g_nMapAreaKind));
        std::memset(g_szMapRegionName, 0, sizeof(g_szMapRegionName));
        // The war and coupon tables are filled by single tests only, so they are blanked here and
        // not in SetUp.
        std::memset(g_BK, 0, sizeof(g_BK));
        std::memset(g_PuzzleCoupon, 0, sizeof(g_PuzzleCoupon));
        g_nServerGroup = 0;
        UiFixture::TearDown();
    }
    // Builds a friend who differs only in state, channel and region; name, class and level are
    // fixed.
    static FriendEntry Friend(uint8_t state, int8_t channel, int8_t region) {
        FriendEntry entry = {};
        std::snprintf(entry.szName, sizeof(entry.szName), "Ana");
        entry.byState = state;
        entry.cChannel = channel;
        entry.cRegion = region;
        entry.cClass = 23;
        // The level is stored one lower than it is shown, so 41 appears as "42" in the row.
        entry.byLevel = 41;
        return entry;
    }
    // Whether the record was appended to any layer since the last clear.
    bool Drawn(const UISprite& sprite) {
        for (int layer = 0; layer < 220; ++layer)
            for (UISprite* s : Layer(layer))
                if (s == &sprite) return true;
        return false;
    }
};

TEST_F(SocialRows, AFriendRowShowsWhereAndWhetherItsFriendIs) {
    // Entry 4 belongs to region 5. With this kind the row shows T870 in place of the channel name,
    // although channel 3 does have one.
    g_nMapAreaKind[4] = 103;
    struct Case {
        FriendEntry entry;
        std::string text;
        uint32_t colour;
        std::string level;
    } cases[] = {
        {Friend(kFriendOnline, 3, 1), "Ana - T738", 0xFFFF0000, " "},  // not listed: red
        {Friend(kFriendOnline | kFriendListed, 3, 5), "Ana (T870) - Hills", 0xFFF0F0F0, "42"},
        {Friend(kFriendOnline | kFriendListed, 3, 1), "Ana (Ch3) - Harbour", 0xFFF0F0F0, "42"},
        {Friend(kFriendOnline | kFriendListed, 3, 0), "Ana (Ch3) - Harbour", 0xFFF0F0F0,
         "42"},  // region 0: 0
        {Friend(kFriendOnline | kFriendListed, 3, 70), "Ana (Ch3) - Harbour", 0xFFF0F0F0, "42"},  // above 64
        {Friend(kFriendOnline | kFriendListed, 40, 1), "Ana () - Harbour", 0xFFF0F0F0, "42"},  // no channel
        {Friend(kFriendOnline | kFriendListed, -2, 1), "Ana () - Harbour", 0xFFF0F0F0, "42"},
        {Friend(kFriendListed, 3, 1), "Ana", 0xFF888888, ""},  // offline
    };
    for (const Case& c : cases) {
        SListBoxBuddyItem row(&c.entry, 0, 1);
        EXPECT_EQ(std::string(row.GetText()), c.text);
        EXPECT_EQ(row.m_Font.dwTextColor, c.colour) << c.text;
        EXPECT_EQ(std::string(row.m_pLevel->GetText()), c.level) << c.text;
    }
    // A null entry with a negative index makes a summary line: -1 takes text 733 and -2 takes text
    // 734. The last argument is the number to be put into the text.
    SListBoxBuddyItem summary(nullptr, -1, 7);
    EXPECT_EQ(std::string(summary.GetText()), "T733") << "a text without a conversion shows as it stands";
    // The doubled percent sign leaves "%d offline" in the table, which the row then uses as its
    // own format with the 7.
    std::snprintf(StrDefTable[734], kStrDefLength, "%%d offline");
    summary.SetBuddy(nullptr, -2, 7);
    EXPECT_EQ(std::string(summary.GetText()), "7 offline");
}

TEST_F(SocialRows, GuildRanksNameTheirRankAndOfficersGetABar) {
    GuildMemberEntry members[3] = {};
    // The three ranks cover both sides of the officer limit, 3 without a bar and 4 with one, and a
    // value below the table.
    members[0].cRank = 3;
    members[1].cRank = 4;
    members[2].cRank = -1;
    for (GuildMemberEntry& m : members) m.cOnline = 1;
    SListBoxGuildItem rank3(members, 0);
    SListBoxGuildItem rank4(members, 1);
    SListBoxGuildItem negative(members, 2);
    EXPECT_EQ(std::string(rank3.m_pRank->GetText()), "T106");
    EXPECT_EQ(std::string(negative.m_pRank->GetText()), "") << "a rank outside the table names nothing";
    // The row points into the array, but its text changes only on Refresh. 9 tests the upper end
    // of the rank table as -1 did the lower.
    members[2].cRank = 9;
    negative.Refresh();
    EXPECT_EQ(std::string(negative.m_pRank->GetText()), "");
    UISpriteLayer* layers = container().m_Layers;
    rank3.Draw(layers, 0, 0, 5, 0);
    rank4.Draw(layers, 0, 0, 5, 0);
    // The bar is a member of every row, so its presence is judged by whether Draw appended it to a
    // layer.
    EXPECT_FALSE(Drawn(rank3.m_OfficerBar));
    EXPECT_TRUE(Drawn(rank4.m_OfficerBar));
    ClearLayers();
}

TEST_F(SocialRows, PartyBuffsFillColumnsWithoutGapsAndPointToTheirSlot) {
    PartyGroupRecord group = {};
    std::snprintf(group.szNames[1], sizeof(group.szNames[1]), "Bo");
    group.sIds[1] = 77;
    // One flag for each party member; the row keeps the pointer and looks at the entry of its own
    // index, 1.
    int16_t flags[6] = {};
    SListBoxPartyItem row(&group, nullptr, 0, 1, flags, 0, 0, 145, 44, 0, 0xFF535353, 0, 0);
    // The first argument is the buff's slot, the second the id passed to the tooltip, and the last
    // the frame colour, where 0 means no frame.
    row.SetBuff(0, 300, 4, 0);
    row.SetBuff(5, 305, 6, 0xFFBB0000);
    row.SetBuff(9, 309, 8, 0);
    UISpriteLayer* layers = container().m_Layers;
    row.Draw(layers, 10, 20, 5, 0);
    // The first icon stands at 10 + 147 and 20 + 5. Two icons fill a column and both steps are 20.
    // Slots 0, 5 and 9 take places one, two and three, so the empty slots between them leave no
    // gap.
    EXPECT_EQ(row.m_BuffIcons[0].fX, 157);
    EXPECT_EQ(row.m_BuffIcons[0].fY, 25);
    EXPECT_EQ(row.m_BuffIcons[5].fX, 157) << "second in the first column";
    EXPECT_EQ(row.m_BuffIcons[5].fY, 45);
    EXPECT_EQ(row.m_BuffIcons[9].fX, 177) << "first of the second column";
    EXPECT_TRUE(Drawn(row.m_BuffFrames[5]));
    EXPECT_FALSE(Drawn(row.m_BuffFrames[0])) << "no frame colour, no frame";
    ClearLayers();

    // The world scene fills the tooltip.
    scene().m_nSceneID = kSceneField;
    // Drops whatever was recorded before, so that only this mouse message can account for the
    // tooltip.
    trace.clear();
    // Mouse positions are relative to the row. Slot 5 was drawn at 147, 25 from the row's corner,
    // so 150, 30 falls on it and the tooltip must name 305, not 300.
    EXPECT_EQ(row.OnMouse(kMouseMove, 0, 150, 30), 1);
    EXPECT_THAT(trace, ::testing::Contains("tooltip(Bo,305)"));
    trace.clear();
    // x 100 lies left of the icons, so the message is still taken but no tooltip is filled.
    EXPECT_EQ(row.OnMouse(kMouseMove, 0, 100, 30), 1) << "every message is taken";
    EXPECT_TRUE(trace.empty());

    // The flag is changed after construction, so the buffs can only vanish if Draw reads it again.
    flags[1] = 1;
    row.Draw(layers, 10, 20, 5, 0);
    EXPECT_FALSE(Drawn(row.m_BuffIcons[0])) << "a flagged member shows no buffs";
    ClearLayers();
}

TEST_F(SocialRows, BlockListDatesAndMailLines) {
    g_pObjectManager->m_nNameSlotTime[2] = -1;
    // Seconds since the start of 1970. 365 days later is exactly midnight UTC on 1 January 1971;
    // in a time zone west of it the same value would fall on the last day of 1970.
    g_pObjectManager->m_nNameSlotTime[3] = 86400 * 365;
    SListBoxBlockListItem refused(2, 0, 0, 200, 16, 0, 0, 0, 0);
    SListBoxBlockListItem dated(3, 0, 0, 200, 16, 0, 0, 0, 0);
    // Index 64 lies past the name slots, so the row makes no date text at all, whereas a negative
    // time still gives a date of zeros.
    SListBoxBlockListItem outside(64, 0, 0, 200, 16, 0, 0, 0, 0);
    EXPECT_EQ(std::string(refused.m_pDate->GetText()), "00/00/00");
    EXPECT_EQ(std::string(dated.m_pDate->GetText()), "1971/01/01");
    EXPECT_EQ(outside.m_pDate, nullptr);

    MailEntry mails[2] = {};
    std::snprintf(mails[0].szTitle, sizeof(mails[0].szTitle), "Hello");
    mails[0].bAttachment = 1;
    std::snprintf(mails[1].szSender, sizeof(mails[1].szSender), "Cy");
    std::snprintf(mails[1].szSecond, sizeof(mails[1].szSecond), "note");
    mails[1].bMarked = 1;
    // One row is used for all the mails, so each SetMail also has to undo what the previous one
    // showed, such as the attachment picture.
    SListBoxMailItem mail;
    mail.SetMail(mails, 0);
    EXPECT_EQ(std::string(mail.GetText()), "Hello");
    EXPECT_EQ(std::string(mail.m_pSubLine->GetText()), "") << "no sender, no sub-line";
    EXPECT_EQ(mail.m_pAttachment->m_bVisible, 1);
    mail.SetMail(mails, 1);
    // The title is empty, so only the mark's suffix remains, with its leading space.
    EXPECT_EQ(std::string(mail.GetText()), " [T1454]");
    EXPECT_EQ(std::string(mail.m_pSubLine->GetText()), "Cy [T1491 : note]");
    EXPECT_EQ(mail.m_pAttachment->m_bVisible, 0);
    // The array has just two entries, so the index must be refused before any entry is read.
    mail.SetMail(mails, 32);
    EXPECT_EQ(std::string(mail.GetText()), " [T1454]") << "an index past the mailbox changes nothing";

    // The mailbox message's own bytes: 77 is the attachment flag the handler clears, 78 picks the
    // sender line's word.
    struct Case {
        int offset;
        bool marker;
        const char* sub_line;
    };
    for (const Case& c : {Case{77, true, "Cy [T1491 : note]"}, Case{78, false, "Cy [T1451 : note]"}}) {
        // Zero bytes end both strings copied below and leave every flag off except the one set for
        // the case.
        uint8_t raw[sizeof(MailEntry)] = {};
        // The sender starts at byte 8 and the second text at byte 56. Copying raw bytes into the
        // struct checks its layout, which filling its named fields would not.
        std::memcpy(raw + 8, "Cy", 2);
        std::memcpy(raw + 56, "note", 4);
        raw[c.offset] = 1;
        MailEntry entry;
        std::memcpy(&entry, raw, sizeof(entry));
        mail.SetMail(&entry, 0);
        EXPECT_EQ(mail.m_pAttachment->m_bVisible, c.marker ? 1 : 0) << c.offset;
        EXPECT_EQ(std::string(mail.m_pSubLine->GetText()), c.sub_line) << c.offset;
    }
}

TEST_F(SocialRows, WarValuesRoomSizesAndCoupons) {
    const int16_t values[4] = {1, 0, 2, 1};
    // Record 2 begins at 24 * 2 = 48, and its four values begin 16 further on, at 64.
    std::memcpy(&g_BK[24 * 2 + 16], values, sizeof(values));
    SListBoxLeoWarInfo war(2, 0, 0, 300, 20, 0, 0, 0, 0);
    std::string shown;
    for (SText* value : war.m_pValues) shown += value->GetText();
    // Only the value 1 reads as Y; the 2 gives N just as 0 does.
    EXPECT_EQ(shown, "YNNY");

    struct Room {
        // The first two cases differ only in the server group, 6 against 0, and give 8 against 18.
        // Combinations without a size give 0.
        int kind, size, server, side;
    } rooms[] = {{2, 2, 6, 8}, {2, 2, 0, 18}, {3, 1, 0, 12}, {1, 4, 0, 0}, {2, 3, 6, 0}};
    for (const Room& r : rooms) {
        // BattleRoomSideSize takes the server group from this global and not from an argument, so
        // it must be set before the call.
        g_nServerGroup = r.server;
        EXPECT_EQ(BattleRoomSideSize(r.kind, r.size), r.side)
            << r.kind << "/" << r.size << " on " << r.server;
    }

    // Each coupon takes 100 bytes, so index 23 starts at byte 2300. It is the last valid index.
    std::snprintf(reinterpret_cast<char*>(&g_PuzzleCoupon[100 * 23]), 100, "last");
    SListBoxPuzzleItem last(0, 23, 2);
    // Indexes 24 and -1 still make the coupon text, but leave it empty.
    SListBoxPuzzleItem past(0, 24, 2);
    SListBoxPuzzleItem negative(0, -1, 2);
    EXPECT_EQ(std::string(last.m_pCoupon->GetText()), "last");
    EXPECT_EQ(std::string(past.m_pCoupon->GetText()), "");
    EXPECT_EQ(std::string(negative.m_pCoupon->GetText()), "");
}

TEST_F(SocialRows, ABattleMemberWithoutHitPointsIsGrey) {
    // Zeroing the record leaves nHP at 0, which is what turns the row grey.
    BattlePartyMember member = {};
    member.nHPMax = member.nMPMax = 100;
    member.nMP = 50;
    SListBoxBFPartyItem row(&member, 0, 0, 0, 0, 147, 30, 0, 0xFF535353, 0, 0);
    row.Draw(container().m_Layers, 0, 0, 5, 0);
    EXPECT_EQ(row.m_Font.dwTextColor, 0xFF888888u);
    EXPECT_EQ(row.m_HpBar.dwColor, 0xFF888888u);
    EXPECT_EQ(row.m_MpBar.dwColor, 0xFF888888u);
    // The magic bar loses its colour but not its length: 50 of 100 still gives 37.
    EXPECT_EQ(row.m_MpBar.fWidth, 37.0f);
    // The row holds a pointer to the member, so the next Draw picks up the new value and brings
    // the red back without a rebuild.
    member.nHP = 1;
    row.Draw(container().m_Layers, 0, 0, 5, 0);
    EXPECT_EQ(row.m_HpBar.dwColor, 0xFFFF0000u);
    ClearLayers();

    PartyMatchRoom room = {};
    room.byCategory = 2;
    // The member count is shown against a limit of 6 for this category, hence "3/6" below.
    room.byMembers = 3;
    SListBoxPMATCHItem matching(&room, 0, 0, 0, 400, 18, 0, 0, 0, 0);
    ASSERT_NE(matching.m_pTexts[2], nullptr);
    EXPECT_EQ(std::string(matching.m_pTexts[2]->GetText()), "-");
    EXPECT_EQ(std::string(matching.m_pTexts[3]->GetText()), "3/6");
    // The texts are made in the constructor, so a second row is needed to see the effect of the
    // new category.
    room.byCategory = 3;
    SListBoxPMATCHItem unknown(&room, 0, 0, 0, 400, 18, 0, 0, 0, 0);
    EXPECT_EQ(unknown.m_pTexts[0], nullptr) << "a category outside the table makes no texts";
}

}  // namespace
}  // namespace ui_test
