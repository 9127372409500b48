// The item-work window 13233 by work kind, the item-processing window's modes, the teleport list's
// refusals, the NPC dialogue text and the processing result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/abilities.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/strdef_table.h"
#include "field/messages/message_support.h"
#include "item_work_fixture.h"
#include "support/flat_sounds.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

namespace control_events_test {
namespace {

// Puts the window's origin at zero, so that world cell (x, z) is found at z * kWindowSize + x.
// Nothing checks the range: both coordinates must lie in 0 to kWindowSize - 1. The flags replace
// whatever the cell held, and the origin stays at zero afterwards.
void SetAttribute(int x, int z, uint16_t wFlags) {
    g_nWindowOriginX = g_nWindowOriginZ = 0;
    WindowAttributeGrid[z * kWindowSize + x] = wFlags;
}

TEST_F(ItemWorkTest, TheItemWorkWindowOpensByKind) {
    // The doubled percent sign survives snprintf as a single one, so the table holds "band %d", a
    // format that the window fills in itself.
    std::snprintf(StrDefTable[1228], kStrDefLength, "band %%d");
    std::snprintf(StrDefTable[1490], kStrDefLength, "zero %%d");
    // Level 48 is what the slot text is worked out from: kinds 6 and 8 show it as "band 2", while
    // kind 7 shows "zero 0" for the same item.
    Item(300, 1).nLevel = 48;
    Bag(3, 300);
    const struct {
        int kind, slot;
        const char *title, *slot_text, *caption_a, *caption_b;
        bool slot_shown, bag_shown;
        int mark;
        uint32_t icon;
    } cases[] = {
        {0, -1, "T944", "old", "T945", "T946", false, true, 0, 0xFFFFFFFF},
        {5, 3, "T950", "old", "T951", "T952", false, true, 0, 0xFFFF88FF},
        {6, 3, "T1227", "band 2", "T1229", "T1230", true, false, 2, 0xFF88FFFF},
        {7, 3, "T1487", "zero 0", "T1488", "T1489", true, false, 2, 0xFF88FFFF},
        // Slot 80 lies past the bag: the window is prepared, its texts stay.
        {7, 80, "old", "old", "old", "old", true, false, 0, 0xFFFFFFFF},
        {8, 3, "T1857", "band 2", "T1858", "T1859", true, false, 2, 0xFF88FFFF},
        {9, 3, "T947", "old", "T948", "T949", false, true, 0, 0xFF88FFFF},
        {11, 3, "old", "old", "old", "old", true, false, 0, 0xFFFFFFFF},
        // A non-zero kind without a bag slot stops after the preparing.
        {9, -1, "old", "old", "old", "old", true, false, 0, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.slot);
        // "old" is the marker for an untouched text. A row that expects "old" proves that the call
        // left that control alone.
        for (int id : {13234, 13237, 13238, 13241}) control_events::SetTextOf(*s, id, "old");
        // The starting state is the opposite of what many rows expect: both parts shown, both
        // windows hidden. A part that ends hidden, or a window that ends shown, was therefore
        // changed by the call.
        s->ControlById(13241)->Show(1);
        s->ControlById(13236)->Show(1);
        s->m_pInventoryWnd->Show(0);
        s->m_pItemWorkWnd13233->Show(0);
        // The rows share one scene and one bag slot. Slot 3 is refreshed with 0 so that the mark 2
        // of one row, such as kind 7, is not read as the result of the next, which expects 0.
        s->RefreshInventorySlot(3, 0);
        static_cast<SPanel*>(s->ControlById(13236))->SetColor(0xFFFFFFFF);
        // A non-zero id is planted so that the check for 0 below shows the work slot being
        // emptied, which holds even for the rows that stop after the preparing.
        s->m_WorkSlotItem.wItemId = 9;
        s->OpenItemWorkWindow(c.kind, c.slot);
        EXPECT_TRUE(Shown(13233));
        EXPECT_FALSE(Shown(13236));
        EXPECT_EQ(s->m_WorkSlotItem.wItemId, 0);
        EXPECT_EQ(s->m_nItemWork13233Kind, c.kind);
        EXPECT_EQ(s->m_nItemWorkBagSlot, c.slot);
        EXPECT_EQ(TextAt(13234), c.title);
        EXPECT_EQ(TextAt(13241), c.slot_text);
        EXPECT_EQ(TextAt(13237), c.caption_a);
        EXPECT_EQ(TextAt(13238), c.caption_b);
        EXPECT_EQ(Shown(13241), c.slot_shown);
        EXPECT_EQ(Shown(29585), c.bag_shown);
        EXPECT_EQ(Mark(3), c.mark);
        EXPECT_EQ(ColourOf(13236), c.icon);
    }
    // Centred with the bag beside it on the 1024 x 768 screen.
    EXPECT_EQ(s->m_pItemWorkWnd13233->m_sX, 262);
    // The window (300 wide) and the bag (200 wide) are centred as one block: (1024 - 500) / 2 =
    // 262 for the window and 262 + 300 = 562 for the bag. The height counts the window alone: (768
    // - 200) / 2 = 284.
    EXPECT_EQ(s->m_pItemWorkWnd13233->m_sY, 284);
    EXPECT_EQ(s->m_pInventoryWnd->m_sX, 562);

    // Not while the item-processing window is shown.
    s->m_pItemWorkWnd13233->Show(0);
    // Both ways of opening are tried against the shown window, since each has to respect it.
    s->ControlById(13057)->Show(1);
    s->OpenItemWorkWindow(0, -1);
    s->OpenItemWorkWindowKind(2);
    EXPECT_FALSE(Shown(13233));

    // The kind openers: kind k + 1, no selection, the first with the bag 120 pixels further right.
    s->ControlById(13057)->Show(0);
    s->OpenItemWorkWindowKind(2);
    EXPECT_EQ(s->m_nItemWork13233Kind, 3);
    EXPECT_EQ(s->m_nItemWorkBagSlot, -1);
    // The last row left the title at "old" because kind 9 had no bag slot. The opener also has no
    // slot, yet it writes the title, so it does not stop where OpenItemWorkWindow does.
    EXPECT_EQ(TextAt(13234), "T947");
    EXPECT_FALSE(Shown(13241));
    EXPECT_EQ(s->m_pInventoryWnd->m_sX, 682);
    s->OpenItemWorkWindowKindB(4);
    EXPECT_EQ(s->m_nItemWork13233Kind, 5);
    // The second opener puts the bag back at 562, so the shift to 682 does not carry over from the
    // call before.
    EXPECT_EQ(s->m_pInventoryWnd->m_sX, 562);
}

TEST_F(ItemWorkTest, TheProcessingWindowTakesItsModes) {
    for (int k = 0; k < 5; ++k) {
        // A dash decides what becomes of a caption, differently in each mode. In mode 11 a lone
        // "-" turns into a single space and "a-caption" is kept; in mode 12 "-shown" is kept and
        // "hidden" turns into a space. Entry 1188 + k belongs to control 13106 + k, and 1194 + k
        // to 13122 + k.
        std::snprintf(StrDefTable[1188 + k], kStrDefLength, "%s", k == 2 ? "-" : "a-caption");
        std::snprintf(StrDefTable[1194 + k], kStrDefLength, "%s", k == 1 ? "-shown" : "hidden");
    }
    // A leftover item in the work area, which opening the window has to clear.
    s->m_ProcessArea[3].dwIdentifier = 7;
    ASSERT_EQ(s->OpenProcessingWindow(0), 1);
    EXPECT_TRUE(Shown(13057));
    EXPECT_EQ(s->m_nProcessMode, 11);
    EXPECT_EQ(s->m_ProcessArea[3].dwIdentifier, 0u);
    EXPECT_FALSE(Shown(13064));
    EXPECT_EQ(TextAt(13058), "T1187");
    EXPECT_EQ(TextAt(13108), " ");
    EXPECT_EQ(TextAt(13106), "a-caption");
    EXPECT_EQ(TextAt(13060), "T1805");
    const int buttons[4] = {13073, 13105, 13121, 13137};
    const bool mode11[4] = {false, true, false, false};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(buttons[k]), mode11[k]);
    EXPECT_TRUE(Sent().empty());

    // 11 -> 12: the other service closes first (its close notice), the window stays for mode 12.
    s->OpenProcessingWindow(1);
    // The notice is a 16-byte body with the value 23 at offset 12. Opening from the closed state
    // sent nothing, so this message comes from the change of mode.
    ExpectOne(0x3048, Body(16).At<int32_t>(12, 23));
    EXPECT_TRUE(Shown(13057));
    EXPECT_EQ(s->m_nProcessMode, 12);
    EXPECT_TRUE(Shown(13121));
    EXPECT_FALSE(Shown(13105));
    EXPECT_FALSE(Shown(13104));
    EXPECT_EQ(TextAt(13058), "T1193");
    EXPECT_EQ(TextAt(13123), "-shown");
    EXPECT_EQ(TextAt(13122), " ");
    EXPECT_EQ(TextAt(13061), "T1808");
    // Already in mode 12: nothing closes.
    s->SetProcessingMode12();
    EXPECT_TRUE(Sent().empty());

    s->OpenProcessingWindowMode13();
    EXPECT_EQ(s->m_nProcessMode, 13);
    EXPECT_EQ(TextAt(13058), "T1849");

    // With the recipe window shown nothing opens.
    s->ControlById(13057)->Show(0);
    // The window is hidden and the mode set to -1 beforehand, so the checks below also show that a
    // refused opening changes neither.
    s->m_nProcessMode = -1;
    s->ControlById(13201)->Show(1);
    EXPECT_EQ(s->OpenProcessingWindow(0), 0);
    EXPECT_EQ(s->OpenProcessingWindowMode13(), 0);
    EXPECT_FALSE(Shown(13057));
    EXPECT_EQ(s->m_nProcessMode, -1);
}

// Each row removes the cause of the refusal before it and keeps the later ones, so the text shows
// which check comes first. The attribute gives 751, then the event 1015, the region 1011, nation 0
// 749, tax nation 0 1011 again, and a foreign tax nation 750. Only the last row opens the list.
TEST_F(ItemWorkTest, TheTeleportListRefusesInItsOrder) {
    SPanel* window = Sized(16385, 200, 200);
    SListBox* list = List(16389);
    s->m_pWnd16385Controls[1] = list;
    Skill(66).nEffectAbility[0] = 166;
    Skill(66).nEffectValue[0] = 3;
    // The row locks at the end depend on this value, so the test stops here if the lookup does not
    // find it.
    ASSERT_EQ(BASE_GetSkillEffectValue(66, 166), 3);
    struct State {
        bool attribute = false;
        int8_t event = -2;
        bool in_region = false;
        int8_t nation = 1;
        int tax_nation = 1;
    };
    const struct {
        State state;
        int text;  // 0 the list opens
    } cases[] = {
        {{true, 3, true, 0, 0}, 751},    {{false, 3, true, 0, 0}, 1015},   {{false, -2, true, 0, 0}, 1011},
        {{false, -2, false, 0, 0}, 749}, {{false, -2, false, 1, 0}, 1011}, {{false, -2, false, 1, 2}, 750},
        {{false, -2, false, 1, 1}, 0},
    };
    // The position has to match the cell given to SetAttribute and lie inside the 400 to 600
    // rectangle, or the attribute and region rows would test nothing.
    own->m_fX = own->m_fZ = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ForgetNotice();
        window->Show(0);
        list->Clear();
        SetAttribute(500, 500, c.state.attribute ? 0x100 : 0);
        s->m_cEventMode1094 = c.state.event;
        g_MapRegionRect[0] = c.state.in_region ? MapRect{400, 400, 600, 600} : MapRect{};
        Record().cNation = c.state.nation;
        s->m_nTaxNation = c.state.tax_nation;
        const int opened = s->OpenTeleportList(66);
        if (c.text != 0) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(Notice(), "T" + std::to_string(c.text));
            EXPECT_FALSE(window->m_bVisible);
        } else {
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(Notice(), blank);
            EXPECT_TRUE(window->m_bVisible);
        }
    }
    // Five rows, those from the skill's value on locked.
    ASSERT_EQ(list->m_sCount, 5);
    // With a skill value of 3, rows 0 to 2 carry the count 1 and rows 3 and 4 the count 0, which
    // marks them as locked.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(static_cast<SListBoxCountItem*>(list->GetItem(k))->m_nCount, k < 3);
    // The region and the attribute grid are globals that would otherwise reach later tests.
    g_MapRegionRect[0] = MapRect{};
    SetAttribute(500, 500, 0);
}

TEST_F(ItemWorkTest, TheNpcDialogueTextIsCutIntoRowsByEdition) {
    SListBox* list = List(20995);
    Text(20993);
    Button(20996);
    Sized(20992, 200, 200);
    WoodenSignRecord& entry = g_WoodenSign[4];
    std::memset(&entry, 0, sizeof(entry));
    // The name sits at the start of szText and the dialogue at offset 64. Neither copy writes a
    // terminator; the memset before them supplies it.
    std::memcpy(entry.szText, "Sage", 4);
    std::string text(120, 'a');
    text[49] = '\xB0';  // a double-byte character at the first row's last byte moves to the next row
    std::memcpy(entry.szText + 64, text.data(), text.size());
    entry.nFlag = 1;
    s->ShowNpcDialogueText(4);
    EXPECT_EQ(TextAt(20993), "Sage");
    EXPECT_TRUE(Shown(20992));
    EXPECT_EQ(static_cast<SButton*>(s->ControlById(20996))->m_bSelected, 1);
    ASSERT_EQ(list->m_sCount, 10);
    // The 120 bytes make three rows of 49, 50 and 21. With the flag set they come last, after
    // seven blank rows, which gives the ten counted above.
    for (int k = 0; k < 7; ++k) EXPECT_STREQ(list->GetItem(k)->GetText(), " ");
    EXPECT_EQ(std::strlen(list->GetItem(7)->GetText()), 49u);
    EXPECT_EQ(std::strlen(list->GetItem(8)->GetText()), 50u);

    const struct { int edition, width; } widths[] = {{2, 48}, {4, 38}, {5, 38}, {3, 42}, {1, 50}};
    entry.nFlag = 0;
    // Plain single-byte letters replace the double-byte character, so the first row is filled to
    // the exact width of the edition. With the flag at 0 the text starts in row 0.
    std::memset(entry.szText + 64, 'b', 120);
    for (const auto& w : widths) {
        SCOPED_TRACE(w.edition);
        g_nEdition = w.edition;
        s->ShowNpcDialogueText(4);
        EXPECT_EQ(static_cast<SButton*>(s->ControlById(20996))->m_bSelected, 0);
        EXPECT_EQ(std::strlen(list->GetItem(0)->GetText()), static_cast<size_t>(w.width));
    }
    // An index outside the table leaves the list as it is.
    const int rows = list->m_sCount;
    // Both ends are tried: 128 above the table and -1 below it.
    s->ShowNpcDialogueText(128);
    s->ShowNpcDialogueText(-1);
    EXPECT_EQ(list->m_sCount, rows);
    std::memset(&entry, 0, sizeof(entry));
}

// The result of a processing mode: its notice and sound, and the panes and panel afterwards.
TEST_F(ItemWorkTest, TheProcessingResultByModeAndResult) {
    test_support::FlatSounds sound(
        [this](std::string_view path, const std::vector<uint8_t>& bytes) { WriteBytes(path, bytes); },
        {53, 55, 56, 57});
    const struct {
        int mode, result, text, sound;
        bool pane13085, panel13064;
    } cases[] = {
        // Mode 0's pane shows again only when the reinforce refresh finds work that allows it
        // (here the work area is empty).
        {0, 0, 207, 57, false, true},   {0, 1, 206, 56, false, false},  {0, 2, 205, 55, false, false},
        {0, 3, 1012, 56, false, false}, {0, 4, 1059, 56, false, false}, {11, 3, 208, 55, true, true},
        {24, 0, 208, 55, true, true},   {2, 1, 210, 57, true, true},    {12, 2, 209, 55, true, true},
        {3, 1, 212, 56, true, true},    {3, 2, 211, 55, true, true},    {3, 0, 213, 57, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.result);
        ForgetNotice();
        sound.StopAll();
        // Sound 53 is started by hand, so that finding it silent afterwards shows that the reset
        // stopped it.
        field_controls::PlayFlatSound(53);
        s->ControlById(13085)->Show(1);
        // The panel starts hidden for mode 0, where only result 0 brings it back, and shown for
        // the other modes, which have to leave it so.
        s->ControlById(13064)->Show(c.mode == 0 ? 0 : 1);
        s->m_nProcessMode = c.mode;
        s->m_nProcessResult = c.result;
        // The pane open for the other modes is not 13085's.
        s->m_nProcessPane = c.mode == 0 ? 0 : 3;
        // A non-zero start time, so that the 0 expected below has to come from the reset.
        s->m_dwServiceReelStart = 99;
        s->ResetServiceWindow();
        EXPECT_EQ(Notice(), "T" + std::to_string(c.text));
        EXPECT_EQ(sound.Playing(c.sound), 1);
        EXPECT_EQ(sound.Playing(53), 0);
        EXPECT_EQ(Shown(13085), c.pane13085);
        EXPECT_EQ(Shown(13064), c.panel13064);
        EXPECT_FALSE(Shown(13066));
        EXPECT_FALSE(Shown(13062));
        EXPECT_EQ(s->m_dwServiceReelStart, 0u);
        EXPECT_EQ(s->m_nProcessMode, -1);
        EXPECT_EQ(s->m_nProcessResult, 0);
    }
    // Any other mode: only the final step, without a notice or a sound.
    ForgetNotice();
    sound.StopAll();
    // The result is still 0 from the last row, so the mode alone is what keeps this call silent.
    s->m_nProcessMode = 7;
    s->ResetServiceWindow();
    EXPECT_EQ(Notice(), blank);
    for (int id : {55, 56, 57}) EXPECT_EQ(sound.Playing(id), 0);
}

TEST_F(ItemWorkTest, TheProcessedItemGoesBackIntoItsBagSlot) {
    Item(301, 1);
    Bag(6, 300);
    s->m_nProcessedBagSlot = 6;
    s->m_nProcessMode = 11;
    // The slot message that arrived while the work ran.
    uint8_t* kept = s->m_ProcessedItemMessage;
    const uint16_t size = 36, id = 301;
    // The kept message carries its size at offset 0, the bag slot at 14 and the item id at 16.
    std::memcpy(kept, &size, sizeof(size));
    kept[13] = 1;
    kept[14] = 6;
    std::memcpy(kept + 16, &id, sizeof(id));
    TooltipStale = 0;
    s->ResetServiceWindow();
    EXPECT_EQ(TooltipStale, 1) << "a tooltip of the item before would stay";
    EXPECT_EQ(Record().Bag[6].wItemId, 301);
    ASSERT_NE(BagIcon(6), nullptr);
    EXPECT_EQ(BagIcon(6)->m_sItemId, 301);
    EXPECT_EQ(s->m_nProcessedBagSlot, -1);
    // The low byte of id 301 is 45, so a zero here shows that the message was wiped and cannot be
    // applied a second time.
    EXPECT_EQ(s->m_ProcessedItemMessage[16], 0);

    // Without a kept message the bag slot keeps its item.
    s->m_nProcessedBagSlot = 6;
    // The slot is set again but the message is gone: the item stays, and the slot number is still
    // reset to -1.
    s->ResetServiceWindow();
    EXPECT_EQ(Record().Bag[6].wItemId, 301);
    EXPECT_EQ(s->m_nProcessedBagSlot, -1);
}

}  // namespace
}  // namespace control_events_test
