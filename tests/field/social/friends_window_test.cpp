// The friends window: the list with its two headings and the count, offline friends counted but
// not listed while the switch is released, a room's line and its closing, and the block list file
// written for the signed-in account whoever wrote it before.
#include <gmock/gmock.h>

#include <cstdio>
#include <vector>

#include "base/login_state.h"
#include "field/messages/friend_messages.h"
#include "field/messages/item_fixture.h"
#include "frame/object_manager.h"
#include "platform/fs/path_resolver.h"
#include "support/file_size_limit.h"
#include "support/peer_fields.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Tests the friends window, its chat rooms and the block list file. Friends and rooms are written
// straight into the scene; the tests then refresh the list or send control events and read back
// rows, texts and frames. The block list goes through a real file under UI, headed by the
// signed-in account's name, so SetUp has to set that name before anything is saved or read. The
// blocked names live in the object manager, and the round-trip test wipes them before each read so
// that only the file can supply them.
class FriendsWindowTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        AddControl(NewPanel(), 14081);
        list = AddControl(new SListBox(-1, 128, 10, 0, 0, 200, 300, 0, 6, 1, 0, 0, -1, -1), 14129);
        offline = AddToggle(14102, 0);
        AddText(14098);
        AddText(14084);
        AddControl(NewPanel(), 14097);
        AddControl(NewPanel(), 14113);
        // Each of the six rooms has a list and a switch at matching offsets: room 2 uses 14132 and
        // 14148.
        for (int room = 0; room < 6; ++room) {
            AddControl(new SListBox(-1, 128, 10, 0, 0, 200, 300, 0, 6, 1, 0, 0, -1, -1), 14130 + room);
            AddToggle(14146 + room, 0);
        }
        // Opening a file for writing does not create its folder, so the folder must exist before a
        // block list is saved.
        platform::fs::CreateDirectory("UI");
        std::snprintf(LoginAccountName, sizeof(LoginAccountName), "alice");
    }
    void TearDown() override {
        // The account name is a global; clearing it keeps "alice" out of later tests.
        std::memset(LoginAccountName, 0, sizeof(LoginAccountName));
        ItemTest::TearDown();
    }
    // Fills one friend slot directly. The id matters as much as the flags: a slot with id 0 counts
    // as free even when it is marked listed and online.
    void Friend(int slot, int id, bool online) {
        FriendEntry& entry = world->m_Friends[slot];
        std::snprintf(entry.szName, sizeof(entry.szName), "F%d", slot);
        entry.nId = id;
        entry.byState = static_cast<uint8_t>(kFriendListed | (online ? kFriendOnline : 0));
    }
    // Returns the file's bytes, or an empty vector if it cannot be opened. It reads at most 4096
    // bytes, ample for the 1312 of a block list.
    static std::vector<uint8_t> ReadFile(const char* path) {
        std::vector<uint8_t> bytes;
        if (std::FILE* file = platform::fs::OpenFile(path, "rb")) {
            uint8_t buffer[4096];
            const size_t got = std::fread(buffer, 1, sizeof(buffer), file);
            bytes.assign(buffer, buffer + got);
            std::fclose(file);
        }
        return bytes;
    }

    SListBox* list = nullptr;
    SButton* offline = nullptr;
};

TEST_F(FriendsWindowTest, FiftyOnlineFriendsGiveFiftyTwoRowsAndAFullCount) {
    // Ids start at 100 because id 0 would leave a slot free.
    for (int slot = 0; slot < 50; ++slot) Friend(slot, 100 + slot, true);
    world->RefreshFriendList();
    // 50 friends and two headings. The last row, 51, is a heading, and its index of -2 names no
    // friend slot.
    EXPECT_EQ(list->m_sCount, 52);
    EXPECT_EQ(TextOf(14098), "[T98] (50/50)");
    EXPECT_EQ(dynamic_cast<SListBoxBuddyItem*>(list->GetItem(51))->m_nIndex, -2);
}

TEST_F(FriendsWindowTest, OfflineFriendsAreCountedButListedOnlyWhileTheSwitchIsPressed) {
    Friend(0, 10, true);
    Friend(3, 13, false);
    Friend(7, 17, false);
    Friend(9, 0, true);  // a free slot
    world->RefreshFriendList();
    // One online friend and two headings make 3 rows, while the count also takes in the two
    // offline friends. Pressing the switch adds those two: 5 rows.
    EXPECT_EQ(list->m_sCount, 3);
    EXPECT_EQ(TextOf(14098), "[T98] (3/50)");
    world->ToggleOfflineFriends();
    EXPECT_EQ(list->m_sCount, 5);
    world->ToggleOfflineFriends();
    EXPECT_EQ(list->m_sCount, 3) << "the rows of the longer build are taken away";
}

TEST_F(FriendsWindowTest, ARoomLineIsCutAtACharacterAndClosingARoomSendsItsNumber) {
    Friend(0, 10, true);
    // A room is tied to a friend by id, so room 2 belongs to the friend in slot 0.
    world->m_ChatRooms[2].nRoomId = 10;
    world->OnFriendListButton(2);
    EXPECT_EQ(world->m_sCurrentChatRoom, 2);
    EXPECT_EQ(world->ControlById(14113)->m_bVisible, 1);
    EXPECT_EQ(world->ControlById(14097)->m_bVisible, 0);

    const std::string longLine(200, 'a');
    dynamic_cast<SText*>(world->ControlById(14084))->SetText(longLine.c_str());
    // The text control may keep less than the 200 letters set, so the expected line is built from
    // what it really holds.
    const std::string typed = TextOf(14084);
    world->OnControlEvent(14084, 0);
    auto frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x3C26);
    // The text field runs from 28 to 155: 127 bytes and a terminating zero. The room number
    // follows at 156.
    EXPECT_EQ(frame->plain.size(), 160u);
    const std::string sent(reinterpret_cast<const char*>(frame->plain.data() + 28));
    EXPECT_EQ(sent, typed.substr(0, std::min<size_t>(typed.size(), 127)));
    EXPECT_EQ(frame->plain[156], 2);
    EXPECT_EQ(TextOf(14084), "");

    // Closing must still send the room's number and free the room when the friend is no longer
    // online.
    world->m_Friends[0].byState = kFriendListed;  // gone offline
    world->OnControlEvent(14120, 0);
    frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x3C30);
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 12), 2);
    EXPECT_EQ(world->m_sCurrentChatRoom, -1);
    EXPECT_EQ(world->m_ChatRooms[2].nRoomId, 0);
}

TEST_F(FriendsWindowTest, TheBlockListIsWrittenForTheSignedInAccountAndReadBack) {
    // A file another account left behind.
    std::vector<uint8_t> foreign(1312, 0);
    // The account name fills the first 32 bytes and the blocked names follow, 16 bytes each.
    std::memcpy(foreign.data(), "bob", 3);
    std::memcpy(foreign.data() + 32, "Pest", 4);
    if (std::FILE* file = platform::fs::OpenFile("UI\\BlockList2.bin", "wb")) {
        std::fwrite(foreign.data(), 1, foreign.size(), file);
        std::fclose(file);
    }
    ObjectManager& manager = Manager();
    std::memset(manager.m_szNameSlot, 0, sizeof(manager.m_szNameSlot));
    std::memset(manager.m_nNameSlotTime, 0, sizeof(manager.m_nNameSlotTime));
    world->ReadBlockList();
    EXPECT_EQ(manager.FindNameSlot("Pest"), -1) << "another account's list is ignored";

    // Slot 5 rather than 0, so the test also proves that a name keeps its place: its bytes start
    // at 32 + 5 * 16 = 112.
    std::snprintf(manager.m_szNameSlot[5], 16, "Noisy");
    manager.m_nNameSlotTime[5] = 1700000000;
    EXPECT_EQ(world->SaveBlockList(), 1);
    const std::vector<uint8_t> bytes = ReadFile("UI\\BlockList2.bin");
    ASSERT_EQ(bytes.size(), 1312u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "alice");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 32 + 5 * 16)), "Noisy");

    // Wiped again, so the name and time found below can only come from the file.
    std::memset(manager.m_szNameSlot, 0, sizeof(manager.m_szNameSlot));
    std::memset(manager.m_nNameSlotTime, 0, sizeof(manager.m_nNameSlotTime));
    auto* blocked = AddControl(new SListBox(-1, 64, 10, 0, 0, 206, 300, 0, 6, 1, 0, 0, -1, -1), 18826);
    world->ReadBlockList();
    EXPECT_EQ(manager.FindNameSlot("Noisy"), 5);
    EXPECT_EQ(manager.m_nNameSlotTime[5], 1700000000);
    EXPECT_EQ(blocked->m_sCount, 1) << "the block list shows the names read";
}

TEST_F(FriendsWindowTest, AWriteCutShortLeavesTheOldBlockListWhole) {
    std::snprintf(Manager().m_szNameSlot[5], 16, "Noisy");
    world->SaveBlockList();
    const std::vector<uint8_t> before = ReadFile("UI\\BlockList2.bin");
    ASSERT_EQ(before.size(), 1312u);
    // The changed name makes the new contents differ from the old, so a rewrite could not go
    // unnoticed.
    std::snprintf(Manager().m_szNameSlot[5], 16, "Other");
    {
        // The disk takes only the first hundred bytes of any file this time.
        test_support::FileSizeLimit limit(100);
        // The limit ends with this block, before the file is read back. A save that wrote straight
        // over the old file would leave 100 bytes of it here.
        world->SaveBlockList();
    }
    EXPECT_EQ(ReadFile("UI\\BlockList2.bin"), before);
}

}  // namespace
}  // namespace field_social_test
