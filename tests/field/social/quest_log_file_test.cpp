// The quest log file: one file per account and server holding each character's slots and tracked
// quests, written every sixth refresh with the other characters' parts as they were read; another
// account's file, a file cut short and a slot index outside the three parts.
#include <gmock/gmock.h>

#include <vector>

#include "base/login_state.h"
#include "platform/fs/path_resolver.h"
#include "quest_fixture.h"

namespace field_social_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the world's quest log read and save against a real file and checks the result both in
// memory and on disk. A test writes a file, picks a character with Enter, which reads it into the
// live state, changes quests through the fixture's helpers, saves, and compares the parts that
// ReadBack returns. The path is a fixed string, so the account number and server group set in
// SetUp must match its digits: account 1234 padded to ten digits, then group 2 padded to three.
constexpr const char* kPath = "UI\\QuestLog0000001234002.bin";

class QuestLogFileTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        g_nAccountNumber = 1234;
        g_nServerGroup = 2;
    }
    // A file of `owner` whose slot 0 part is all 0xA5 with quests 5 and 6 tracked.
    static QuestLogFile OtherCharacterFile(int32_t owner) {
        // The braces zero the whole struct, so the parts of characters 1 and 2 and the rest of
        // slot 0's tracked entries stay 0.
        QuestLogFile file{};
        std::memset(file.Blocks[0], 0xA5, sizeof(file.Blocks[0]));
        const int32_t tracked[2] = {5, 6};
        std::memcpy(file.Tracked[0], tracked, sizeof(tracked));
        file.nOwner = owner;
        return file;
    }
    // A smaller size writes just the first bytes of the struct, which is how the short and empty
    // files are made; a size above the struct's would read past it.
    void WriteFile(const QuestLogFile& file, size_t size = sizeof(QuestLogFile)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&file);
        WriteBytes("UI/QuestLog0000001234002.bin", std::vector<uint8_t>(bytes, bytes + size));
    }
    // A function that returns a value can't use the ASSERT macros, so a failed read or a wrong
    // size is reported and the code runs on. The zeroed struct and the std::min bound keep the
    // copy within both buffers.
    QuestLogFile ReadBack() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::fs::ReadFile(kPath, bytes));
        QuestLogFile file{};
        EXPECT_EQ(bytes.size(), sizeof(file));
        std::memcpy(&file, bytes.data(), std::min(bytes.size(), sizeof(file)));
        return file;
    }
    void Enter(int slot) {
        // The slot must be set before the read, because it selects which of the file's parts is
        // restored.
        world->m_cCharSlot = static_cast<int8_t>(slot);
        world->ReadQuestLog();
    }
    // A live quest in slot 0, tracked, and the log due.
    void CarryQuest(int16_t id) {
        Quest(id, "Carried");
        Put(0, Progress(id));
        Track({id});
        // Any pending count lets a direct SaveQuestLog call write; the wait for the sixth refresh
        // belongs to RefreshQuestList.
        world->m_bQuestLogDirty = 1;
    }
};

TEST_F(QuestLogFileTest, TwoCharactersOfOneAccountKeepTheirPartsApart) {
    const QuestLogFile before = OtherCharacterFile(1234);
    WriteFile(before);
    Enter(1);
    EXPECT_THAT(Tracked(), IsEmpty());
    CarryQuest(77);
    EXPECT_EQ(world->SaveQuestLog(), 1);
    EXPECT_EQ(world->m_bQuestLogDirty, 0);

    const QuestLogFile after = ReadBack();
    // The 0xA5 filling is no meaningful quest data, so equal bytes show that the save carries the
    // other character's part over raw.
    EXPECT_EQ(std::memcmp(after.Blocks[0], before.Blocks[0], sizeof(before.Blocks[0])), 0);
    EXPECT_EQ(std::memcmp(after.Tracked[0], before.Tracked[0], sizeof(before.Tracked[0])), 0);
    EXPECT_EQ(after.nOwner, 1234);
    QuestProgress carried{};
    // The parts are plain bytes, so the record is copied out. It lies at the start of part 1
    // because CarryQuest put it in slot 0.
    std::memcpy(&carried, after.Blocks[1], sizeof(carried));
    EXPECT_EQ(carried.sQuestId, 77);
    int32_t first = 0;
    std::memcpy(&first, after.Tracked[1], sizeof(first));
    EXPECT_EQ(first, 77);

    Enter(0);
    EXPECT_THAT(Tracked(), ElementsAre(5, 6));
    EXPECT_EQ(world->m_QuestLog[100], 0xA5);
    EXPECT_EQ(world->m_QuestIds[0], 0) << "restored slots wait for the server";
}

TEST_F(QuestLogFileTest, AnotherAccountsOrAShortFileRestoresNothingAndIsZeroedAtTheNextWrite) {
    struct Case {
        const char* name;
        int32_t owner;
        size_t size;
    };
    for (const Case& c : {Case{"another account", 999, sizeof(QuestLogFile)},
                          Case{"cut short", 1234, sizeof(QuestLogFile) - 1}, Case{"empty", 1234, 0}}) {
        SCOPED_TRACE(c.name);
        // An earlier pass leaves its carried quest in memory, so the slots are cleared to make
        // sure that what they hold after Enter(0) came from the file.
        std::memset(world->m_QuestLog, 0, sizeof(world->m_QuestLog));
        WriteFile(OtherCharacterFile(c.owner), c.size);
        Enter(0);
        EXPECT_THAT(Tracked(), IsEmpty());
        EXPECT_EQ(world->m_QuestLog[100], 0);
        // Saving as character 1 rewrites the file around a part 0 that was rejected at the read,
        // so its 0xA5 bytes must come out as 0.
        Enter(1);
        CarryQuest(78);
        ASSERT_EQ(world->SaveQuestLog(), 1);
        const QuestLogFile after = ReadBack();
        EXPECT_EQ(after.nOwner, 1234);
        EXPECT_EQ(after.Blocks[0][100], 0) << "the other character's part was not this account's";
        EXPECT_EQ(after.Tracked[0][0], 0);
    }
}

TEST_F(QuestLogFileTest, TheLogIsWrittenAtTheSixthRefreshAndOnlyWhenDue) {
    Enter(0);
    Quest(79, "Six");
    Put(0, Progress(79));
    // The dirty field counts here: each refresh adds one, so five leave it at 5 without a file,
    // and the sixth writes and sets it back to 0.
    for (int n = 1; n <= 5; ++n) world->RefreshQuestList(0);
    EXPECT_FALSE(platform::fs::Exists(kPath));
    EXPECT_EQ(world->m_bQuestLogDirty, 5);
    world->RefreshQuestList(0);
    EXPECT_TRUE(platform::fs::Exists(kPath));
    EXPECT_EQ(world->m_bQuestLogDirty, 0);
    EXPECT_EQ(world->SaveQuestLog(), 0) << "nothing due";

    // The log is made due again so that the 0 returned next comes from the server group and not
    // from a log with nothing to write.
    world->m_bQuestLogDirty = 1;
    g_nServerGroup = -1;
    EXPECT_EQ(world->SaveQuestLog(), 0) << "no server chosen";
    g_nServerGroup = 2;
    world->m_cCharSlot = 3;
    EXPECT_EQ(world->SaveQuestLog(), 0) << "a slot outside the file's three parts";
    world->m_cCharSlot = 0;
}

TEST_F(QuestLogFileTest, GarbageRestoredFromTheFileGivesNoRowAndGoesAtTheFirstProgressRefresh) {
    QuestLogFile file{};
    // All bits set make a signed quest id read as -1, and four bytes of 0x7F make a tracked id of
    // 2139062143; neither names a quest.
    std::memset(file.Blocks[0], 0xFF, sizeof(file.Blocks[0]));
    std::memset(file.Tracked[0], 0x7F, sizeof(file.Tracked[0]));
    file.nOwner = 1234;
    WriteFile(file);
    Enter(0);
    world->RefreshQuestList(0);
    EXPECT_EQ(lists[0]->m_sCount + lists[1]->m_sCount, 0);
    EXPECT_EQ(tracker->m_sCount, 0);
    // The argument 1 makes this a progress refresh, which empties the slots that hold no confirmed
    // quest; the refresh with 0 above just leaves them out of the rows.
    world->RefreshQuestList(1);
    for (int k = 0; k < quest_slots::kSlots; ++k) EXPECT_EQ(quest_slots::Read(*world, k).sQuestId, 0) << k;
}

}  // namespace
}  // namespace field_social_test
