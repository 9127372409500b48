// The character window's texts, the siege window's record texts, the nation war window, the
// alliance panel and the refresh of every item and skill window, from the records they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "data/battle_tables.h"
#include "data/shared_rules.h"
#include "data/text_tables.h"
#include "field/core/field_actions_fixture.h"
#include "ui/sbutton.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

using field_core_test::ActionsTest;

// Records the order of the window refreshes the refresh-all routine runs.
class RefreshScene : public JFieldScene {
public:
    // The overrides record a label and leave the base class work undone, so the refresh-all test
    // needs none of the real windows or controls. A refresh that is not overridden here would run
    // for real and leave no entry in the list.
    void UpdateStatDetailText() override { calls.push_back("stats"); }
    void RefreshEquipmentSlots() override { calls.push_back("equipment"); }
    void RefreshInventoryGrid() override { calls.push_back("bag icons"); }
    void ResetInventoryIconStates() override { calls.push_back("bag states"); }
    void RefreshStorageGrids() override { calls.push_back("storage"); }
    void RefreshPranSlotsWindow() override { calls.push_back("pran slots"); }
    void RefreshPranWindow() override { calls.push_back("pran window"); }
    void RefreshPranEquipment() override { calls.push_back("pran equipment"); }
    void RefreshPranBag() override { calls.push_back("pran bag"); }
    void RefreshGuildFunds() override { calls.push_back("guild funds"); }
    // The page number becomes part of the label, so the order check also pins the argument: a call
    // with page 1 reads "skills 1".
    void RefreshSkillList(int nPage) override { calls.push_back("skills " + std::to_string(nPage)); }
    void RefreshPranSkillList() override { calls.push_back("pran skills"); }
    void RefreshPranQuickBar() override { calls.push_back("pran quick bar"); }
    int RefreshPremiumShopPage() override {
        calls.push_back("premium page");
        return 1;
    }
    // Labels in call order. The list grows until a test clears it, so it must be emptied between
    // two runs that are compared separately.
    std::vector<std::string> calls;
};

// Base of the siege, nation and alliance fixtures below. Tests register controls under the ids
// that the scene's refresh routines write to, fill the record, run a routine, and read the
// controls back by id.
class CharacterTextsTest : public ActionsTest {
protected:
    // The siege records, the name tables and the server group are globals that outlive the
    // fixture, so they are zeroed here. Without this, the names and amounts of one test would
    // still be there in the next. The base teardown runs last.
    void TearDown() override {
        std::memset(g_Siege01, 0, sizeof(g_Siege01));
        std::memset(g_szMonsterName, 0, sizeof(g_szMonsterName));
        std::memset(g_szNationName, 0, sizeof(g_szNationName));
        g_nServerGroup = 0;
        ActionsTest::TearDown();
    }
    // The start text is empty by default. A test that must prove a text was left alone passes a
    // marker such as "old" instead.
    SText* Text(int nId, const char* szText = "") {
        return AddControl(new SText(-1, szText, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), nId);
    }
    SPanel* Panel(int nId) { return AddControl(new SPanel(0, 0, 0, 40, 12, 0xFFFFFFFF, 6, 0, 0), nId); }
    // The caption starts as "old", so a caption that the refresh did not write can be told from
    // one that it set.
    SButton* Button(int nId) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "old", 0xFFFFFFFF, 0, nullptr), nId);
    }
    // The text of a text control or a button's caption.
    std::string TextAt(int nId) {
        SControl* control = scene->ControlById(nId);
        if (auto* text = dynamic_cast<SText*>(control)) return text->GetText();
        if (auto* button = dynamic_cast<SButton*>(control)) return button->m_Sprite.szCaption;
        return "<none>";
    }
    // Returns -1 when the id has no control or the control is not a panel. The siege and nation
    // tests pass button ids too, which works only while a button can be cast to SPanel.
    int FrameAt(int nId) {
        auto* panel = dynamic_cast<SPanel*>(scene->ControlById(nId));
        return panel != nullptr ? panel->m_Sprite.nFrame : -1;
    }
    // A missing control reads as hidden, so a test that expects false must have created the
    // control first, or the check proves nothing.
    bool ShownAt(int nId) {
        SControl* control = scene->ControlById(nId);
        return control != nullptr && control->m_bVisible != 0;
    }
    // Writes two bytes at a raw byte offset of the record, for values that the tests address by
    // position and not by field name. memcpy keeps this valid at any alignment. The offset is not
    // checked against the size of the record.
    void Word(int nOffset, int16_t sValue) {
        std::memcpy(reinterpret_cast<uint8_t*>(&Record()) + nOffset, &sValue, sizeof(sValue));
    }
    void Byte(int nOffset, uint8_t byValue) { reinterpret_cast<uint8_t*>(&Record())[nOffset] = byValue; }
};

// ---- the character window ----

TEST_F(CharacterTextsTest, TheClassByteNamesFamilyAndTierAndPicksTheFramesAndTheWeaponPanel) {
    for (int id : {8457, 8459}) Text(id);
    for (int id : {8500, 8973, 8974, 8535, 8537}) Panel(id);
    // Items 300 and 301 differ in their second argument. The cases below use 300 as the two-handed
    // weapon and 301 as the plain one.
    Item(300, 1019);
    Item(301, 5);
    // The tens digit of the class is the family and the units digit the tier. The expected tier
    // texts fit 59 + 3 * family + tier: class 35 gives 59 + 9 + 5 = 73, class 62 gives 59 + 18 + 2
    // = 79. The family texts fit 1041 + family / 2 in whole numbers, which is why families 2 and 3
    // share T1042.
    const struct {
        const char* what;
        int cls;
        int weapon;
        int slot15;
        const char* family;
        const char* tier;
        int frame;
        // True means panel 8537 is shown and 8535 hidden, false the reverse. Classes 21 and 35 get
        // 8537 with no weapon at all, while class 12 needs the two-handed weapon or an item in
        // slot 15.
        bool second;
    } cases[] = {
        {"class 35: family 3, tier 5", 35, 0, 0, "T1042", "T73", 3, true},
        {"class 21: family 2", 21, 0, 0, "T1042", "T66", 2, true},
        {"class 12 with a two-handed weapon", 12, 300, 0, "T1041", "T64", 1, true},
        {"class 12 with an item in slot 15", 12, 301, 7, "T1041", "T64", 1, true},
        {"class 12 with a plain weapon", 12, 301, 0, "T1041", "T64", 1, false},
        {"class 62: family above 5, frame 0", 62, 0, 0, "T1044", "T79", 0, false},
    };
    // The cases share one scene and one record, so each pass rewrites the class and both item ids,
    // zeros included. Otherwise the weapon of one case would carry over into the next.
    for (const auto& c : cases) {
        Record().cClass = static_cast<int8_t>(c.cls);
        Record().Equip[kEquipSlotWeapon].wItemId = static_cast<uint16_t>(c.weapon);
        Record().Equip[15].wItemId = static_cast<uint16_t>(c.slot15);
        scene->UpdateStatDetailText();
        EXPECT_EQ(TextAt(8457), c.family) << c.what;
        EXPECT_EQ(TextAt(8459), c.tier) << c.what;
        EXPECT_EQ(FrameAt(8973), c.frame) << c.what;
        EXPECT_EQ(FrameAt(8974), c.frame) << c.what;
        EXPECT_EQ(ShownAt(8537), c.second) << c.what;
        EXPECT_EQ(ShownAt(8535), !c.second) << c.what;
    }
    // This reads what the last case left behind. Class 62 gives frame 6 here, although the same
    // family gave frame 0 on panels 8973 and 8974.
    EXPECT_EQ(FrameAt(8500), 6) << "the portrait panel takes the family itself";
}

TEST_F(CharacterTextsTest, TheBaseStatsAndTheStatButtonsFollowTheFreePoints) {
    for (int id : {8471, 8473, 8475, 8477, 8479, 8481}) Text(id);
    std::vector<SPanel*> buttons;
    for (int k = 0; k < 5; ++k) {
        // The five panels get an id and also a place in the scene's own array, so both ways of
        // reaching a button lead to the same object.
        buttons.push_back(Panel(17953 + k));
        scene->m_pCharacterControls17953[k] = buttons.back();
    }
    // The stats are 10 to 14, one value per index, so a text that shows the wrong stat cannot
    // pass: the first must read 10 and the fifth 14.
    for (int k = 0; k < 5; ++k) Record().sStat[k] = static_cast<int16_t>(10 + k);
    // The order 3, then 0 matters: the second pass starts with visible buttons and so proves that
    // running out of points hides them.
    for (int points : {3, 0}) {
        Record().sFreeStatPoints = static_cast<int16_t>(points);
        scene->RefreshCharacterStats();
        EXPECT_EQ(TextAt(8471), "10");
        EXPECT_EQ(TextAt(8479), "14");
        EXPECT_EQ(TextAt(8481), std::to_string(points));
        for (SPanel* button : buttons) EXPECT_EQ(button->m_bVisible, points > 0 ? 1 : 0) << points;
    }
}

TEST_F(CharacterTextsTest, TheSelectorPicksOneBonusWordAndTheLevelsComeFromTheirBytes) {
    for (int id : {8490, 8491, 8465, 8467, 8541, 8483, 8489, 8453, 8507}) Text(id);
    std::snprintf(Record().szName, sizeof(Record().szName), "Hero");
    // Words 0 to 6 hold 100 to 106 at offsets 148 to 160. The write to byte 160 further down must
    // come after this loop: it turns the last word from 106 (0x006A) into 7, so both the last
    // bonus and text 8541 expect 7.
    for (int i = 0; i < 7; ++i) Word(148 + 2 * i, static_cast<int16_t>(100 + i));
    Word(140, 41);
    Word(146, 44);
    Byte(163, 9);
    Byte(162, 8);
    // The last bonus word shares its low byte with the level byte at 160.
    Byte(160, 7);
    // Zero and negative selectors pick no word and show +0. Selectors 9 and 60 both pick the first
    // word (100), 75 the second (101), and 127, the largest int8_t, the last one.
    const struct {
        int selector;
        const char* bonus;
    } cases[] = {{75, "+101"}, {0, "+0"}, {-5, "+0"}, {60, "+100"}, {9, "+100"}, {127, "+7"}};
    for (const auto& c : cases) {
        scene->m_cBonusSelector = static_cast<int8_t>(c.selector);
        scene->UpdateStatDetailText();
        EXPECT_EQ(TextAt(8490), c.bonus) << c.selector;
        EXPECT_EQ(TextAt(8491), c.bonus) << c.selector;
    }
    EXPECT_EQ(TextAt(8465), "9");
    EXPECT_EQ(TextAt(8467), "8");
    EXPECT_EQ(TextAt(8541), "7");
    EXPECT_EQ(TextAt(8483), "41");
    EXPECT_EQ(TextAt(8489), "44");
    EXPECT_EQ(TextAt(8453), "Hero");
    EXPECT_EQ(TextAt(8507), "Hero");
}

// ---- the siege window ----

class SiegeTextsTest : public CharacterTextsTest {
protected:
    void SetUp() override {
        CharacterTextsTest::SetUp();
        // snprintf turns the doubled percent sign into a single one, so the table holds "choice
        // %d", a format that the refresh later fills with the number of the choice.
        std::snprintf(StrDefTable[310], kStrDefLength, "choice %%d");
        for (int id : {15750, 15752, 15754, 15772, 15774, 15777, 15835, 15837, 15839}) Text(id, "old");
        for (int k = 0; k < 5; ++k) Button(15738 + k);
        for (int k = 0; k < 7; ++k) Button(15763 + k);
        Panel(15761);
        Panel(15762);
        // The values carry their own address. In record n, entry k of the first table (19 entries
        // from byte 4) is 1000 * n + k, and entry k of the second (18 entries from byte 80) is
        // 100000 * n + k. A wrong record or index therefore shows up in the printed number.
        for (int n = 0; n < kSiege01Count; ++n) {
            g_Siege01[n].sField0 = static_cast<int16_t>(100 + n);
            std::snprintf(g_szMonsterName[100 + n], sizeof(g_szMonsterName[0]), "Mob%d", n);
            for (int k = 0; k < 19; ++k) Value(n, 4 + 4 * k, 1000 * n + k);
            for (int k = 0; k < 18; ++k) Value(n, 80 + 4 * k, 100000 * n + k);
        }
        // Nothing chosen in the second and third groups.
        for (int k = 68; k < 73; ++k) Rec(k, -1);
    }
    // The first table ends with the entry at byte 76 and the second with the one at byte 148, so
    // the two do not overlap and both stay clear of sField0, set just before.
    static void Value(int nRecord, int nOffset, int32_t nValue) {
        std::memcpy(reinterpret_cast<uint8_t*>(&g_Siege01[nRecord]) + nOffset, &nValue, sizeof(nValue));
    }
    // The value is cut to one byte, so -1 is stored as 255 and -3 as 253.
    void Rec(int nOffset, int nValue) { scene->m_SiegeRecord[nOffset] = static_cast<uint8_t>(nValue); }
};

TEST_F(SiegeTextsTest, TheModeChoosesTheRecordAndItsTwoIndexes) {
    // Mode 2 reads record byte 14 and indexes 19 and 24; mode 7 shows record 20 with 29 and 34.
    Rec(14, 3);
    Rec(19, 2);
    Rec(24, 5);
    // For modes 0 and 2 the offsets used in these tests are 12, 17 and 22 plus the mode, here 14,
    // 19 and 24. Record 3 with indexes 2 and 5 gives 3 * 1000 + 2 = 3,002 and 3 * 100000 + 5 =
    // 300,005, printed with thousands separators.
    scene->m_nColourChoices[0] = 2;
    scene->RefreshSiegeWindow();
    EXPECT_EQ(TextAt(15750), "Mob3");
    EXPECT_EQ(TextAt(15752), "3,002");
    EXPECT_EQ(TextAt(15754), "300,005");

    // 18 and 17 are the last valid indexes of the two tables, so this also covers their upper
    // ends: 20 * 1000 + 18 and 20 * 100000 + 17.
    Rec(29, 18);
    Rec(34, 17);
    scene->m_nColourChoices[0] = 7;
    scene->RefreshSiegeWindow();
    EXPECT_EQ(TextAt(15750), "Mob20");
    EXPECT_EQ(TextAt(15752), "20,018");
    EXPECT_EQ(TextAt(15754), "2,000,017");
}

TEST_F(SiegeTextsTest, AnIndexOutsideTheTablesLeavesTheTextsAlone) {
    // Each case spoils one byte. Since a bad index must leave the name alone as well, the refresh
    // has to check the record and both indexes before it writes the first text.
    const struct {
        const char* what;
        int offset;
        int value;
    } cases[] = {{"record -3", 12, -3},
                 {"record 30", 12, 30},
                 {"first index 19", 17, 19},
                 {"second index 18", 22, 18},
                 {"first index -1", 17, -1}};
    for (const auto& c : cases) {
        // Zeroes the bytes of the earlier case, so that the one bad value set next is the sole
        // reason for the texts to stay.
        for (int k = 12; k < 68; ++k) Rec(k, 0);
        Rec(c.offset, c.value);
        // The texts were set to "old" once, in SetUp, and are not reset here. If one case wrote
        // them, the later cases would fail too.
        scene->m_nColourChoices[0] = 0;
        scene->RefreshSiegeWindow();
        EXPECT_EQ(TextAt(15750), "old") << c.what;
        EXPECT_EQ(TextAt(15752), "old") << c.what;
    }
    scene->m_nColourChoices[0] = 10;
    scene->RefreshSiegeWindow();
    EXPECT_EQ(TextAt(15750), "old") << "mode 10 names no record";
}

TEST_F(SiegeTextsTest, TheChosenTabsTakeTheirFramesAndCaptions) {
    // Bytes 68 and 69 are the two choices in the group of five tabs, and 70 to 72 the three in the
    // group of seven. Here both choices of the first group name tab 2, and the first one wins the
    // caption. The 9 in byte 72 names no tab, so just tabs 1 and 6 take frame 72.
    Rec(68, 2);
    Rec(69, 2);
    Rec(70, 1);
    Rec(71, 6);
    Rec(72, 9);
    scene->RefreshSiegeWindow();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(FrameAt(15738 + k), k == 2 ? 70 : 71) << k;
        EXPECT_EQ(TextAt(15738 + k), k == 2 ? "choice 1" : "T323") << k;
    }
    for (int k = 0; k < 7; ++k) EXPECT_EQ(FrameAt(15763 + k), k == 1 || k == 6 ? 72 : 74) << k;

    // With the two choices on different tabs, the second one gets a caption of its own on tab 4.
    Rec(69, 4);
    scene->RefreshSiegeWindow();
    EXPECT_EQ(TextAt(15738 + 4), "choice 2");

    // The selected second-group tab: one of the three chosen swaps the two buttons.
    for (int s : {1, 3, 9}) {
        // Selection 9 equals the value in byte 72, yet it counts as not chosen because the group
        // has just seven tabs.
        scene->m_nColourChoices[1] = s;
        scene->RefreshSiegeWindow();
        EXPECT_EQ(ShownAt(15762), s == 1) << s;
        EXPECT_EQ(ShownAt(15761), s != 1) << s;
    }
    // Its record is 10 + byte (37 + s), and the third selection's is 21 + t.
    Rec(38, 2);
    // For second selection s = 1, byte 38 holds 2, so the record is 10 + 2 = 12, and byte 45 holds
    // index 1, which gives 12 * 1000 + 1. For third selection t = 2 the record is 21 + 2 = 23, and
    // byte 65 holds second index 4, which gives 23 * 100000 + 4.
    Rec(45, 1);
    Rec(52, 0);
    Rec(60, 3);
    Rec(65, 4);
    scene->m_nColourChoices[1] = 1;
    scene->m_nColourChoices[2] = 2;
    scene->RefreshSiegeWindow();
    EXPECT_EQ(TextAt(15772), "Mob12");
    EXPECT_EQ(TextAt(15774), "12,001");
    EXPECT_EQ(TextAt(15835), "Mob23");
    EXPECT_EQ(TextAt(15839), "2,300,004");
}

// ---- the nation war window ----

class NationTextsTest : public CharacterTextsTest {
protected:
    void SetUp() override {
        CharacterTextsTest::SetUp();
        // Nations are numbered from 1 in the standings, so number 3 is names[2], "Gamma".
        const char* names[5] = {"Alpha", "Beta", "Gamma", "Delta", "Eps"};
        for (int n = 0; n < 5; ++n)
            std::snprintf(g_szNationName[n], sizeof(g_szNationName[0]), "%s", names[n]);
        for (int k = 0; k < 3; ++k) {
            Text(15688 + k);
            Panel(15691 + k);
        }
        for (int j = 0; j < 7; ++j) Text(15714 + j);
        for (int t = 0; t < 5; ++t) {
            Button(15674 + t);
            Text(15669 + t, "Site");
            Panel(15679 + t);
        }
        for (int i = 0; i < 5; ++i) {
            Button(15708 + i);
            Button(15703 + i);
        }
        Button(15713);
    }
    uint8_t* Standings() { return scene->m_Standings; }
};

TEST_F(NationTextsTest, NationsSitesPairsAndTheWarStateShowTheStandings) {
    // In a standings byte the low hex digit is the nation and the high digit the level. 0x23 is
    // nation 3 at level 2, and its bar is 20 wide, ten per level. 0x07 has level 0, so its bar is
    // 0 wide and no name is shown. 0x18 names nation 8, which does not exist.
    Standings()[12] = 0x23;
    Standings()[13] = 0x07;
    Standings()[14] = 0x18;
    Standings()[15] = 0x12;
    Standings()[16] = 0x00;
    Standings()[18] = 0x00;
    Standings()[19] = 0x31;
    Standings()[22] = 1;
    Standings()[23] = 0x10;
    scene->UpdateNationInfoText();

    EXPECT_EQ(TextAt(15688), "Gamma");
    EXPECT_EQ(scene->ControlById(15691)->m_sW, 20);
    EXPECT_EQ(TextAt(15689), "T276") << "level 0";
    EXPECT_EQ(TextAt(15690), " ") << "nation 8 has no name";
    EXPECT_EQ(scene->ControlById(15692)->m_sW, 0);

    EXPECT_EQ(TextAt(15674), "Site:T279 : [ Beta ]");
    EXPECT_EQ(FrameAt(15674), 46);
    EXPECT_EQ(scene->ControlById(15679)->m_sW, 10);
    // The second and the fourth site both hold 0x00 but are treated differently: this one shows
    // T277 with frame 45, while the fourth reads T276 and is hidden.
    EXPECT_EQ(TextAt(15675), "Site:T277");
    EXPECT_EQ(FrameAt(15675), 45);
    EXPECT_FALSE(ShownAt(15677)) << "a later site of level 0 is hidden";
    EXPECT_EQ(TextAt(15677), "Site:T276");
    EXPECT_EQ(TextAt(15678), "Site:T278") << "a later site keeps the plain text";
    EXPECT_EQ(FrameAt(15678), 47);

    EXPECT_EQ(TextAt(15708), "T309:T335");
    EXPECT_EQ(FrameAt(15708), 69);
    EXPECT_EQ(TextAt(15703), "T310:T336");
    EXPECT_EQ(FrameAt(15703), 71);

    EXPECT_EQ(TextAt(15713), "T277");
    EXPECT_EQ(FrameAt(15713), 51);
    // Byte 22 is the war state. State 1 has already set the caption, so an unknown state has to
    // leave that caption standing.
    Standings()[22] = 7;
    scene->UpdateNationInfoText();
    EXPECT_EQ(TextAt(15713), "T277") << "an unknown state changes nothing";
}

TEST_F(NationTextsTest, TheMarksNameTheOwnNationInWhiteAndTheOthersInRed) {
    Record().cNation = 3;
    Standings()[12] = 0x13;
    Standings()[13] = 0x11;
    // The set bits are served in order. Bit 0 takes the first standing, nation 3 and so the own
    // one, bit 1 the second, nation 1, and bit 4 the third. Bits 5 and 6 still show their marks
    // but get no text.
    Standings()[20] = 0x73;  // bits 0, 1, 4, 5, 6
    scene->UpdateNationInfoText();
    const bool shown[7] = {true, true, false, false, true, true, true};
    for (int j = 0; j < 7; ++j) EXPECT_EQ(ShownAt(15714 + j), shown[j]) << j;
    auto* first = dynamic_cast<SText*>(scene->ControlById(15714));
    auto* second = dynamic_cast<SText*>(scene->ControlById(15715));
    EXPECT_EQ(TextAt(15714), "T311 : T334");
    EXPECT_EQ(first->m_Font.dwTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(TextAt(15715), "T311 : T333");
    EXPECT_EQ(second->m_Font.dwTextColor, 0xFFFF0000u);
    EXPECT_EQ(TextAt(15718), "T311 : T333") << "the third set bit";
    EXPECT_EQ(TextAt(15719), "") << "past the first three";
}

// ---- the alliance panel ----

class AllianceTextsTest : public CharacterTextsTest {
protected:
    void SetUp() override {
        CharacterTextsTest::SetUp();
        for (int k = 0; k < 4; ++k) Button(10788 + k);
        for (int id : {10792, 10793, 11843}) Panel(id);
    }
    // The name is cut to the size of the field, and one that fills it is stored without a closing
    // zero. Code that reads an entry must stop at the size of the field.
    void Entry(int k, int guild, int slot, const char* szName) {
        AllianceEntry& entry = scene->m_AllianceRecord.Entries[k];
        entry.sGuildId = static_cast<int16_t>(guild);
        entry.sSlot = static_cast<int16_t>(slot);
        std::memset(entry.szName, 0, sizeof(entry.szName));
        std::memcpy(entry.szName, szName, std::min(std::strlen(szName), sizeof(entry.szName)));
    }
};

TEST_F(AllianceTextsTest, TheButtonsFollowTheOwnRankAndTheFreeSlots) {
    Record().sGuildId = 44;
    scene->m_nOwnGuildMemberIndex = 3;
    scene->m_GuildMembers[3].cRank = 4;
    // Rank 4 is the master. The lead button needs either no alliance or the master of the owning
    // guild with one of the four places free, so it goes at four guilds while the manage button
    // stays. Members and masters of other guilds get just the ask button.
    const struct {
        const char* what;
        int owner;
        int rank;
        int guilds;
        bool ask;
        bool lead;
        bool manage;
    } cases[] = {
        {"no alliance", 0, 4, 0, false, true, false},
        {"the master with three guilds", 44, 4, 3, false, true, true},
        {"the master with four guilds", 44, 4, 4, false, false, true},
        {"a member of the owning guild", 44, 2, 3, true, false, false},
        {"the master of another guild", 45, 4, 3, true, false, false},
    };
    for (const auto& c : cases) {
        // Entry only fills the places it is given, so the record is emptied first. Otherwise the
        // four guilds of one case would still be counted in the next.
        scene->m_AllianceRecord = {};
        scene->m_AllianceRecord.sOwnerGuild = static_cast<int16_t>(c.owner);
        for (int k = 0; k < c.guilds; ++k) Entry(k, 100 + k, k, "G");
        scene->m_GuildMembers[3].cRank = static_cast<int8_t>(c.rank);
        scene->UpdateSummaryTexts();
        EXPECT_EQ(ShownAt(10792), c.ask) << c.what;
        EXPECT_EQ(ShownAt(10793), c.lead) << c.what;
        EXPECT_EQ(ShownAt(11843), c.manage) << c.what;
    }
}

TEST_F(AllianceTextsTest, NamesGoOnTheButtonOfTheirSlotOnly) {
    // The slot, not the position in the record, picks the button: entry 0 with slot 2 lands on
    // 10788 + 2. Slots 7 and -1 have no button and must be skipped without writing outside the
    // four. Buttons without a guild get a single space in place of "old".
    Entry(0, 100, 2, "Ravens");
    Entry(1, 101, 7, "Nowhere");
    Entry(2, 102, -1, "Negative");
    Entry(3, 103, 0, "TwentyCharactersLong");
    scene->UpdateSummaryTexts();
    EXPECT_EQ(TextAt(10788), "TwentyCharactersLong");
    EXPECT_EQ(TextAt(10789), " ");
    EXPECT_EQ(TextAt(10790), "Ravens");
    EXPECT_EQ(TextAt(10791), " ");
}

// ---- refresh all ----

TEST_F(CharacterTextsTest, RefreshAllRunsTheWindowRefreshesInOrderByMode) {
    // The recording scene takes the place of the fixture's scene, so the calls made inside the
    // refresh-all routine reach its overrides.
    auto* s = ReplaceScene(new RefreshScene);
    const std::vector<std::string> head = {"stats", "equipment"};
    const std::vector<std::string> pran = {"storage", "pran slots", "pran window", "pran equipment"};
    const std::vector<std::string> tail = {"guild funds", "skills 1", "pran skills", "pran quick bar",
                                           "premium page"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The mode changes just the bag steps: 1 redraws the icons of both bags, 2 resets the states
    // of the own bag, 0 does neither. The lists are compared whole, so an extra, missing or moved
    // refresh fails.
    s->RefreshAllHotKeys(1);
    EXPECT_EQ(s->calls, join({head, {"bag icons"}, pran, {"pran bag"}, tail}));
    s->calls.clear();
    s->RefreshAllHotKeys(2);
    EXPECT_EQ(s->calls, join({head, {"bag states"}, pran, tail}));
    s->calls.clear();
    s->RefreshAllHotKeys(0);
    EXPECT_EQ(s->calls, join({head, pran, tail}));
}

}  // namespace
