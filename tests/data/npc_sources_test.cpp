/*
 * Feeds hand-written text sources to the NPC and dialogue readers and checks what they store, what
 * they refuse and which message boxes they raise. NPC text goes straight into g_NpcTable. Dialogue
 * text is converted to UI/Dialog.bin, which the tests read back through the ordinary dialogue
 * loader. Both readers return 1 for a source read to its end and 0 at the first error, and the
 * fixture's boxes.shown records the messages.
 */
#include "data/npc_sources.h"
#include "data/table_tools.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/exp_tables.h"
#include "data/npc_table.h"
#include "data/table_scramble.h"
#include "platform/fs/path_resolver.h"
#include "table_fixture.h"

namespace {

class NpcTextTest : public TableTest {
protected:
    // g_NpcTable is global and outlives the test, so records left here would be seen by whichever
    // test runs next.
    ~NpcTextTest() override { std::memset(g_NpcTable, 0, sizeof(g_NpcTable)); }

    int Read(const std::string& text) {
        WriteText("NPC.txt", text);
        // Cleared before each reading, so that a check on the number of boxes counts those of this
        // reading alone.
        boxes.shown.clear();
        return BASE_ReadNpcText("NPC.txt");
    }
};

TEST_F(NpcTextTest, FillsTheRecord) {
    ASSERT_EQ(Read("[npc 7]\n"
                   "; a comment without an equals sign\n"
                   "npcid=2060\n"
                   "position=1200 830 360\n"
                   "speech=10239\n"
                   "nation=258\n"
                   "title=Old_Smith\n"
                   "menu=talk Hello_there\n"
                   "menu=rebirth Start_over\n"
                   "menu=nationtrans Move\n"
                   "menu=limitshop4 Shop\n"
                   "sound=1 2 3 4\n"
                   "zone=63\n"
                   "level=" +
                   std::to_string(MaxLevel - 1) + "\n"),
              1);
    EXPECT_TRUE(boxes.shown.empty());
    const NpcRecord& npc = g_NpcTable[7];
    EXPECT_EQ(npc.sNpcId, 2060);
    EXPECT_EQ(npc.sX, 1200);
    EXPECT_EQ(npc.sZ, 830);
    EXPECT_EQ(npc.sAngle, 360);
    EXPECT_EQ(npc.sSpeech, 10239);
    // The field keeps the low byte of the number: 258 is 256 + 2, so 2 is stored. Underscores in
    // the source become blanks, as the title below shows.
    EXPECT_EQ(npc.byNation, 2);
    EXPECT_STREQ(npc.szTitle, "Old Smith");
    EXPECT_EQ(npc.Menu[0].nKind, 1);
    EXPECT_STREQ(npc.Menu[0].szCaption, "Hello there");
    EXPECT_EQ(npc.Menu[1].nKind, 25);
    EXPECT_EQ(npc.Menu[2].nKind, 54);
    EXPECT_EQ(npc.Menu[3].nKind, 81);
    EXPECT_STREQ(npc.Menu[3].szCaption, "Shop");
    // Neither of these two values has a keyword of its own in the source. They are side effects of
    // the menu lines: rebirth marks the record, and nationtrans sets the global g_nNationTransNpc.
    EXPECT_EQ(npc.byRebirth, 1);
    EXPECT_EQ(g_nNationTransNpc, 1);
    EXPECT_EQ(npc.sSound[3], 4);
    EXPECT_EQ(npc.byZone, 63);
    EXPECT_EQ(npc.byLevel, MaxLevel - 1);
}

TEST_F(NpcTextTest, SeventhMenuLineIsIgnoredAndLongTextsAreCut) {
    const std::string long_text(300, 'x');
    std::string text = "[npc 3]\ntitle=" + long_text + "\n";
    for (int i = 0; i < 6; ++i) text += "menu=quest " + long_text + "\n";
    // Six entries are already taken, so this line is passed over without an error. Its kind
    // differs from the quest kind 2 expected in every entry, which would show if it had replaced
    // one.
    text += "menu=close Bye\n";
    ASSERT_EQ(Read(text), 1);
    const NpcRecord& npc = g_NpcTable[3];
    EXPECT_EQ(std::strlen(npc.szTitle), 31u);
    for (const NpcMenuEntry& entry : npc.Menu) {
        EXPECT_EQ(entry.nKind, 2);
        // A caption is cut at 62 characters, which leaves two zero bytes at the end of the field,
        // at 62 and 63.
        EXPECT_EQ(std::strlen(entry.szCaption), 62u);
        EXPECT_EQ(entry.szCaption[62], 0);
        EXPECT_EQ(entry.szCaption[63], 0);
    }
    EXPECT_EQ(g_nNationTransNpc, 0);
}

TEST_F(NpcTextTest, ErrorsEndTheReading) {
    struct Case {
        std::string text;
        std::string box;  // empty: no box
    };
    // Two sorts of error: a bad or repeated record number and an unknown word show a box, while a
    // number outside its range ends the reading silently. The refused values sit just past the
    // limits: angle 361 where 360 is accepted, npcid 4096, speech 10240 where 10239 is accepted,
    // zone 64 where 63 is accepted.
    const Case cases[] = {
        {"[npc 5]\nnpcid=9\n[npc 5]\nnpcid=10\n", "Already 5 number NPC!"},
        {"[npc 2048]\n", "[npc 2048] NPC number fail!"},
        {"[npc -1]\n", "[npc -1] NPC number fail!"},
        {"[npc 4]\nmenu=dance Now\n", "[npc 4] menu=dance Now\n Line Error"},
        {"[npc 4]\ncolour=3\n", "[npc 4] colour=3\n Line Error"},
        {"[npc 4]\nposition=10 10 361\n", ""},
        {"[npc 4]\nposition=-1 10 0\n", ""},
        {"[npc 4]\nnpcid=4096\n", ""},
        {"[npc 4]\nnpcid=99999999999999\n", ""},
        {"[npc 4]\nspeech=10240\n", ""},
        {"[npc 4]\nsound=1 2 -3 4\n", ""},
        {"[npc 4]\nzone=64\n", ""},
        {"[npc 4]\nlevel=" + std::to_string(MaxLevel) + "\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.text), 0) << c.text;
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.shown.empty()) << c.text;
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
            EXPECT_EQ(boxes.shown[0].text, c.box);
            EXPECT_EQ(boxes.shown[0].caption, "Error");
        }
    }
    // What was read before the error stays.
    EXPECT_EQ(Read("[npc 1]\nnpcid=5\n[npc 2]\nzone=99\nnpcid=6\n"), 0);
    EXPECT_EQ(g_NpcTable[1].sNpcId, 5);
    // zone=99 ends the reading, so the npcid=6 on the line after it never reaches record 2.
    EXPECT_EQ(g_NpcTable[2].sNpcId, 0);
}

TEST_F(NpcTextTest, MissingFileShowsTheFixedName) {
    EXPECT_EQ(BASE_ReadNpcText("nowhere.txt"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "./NPC.txt File open error!");
}

class DialogTextTest : public TableTest {
protected:
    int Convert(const std::string& text) {
        WriteText("dialog.txt", text);
        boxes.shown.clear();
        // Removes the output of an earlier conversion. Without this a stale file could pass for a
        // new one, and the check that an error writes no file would mean nothing. The backslash in
        // the path below must lead to the same file as the slash here.
        platform::fs::RemoveFile("UI/Dialog.bin");
        return BASE_ConvertDialogText("dialog.txt", "UI\\Dialog.bin");
    }

    // The written file read back through the dialogue loader.
    DialogRecord ReadRecord(int n) {
        // The file holds every record, including those the source never mentions, so a record's
        // place follows from its number alone.
        EXPECT_EQ(platform::fs::FileSize("UI/Dialog.bin"),
                  static_cast<int64_t>(sizeof(DialogRecord)) * kDialogRecordCount);
        DialogRecord record{};
        if (BASE_LoadDialog() != 1) {
            // ASSERT macros return without a value and cannot be used in a function that returns a
            // record, hence ADD_FAILURE and an explicit return.
            ADD_FAILURE() << "the dialogue file does not load";
            return record;
        }
        // Copied out before the release below, so the caller's record does not depend on the
        // loaded table. n must be below kDialogRecordCount, as nothing here checks it.
        std::memcpy(&record, g_pDialogTable + sizeof(DialogRecord) * static_cast<size_t>(n), sizeof(record));
        BASE_ReleaseDialog();
        return record;
    }
};

TEST_F(DialogTextTest, WritesScrambledRecordsThatReadBack) {
    // The folder has to exist before converting; the last test shows that output into a missing
    // folder gives 0.
    platform::fs::CreateDirectory("UI");
    ASSERT_EQ(Convert("[text 10239]\n"
                      "title=Ignored\n"
                      "npcid=77\n"
                      "focus=2\n"
                      "emoticon=0\n"
                      "animation=5\n"
                      "addstring=9\n"
                      "addstring=8\n"
                      "text=Hello_traveller\n"
                      "emoticon=3\n"
                      "text=Second\n"
                      "[text 0]\n"
                      "text=First_record\n"),
              1);
    EXPECT_TRUE(boxes.shown.empty());
    const DialogRecord last = ReadRecord(10239);
    // title and npcid are accepted in a dialogue source but not stored.
    EXPECT_EQ(last.nNpcId, 0);
    EXPECT_EQ(last.szTitle[0], 0);
    EXPECT_EQ(last.Line[0].byFocus, 2);
    EXPECT_EQ(last.Line[0].byEmoticon, 0);
    EXPECT_EQ(last.Line[0].byAnimation, 5);
    EXPECT_EQ(last.Line[0].byAddString[0], 9);
    EXPECT_EQ(last.Line[0].byAddString[1], 8);
    EXPECT_STREQ(last.Line[0].szText, "Hello traveller");
    // The settings before a text= line belong to that line, and text= then moves on to the next.
    // So focus=2 and both addstring numbers went to Line[0], and the emoticon=3 given after the
    // first text went to Line[1].
    EXPECT_EQ(last.Line[1].byEmoticon, 3);
    EXPECT_STREQ(last.Line[1].szText, "Second");
    EXPECT_STREQ(ReadRecord(0).Line[0].szText, "First record");
    // Record 5 is not in the source and reads back empty.
    EXPECT_EQ(ReadRecord(5).Line[0].szText[0], 0);
}

TEST_F(DialogTextTest, FortyLinesFitAndLongTextsAreCut) {
    platform::fs::CreateDirectory("UI");
    std::string text = "[text 3]\n";
    for (int i = 0; i < 40; ++i) text += "text=" + std::string(200, 'a') + "\n";
    text += "focus=7\naddstring=1\n";  // after the last line: nowhere to go, passed over
    ASSERT_EQ(Convert(text), 1);
    const DialogRecord record = ReadRecord(3);
    EXPECT_EQ(std::strlen(record.Line[39].szText), 127u);
    // Still 0: the late focus=7 neither changed the last line nor ran past the end of the array.
    EXPECT_EQ(record.Line[39].byFocus, 0);
}

TEST_F(DialogTextTest, ErrorsWriteNoFile) {
    platform::fs::CreateDirectory("UI");
    std::string forty_one = "[text 1]\n";
    for (int i = 0; i < 41; ++i) forty_one += "text=x\n";
    struct Case {
        std::string text;
        std::string box;
    };
    // Each case goes one step past a limit: record 10240 after the last one, 10239; a 41st line; a
    // fifth addstring before one text. The box repeats the refused line with its line break.
    const Case cases[] = {
        {"[text 10240]\n", "[text 10240] Text number fail!"},
        {"[text 4]\ntext=a\n[text 4]\n", "Already 4 number text!"},
        {forty_one, "[text 1] text=x\n Line error!"},
        {"[text 2]\naddstring=1\naddstring=2\naddstring=3\naddstring=4\naddstring=5\n",
         "[text 2] addstring=5\n Line error!"},
        {"[text 2]\nvoice=1\n", "[text 2] voice=1\n Line error!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.text), 0) << c.text;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
        EXPECT_EQ(boxes.shown[0].text, c.box);
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        // A negative size means that there is no file. Even the cases with valid lines before the
        // error must leave none behind.
        EXPECT_LT(platform::fs::FileSize("UI/Dialog.bin"), 0) << c.text;
    }
    boxes.shown.clear();
    EXPECT_EQ(BASE_ConvertDialogText("missing.txt", "UI/Dialog.bin"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "missing.txt File open error!");
}

TEST_F(DialogTextTest, UnwritableOutputGivesZero) {
    WriteText("dialog.txt", "[text 1]\ntext=a\n");
    EXPECT_EQ(BASE_ConvertDialogText("dialog.txt", "no_such_folder/Dialog.bin"), 0);
}

}  // namespace
