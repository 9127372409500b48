// The battle-room window: the create request field by field, its refusals, paging and joining,
// the form's lists and rows by mode, the map description, the room view's teams and buttons, the
// ready, leave and chat requests read on loopback by the scripted server.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "battle_room_fixture.h"
#include "platform/text/code_page.h"
#include "ui/smessage_panel.h"

namespace control_events_test {
namespace {

// Each case opens the form, fills it through its controls, reports the create button 17740 and
// compares the whole message byte by byte. The second half feeds the same button bad input and
// expects a notice and no message.
TEST_F(BattleRoomTest, CreateSendsTheFormsChoicesFieldByField) {
    struct Case {
        bool locked;
        const char* password;
        bool a, b, c;
    };
    const Case cases[] = {
        {false, "1234", true, false, true},
        {true, "0429", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        s->m_nBattleRoomKind = 0;
        s->OnControl17690();
        SetTextOf(*s, 17708, "Arena");
        // The second offered mode is row 2: row 1 offers no map.
        Choose(0, 1);
        // The first argument is the form's list, the second the row picked in it. The choice of
        // list 2 is expected at byte 47 of the message, list 4's at byte 50 and list 5's at byte
        // 51.
        Choose(1, 1);
        Choose(2, 3);
        Choose(3, 1);
        Choose(4, 2);
        Choose(5, 4);
        Check(17703, c.locked);
        SetTextOf(*s, 17705, c.password);
        Check(0x1000040, c.a);
        Check(0x1000041, c.b);
        Check(0x1000042, c.c);
        EXPECT_EQ(Report(17740, 0), 1);
        Body body(64);
        // Byte 46 carries the mode, not the row: the second row was picked, but mode 1 is not
        // listed, so the value sent is 2.
        body.Text(12, "Arena").At<uint8_t>(46, 2).At<uint8_t>(47, 3).At<uint8_t>(48, 1).At<uint8_t>(49, 1);
        body.At<uint8_t>(50, 2).At<uint8_t>(51, 4);
        // Code and lock flag travel together. In the unlocked case "1234" was typed as well, yet
        // bytes 52 to 57 must stay zero.
        if (c.locked) body.Text(52, c.password).At<uint8_t>(57, 1);
        // The options are not sent in form order: A goes to byte 58, C to 59 and B to 60. The two
        // cases use opposite values, so a swap of B and C shows up.
        body.At<uint8_t>(58, c.a).At<uint8_t>(59, c.c).At<uint8_t>(60, c.b);
        ExpectOne(0x200C, body);
        EXPECT_EQ(TextAt(17708), "");
        // The client copies its choices into the room header at once, with the mode at 35 and the
        // lock at 41, without waiting for a reply.
        EXPECT_EQ(Header()[35], 2);
        EXPECT_EQ(Header()[41], c.locked ? 1 : 0);
    }

    // Refusals send nothing.
    std::snprintf(g_szBanWord[0], sizeof(g_szBanWord[0]), "bad");
    // The list is searched up to this count, so the word stored above has no effect until it is
    // set. The match is by substring: "sobadroom" is refused for the "bad" inside it.
    g_nBanWordCount = 1;
    struct Refusal {
        const char* name;
        const char* password;
        const char* notice;
    };
    // A code must be four digits: a letter or a missing digit gives T1618. An empty or banned name
    // gives T956. Each row breaks one rule, so the notice shows which check refused it.
    const Refusal refusals[] = {
        {"Arena", "12a4", "T1618"},
        {"Arena", "123", "T1618"},
        {"", "1234", "T956"},
        {"sobadroom", "1234", "T956"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name + std::string(" ") + r.password);
        // Neighbouring rows expect the same notice, so the last one is wiped first; otherwise a
        // leftover text would pass for a new refusal.
        ForgetNotice();
        SetTextOf(*s, 17708, r.name);
        Check(17703, true);
        SetTextOf(*s, 17705, r.password);
        Report(17740, 0);
        EXPECT_EQ(Notice(), r.notice);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(BattleRoomTest, ApplyingSettingsSendsTheRoomTheNameAndEachChoiceInItsByte) {
    s->m_nBattleRoomKind = 0;
    s->OnControl17690();
    InRoom(1, 2);
    SetTextOf(*s, 17708, "Arena");
    Choose(0, 1);
    Choose(1, 1);
    Choose(2, 3);
    Choose(3, 1);
    Choose(4, 2);
    Choose(5, 4);
    Check(0x1000040, true);
    Report(17743, 0);
    Body body(56);
    body.At<uint32_t>(12, 1 | 2 << 6).Text(16, "Arena");
    body.At<uint8_t>(50, 1).At<uint8_t>(51, 1).At<uint8_t>(52, 2).At<uint8_t>(53, 4).At<uint8_t>(54, 1);
    ExpectOne(0x2011, body);
}

// Pages run from 0 to 4. The lobby buttons are driven directly, with the page and the room table
// set by hand in place of server messages.
TEST_F(BattleRoomTest, PagesStayWithinTheFiveAndJoiningAskForALockedRoomsCode) {
    Room().nPage = 4;
    // Next on the last page asks for page 4 again, not 5, and previous on page 0 asks for 0 again.
    // The request still goes out, so at the ends the buttons act as a refresh.
    Report(17678, 0);
    ExpectOne(0x200B, Body(16).At<int32_t>(12, 4));
    Room().nPage = 0;
    Report(17677, 0);
    ExpectOne(0x200B, Body(16).At<int32_t>(12, 0));
    Room().nPage = 2;
    Show(*s, 17697);
    // Leaving the form asks for the current page again and swaps window 17697 for the lobby 17666,
    // so the list shown afterwards is fresh.
    Report(17741, 0);
    ExpectOne(0x200B, Body(16).At<int32_t>(12, 2));
    EXPECT_TRUE(IsShown(17666));
    EXPECT_FALSE(IsShown(17697));

    std::snprintf(Room().Rooms[0].szTitle, 34, "Open");
    Room().Rooms[0].byNumber = 7;
    // Rooms[1] is left without a title on purpose. Empty records are skipped, so row 1 of the list
    // stands for Rooms[2]; a join that used the row as a table index would hit the wrong room.
    std::snprintf(Room().Rooms[2].szTitle, 34, "Locked");
    Room().Rooms[2].byNumber = 9;
    Room().Rooms[2].bLocked = 1;
    s->RefreshBattleRoomPage();
    // The page is counted from 0 inside and from 1 on screen: page 2 reads "3".
    EXPECT_EQ(TextAt(17679), "3");
    ASSERT_EQ(ListOf(17674)->m_sCount, 2);

    RequestBoxes();
    SListBox* rooms = ListOf(17674);
    rooms->m_nSelection = 1;
    Report(17676, 0);
    // The locked room opens a box that asks for its code, and nothing is sent until that is
    // answered.
    EXPECT_EQ(OpenRequestType(), 17676);
    EXPECT_TRUE(Sent().empty());

    rooms->m_nSelection = 0;
    // The list reports both kinds of click through the same id, and the button state tells them
    // apart: 2 only selects, 5 is the double click that joins.
    rooms->m_nButtonState = 2;
    Report(17674, 0);
    EXPECT_TRUE(Sent().empty()) << "a single click only selects";
    rooms->m_nButtonState = 5;
    Report(17674, 0);
    ExpectOne(0x200D, Body(24).At<int32_t>(12, 7));
    // Two rows are listed, so selection 4 has no room behind it and must be refused before the
    // room table is read.
    rooms->m_nSelection = 4;
    Report(17676, 0);
    EXPECT_TRUE(Sent().empty()) << "no such row";
}

// Three parts: the team sizes for each mode, the rows built from the battlefield table, and which
// rows and options accept input.
TEST_F(BattleRoomTest, TheFormsListsFollowTheMode) {
    struct Sizes {
        int mode, group;
        std::vector<std::string> rows;
    };
    // Mode 2 appears twice because its sizes also depend on the server group: group 6 has three
    // smaller sizes, group 0 the same four as mode 3.
    const Sizes sizes[] = {
        {1, 0, {"2v2", "6v6", "12v12", "24v24"}},
        {2, 6, {"3v3", "6v6", "8v8"}},
        {2, 0, {"6v6", "12v12", "18v18", "24v24"}},
        {3, 0, {"6v6", "12v12", "18v18", "24v24"}},
    };
    for (const Sizes& c : sizes) {
        SCOPED_TRACE(c.mode);
        s->m_nBattleRoomKind = c.mode;
        g_nServerGroup = c.group;
        s->RefreshBattleRoomList(-1);
        EXPECT_EQ(Rows(0x1000032), c.rows);
    }
    g_nServerGroup = 0;
    s->m_nBattleRoomKind = 0;
    // The third time is lower than the second. The list must end there: 10 and 20 are shown, while
    // 15 and the 40 after it are not.
    const int times[] = {10, 20, 15, 40};
    std::memcpy(g_Battlefield[0].nField20, times, sizeof(times));
    // Same pattern for the extras: 0 is shown as T1771 and 5 as itself, and the list ends at the 3
    // that falls below it.
    const int extras[] = {0, 5, 3, 6, 7};
    std::memcpy(g_Battlefield[0].nField80, extras, sizeof(extras));
    // The header holds list indexes. Index 1 selects the second map, Map50; index 9 at byte 47
    // lies past the two extras, so that list falls back to its first row.
    Header()[39] = 1;
    Header()[47] = 9;
    s->RefreshBattleRoomList(-1);
    // Each offered mode by its own name: row 1 is not offered, so its name is not shown.
    EXPECT_EQ(Rows(0x1000030), (std::vector<std::string>{"T958", "T960", "T961"}));
    EXPECT_EQ(Rows(0x1000031), (std::vector<std::string>{"Map38", "Map50"}));
    EXPECT_EQ(Rows(0x1000033), (std::vector<std::string>{"10 T79", "20 T79"}));
    EXPECT_EQ(Rows(0x1000034).front(), "goal 100");
    EXPECT_EQ(Rows(0x1000035), (std::vector<std::string>{"T1771", "extra 5"}));
    EXPECT_EQ(TextAt(0x1000001), "Map50");
    EXPECT_EQ(ListOf(0x1000035)->m_nSelection, 0) << "an index outside the list";

    // Which rows and option boxes take input: rows 0..5, then options A, B, C.
    struct Enabling {
        int mode, settings;
        const char* enabled;
    };
    // One character per control, 1 for enabled. Settings 0 is the form for a new room, 1 the view
    // of an existing one. For example "111101 111" is mode 2 in a new room: row 4 is off and all
    // three options are open.
    const Enabling enabling[] = {
        {1, 0, "111110 000"}, {2, 0, "111101 111"}, {3, 0, "111110 000"},
        {1, 1, "000110 000"}, {2, 1, "010101 100"}, {3, 1, "010110 000"},
    };
    for (const Enabling& c : enabling) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.settings);
        s->EnableBattleFormRows(c.mode, c.settings);
        std::string enabled;
        for (int k = 0; k < 6; ++k) enabled += IsEnabled(0x1000010 + k) ? '1' : '0';
        enabled += ' ';
        for (int k = 0; k < 3; ++k)
            enabled += IsEnabled(0x1000050 + k) && IsEnabled(0x1000040 + k) ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled);
        // One row has no meaning in each mode: row 4 in mode 2, row 5 in the others. It shows the
        // T1771 text and is dimmed in both the form and the settings view.
        const int dimmed = c.mode == 2 ? 4 : 5;
        EXPECT_EQ(TextAt(0x1000000 + dimmed), "T1771");
        EXPECT_EQ(ButtonById(*s, 0x1000010 + dimmed)->GetSprite()->dwColor, 0x80FFFFFFu);
    }
}

// The header is written by hand as the server would fill it, and button 17776 must then bring each
// byte into its control.
TEST_F(BattleRoomTest, TheSettingsViewShowsTheRoomsOwnSettings) {
    // A room of mode 2 (the second offered mode: row 1 offers no map), locked with 0429.
    std::memcpy(Header(), "Den", 3);
    Header()[35] = 2;
    // Index into the sizes of the mode: in mode 2 with server group 0, row 1 is "12v12".
    Header()[38] = 1;
    Header()[39] = 9;  // past the six maps: the first
    Header()[47] = 3;
    Header()[41] = 1;
    std::memcpy(Header() + 42, "0429", 4);
    Room().nRoomValue = 0x0101;  // options A (byte 0) and C (byte 1)
    s->m_nBattleRoomKind = 2;
    s->RefreshBattleRoomList(-1);
    EXPECT_EQ(Report(17776, 0), 1);
    EXPECT_EQ(TextAt(17708), "Den");
    EXPECT_EQ(TextAt(0x1000000), "T960") << "the room's own mode, not the next one";
    EXPECT_EQ(ListOf(0x1000031)->m_nSelection, 0);
    EXPECT_EQ(TextAt(0x1000002), "12v12");
    EXPECT_EQ(TextAt(0x1000005), "extra 3");
    EXPECT_EQ(TextAt(17705), "0429");
    // The code can be read here but not edited.
    EXPECT_FALSE(IsEnabled(17705));
    EXPECT_EQ(ButtonById(*s, 17703)->m_bSelected, 1);
    EXPECT_EQ(ButtonById(*s, 0x1000040)->m_bSelected, 1);
    EXPECT_EQ(ButtonById(*s, 0x1000041)->m_bSelected, 0);
    EXPECT_EQ(ButtonById(*s, 0x1000042)->m_bSelected, 1);
    // The form and the settings view share window 17697 and differ in their buttons: 17743 and
    // 17744 replace 17740 and 17741.
    for (int id : {17743, 17744}) EXPECT_TRUE(IsShown(id)) << id;
    for (int id : {17740, 17741}) EXPECT_FALSE(IsShown(id)) << id;
    EXPECT_TRUE(IsShown(17697));
    EXPECT_FALSE(IsEnabled(0x1000010)) << "the mode is not changed here";
    EXPECT_FALSE(IsEnabled(0x1000012)) << "nor the team size";
}

TEST_F(BattleRoomTest, TheMapShowsItsNameAndDescriptionRows) {
    // Every map of the table has a name, not only those with a picture.
    for (int id : {-1, 0, 37, 38, 55, 56}) {
        SCOPED_TRACE(id);
        SetTextOf(*s, 17701, "");
        // The argument counts from map 38, so -38 is map 0 and 17 is map 55. Ids -1 and 56 lie
        // just outside the table and must leave the name empty.
        s->SelectBattleRoomMap(id - 38);
        EXPECT_EQ(TextAt(17701), id >= 0 && id <= 55 ? "Map" + std::to_string(id) : "");
    }
    // Description of map 40, the one that SelectBattleRoomMap(2) picks below.
    char* text = s->m_szDungeonTexts[40];
    struct Case {
        int edition;
        std::string description;
        std::vector<size_t> widths;
    };
    const std::string hangul = "\xB0\xA1";
    // A row holds 35 bytes, or 39 in edition 4, so 80 letters give 35, 35 and 10. At most nine
    // rows are made, although 1023 letters would need thirty. In the edition 1 case a two-byte
    // character would straddle byte 35, so the first row ends at 34; the next takes the character
    // and 33 letters, leaving 7.
    const Case cases[] = {
        {0, std::string(80, 'a'), {35, 35, 10}},
        {4, std::string(80, 'a'), {39, 39, 2}},
        {0, std::string(1023, 'a'), {35, 35, 35, 35, 35, 35, 35, 35, 35}},
        {1, std::string(34, 'a') + hangul + std::string(40, 'c'), {34, 35, 7}},
        {0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        g_nEdition = c.edition;
        // The code page decides whether 0xB0 starts a two-byte character: it does in 949 and does
        // not in 1252.
        platform::text::SetActiveCodePage(c.edition == 1 ? 949 : 1252);
        // Clears the longer text of the previous case; the 1023-letter case still keeps a
        // terminating NUL.
        std::memset(text, 0, 1024);
        std::memcpy(text, c.description.data(), c.description.size());
        s->SelectBattleRoomMap(2);
        std::vector<size_t> widths;
        for (const std::string& row : Rows(17702)) widths.push_back(row.size());
        EXPECT_EQ(widths, c.widths);
    }
    EXPECT_EQ(Rows(17702).size(), 0u);
    platform::text::SetActiveCodePage(1252);
}

// Slots 0 to 23 belong to the first side and 24 to 47 to the second. Each side has four lists of
// six rows: 17751 to 17754 and 17755 to 17758.
TEST_F(BattleRoomTest, TheRoomViewListsEachSideUpToItsSize) {
    s->m_nBattleRoomKind = 1;
    Header()[38] = 1;
    std::memcpy(Header(), "Name", 4);
    InRoom(4, 3);
    Header()[40] = 0;
    // The size is six a side. With the player in slot 3 the first side fills slots 0 to 5, while 6
    // and 7 are past its size and not counted. On the second side 24 counts, but 30 and 31 are its
    // seventh and eighth slots, which gives (1/6). Empty places within the size still get a row.
    for (int slot : {0, 1, 2, 4, 5, 6, 7, 24, 30, 31}) Member(slot, "M");
    s->RefreshBattleRoom();
    EXPECT_EQ(TextAt(17820), " 5.Name");
    EXPECT_EQ(ListOf(17751)->m_sCount, 6);
    EXPECT_EQ(ListOf(17752)->m_sCount, 0);
    EXPECT_EQ(ListOf(17755)->m_sCount, 6);
    EXPECT_EQ(TextAt(17747), "T1093 (6/6)");
    EXPECT_EQ(TextAt(17748), "T1094 (1/6)");
    EXPECT_EQ(Room().Slots[0][19], 1) << "the master counts as ready";
    EXPECT_TRUE(IsShown(17772));
    EXPECT_FALSE(IsShown(17773));
    EXPECT_FALSE(IsShown(17776));
    EXPECT_FALSE(IsShown(21760));

    // Option C lists every slot; those past the side's size watch.
    Room().nRoomValue = 0x100;
    // The master is now the player's own slot, so the ready button 17772 gives way to 17773 and
    // the settings button 17776 appears.
    Header()[40] = 3;
    Room().nInRoomValue = 2;
    s->RefreshBattleRoom();
    for (int id = 17751; id <= 17758; ++id) EXPECT_EQ(ListOf(id)->m_sCount, 6) << id;
    // Row 0 of the second list is slot 6, the first one past the size; row 5 of the first list is
    // slot 5, the last fighter. The pair pins the boundary exactly.
    auto* watcher = dynamic_cast<SListBoxBFMemberItem*>(ListOf(17752)->GetItem(0));
    auto* fighter = dynamic_cast<SListBoxBFMemberItem*>(ListOf(17751)->GetItem(5));
    ASSERT_NE(watcher, nullptr);
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(watcher->m_bAlternate, 1);
    EXPECT_EQ(fighter->m_bAlternate, 0);
    EXPECT_EQ(TextAt(17747), "T1093 (6/6)");
    EXPECT_TRUE(IsShown(21760));
    EXPECT_TRUE(IsShown(17819));
    EXPECT_FALSE(IsShown(17772));
    EXPECT_TRUE(IsShown(17773));
    EXPECT_TRUE(IsShown(17776));

    // A master slot past the 48 marks nobody.
    std::memset(Room().Slots, 0, sizeof(Room().Slots));
    // The refresh sets the ready byte of the master's slot, so a number past the 48 must be
    // rejected before it is used as an index.
    Header()[40] = 200;
    s->RefreshBattleRoom();
    for (const auto& slot : Room().Slots) EXPECT_EQ(slot[19], 0);

    // The requests carry the room number and the own slot number.
    InRoom(5, 30);
    Report(17774, 0);
    // Room and slot are packed into one value, the slot shifted up by six bits: 5 | 30 << 6 =
    // 1925.
    ExpectOne(0x200E, Body(16).At<uint32_t>(12, 1925));
    Report(17773, 0);
    ExpectOne(0x200F, Body(16).At<uint32_t>(12, 1925));
    // Slot -1 means the player is in no room, and none of the room's buttons may send then.
    Room().nOwnSlot = -1;
    for (int id : {17772, 17773, 17774}) Report(id, 0);
    Report(17743, 0);
    EXPECT_TRUE(Sent().empty());
}

// The handler is called directly with a message laid out by hand: a 12-byte header and the new
// master's slot at offset 12.
TEST_F(BattleRoomTest, AMasterChangeMovesTheRoomViewsMaster) {
    InRoom(0, 3);
    Header()[40] = 0;
    std::vector<char> message(20000, 0);
    auto deliver = [&](int32_t nMaster) {
        const MSG_Header head{16, 0, 0, 0, 0x1047, 0};
        std::memcpy(message.data(), &head, sizeof head);
        std::memcpy(message.data() + 12, &nMaster, 4);
        s->OnPacketBattleRoomMaster(message.data());
    };
    deliver(3);
    EXPECT_EQ(Header()[40], 3);
    EXPECT_TRUE(IsShown(17773));
    EXPECT_FALSE(IsShown(17772));
    // Slot 60 does not exist. It is stored as 0xFF, so nobody is master, and the player who was
    // master a moment ago gets the ready button back.
    deliver(60);
    EXPECT_EQ(Header()[40], 0xFF);
    EXPECT_FALSE(IsShown(17773));
    EXPECT_TRUE(IsShown(17772));
}

// One button, 17772, has three outcomes depending on the room's state, the server group and
// whether the player is already ready.
TEST_F(BattleRoomTest, ReadyStartsWarnsOrTogglesByTheRoomsState) {
    struct Case {
        int state, group;
        uint8_t ready;
        uint16_t type;
        int32_t flag;
        bool warned;
    };
    // State 0 toggles: the flag sent is the opposite of the current ready byte. State 2 sends
    // 0x200F, the request button 17773 sends. State 3 does the same in server group 6; in group 0
    // it toggles, with a warning when becoming ready but not when taking it back.
    const Case cases[] = {
        {0, 0, 0, 0x304E, 1, false}, {0, 0, 1, 0x304E, 0, false}, {2, 0, 0, 0x200F, 0, false},
        {3, 6, 0, 0x200F, 0, false}, {3, 0, 0, 0x304E, 1, true},  {3, 0, 1, 0x304E, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.group << " " << int(c.ready));
        ForgetNotice();
        // The list keeps its rows from case to case, so the check is on the growth: one row more
        // with a warning, none without.
        const int rows = system_list->m_sCount;
        g_nServerGroup = c.group;
        InRoom(1, 2);
        Room().Slots[2][19] = c.ready;
        Room().nInRoomValue = c.state;
        Report(17772, 0);
        // The toggle message is four bytes longer, because the flag follows the packed room and
        // slot.
        Body body(c.type == 0x304E ? 20 : 16);
        body.At<uint32_t>(12, 1 | 2 << 6);
        if (c.type == 0x304E) body.At<int32_t>(16, c.flag);
        ExpectOne(c.type, body);
        EXPECT_EQ(Notice(), c.warned ? "T1798" : blank);
        EXPECT_EQ(system_list->m_sCount, rows + (c.warned ? 1 : 0));
        if (c.warned) {
            EXPECT_EQ(s->m_pNoticePanel->m_nDuration, 1000);
        }
    }
    Room().nOwnSlot = -1;
    Report(17772, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BattleRoomTest, RoomChatSendsAtMost127BytesFromEitherEdit) {
    InRoom(1, 2);
    SetTextOf(*s, 17771, std::string(200, 'x').c_str());
    Report(17771, 0);
    // Layout: packed room and slot at 12, sender's name at 16, text at 32. The 127 letters and
    // their NUL fill the 128 bytes up to the end at 160.
    ExpectOne(0x304D,
              Body(160).At<uint32_t>(12, 1 | 2 << 6).Text(16, "Ash").Text(32, std::string(127, 'x').c_str()));
    EXPECT_EQ(TextAt(17771), "");
    SetTextOf(*s, 17739, "hi");
    Report(17739, 0);
    ExpectOne(0x304D, Body(160).At<uint32_t>(12, 1 | 2 << 6).Text(16, "Ash").Text(32, "hi"));
    // The first send emptied the edit, so a second Enter has nothing to send.
    Report(17739, 0);
    EXPECT_TRUE(Sent().empty()) << "nothing typed";
    Room().nOwnSlot = -1;
    SetTextOf(*s, 17771, "hi");
    Report(17771, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BattleRoomTest, FullRoomRequestIsTheBareHeader) {
    // The handler is called with no room set up, and the message carries no fields beyond its
    // 12-byte header.
    s->OnControl17805();
    ExpectOne(0x3051, Body(12));
}

}  // namespace
}  // namespace control_events_test
