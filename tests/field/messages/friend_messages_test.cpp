// The friend list and the chat rooms from the server: lines said in a room and their rows, rooms
// opened and closed, members joining and leaving, the messenger, friends added, removed, logging
// in and out, and what a short or hostile message of each type changes (nothing).
#include <gmock/gmock.h>

#include <algorithm>

#include "base/fmod_manager.h"
#include "base/options.h"
#include "chat_fixture.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

// Sends chat room, messenger and friend messages to the scene and checks the lists, tabs, texts,
// notices and the room and friend arrays they change. SetUp hangs controls under the ids the
// handlers look up, hidden or disabled wherever a test waits for them to come on. The static
// builders each turn a few values into the bytes of one message, which Deliver hands to the scene.
// State carries over from one delivery to the next within a test, so many checks compare a count
// taken before with one taken after, and Tick moves the clock where a time stamp has to be told
// apart.
class FriendTest : public ChatTest {
protected:
    // The base SetUp runs first because the controls are added to what it builds. The friend
    // window starts hidden, which makes an arriving room line take the wake-up path; tests that
    // only care about rows show it first.
    void SetUp() override {
        ChatTest::SetUp();
        window = AddControl(NewPanel(), kFriendWindow);
        window->Show(0);
        for (int k = 0; k < kChatRoomCount; ++k) {
            rooms[k] = AddControl(NewList(), kChatRoomListFirst + k);
            tabs[k] = AddControl(NewButton(), kChatRoomTabFirst + k);
            tabs[k]->SetEnabled(0, 0);
        }
        members = AddControl(NewList(), kChatRoomMemberList);
        member_panel = AddControl(NewPanel(), kChatRoomMemberPanel);
        host = AddControl(NewText(), kChatRoomHostText);
        panels[0] = AddControl(NewPanel(), kFriendRoomPanel);
        panels[1] = AddControl(NewPanel(), kFriendRoomPanel2);
        messenger = AddControl(NewPanel(), kMessengerWindow);
        messenger->Show(0);
        invitation = AddControl(NewButton(), kInvitationButton);
        notes = AddControl(NewButton(), kNotesButton);
        invitation->SetEnabled(0, 0);
        notes->SetEnabled(0, 0);
        for (int i = 0; i < kMessengerNoteCount; ++i)
            note_texts[i] = AddControl(NewText(), kNotesTextFirst + i);
        // These table entries are formats themselves. The doubled percent sign leaves a plain %s
        // in the table, into which the handler later puts the name.
        std::snprintf(StrDefTable[712], kStrDefLength, "%%s joined");
        std::snprintf(StrDefTable[713], kStrDefLength, "%%s left");
        std::snprintf(StrDefTable[737], kStrDefLength, "host %%s");
        std::snprintf(StrDefTable[1423], kStrDefLength, "%%s is on");
        std::snprintf(StrDefTable[1424], kStrDefLength, "%%s is off");
        // Sound 113 is the only one listed, and it is the index MessengerSounds looks for.
        Write("Sound/soundlist.bin", test_support::SoundListFile({{113, "Sound\\messenger.wav", 10.0f}}));
        Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({}));
        FModLink link;
        // The sound manager takes its time from the tests' own clock, so it stands still unless a
        // test moves it.
        link.now = [] { return GameTime(); };
        link.sound_volume = [] { return 100; };
        sound = std::make_unique<FModManager>(nullptr, link);
        // A fatal failure inside SetUp keeps the test body from running, so no test counts sounds
        // without a loaded list.
        ASSERT_EQ(sound->LoadSoundLists(), 1);
    }
    // Undoes SetUp in reverse: the sound manager was made last and goes first, while the base's
    // state still stands.
    void TearDown() override {
        sound.reset();
        ChatTest::TearDown();
    }
    static SButton* NewButton() {
        return new SButton(1, -1, 0, 0, 10, 10, 0, 0, "tab", 0xFF777777, 0, nullptr);
    }
    // Counts the slots that hold sound 113, not the moments of playing. Tests therefore compare it
    // before and after a delivery, where one more messenger sound takes one more slot.
    int MessengerSounds() const {
        return static_cast<int>(std::count_if(std::begin(sound->m_FlatSlots), std::end(sound->m_FlatSlots),
                                              [](const FModFlatSlot& s) { return s.nSoundIndex == 113; }));
    }

    // The room travels as a signed byte, so the bad rooms -1 and 127 arrive unchanged, whereas a
    // value above 127 would not.
    static std::vector<uint8_t> RoomLine(int room, const std::string& name, const std::string& text) {
        MSG_ChatRoomLine msg{};
        Put(msg.szName, name);
        Put(msg.szText, text);
        msg.cRoom = static_cast<int8_t>(room);
        return Bytes(msg, kMsgChatLine);
    }
    // Here the room is a full integer, and the id is that of the friend who hosts it.
    static std::vector<uint8_t> Opened(int room, int32_t id) {
        MSG_ChatRoomOpened msg{};
        msg.nRoomId = id;
        msg.nRoom = room;
        return Bytes(msg, kMsgChatRoomOpened);
    }
    static std::vector<uint8_t> IdValue(uint16_t type, int32_t value) {
        MSG_IdValue msg{};
        msg.nValue = value;
        return Bytes(msg, type);
    }
    static std::vector<uint8_t> Joined(int room, int32_t id, const std::string& name) {
        MSG_ChatRoomMemberJoined msg{};
        msg.cRoom = static_cast<int8_t>(room);
        msg.nMemberId = id;
        Put(msg.szName, name);
        return Bytes(msg, kMsgChatRoomMemberJoined);
    }
    static std::vector<uint8_t> Left(int room, int32_t id) {
        MSG_ChatRoomMemberLeft msg{};
        msg.nRoom = room;
        msg.nMemberId = id;
        return Bytes(msg, kMsgChatRoomMemberLeft);
    }
    // The four detail bytes mean class, region, level and byDetail27, in that order. Each has a
    // different value, so a swapped pair shows up in the test that reads them back.
    static std::vector<uint8_t> Added(int32_t id, const std::string& name) {
        MSG_FriendAdded msg{};
        Put(msg.szName, name);
        msg.nId = id;
        msg.byState = 3;
        msg.cChannel = 2;
        msg.wDetail = 0x1234;
        msg.byDetails[0] = 21;
        msg.byDetails[1] = 12;
        msg.byDetails[2] = 40;
        msg.byDetails[3] = 9;
        return Bytes(msg, kMsgFriendAdded);
    }
    // Builds login and info messages alike, since they share one layout. The detail bytes are in
    // another order than in Added: region, level, byDetail27 and then class. The size can be
    // overridden to send a length the handlers must refuse.
    static std::vector<uint8_t> State(uint16_t type, int32_t id, int size = sizeof(MSG_FriendState)) {
        MSG_FriendState msg{};
        msg.nId = id;
        msg.wDetail = 0x4321;
        msg.byState = 1;
        msg.cChannel = 5;
        msg.byDetails[0] = 31;
        msg.byDetails[1] = 32;
        msg.byDetails[2] = 33;
        msg.byDetails[3] = 34;
        return Bytes(msg, type, size);
    }
    // Reads the first plain row of the notice panel. Before the first notice there may be no
    // panel, and an empty text then stands for no notice.
    std::string Notice() {
        SMessagePanel* panel = world->m_pNoticePanel;
        return panel != nullptr ? panel->m_pPlainRows[0]->GetText() : "";
    }

    SControl* window = nullptr;
    SListBox* rooms[kChatRoomCount] = {};
    SButton* tabs[kChatRoomCount] = {};
    SListBox* members = nullptr;
    SControl* member_panel = nullptr;
    SText* host = nullptr;
    SControl* panels[2] = {};
    SControl* messenger = nullptr;
    SButton* invitation = nullptr;
    SButton* notes = nullptr;
    SText* note_texts[kMessengerNoteCount] = {};
    test_support::RecordingSoundBackend backend;
    std::unique_ptr<FModManager> sound;
};

// ---- room lines ----

TEST_F(FriendTest, ARoomLineTakesOneToThreeRowsOfTheLineWidth) {
    // With the window already open the lines go straight to their rows, without the wake-up that a
    // hidden window causes.
    window->Show(1);
    struct Case {
        int edition;
        int length;
        std::vector<int> rows;  // bytes of text per row
    } cases[] = {
        {0, 36, {36}},     {0, 37, {35, 2}},     {0, 70, {35, 35}},
        {0, 71, {35, 36}}, {0, 72, {35, 35, 2}}, {0, 80, {35, 35, 10}},
        {4, 44, {44}},     {4, 45, {43, 2}},     {0, 126, {35, 35, 56}},
    };
    // In edition 0 a rest of up to 36 bytes goes into one row and a longer one is cut at 35. So 71
    // gives 35 and 36, while 72 leaves 37 after the first cut and gives 35, 35 and 2. There are
    // three rows at most, and the third takes whatever is left: 126 - 70 = 56. Edition 4 does the
    // same with 44 and 43.
    for (const Case& c : cases) {
        rooms[1]->Clear();
        g_nEdition = c.edition;
        std::string text;
        // Running letters instead of one repeated letter make a row that starts a byte too early
        // or too late differ from the expected piece.
        for (int i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        Deliver(RoomLine(1, "ab", text));
        ASSERT_EQ(rooms[1]->m_sCount, static_cast<int>(c.rows.size())) << c.length;
        size_t at = 0;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(Head(rooms[1], static_cast<int>(i)), "ab> ");
            EXPECT_EQ(Text(rooms[1], static_cast<int>(i)), text.substr(at, c.rows[i]))
                << c.length << " row " << i;
            // Each row repeats the name, but from the second row on its colour has an alpha of
            // zero, so the name is written once to the eye and the rows keep the same head.
            EXPECT_EQ(HeadColour(rooms[1], static_cast<int>(i)), i == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu);
            EXPECT_EQ(TextColour(rooms[1], static_cast<int>(i)), 0xFFF0F0F0u);
            at += c.rows[i];
        }
    }
}

TEST_F(FriendTest, ARoomRowNeverEndsInsideACharacterAndTheOwnNameIsYellow) {
    window->Show(1);
    // Under code page 949 the byte 0xB0 leads a two-byte character, which is what makes a cut
    // after 35 bytes wrong here.
    platform::text::SetActiveCodePage(949);
    // A two-byte character whose first byte is the 35th of the text: the row takes it whole.
    const std::string text = std::string(34, 'a') + "\xB0\xA1" + std::string(10, 'b');
    Deliver(RoomLine(0, "ab", text));
    ASSERT_EQ(rooms[0]->m_sCount, 2);
    EXPECT_EQ(Text(rooms[0], 0), text.substr(0, 36));
    EXPECT_EQ(Text(rooms[0], 1), std::string(10, 'b'));

    Deliver(RoomLine(0, "me", "mine"));
    EXPECT_EQ(HeadColour(rooms[0], 2), 0xFFFFFFAAu);
    // The name has 16 letters, and the head keeps the first 14 before its closing mark.
    Deliver(RoomLine(0, "abcdefghijklmnop", "x"));
    EXPECT_EQ(Head(rooms[0], 3), "abcdefghijklmn> ") << "14 characters of the name";
}

TEST_F(FriendTest, AHiddenFriendWindowWakesUpBeforeTheRoomIsLookedAt) {
    g_Options.PopupMsg = 1;
    // Rooms run from 0 to 5. Even a line for a room that does not exist opens the window, clears
    // the active window and plays the sound, since all that happens before the room is checked;
    // only the row is missing.
    for (int room : {6, -1, 127}) {
        window->Show(0);
        world->m_pControlContainer->m_pActiveWindow = window;
        const int toggles = Chat().friend_window_toggles;
        const int sounds = MessengerSounds();
        Deliver(RoomLine(room, "ab", "hi"));
        EXPECT_EQ(Chat().friend_window_toggles, toggles + 1) << room;
        EXPECT_EQ(window->m_bVisible, 1) << room;
        EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, nullptr) << room;
        EXPECT_EQ(MessengerSounds(), sounds + 1) << room;
    }
    for (SListBox* list : rooms) EXPECT_EQ(list->m_sCount, 0);

    // Without pop-ups a hidden window stays hidden, and the handler just stamps the time of the
    // messenger and of the room that is not in view.
    g_Options.PopupMsg = 0;
    window->Show(0);
    const DWORD now = Tick(10);
    Deliver(RoomLine(2, "ab", "hi"));
    EXPECT_EQ(world->m_dwMessengerTime, now);
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(world->m_ChatRooms[2].dwUnseenTime, now) << "not the current room";

    window->Show(1);
    const int sounds = MessengerSounds();
    Deliver(RoomLine(2, "ab", "hi"));
    EXPECT_EQ(MessengerSounds(), sounds) << "an open window stays quiet";
    // Both lines are there, so the one that came while the window was hidden was kept as well.
    EXPECT_EQ(rooms[2]->m_sCount, 2);
}

TEST_F(FriendTest, WithPopUpsTheFirstLineOfRoomZeroSelectsIt) {
    g_Options.PopupMsg = 1;
    window->Show(1);
    Deliver(RoomLine(0, "ab", "hi"));
    EXPECT_THAT(Chat().room_choices, testing::ElementsAre(0));
    EXPECT_EQ(world->m_ChatRooms[0].dwUnseenTime, 0u);
    // Set by hand to make room 3 the one in view; a line for it then leaves no unseen stamp,
    // unlike the line for room 2 in the test before.
    world->m_sCurrentChatRoom = 3;
    Deliver(RoomLine(3, "ab", "hi"));
    EXPECT_EQ(world->m_ChatRooms[3].dwUnseenTime, 0u) << "the current room is seen";
}

// ---- rooms and members ----

TEST_F(FriendTest, AnOpenedRoomIsEnabledNamesItsHostAndIsChosenWhenNoneIs) {
    // The room message carries only an id, so the host's name can be found only if the friend is
    // already in the list.
    Deliver(Added(77, "pal"));
    window->Show(1);
    Deliver(Opened(2, 77));
    EXPECT_EQ(world->m_ChatRooms[2].nRoomId, 77);
    EXPECT_EQ(tabs[2]->m_bEnabled, 1);
    EXPECT_STREQ(host->GetText(), "host pal");
    EXPECT_EQ(world->m_sCurrentChatRoom, 2);
    EXPECT_EQ(rooms[2]->m_bVisible, 1);
    EXPECT_THAT(Chat().room_choices, testing::ElementsAre(2));

    const DWORD now = Tick(5);
    // Room 2 is already chosen, so room 4 is opened without being selected and gets an unseen
    // stamp. A lookup of id 0 would match the first free place and replace the host's name with an
    // empty one.
    Deliver(Opened(4, 0));
    EXPECT_EQ(world->m_ChatRooms[4].dwUnseenTime, now) << "another room waits unseen";
    EXPECT_STREQ(host->GetText(), "host pal") << "id 0 names no friend (a free place has id 0)";
    for (int room : {-1, 6, 127}) Deliver(Opened(room, 5));
    EXPECT_EQ(world->m_sCurrentChatRoom, 2);
}

TEST_F(FriendTest, AClosedRoomIsEmptiedAndTheWindowLeavesItsView) {
    window->Show(1);
    Deliver(Opened(1, 50));
    Deliver(Joined(1, 8, "sue"));
    Deliver(RoomLine(1, "sue", "hi"));
    // The list about to be hidden holds the focus, which must be given up, or input would go on to
    // a control no one sees.
    world->m_pControlContainer->SetFocus(rooms[1]);
    // The first panel is hidden beforehand, so that finding it visible proves the closing brought
    // the window back to it.
    panels[0]->Show(0);
    Deliver(IdValue(kMsgChatRoomClosed, 1));
    EXPECT_EQ(rooms[1]->m_sCount, 0);
    EXPECT_EQ(rooms[1]->m_bVisible, 0);
    EXPECT_EQ(tabs[1]->m_bEnabled, 0);
    EXPECT_STREQ(tabs[1]->m_Sprite.szCaption, " ");
    EXPECT_EQ(world->m_ChatRooms[1].nRoomId, 0);
    EXPECT_EQ(world->m_ChatRooms[1].sMemberCount, 0);
    EXPECT_EQ(world->m_ChatRooms[1].Members[0].nId, 0);
    EXPECT_EQ(world->m_pControlContainer->m_pFocus, nullptr);
    EXPECT_EQ(panels[0]->m_bVisible, 1);
    EXPECT_EQ(panels[1]->m_bVisible, 0);
}

TEST_F(FriendTest, AThirteenthMemberIsCountedAndAnnouncedButFindsNoPlace) {
    // Ids 100 to 112 go to a room with 12 places, indices 0 to 11. The last one raises the count
    // and writes its line, but is stored nowhere and missing from the member list.
    for (int i = 0; i < 13; ++i) Deliver(Joined(5, 100 + i, "m" + std::to_string(i)));
    const JFieldSceneAB::ChatRoom& room = world->m_ChatRooms[5];
    EXPECT_EQ(room.sMemberCount, 13);
    EXPECT_EQ(room.Members[11].nId, 111);
    EXPECT_EQ(rooms[5]->m_sCount, 13);
    EXPECT_EQ(std::string(rooms[5]->m_pRows[12]->GetText()), "m12 joined");
    EXPECT_EQ(rooms[5]->m_pRows[12]->m_TextSprite.dwColor, 0xFFDED9BEu);
    EXPECT_EQ(members->m_sCount, 12);
    EXPECT_STREQ(host->GetText(), "host m0");
    // The panel's height is 17 for each listed member plus 10, so 214 for 12 members, although the
    // count says 13.
    EXPECT_EQ(member_panel->m_sH, 17 * 12 + 10);

    // Place 0 becomes free and the count drops to 12, but only 11 members are stored, which gives
    // a height of 197. The height follows the places and not the count. The host shown is now the
    // first member still in a place.
    Deliver(Left(5, 100));
    EXPECT_EQ(room.sMemberCount, 12);
    EXPECT_EQ(room.Members[0].nId, 0);
    EXPECT_EQ(std::string(rooms[5]->m_pRows[13]->GetText()), "m0 left");
    EXPECT_STREQ(host->GetText(), "host m1");
    EXPECT_EQ(member_panel->m_sH, 17 * 11 + 10);
    Deliver(Joined(5, 200, "late"));
    EXPECT_EQ(room.Members[0].nId, 200) << "the first free place";
}

TEST_F(FriendTest, LeavingNeverCountsBelowZeroAndBadRoomsChangeNothing) {
    // No one with id 9 is in the room. The count has to stop at 0, yet the line about leaving is
    // still written, which explains the single row in room 0 below.
    Deliver(Left(0, 9));
    EXPECT_EQ(world->m_ChatRooms[0].sMemberCount, 0);
    for (int room : {-1, 6, 127}) {
        Deliver(Joined(room, 9, "x"));
        Deliver(Left(room, 9));
        Deliver(IdValue(kMsgChatRoomClosed, room));
    }
    for (const auto& room : world->m_ChatRooms) EXPECT_EQ(room.sMemberCount, 0);
    EXPECT_EQ(rooms[0]->m_sCount, 1) << "the line of the one who left";
    for (int k = 1; k < kChatRoomCount; ++k) EXPECT_EQ(rooms[k]->m_sCount, 0) << k;
}

// ---- the messenger ----

TEST_F(FriendTest, AnInvitationIsKeptAndTheMessengerTellsThePlayer) {
    // A message with one value supplies the header and is then stretched to 32 bytes. Byte 0 is
    // the low byte of the size, which has to match the new length.
    std::vector<uint8_t> bytes = IdValue(kMsgChatInvitation, 0);
    bytes.resize(32);
    // Every payload byte equals its own offset, so a copy shifted by even one byte would fail the
    // comparison.
    for (int i = 12; i < 32; ++i) bytes[i] = static_cast<uint8_t>(i);
    bytes[0] = 32;
    g_Options.PopupMsg = 1;
    Deliver(bytes);
    EXPECT_EQ(std::memcmp(world->m_ChatInvitation + 12, bytes.data() + 12, 20), 0);
    EXPECT_EQ(invitation->m_bEnabled, 1);
    EXPECT_EQ(Notice(), "T736");
    EXPECT_EQ(MessengerSounds(), 1);
    EXPECT_EQ(messenger->m_bVisible, 1);
    EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, messenger);

    // With the option off the player is told by the blinking button alone: the messenger stays
    // closed and the sound count stays at 1.
    g_Options.PopupMsg = 0;
    messenger->Show(0);
    const DWORD now = Tick(7);
    Deliver(bytes);
    EXPECT_EQ(world->m_dwBlinkStarts[0], now) << "the minimap's request button blinks";
    EXPECT_EQ(messenger->m_bVisible, 0);
    EXPECT_EQ(MessengerSounds(), 1);
}

TEST_F(FriendTest, NotesShowTheirTextsOnlyInTheirExactSize) {
    MSG_MessengerNotes msg{};
    Put(msg.szNotes[0], "first");
    Put(msg.szNotes[2], "abcdefghijklmnopqrst");
    // All texts start visible, so that the hidden ones below must have been hidden by the handler
    // because their note is empty.
    for (SText* text : note_texts) text->Show(1);
    // Four bytes too many are enough to have the message dropped, although all notes are present
    // in it.
    Deliver(Bytes(msg, kMsgMessengerNotes, 96));
    EXPECT_EQ(notes->m_bEnabled, 0) << "a size other than 92 is ignored";
    Deliver(Bytes(msg, kMsgMessengerNotes));
    EXPECT_EQ(note_texts[0]->m_bVisible, 1);
    EXPECT_STREQ(note_texts[0]->GetText(), "first");
    EXPECT_EQ(note_texts[1]->m_bVisible, 0);
    EXPECT_STREQ(note_texts[2]->GetText(), "abcdefghijklmnopqr") << "18 characters count";
    EXPECT_EQ(note_texts[3]->m_bVisible, 0);
    EXPECT_EQ(notes->m_bEnabled, 1);
    Deliver(IdValue(kMsgMessengerNotesGone, 0));
    EXPECT_EQ(notes->m_bEnabled, 0);
}

// ---- friends ----

TEST_F(FriendTest, FriendsFillTheFirstFreePlaceAndAFiftyFirstChangesNothing) {
    // The ids start at 1 because 0 marks a free place. Every accepted friend refreshes the list
    // once, hence 50 refreshes for 50 places.
    for (int i = 1; i <= 50; ++i) Deliver(Added(i, "f" + std::to_string(i)));
    EXPECT_EQ(Chat().friend_list_refreshes, 50);
    const FriendEntry& first = world->m_Friends[0];
    EXPECT_STREQ(first.szName, "f1");
    EXPECT_EQ(first.byState, 3);
    EXPECT_EQ(first.cChannel, 2);
    EXPECT_EQ(first.wDetail, 0x1234);
    EXPECT_EQ(first.cClass, 21);
    EXPECT_EQ(first.cRegion, 12);
    EXPECT_EQ(first.byLevel, 40);
    EXPECT_EQ(first.byDetail27, 9);
    // A byte copy of the whole array catches a write to any entry, including one that a check of
    // single fields would overlook.
    FriendEntry before[kFriendEntryCount];
    std::memcpy(before, world->m_Friends, sizeof(before));
    Deliver(Added(51, "late"));
    for (int id : {0, -1}) Deliver(Added(id, "bad"));
    EXPECT_EQ(std::memcmp(before, world->m_Friends, sizeof(before)), 0);
    EXPECT_EQ(Chat().friend_list_refreshes, 50);

    // Friend 7 sits at index 6. Removing it opens a gap in the middle, and the next friend goes
    // into that gap rather than to the end.
    Deliver(IdValue(kMsgFriendRemoved, 7));
    EXPECT_EQ(world->m_Friends[6].nId, 0);
    Deliver(Added(60, "abcdefghijklmnop"));
    EXPECT_EQ(world->m_Friends[6].nId, 60);
    EXPECT_STREQ(world->m_Friends[6].szName, "abcdefghijklmn");
    // No friend may be lost to an id of 0 or below; the count of entries with id 0 shows that all
    // 50 places are still taken.
    for (int id : {0, -1}) Deliver(IdValue(kMsgFriendRemoved, id));
    EXPECT_EQ(std::count_if(std::begin(world->m_Friends), std::end(world->m_Friends),
                            [](const FriendEntry& f) { return f.nId == 0; }),
              0);
}

TEST_F(FriendTest, LoginDetailsLandInTheirOrderAndTheNoticeFollowsTheOption) {
    Deliver(Added(9, "pal"));
    const int refreshes = Chat().friend_list_refreshes;
    // The layout ends at 24 bytes, and a message of 28 is dropped whole: neither the details nor
    // the number of refreshes move.
    Deliver(State(kMsgFriendLogin, 9, 28));
    EXPECT_EQ(world->m_Friends[0].wDetail, 0x1234) << "28 bytes: ignored";
    EXPECT_EQ(Chat().friend_list_refreshes, refreshes);

    Deliver(State(kMsgFriendLogin, 9));
    // The four values 31 to 34 go to different fields than the same positions of an added friend
    // would, so the two handlers cannot share one copy routine without reordering.
    const FriendEntry& pal = world->m_Friends[0];
    EXPECT_EQ(pal.wDetail, 0x4321);
    EXPECT_EQ(pal.byState, 1);
    EXPECT_EQ(pal.cChannel, 5);
    EXPECT_EQ(pal.cRegion, 31) << "+20 second";
    EXPECT_EQ(pal.byLevel, 32) << "+21 third";
    EXPECT_EQ(pal.byDetail27, 33) << "+22 fourth";
    EXPECT_EQ(pal.cClass, 34) << "+23 first";
    EXPECT_EQ(Notice(), "pal is on");
    EXPECT_EQ(Chat().friend_list_refreshes, refreshes + 1);

    // The option silences only the notice. The state still changes and the list is still
    // refreshed, even for the login of id 40, which is not in the list.
    g_Options.Friend = 0;
    Deliver(IdValue(kMsgFriendLogout, 9));
    EXPECT_EQ(pal.byState, 0);
    EXPECT_EQ(Notice(), "pal is on") << "no notice with the option off";
    EXPECT_EQ(Chat().friend_list_refreshes, refreshes + 2) << "still refreshed";
    Deliver(State(kMsgFriendLogin, 40));
    EXPECT_EQ(Chat().friend_list_refreshes, refreshes + 3) << "also when no friend matched";
    g_Options.Friend = 1;
    Deliver(IdValue(kMsgFriendLogout, 9));
    EXPECT_EQ(Notice(), "pal is off");
}

TEST_F(FriendTest, DetailsOnlyStampTheList) {
    Deliver(Added(9, "pal"));
    const int refreshes = Chat().friend_list_refreshes;
    const std::string notice = Notice();
    // Dropped for its length, so the stamp keeps its starting value of 0.
    Deliver(State(kMsgFriendInfo, 9, 28));
    EXPECT_EQ(world->m_dwFriendRefreshTime, 0u);
    const DWORD now = Tick(3);
    // Info fills the same fields as a login but stops there: it stamps the time and leaves the
    // refresh count and the notice as they were.
    Deliver(State(kMsgFriendInfo, 9));
    EXPECT_EQ(world->m_Friends[0].cClass, 34);
    EXPECT_EQ(world->m_dwFriendRefreshTime, now);
    Deliver(State(kMsgFriendInfo, 41));
    EXPECT_EQ(world->m_dwFriendRefreshTime, now) << "also when no friend matched";
    EXPECT_EQ(Chat().friend_list_refreshes, refreshes);
    EXPECT_EQ(Notice(), notice) << "no notice";
}

// ---- hostile messages ----

TEST_F(FriendTest, ShortMessagesChangeNothingAndLongOnesAreReadSafely) {
    g_Options.PopupMsg = 1;
    window->Show(1);
    // The second number is the smallest length that holds every field, header included. A room
    // opening, for instance, needs 12 + 4 + 4 = 20 bytes.
    struct Type {
        uint16_t type;
        int fields;  // the end of the last field read
    } types[] = {
        {kMsgChatMessage, 168},       {kMsgChatMessageEx, 56},  {kMsgChatLine, 157},
        {kMsgChatRoomOpened, 20},     {kMsgChatRoomClosed, 16}, {kMsgChatRoomMemberJoined, 36},
        {kMsgChatRoomMemberLeft, 20}, {kMsgChatInvitation, 32}, {kMsgMessengerNotes, 92},
        {kMsgFriendAdded, 40},        {kMsgFriendRemoved, 16},  {kMsgFriendLogin, 24},
        {kMsgFriendLogout, 16},       {kMsgFriendInfo, 24},
    };
    // The short messages below are filled with bytes of 0x01, so an id read from them comes out as
    // 0x01010101. A friend with just that id makes a wrongly accepted removal, login or logout
    // visible.
    Deliver(Added(0x01010101, "x"));
    // Gathers everything these messages could change into one byte vector: friends, rooms, the
    // kept invitation, the total of the list rows, whether the friend stamp is set, and the two
    // buttons folded into one number from 0 to 3. A single comparison then covers all the types.
    const auto snapshot = [&] {
        std::vector<uint8_t> state(
            reinterpret_cast<const uint8_t*>(world->m_Friends),
            reinterpret_cast<const uint8_t*>(world->m_Friends) + sizeof(world->m_Friends));
        for (const auto& room : world->m_ChatRooms)
            state.insert(state.end(), reinterpret_cast<const uint8_t*>(&room),
                         reinterpret_cast<const uint8_t*>(&room) + sizeof(room));
        state.insert(state.end(), world->m_ChatInvitation, world->m_ChatInvitation + 32);
        int rows = chat->m_sCount + loud->m_sCount + members->m_sCount;
        for (SListBox* list : rooms) rows += list->m_sCount;
        state.push_back(static_cast<uint8_t>(rows));
        state.push_back(static_cast<uint8_t>(world->m_dwFriendRefreshTime != 0));
        state.push_back(static_cast<uint8_t>(notes->m_bEnabled + 2 * invitation->m_bEnabled));
        return state;
    };
    const std::vector<uint8_t> before = snapshot();
    for (const Type& t : types) {
        // The bare header is the shortest case, and one byte less than needed is the closest miss.
        for (int size : {12, t.fields - 1}) {
            std::vector<uint8_t> bytes(t.fields, 0x01);
            // The header names the shorter size while the buffer is filled up to the last field,
            // so the limit under test is the declared size.
            MSG_Header header{};
            header.Size = static_cast<uint16_t>(size);
            header.SenderId = kBob;
            header.Type = t.type;
            std::memcpy(bytes.data(), &header, sizeof(header));
            Deliver(bytes);
            EXPECT_EQ(snapshot(), before) << std::hex << t.type << " of " << std::dec << size;
        }
    }
    // The longest message: every field holds bytes of no meaning; nothing may read past the copy.
    for (const Type& t : types) {
        // As a signed 32-bit number 0xA5A5A5A5 is negative, and no text in the message has an
        // ending zero. Nothing is compared afterwards: the test passes if each handler comes back.
        // Types that insist on an exact size turn this one away by its length.
        std::vector<uint8_t> bytes(19996, 0xA5);
        MSG_Header header{};
        header.Size = 19996;
        header.SenderId = kBob;
        header.Type = t.type;
        std::memcpy(bytes.data(), &header, sizeof(header));
        Deliver(bytes);
    }
}

}  // namespace
}  // namespace field_messages_test
