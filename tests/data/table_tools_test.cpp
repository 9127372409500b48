/*
 * Runs table writers against their readers, and checks some readers and the event path converter
 * alone. The tables are globals, so a round trip fills one with a pattern, copies it, writes the
 * file, clears the global and reads the file back. A writer may scramble for the file but must
 * leave the global plain. Where the test support can build the same file, the bytes are compared
 * too, as a round trip alone would hide a mistake that writer and reader share.
 */
#include "data/table_tools.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "converter_fixture.h"
#include "data/character_record.h"
#include "data/exp_tables.h"
#include "data/mount_tables.h"
#include "data/quest_record.h"
#include "data/record_tables.h"
#include "data/set_item_record.h"
#include "data/startup_records.h"
#include "data/startup_tables.h"
#include "data/strdef_table.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "data/table_scramble.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "platform/fs/path_resolver.h"
#include "table_fixture.h"

namespace {

using converter_fixture::Copy;
using table_io::BytesOf;

// Distinct, non-zero bytes that differ from table to table.
void Fill(std::span<uint8_t> bytes, int seed) {
    // The remainder is 0 to 254, so adding 1 never gives 0 and a filled table can't be taken for a
    // cleared one. i / 251 shifts the pattern as it goes: with seed 1, byte 0 is 14 and byte 255
    // is 15, where 7 * i alone would repeat.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed * 13 + i / 251) % 255 + 1);
}

std::vector<uint8_t> FileBytes(std::string_view path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(platform::fs::ReadFile(path, bytes)) << path;
    return bytes;
}

class TableToolsTest : public TableTest {
protected:
    // Paths under UI/ need the folder to exist, as a write into a missing one returns 0. The base
    // class is built first, so its program folder is already in place.
    TableToolsTest() { platform::fs::CreateDirectory("UI"); }
};

// Each writer and its reader: the table as the reader leaves it is written, cleared, read again.
struct RoundTrip {
    const char* name;
    // A view of the global itself, so filling and clearing through it reach what write and read
    // use.
    std::span<uint8_t> table;
    size_t text_width;  // readers that end every text in its slot
    std::function<int()> write;
    std::function<int()> read;
};

TEST_F(TableToolsTest, PlainTablesReadBackByteForByte) {
    const RoundTrip cases[] = {
        {"GM", BytesOf(g_GM), 0, BASE_WriteGM, BASE_LoadGM},
        {"NN", BytesOf(g_szNationName), 32, BASE_WriteNN, BASE_LoadNN},
        {"pranRSP02", BytesOf(g_PranDraw), 0, BASE_WritePranRSP02, BASE_LoadPranRSP02},
        {"Mount", BytesOf(g_Mount), 0, [] { return BASE_WriteMount("UI/Mount.bin"); },
         [] { return BASE_LoadMount(nullptr, "UI/Mount.bin"); }},
        {"LoadText", BytesOf(g_szLoadTip), 128, [] { return BASE_WriteLoadText("UI/LoadText.bin"); },
         [] { return BASE_LoadLoadText(nullptr, "UI/LoadText.bin"); }},
        {"StrDef", BytesOf(StrDefTable), kStrDefLength, [] { return BASE_WriteStrDef("UI/strdef0.bin"); },
         BASE_LoadStrDef},
    };
    int seed = 1;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.table, seed++);
        // Such readers put an end in each slot, and Fill writes no zeros. Without this step the
        // table read back would differ from the copy.
        if (c.text_width != 0) table_io::TerminateTexts(c.table, c.text_width);
        const std::vector<uint8_t> plain = Copy(c.table);
        ASSERT_EQ(c.write(), 1);
        EXPECT_EQ(c.table.size(), plain.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), c.table.begin()))
            << "the writer changed the table";
        // Otherwise a reader that returned 1 and did nothing would pass.
        std::fill(c.table.begin(), c.table.end(), 0);
        ASSERT_EQ(c.read(), 1);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), c.table.begin()));
    }
}

TEST_F(TableToolsTest, GuildAndProgressionFilesHaveTheReaderLayouts) {
    Fill(BytesOf(g_GuildTable), 3);
    Fill(BytesOf(g_GuildTableWide), 4);
    const auto guild = Copy(BytesOf(g_GuildTable));
    const auto wide = Copy(BytesOf(g_GuildTableWide));
    ASSERT_EQ(BASE_WriteGuild(), 1);
    EXPECT_EQ(FileBytes("UI/Guild.bin").size(), 4u * 40 + 2u * 80);
    std::memset(g_GuildTable, 0, sizeof(g_GuildTable));
    std::memset(g_GuildTableWide, 0, sizeof(g_GuildTableWide));
    ASSERT_EQ(BASE_LoadGuild(), 1);
    EXPECT_EQ(Copy(BytesOf(g_GuildTable)), guild);
    EXPECT_EQ(Copy(BytesOf(g_GuildTableWide)), wide);

    Fill(BytesOf(g_PranExpTable), 5);
    Fill(BytesOf(g_PranExpValue), 6);
    const auto pran = Copy(BytesOf(g_PranExpTable));
    const auto pran_value = Copy(BytesOf(g_PranExpValue));
    ASSERT_EQ(BASE_WritePranExpList(), 1);
    EXPECT_EQ(FileBytes("UI/PranExpList.bin").size(), 606u);
    std::memset(g_PranExpTable, 0, sizeof(g_PranExpTable));
    std::memset(g_PranExpValue, 0, sizeof(g_PranExpValue));
    ASSERT_EQ(BASE_LoadPranExpList(), 1);
    EXPECT_EQ(Copy(BytesOf(g_PranExpTable)), pran);
    EXPECT_EQ(Copy(BytesOf(g_PranExpValue)), pran_value);

    // The experience file must agree with the fixture writer of the new layout, cap included.
    std::vector<int64_t> exp(kExpLevelCount);
    std::vector<uint32_t> values(kExpLevelCount);
    for (int i = 0; i < kExpLevelCount; ++i) {
        // The values need 64 bits: level 100 holds 12,345,678,900, past the 32-bit range, so the
        // check after reading also covers the upper half.
        exp[i] = g_ExpTable[i] = int64_t{i} * 123456789;
        values[i] = g_ExpLevelValue[i] = 1000u + static_cast<uint32_t>(i);
    }
    const int saved_cap = MaxLevel;
    MaxLevel = 85;
    ASSERT_EQ(BASE_WriteExpList(), 1);
    const auto written = FileBytes("UI/ExpList.bin");
    EXPECT_EQ(written, test_support::ExpListFile(exp, values, 85, true));
    EXPECT_EQ(written[808], 0x91);  // the marker, little-endian
    EXPECT_EQ(written[811], 0xFB);
    // Moved off the written cap, so that only the read can bring back 85.
    MaxLevel = 70;
    std::memset(g_ExpTable, 0, sizeof(g_ExpTable));
    ASSERT_EQ(BASE_ReadExpList(), 1);
    EXPECT_EQ(MaxLevel, 85);
    EXPECT_EQ(g_ExpTable[100], int64_t{100} * 123456789);
    // MaxLevel is a global the fixture doesn't reset, so the test puts the old value back itself.
    MaxLevel = saved_cap;
}

TEST_F(TableToolsTest, SetItemTableIsScrambledChecksummedAndStaysPlain) {
    Fill(BytesOf(g_SetItem), 7);
    const auto plain = Copy(BytesOf(g_SetItem));
    ASSERT_EQ(BASE_WriteSetItem(), 1);
    EXPECT_EQ(Copy(BytesOf(g_SetItem)), plain);
    EXPECT_EQ(FileBytes("UI/SetItem.bin"), test_support::SetItemFile(plain));
    std::memset(g_SetItem, 0, sizeof(g_SetItem));
    ASSERT_EQ(BASE_ReadSetItem(), 1);  // the trailer is accepted
    EXPECT_EQ(Copy(BytesOf(g_SetItem)), plain);
}

TEST_F(TableToolsTest, ServerListAndQuestTableReadBackInMemory) {
    Fill(BytesOf(g_ServerTable), 8);
    for (auto& group : g_ServerTable) {
        for (ServerEntry& entry : group) {
            // Fill leaves no zero byte, so the address and the name get an end here, before the
            // copy that the later comparisons use.
            entry.szAddress[sizeof(entry.szAddress) - 1] = 0;
            entry.szName[sizeof(entry.szName) - 1] = 0;
        }
    }
    const auto servers = Copy(BytesOf(g_ServerTable));
    ASSERT_EQ(BASE_WriteSL(), 1);
    EXPECT_EQ(Copy(BytesOf(g_ServerTable)), servers);
    EXPECT_EQ(FileBytes("SL.bin"), test_support::ScrambledFive(servers));
    std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
    ASSERT_EQ(BASE_ReadSL(), 1);
    EXPECT_EQ(Copy(BytesOf(g_ServerTable)), servers);

    ASSERT_EQ(BASE_LoadQuest(), 0);  // no file yet: an empty table to fill
    ASSERT_NE(g_pQuestTable, nullptr);
    std::span<uint8_t> quests(reinterpret_cast<uint8_t*>(g_pQuestTable),
                              sizeof(QuestRecord) * kQuestRecordCount);
    Fill(quests, 9);
    const auto plain = Copy(quests);
    ASSERT_EQ(BASE_WriteQuest("UI/Quest.bin"), 1);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), quests.begin()));
    EXPECT_EQ(FileBytes("UI/Quest.bin"), test_support::TableKeyFile(plain));
    ASSERT_EQ(BASE_LoadQuest(), 1);
    // The view is taken again from the pointer, so the check doesn't depend on the load keeping
    // the table at its old address.
    quests = std::span(reinterpret_cast<uint8_t*>(g_pQuestTable), quests.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), quests.begin()));
}

TEST_F(TableToolsTest, FailedWritesKeepTheTableAndTheOldFile) {
    // No key: the scrambled writers refuse and leave the old file as it was.
    WriteText("UI/SetItem.bin", "old");
    // The fixture's constructor set the sample keys; clearing the settings takes the key away from
    // the writer.
    DeploySettings().Clear();
    Fill(BytesOf(g_SetItem), 10);
    const auto plain = Copy(BytesOf(g_SetItem));
    EXPECT_EQ(BASE_WriteSetItem(), 0);
    EXPECT_EQ(Copy(BytesOf(g_SetItem)), plain);
    EXPECT_EQ(folder.ReadText("UI/SetItem.bin"), "old");
    EXPECT_FALSE(folder.Exists("UI/SetItem.bin.tmp"));

    // A folder that does not exist: the file does not open.
    EXPECT_EQ(BASE_WriteMount("Missing/Mount.bin"), 0);
    EXPECT_EQ(BASE_WriteLoadText(nullptr), 0);
    // A path that leaves the program folder is refused, not written.
    EXPECT_EQ(BASE_WriteStrDef("../strdef0.bin"), 0);
}

// --- Cut-scene paths ---

const char* kPathHeading =
    "Keys 3\n"
    "Flag 7\n"
    "Other 0\n"
    "a\nb\nc\nd\ne\n";

// The file starts with a two-byte count and a one-byte flag, then holds six floats for each key.
// The floats begin at offset 3, not aligned for float, so they are copied rather than read through
// a cast pointer. The file must have at least 3 bytes, or the size would wrap; 75 bytes give 72 /
// 4 = 18 floats.
std::vector<float> Keys(const std::vector<uint8_t>& file) {
    std::vector<float> keys((file.size() - 3) / 4);
    std::memcpy(keys.data(), file.data() + 3, keys.size() * 4);
    return keys;
}

TEST_F(TableToolsTest, EventPathTextBecomesKeysWithAnglesAndZeroForMissingLines) {
    const double turn = 0.5;
    const double tilt = 0.25;
    char text[512];
    // The heading promises three keys but only two lines follow. The brackets hold a position and
    // a quaternion with its real part last, made from the sine and cosine of half the angle; the
    // number after them goes through unchanged.
    std::snprintf(text, sizeof(text),
                  "%s"
                  "\t( 1.5 -2 3 ) ( 0 0 %f %f ) 45\n"
                  "\t( 4 5 6 ) ( 0 %f 0 %f ) 60\n",
                  kPathHeading, std::sin(turn / 2), std::cos(turn / 2), std::sin(tilt / 2),
                  std::cos(tilt / 2));
    WriteText("UI/Event02.txt", text);
    WriteText("UI/Event03.txt", "Keys 0\nFlag 1\nOther 0\n");
    WriteText("UI/Event04.txt", "Keys 70000\nFlag 1\nOther 0\n");

    BASE_ConvertEventPaths();

    const auto file = FileBytes("UI/Event02.bin");
    ASSERT_EQ(file.size(), 3u + 3 * 24);
    EXPECT_EQ(file[0] | file[1] << 8, 3);
    EXPECT_EQ(file[2], 7);
    const auto keys = Keys(file);
    EXPECT_FLOAT_EQ(keys[0], 1.5f);
    EXPECT_FLOAT_EQ(keys[1], -2.0f);
    EXPECT_FLOAT_EQ(keys[2], 3.0f);
    EXPECT_NEAR(keys[3], -turn, 1e-5);  // a turn about the height axis
    EXPECT_NEAR(keys[4], 0.0, 1e-5);
    EXPECT_FLOAT_EQ(keys[5], 45.0f);
    // Key 1 starts at float 6, so 9 and 10 are its two angles. A turn about the second axis lands
    // in the second angle with its sign kept, while the turn in key 0 came out negated.
    EXPECT_NEAR(keys[9], 0.0, 1e-5);
    EXPECT_NEAR(keys[10], tilt, 1e-5);
    // Floats 12 to 17 are the third key, which had no line.
    for (int i = 12; i < 18; ++i) EXPECT_EQ(keys[i], 0.0f) << i;

    EXPECT_FALSE(folder.Exists("UI/Event01.bin"));  // no text
    EXPECT_FALSE(folder.Exists("UI/Event03.bin"));  // no keys
    EXPECT_FALSE(folder.Exists("UI/Event04.bin"));  // more keys than the count field holds
}

// --- Readers ---

TEST_F(TableToolsTest, NpcFileIsReadOverTheRecordKeepingItsName) {
    auto record = std::make_unique<CharacterRecord>();
    std::vector<uint8_t> npc(sizeof(CharacterRecord), 0x5A);
    Write("Npc/guard.npc", npc);
    Write("Npc/merchant.npc", npc);

    std::strcpy(record->szName, "guard");
    // The name picks the file, Npc/guard.npc. The file's own name field is 0x5A throughout, so the
    // name afterwards must be the one from before the read.
    EXPECT_EQ(BASE_ReadNpcFile(record.get(), "Npc"), 1);
    EXPECT_STREQ(record->szName, "guard");
    EXPECT_EQ(reinterpret_cast<uint8_t*>(record.get())[100], 0x5A);

    auto merchant = std::make_unique<CharacterRecord>();
    std::strcpy(merchant->szName, "merchant");
    EXPECT_EQ(BASE_ReadNpcFile(merchant.get(), "Npc"), 0);  // read, but a name with 'm' gives 0
    // A return of 0 doesn't mean the record is untouched: here it was filled.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(merchant.get())[100], 0x5A);

    auto missing = std::make_unique<CharacterRecord>();
    std::strcpy(missing->szName, "nobody");
    EXPECT_EQ(BASE_ReadNpcFile(missing.get(), "Npc"), 0);
    // A name that fills its field without a terminator, and one that climbs out of the folder.
    std::memset(missing->szName, 'x', sizeof(missing->szName));
    EXPECT_EQ(BASE_ReadNpcFile(missing.get(), "Npc"), 0);
    std::strcpy(missing->szName, "../../guard");
    EXPECT_EQ(BASE_ReadNpcFile(missing.get(), "Npc"), 0);
}

TEST_F(TableToolsTest, SsValueIsTakenWhenNotNegative) {
    // -1 stands for a missing file as well as a refused value, so a caller can't tell them apart.
    EXPECT_EQ(BASE_LoadSS(), -1);  // no file
    struct Case {
        std::vector<uint8_t> bytes;
        int expected;
    } cases[] = {
        {{5, 0, 0, 0}, 5},
        {{0, 0, 0, 0}, 0},
        {{0xFD, 0xFF, 0xFF, 0xFF}, -1},
        {{5, 0}, -1},  // too short to hold a value
    };
    // The value is four bytes, low byte first: FD FF FF FF is -3 and gives -1, while 0 is kept.
    for (const Case& c : cases) {
        Write("ss.dat", c.bytes);
        EXPECT_EQ(BASE_LoadSS(), c.expected);
    }
}

TEST_F(TableToolsTest, DialogFileIsReadWholeAndDescrambled) {
    EXPECT_EQ(BASE_LoadDialog(), 0);
    std::vector<uint8_t> plain(kDialogRecordSize * kDialogRecordCount);
    Fill(plain, 11);
    Write("UI/Dialog.bin", test_support::TableKeyFile(plain));
    ASSERT_EQ(BASE_LoadDialog(), 1);
    ASSERT_NE(g_pDialogTable, nullptr);
    // The comparison has to come before the release, which sets the pointer to null.
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), g_pDialogTable));
    BASE_ReleaseDialog();
    EXPECT_EQ(g_pDialogTable, nullptr);
}

}  // namespace
