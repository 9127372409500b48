// The character window with its stat-point panel, the skill and skill-reset windows, the Pran
// window and panel, menu window 18620, the talk with the own Pran, the click that uses the class's
// basic skill and the four-tab selector. A toggle makes a shown window the active one; hiding the
// active window leaves none active and takes the tooltip down with it.
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "render/colours.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/tooltip_panels.h"

namespace {

constexpr int kMenuLockText = 2130;
constexpr int kCharacterWindow = 8449;
constexpr int kRepairWindow = 29600;
constexpr int kPranWindow = 15105;
constexpr int kPranPanel = 15185;
constexpr int kPranSideWindow = 25409;
constexpr int kMenuWindow = 18620;
constexpr int kMenuWindowButton = 18640;
constexpr int kStatPanel = 17958;
constexpr int kFirstStatButton = 17953;
constexpr int kStatButtonCount = 5;
constexpr int kStatPanelGap = 10;
constexpr int kFirstStatName = 1017;
constexpr int kChooseStatText = 1845;
constexpr int kFreePointsText = 1846;
constexpr int kConfirmStatText = 1016;
constexpr int kConfirmHintText = 1847;
constexpr uint32_t kAmberText = 0xFFCF8E0D;
constexpr int kPranIdOffset = 10240;
constexpr int kPranTalkMusic = 6;
constexpr int kWindow9825 = 9825;
constexpr int kWindow9841 = 9841;
constexpr int kTabValueText = 15375;
constexpr int kTabCount = 4;
constexpr int kTabValueEntrySize = 40;
constexpr int kTabValueByte = 21;
constexpr int kHotKeyEntries = 32;
constexpr int kSkillHotKeyKind = 2;

// The stat-point panel's parts in their bound order.
enum StatPanelPart { kStatCaption, kStatLine2, kStatPoints, kStatAmount, kStatAmountLabel };

// True means the lock is on and the player has already seen the notice, so a caller just returns
// and leaves its window as it was.
bool LockRefuses(JFieldSceneAB& scene) {
    if (scene.m_bActionLockBuff == 0) return false;
    scene.ShowNoticeText(kMenuLockText);
    return true;
}

// The bound pointer wins and the lookup by id is the fallback. The result can still be null, so
// callers test it before use.
SControl* Bound(JFieldSceneAB& scene, SControl* pBound, int nId) {
    return pBound != nullptr ? pBound : scene.ControlById(nId);
}

// Needs a non-null window. It changes visibility alone; callers follow it with
// RegisterToggledWindow, which reads the new state.
void Flip(SControl* pWindow) {
    pWindow->Show(pWindow->m_bVisible != 0 ? 0 : 1);
}

// A Pran is equipped and has a name ("-" is the server's word for none).
bool HasNamedPran() {
    const ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr || manager->m_CharacterRecord.Equip[kEquipSlotPran].wItemId == 0) return false;
    char name[sizeof(manager->m_PranRecord.szName) + 1];
    CopyField(name, sizeof(name), manager->m_PranRecord.szName, sizeof(manager->m_PranRecord.szName));
    return name[0] != '\0' && std::strcmp(name, "-") != 0;
}

// The looser test, used for panel 15185: an equipped Pran is enough, while the Pran window also
// asks for a name.
bool HasPran() {
    return g_pObjectManager != nullptr &&
           g_pObjectManager->m_CharacterRecord.Equip[kEquipSlotPran].wItemId != 0;
}

void SetPart(SControl* pControl, const char* szText, uint32_t dwColour) {
    field_ui::SetText(pControl, szText);
    field_ui::SetColour(pControl, dwColour);
}

// The stat-point panel stands 10 pixels right of the character window, at its height.
SControl* PlaceStatPanel(JFieldSceneAB& scene) {
    // The panel moves only when both windows exist, but it is returned either way and is null when
    // it has no control. With the character window at x 100 and 300 wide, the panel goes to x 410.
    SControl* panel = Bound(scene, scene.m_pWnd17958, kStatPanel);
    SControl* character = Bound(scene, scene.m_pCharacterWnd, kCharacterWindow);
    if (panel != nullptr && character != nullptr)
        panel->SetPosition(static_cast<int16_t>(character->m_sX + character->m_sW + kStatPanelGap),
                           character->m_sY);
    return panel;
}

// Stats 0 to 4 map to the texts 1017 to 1021. The index is not checked here, so callers bring it
// into range first.
const char* StatName(int nStat) {
    return StrDef(kFirstStatName + nStat);
}

}  // namespace

// Call this after the window was shown or hidden, since the visible flag decides the branch.
// Hiding a window that is not the active one leaves both the active window and the tooltip alone.
void JFieldSceneAB::RegisterToggledWindow(SControl* pWindow) {
    SControlContainer* container = m_pControlContainer;
    if (container == nullptr || pWindow == nullptr) return;
    if (pWindow->m_bVisible != 0) {
        container->m_pActiveWindow = pWindow;
    } else if (container->m_pActiveWindow == pWindow) {
        container->m_pActiveWindow = nullptr;
        g_bTooltipShown = 0;
    }
}

int JFieldSceneAB::ToggleCharacterWindow() {
    if (LockRefuses(*this)) return 1;
    SControl* window = Bound(*this, m_pCharacterWnd, kCharacterWindow);
    if (window != nullptr) {
        Flip(window);
        RegisterToggledWindow(window);
        // Tested after the flip, so an open repair window closes together with the character
        // window and stays when the character window is being opened.
        if (window->m_bVisible == 0 && IsControlShown(kRepairWindow)) CloseRepairWindow();
    }
    ShowTitlePoints();
    return 1;
}

int JFieldSceneAB::ChooseStatPoint(int nControlId) {
    // The button id gives the stat: 17953 is 0 and 17957 is 4. Other ids, or having no free
    // points, leave the panel untouched.
    const int stat = nControlId - kFirstStatButton;
    if (stat < 0 || stat >= kStatButtonCount || OwnRecord().sFreeStatPoints <= 0) return 1;
    SControl* panel = PlaceStatPanel(*this);
    // Remembered for ConfirmStatPoints, which names the chosen stat from it. Stage 0 is choosing
    // the amount, stage 1 is confirming it.
    m_nStatPointStat = stat;
    m_nStatPointStage = 0;
    // The array is indexed by StatPanelPart, so the order of that enum must match the order in
    // which the controls were bound.
    SControl* const* parts = m_pWnd17958Controls;
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(kChooseStatText), StatName(stat));
    SetPart(parts[kStatCaption], text, kWhite);
    field_ui::Hide(parts[kStatLine2]);
    FormatTableText(text, sizeof(text), StrDef(kFreePointsText),
                    static_cast<int>(OwnRecord().sFreeStatPoints));
    SetPart(parts[kStatPoints], text, kAmberText);
    field_ui::Show(parts[kStatAmountLabel], 1);
    field_ui::SetText(parts[kStatAmount], "1");
    field_ui::Show(parts[kStatAmount], 1);
    field_ui::Show(panel, 1);
    return 1;
}

// The second stage reuses the same panel: the caption becomes the question with stat and amount,
// the second line appears and the amount field with its label is hidden. Nothing is sent or spent
// here.
int JFieldSceneAB::ConfirmStatPoints() {
    if (OwnRecord().sFreeStatPoints <= 0) return 1;
    SControl* panel = PlaceStatPanel(*this);
    m_nStatPointStage = 1;
    SControl* const* parts = m_pWnd17958Controls;
    // A stored stat outside 0 to 4 falls back to 0, which keeps StatName within the five stat
    // names.
    const int stat = m_nStatPointStat >= 0 && m_nStatPointStat < kStatButtonCount ? m_nStatPointStat : 0;
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(kConfirmStatText), StatName(stat), m_nStatPointAmount);
    SetPart(parts[kStatCaption], text, kAmberText);
    field_ui::Show(parts[kStatLine2], 1);
    field_ui::SetColour(parts[kStatLine2], kWhite);
    SetPart(parts[kStatPoints], StrDef(kConfirmHintText), kWhite);
    field_ui::Hide(parts[kStatAmountLabel]);
    field_ui::Hide(parts[kStatAmount]);
    field_ui::Show(panel, 1);
    return 1;
}

int JFieldSceneAB::ToggleMenuWindow18620() {
    if (LockRefuses(*this)) return 1;
    SControl* window = ControlById(kMenuWindow);
    // The menu button decides whether the window may toggle: a missing or disabled button, or a
    // control that is not an SButton, stops it. The button also supplies the click sound below.
    auto* button = dynamic_cast<SButton*>(m_pMenuItem18640 != nullptr ? m_pMenuItem18640
                                                                      : ControlById(kMenuWindowButton));
    if (window == nullptr || button == nullptr || button->m_bEnabled == 0) return 1;
    Flip(window);
    RegisterToggledWindow(window);
    // Played for opening and closing alike, but not when the lock or the button refused the
    // toggle.
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(button->m_nClickSound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate);
    return 1;
}

int JFieldSceneAB::TogglePranWindow() {
    SControl* window = ControlById(kPranWindow);
    if (window == nullptr) return 1;
    // Without a named Pran the window is hidden rather than flipped, so one still open after the
    // Pran was taken off closes on the next toggle. Registering it afterwards also clears it as
    // the active window.
    if (!HasNamedPran()) {
        window->Show(0);
        RegisterToggledWindow(window);
        return 1;
    }
    Flip(window);
    SControl* character = Bound(*this, m_pCharacterWnd, kCharacterWindow);
    // With both windows open they meet at the middle of the screen, the character window on the
    // left. On a 1024 by 768 buffer, a character window 300 wide and 500 high goes to x 212 and
    // the Pran window to x 512, both at y 134. The character window's height sets y for both.
    if (window->m_bVisible != 0 && field_ui::Shown(character)) {
        const int w = BackBufferWidth(), h = BackBufferHeight();
        const auto y = static_cast<int16_t>((h - character->m_sH) / 2);
        character->SetPosition(static_cast<int16_t>(w / 2 - character->m_sW), y);
        window->SetPosition(static_cast<int16_t>(w / 2), y);
    }
    RegisterToggledWindow(window);
    // The side window goes down with the Pran window; opening the Pran window does not bring it
    // up.
    if (window->m_bVisible == 0) field_ui::Hide(ControlById(kPranSideWindow));
    return 1;
}

int JFieldSceneAB::TogglePranPanel15185() {
    SControl* panel = ControlById(kPranPanel);
    if (panel == nullptr) return 1;
    if (!HasPran()) {
        panel->Show(0);
        RegisterToggledWindow(panel);
        return 1;
    }
    Flip(panel);
    RegisterToggledWindow(panel);
    // The panel is put against the right edge of the Pran window, using that window's position
    // even while it is hidden. Without that window the panel keeps its old place.
    SControl* window = ControlById(kPranWindow);
    if (panel->m_bVisible != 0 && window != nullptr)
        panel->SetPosition(static_cast<int16_t>(window->m_sX + window->m_sW), window->m_sY);
    return 1;
}

int JFieldSceneB::TalkToOwnPran() {
    if (m_bPranTalkBlocked != 0 || IsControlShown(kWindow9825) || IsControlShown(kWindow9841)) return 1;
    if (m_cEventMode1099 >= 0 && m_cEventMode1099 <= 4) return 1;
    TalkToNpc(static_cast<unsigned>(OwnCharacterId + kPranIdOffset));
    SetPranInteractionMode(1);
    if (g_pFModManager != nullptr && g_pFModManager->m_bMusicOn != 0)
        g_pFModManager->PlayBGM(kPranTalkMusic, 1);
    return 1;
}

int JFieldSceneAB::ToggleSkillWindow() {
    if (LockRefuses(*this)) return 1;
    // Runs before the skill window is looked up or flipped, so window 10241 closes whether the
    // skill window opens, closes or does not exist.
    CloseWindow10241();
    SControl* window = m_pSkillWnd != nullptr ? m_pSkillWnd : NewerOrOlder(10065, 9985);
    if (window == nullptr) return 1;
    Flip(window);
    if (window->m_bVisible != 0) {
        // The value is taken from the record at each opening, before the list is refreshed. Hiding
        // the window leaves the stored value as it was.
        m_wSkillWindowPoints = OwnRecord().wSkillWindowValue;
        RegisterToggledWindow(window);
        RefreshSkillList(0);
    } else {
        RegisterToggledWindow(window);
    }
    return 1;
}

int JFieldSceneAB::OpenSkillResetWindow() {
    SControl* window = m_pSkillResetWnd != nullptr ? m_pSkillResetWnd : NewerOrOlder(19200, 18203);
    if (window == nullptr) return 1;
    const CharacterRecord& record = OwnRecord();
    // The window works on its own copy of the learned bits and points, so the character record
    // stays unchanged here. The copy's size sets the length, so the record's field must be at
    // least as large.
    std::memcpy(m_SkillResetBits, record.LearnedSkillBits, sizeof(m_SkillResetBits));
    m_sSkillResetPoints = record.sSkillPoints;
    // This opens and does not toggle: a call while the window is already open loads the copies
    // from the record again, then refreshes and centres it.
    window->Show(1);
    RefreshSkillResetWindow();
    window->SetPosition(static_cast<int16_t>((BackBufferWidth() - window->m_sW) / 2),
                        static_cast<int16_t>((BackBufferHeight() - window->m_sH) / 2));
    RegisterToggledWindow(window);
    return 1;
}

// Returns 0 when no skill was started and 1 when the cast began here; through a quick slot the
// result is that of ActivateQuickSlot. The click flag selects which of the two gates must be open.
int JFieldSceneAB::UseBasicSkill(int nClickFlag) {
    const CharacterRecord& record = OwnRecord();
    if (record.nHP < 1 || m_nBasicSkillGate[nClickFlag != 0 ? 1 : 0] == 0) return 0;
    // While a Pran interaction is on, the click passes an empty target instead of using a skill.
    if (g_nPranInteractionMode != 0) {
        SelectTarget(nullptr);
        return 0;
    }
    // A class byte from the server outside the six families has no basic skill.
    const int family = record.cClass / 10;
    // The sign needs its own test because division rounds toward zero: class -5 would give family
    // 0 and pass. Class 23 gives family 2, whose basic skill is the first id of the third block of
    // kSkillsPerFamily ids.
    if (record.cClass < 0 || family >= 6) return 0;
    const int basicSkill = family * field_rules::kSkillsPerFamily + 1;
    // A quick slot that holds the basic skill is preferred, and the first match ends the search.
    // The direct cast below is for a skill that lies in no slot.
    for (int slot = 0; slot < kHotKeyEntries; ++slot) {
        const uint32_t word = field_rules::QuickSlotWord(record, slot);
        if (HotKeySlotKind(word) == kSkillHotKeyKind && HotKeySlotId(word) == basicSkill)
            return ActivateQuickSlot(slot);
    }
    if (CanStartSkill(basicSkill) == 0) return 0;
    BeginSkillCast(basicSkill);
    ClearQuickSlotSelection();
    return 1;
}

void JFieldSceneAB::SelectTabOf4(int nTab) {
    if (nTab < 0 || nTab >= kTabCount) return;
    // The tab is marked and stored before the table is consulted, so the selection changes even
    // when there is no value to show; the text then keeps its old content.
    for (int k = 0; k < kTabCount; ++k) field_ui::SetSelected(m_pTeleportTabs[k], k == nTab ? 1 : 0);
    m_nTabOf4 = nTab;
    // Each group has four entries of 40 bytes, and the value is byte 21 of its entry. Group 2 with
    // tab 3 is entry 11, offset 461. The 64-bit arithmetic keeps a large group number from
    // overflowing before the range test, and a negative group is refused before the offset becomes
    // an index.
    const int64_t entry = int64_t{m_nTabGroup} * kTabCount + nTab;
    const int64_t offset = entry * kTabValueEntrySize + kTabValueByte;
    if (m_nTabGroup < 0 || offset >= static_cast<int64_t>(m_TabValueTable.size())) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", m_TabValueTable[static_cast<size_t>(offset)]);
    field_ui::SetText(ControlById(kTabValueText), text);
}

// Unlike the character, skill and menu windows, this toggle does not ask the action lock.
int JFieldSceneAB::ToggleHelpTopicsWindow() {
    SControl* window = NewerOrOlder(22576, 14337);
    if (window == nullptr) return 1;
    Flip(window);
    RegisterToggledWindow(window);
    return 1;
}
