// The auto-hunting window and its settings file: the file's name and checked values, the defaults,
// reading the window with its ranges, the skill levels a loaded slot takes, the name search.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "auto_hunting_fixture.h"
#include "base/game_clock.h"
#include "data/skill_record.h"
#include "support/file_size_limit.h"

namespace navigation_test {
namespace {

std::string FileName(int account, int slot) {
    char name[64];
    AutoHuntSettingsFileName(name, sizeof(name), account, slot);
    return name;
}

// The digits split into -001, the account padded to ten digits and the slot padded to two, so
// account 1234567 in slot 2 reads as -001, 0001234567, 02.
TEST(AutoHuntSettingsFile, TheNameCarriesMinusOneTheAccountAndTheSlot) {
    EXPECT_EQ(FileName(1234567, 2), "UI\\AHI-001000123456702.bin");
    EXPECT_EQ(FileName(0, 0), "UI\\AHI-001000000000000.bin");
}

TEST_F(HuntingTest, TheFileRoundTripsAndItsIdsAreChecked) {
    // Reading keeps an excluded id only when its monster has a name, so id 9 must be named before
    // the file is read back.
    MonsterName(9, "Boar");
    AutoHuntSettings written;
    ClearAutoHuntSettings(&written);
    written.byHpThreshold = 55;
    written.byHalfSize = 25;
    written.sHpPotions[0] = 2001;
    written.sExcludedNames[0] = 9;
    written.sSkills[4] = 689;
    written.sSkillIntervals[4] = 12;
    written.sItems[1] = 25999;
    written.sStopItem = 4521;
    written.byFlags = 3;
    // The byte comparison below covers this field too, so its value has to survive the trip
    // through the file.
    written.byUnused = 7;
    ASSERT_TRUE(WriteAutoHuntSettingsFile("UI\\hunt.bin", written));
    AutoHuntSettings read{};
    ASSERT_TRUE(ReadAutoHuntSettingsFile("UI\\hunt.bin", &read));
    EXPECT_EQ(std::memcmp(&read, &written, sizeof(read)), 0);

    // Out-of-range and empty-name ids become empty; a short file is refused.
    written.sExcludedNames[1] = 10;  // an empty name would match every monster
    // Neither 0 nor 4096 is taken as a monster id; both come back as -1, like the nameless 10.
    written.sExcludedNames[2] = 0;
    written.sExcludedNames[3] = 4096;
    written.sSkills[0] = 12000;
    // 26000 is refused while 25999 in the next slot is kept, which pins the upper bound of item
    // ids from both sides.
    written.sItems[0] = 26000;
    written.sMpPotions[0] = -5;
    ASSERT_TRUE(WriteAutoHuntSettingsFile("UI\\hunt.bin", written));
    ASSERT_TRUE(ReadAutoHuntSettingsFile("UI\\hunt.bin", &read));
    EXPECT_EQ(read.sExcludedNames[0], 9);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(read.sExcludedNames[i], -1) << i;
    EXPECT_EQ(read.sSkills[0], -1);
    EXPECT_EQ(read.sItems[0], -1);
    EXPECT_EQ(read.sItems[1], 25999);
    EXPECT_EQ(read.sMpPotions[0], -1);
    std::FILE* shortFile = platform::fs::OpenFile("UI\\hunt.bin", "wb");
    std::fwrite(&written, 1, 179, shortFile);
    std::fclose(shortFile);
    // Differs from the 55 in the written data, so a read that copied some fields before refusing
    // the file would show here.
    read.byHpThreshold = 1;
    EXPECT_FALSE(ReadAutoHuntSettingsFile("UI\\hunt.bin", &read));
    EXPECT_EQ(read.byHpThreshold, 1) << "left as it was";

    // A write cut short by a full disk leaves the file as it was.
    ASSERT_TRUE(WriteAutoHuntSettingsFile("UI\\hunt.bin", written));
    // 77 exists only in memory while the file holds 55, so reading 55 afterwards shows that the
    // failed write replaced nothing.
    written.byHpThreshold = 77;
    {
        // The limit lasts for this block only; the read that follows runs without it.
        test_support::FileSizeLimit limit(100);
        EXPECT_FALSE(WriteAutoHuntSettingsFile("UI\\hunt.bin", written));
    }
    ASSERT_TRUE(ReadAutoHuntSettingsFile("UI\\hunt.bin", &read));
    EXPECT_EQ(read.byHpThreshold, 55);
}

TEST_F(HuntingTest, WithoutAFileTheFirstOpeningSetsTheDefaultsAndResetsTheHunt) {
    // The health potion is picked from items of kind 700 by the highest nLevel. Slot 1 (level 9)
    // beats slot 0 (level 3), and slot 2 with the same level does not replace it, so 2002 is
    // expected. Kind 701 supplies the mana potion and kind 202 the stop item.
    BagItem(0, 2001, 700);
    g_ItemList[2001].nLevel = 3;
    BagItem(1, 2002, 700);
    g_ItemList[2002].nLevel = 9;
    BagItem(2, 2003, 700);
    g_ItemList[2003].nLevel = 9;  // a tie keeps the first
    BagItem(4, 2010, 701);
    BagItem(5, 4521, 202);
    BagItem(30, 2020, 700);  // page 1 is not usable
    g_ItemList[2020].nLevel = 50;
    // Set before the first opening so that the reset has something to clear.
    hunting->m_bRunning = 1;
    hunting->Show(1);
    EXPECT_TRUE(hunting->IsShown());
    EXPECT_EQ(hunting->m_bRunning, 0) << "the first opening resets the local state";
    const AutoHuntSettings& s = hunting->m_Settings;
    EXPECT_EQ(s.byHpThreshold, 70);
    EXPECT_EQ(s.byMpThreshold, 70);
    EXPECT_EQ(s.byTargetMode, 0);
    EXPECT_EQ(s.byHalfSize, 20);
    EXPECT_EQ(s.sHpPotions[0], 2002);
    EXPECT_EQ(s.sMpPotions[0], 2010);
    EXPECT_EQ(s.sStopItem, 4521);
    EXPECT_EQ(IconIn(25013), 2002);
    EXPECT_EQ(IconIn(25245), 2002) << "the page-0 mirror";
    EXPECT_EQ(EditText(25030), "20");
    EXPECT_EQ(EditText(25243), "70");

    // Opening again reads nothing more.
    hunting->Show(0);
    // Set again after closing: the reset belongs to the first opening, so a hunt that is running
    // survives a later one.
    hunting->m_bRunning = 1;
    hunting->Show(1);
    EXPECT_EQ(hunting->m_bRunning, 1);
    // Item 2020 is in the bag, but in slot 30, so the lookup reports it as absent; kind 999 is in
    // no slot. Both answers are -1.
    EXPECT_EQ(hunting->FindBagSlot(2020), -1);
    EXPECT_EQ(hunting->BestBagItemOfKind(999), -1);
}

TEST_F(HuntingTest, ReadingTheWindowChecksTheThresholdsAndTheArea) {
    hunting->SelectPage(1);
    // Thresholds run from 0 to 99 and the area from 10 to 30, each tested at its ends and just
    // past them. An empty area field is no error and reads as 10.
    struct Case {
        const char* hp;
        const char* area;
        bool ok;
        int half;
    } cases[] = {
        {"99", "", true, 10},  {"100", "20", false, 0}, {"-1", "20", false, 0},
        {"0", "31", false, 0}, {"0", "9", false, 0},    {"0", "30", true, 30},
    };
    for (const Case& c : cases) {
        // Clears the text left by an earlier refusal; otherwise a refused case could pass on the
        // notice of the case before it.
        ForgetNotice();
        SetEdit(25011, c.hp);
        SetEdit(25012, "0");
        SetEdit(25030, c.area);
        EXPECT_EQ(hunting->ReadWindow(1), c.ok) << c.hp << " " << c.area;
        if (c.ok) {
            EXPECT_EQ(hunting->m_Settings.byHalfSize, c.half) << c.area;
        } else {
            EXPECT_EQ(Notice(), "T2019") << c.hp << " " << c.area;
        }
    }
    // Without the announce flag the refusal is silent.
    ForgetNotice();
    // The other two fields still hold 0 and 30 from the last accepted case, so the threshold of
    // 100 is the only reason to refuse.
    SetEdit(25011, "100");
    EXPECT_FALSE(hunting->ReadWindow(0));
    EXPECT_EQ(Notice(), blank);
}

TEST_F(HuntingTest, AnEmptySkillIntervalCountsAsAThousandAtTheStartAndIsSavedAsZero) {
    hunting->SelectPage(1);
    SetEdit(25011, "0");
    SetEdit(25012, "0");
    SetEdit(25030, "20");
    auto* icon = new SListBoxSkillItem(689, 0, -1, 32);
    Control<SGridBox>(25057)->AddIconAt(icon, 0, 0);
    // The field is left empty on purpose: the running hunt gets an interval of 1000, and the file
    // gets 0 for the same field.
    SetEdit(25073, "");
    ASSERT_TRUE(hunting->ReadWindow(1));
    EXPECT_EQ(hunting->m_Settings.sSkills[0], 689);
    EXPECT_EQ(hunting->m_Settings.sSkillIntervals[0], 1000);
    // The comparison is exact, so the game clock must not advance between ReadWindow and this
    // line.
    EXPECT_EQ(hunting->m_nSkillNextTimes[0], static_cast<int32_t>(GameTime()) + 1000);

    // These two globals select the file that SaveSettings writes, which is why the name below
    // carries 1234567 and 02.
    g_nAccountNumber = 1234567;
    g_nSelectedSlot = 2;
    hunting->SaveSettings();
    AutoHuntSettings saved{};
    ASSERT_TRUE(ReadAutoHuntSettingsFile("UI\\AHI-001000123456702.bin", &saved));
    EXPECT_EQ(saved.sSkills[0], 689);
    EXPECT_EQ(saved.sSkillIntervals[0], 0);
}

TEST_F(HuntingTest, ALoadedSkillTakesTheHighestLearnedLevelOfItsGroup) {
    Record().cClass = 50;
    // Three levels of the group 5297..5312 learned: bits 497, 498, 499 of the class block.
    for (int bit = 497; bit < 500; ++bit)
        Record().LearnedSkillBits[bit / 8] |= static_cast<uint8_t>(1 << (bit % 8));
    // Skills of another class are dropped on loading, so the whole group of sixteen ids is given
    // the class of the record.
    for (int id = 5297; id <= 5312; ++id) Skill(id).nClass = 50;
    AutoHuntSettings file;
    ClearAutoHuntSettings(&file);
    file.byHalfSize = 20;
    file.sSkills[0] = 5297;
    file.sSkills[1] = 100;  // outside the class block: kept as it is, then dropped as another class's
    file.sSkillIntervals[0] = 4;
    // The name is built for account 0 and slot 0, so both globals must still be zero when Show
    // looks for the file.
    ASSERT_TRUE(WriteAutoHuntSettingsFile(FileName(0, 0).c_str(), file));
    hunting->Show(1);
    // The file names the first level, 5297. With three levels learned the slot moves up to 5299,
    // and the icons show that id too.
    EXPECT_EQ(hunting->m_Settings.sSkills[0], 5297 + 3 - 1);
    EXPECT_EQ(IconIn(25057), 5299);
    EXPECT_EQ(IconIn(25269), 5299) << "the page-0 mirror";
    EXPECT_EQ(EditText(25073), "4");
    EXPECT_EQ(hunting->m_Settings.sSkills[1], -1);
}

TEST_F(HuntingTest, TheNameSearchNeedsTwoBytesAndShowsTheFirstSevenMatches) {
    for (int i = 1; i <= 9; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Grey Wolf %d", i);
        MonsterName(100 + i, name);
    }
    SListBox* results = Control<SListBox>(25084);
    // One byte is too short to search for, so the result panel stays hidden.
    SetEdit(25035, "w");
    hunting->OnEvent(25035, 1);
    EXPECT_EQ(Control<SPanel>(25083)->m_bVisible, 0);
    SetEdit(25035, "WO");
    hunting->OnEvent(25035, 1);
    EXPECT_EQ(Control<SPanel>(25083)->m_bVisible, 1);
    // The search ignores case: typing WO finds Wo, and the marked part keeps the spelling of the
    // name.
    EXPECT_STREQ(results->GetItem(0)->GetText(), "Grey <C>Wo</C>lf 1");
    // Nine names match, ids 101 to 109. The last of the seven places holds 107, and the other two
    // are left out.
    EXPECT_EQ(hunting->m_sSearchResults[6], 107);

    // A picked result is added to the excluded names once, and removed by its row.
    results->SetSelection(2);
    hunting->OnEvent(25038, 0);
    hunting->OnEvent(25038, 0);
    EXPECT_EQ(hunting->m_Settings.sExcludedNames[0], 103);
    EXPECT_EQ(hunting->m_Settings.sExcludedNames[1], -1);
    EXPECT_EQ(Control<SListBox>(25037)->m_sCount, 1);
    // The event of the list comes before the event that removes, and the pair clears the entry in
    // the settings as well as the row.
    hunting->OnEvent(25037, 0);
    hunting->OnEvent(25039, 0);
    EXPECT_EQ(hunting->m_Settings.sExcludedNames[0], -1);
    EXPECT_EQ(Control<SListBox>(25037)->m_sCount, 0);
}

}  // namespace
}  // namespace navigation_test
