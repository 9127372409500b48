// The hot keys of the world: a key press with the modifier then held is matched against the
// translator's key table in a fixed order, and the first entry that matches runs its action (a
// window, a target, a quick slot, a party mark, a Pran or mount skill, the key settings). Also the
// capture of a new key in the key-settings window, its five pages of bindings and the row that waits
// for a key, the captions that show a key, and the camera keys of observer mode.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/battle_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_ab.h"
#include "navigation/auto_hunting.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/hotkey_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

constexpr int kKeySpace = 32;
constexpr int kKeyEnter = 13;
constexpr int kKeyY = 89;
constexpr int kKeyN = 78;
constexpr int kKeyShift = 16;
constexpr int kKeyLeftShift = 160;
constexpr int kKeyRightShift = 161;
constexpr int kKeyImePlaceholder = 229;
constexpr int kKeyMinus = 189;
constexpr int kKeyPad0 = 96;
constexpr int kKeyPad1 = 97;
constexpr int kKeyPad8 = 104;
constexpr int kKeyPad9 = 105;

constexpr int kWndPartyBlock = 11953;
constexpr int kWndYesNoPrompt = 17958;
constexpr int kWndKeySettings = 18048;
constexpr int kKeySettingsList = 18060;
constexpr int kHotKeyCaptionCount = 95;
constexpr int kWndSystem = 12801;
constexpr int kWndPartyMatchList = 16055;
constexpr int kWndPartyMatch = 22272;
constexpr int kWnd18823 = 18823;
constexpr int kWnd10017 = 10017;
constexpr int kWndTitles = 22433;
constexpr int kWndMailbox = 17297;
constexpr int kNpcTalkButton = 12056;
constexpr int kEditBoxKind = 16;
constexpr int kRequestKeySwap = 10;

constexpr int kTextNeedsValue = 99;
constexpr int kTextActionsLocked = 2130;
constexpr int kTextKeyNameless = 1373;
constexpr int kTextMoveKeyModifier = 1374;
constexpr int kBuffActionLock = 139;

constexpr DWORD kHudToggleSpacing = 1000;
constexpr DWORD kHudToggleSpacingEdition5 = 2000;
// Entries 0 to 5 are the movement keys: never dispatched, bound without a modifier only.
constexpr int kLastMoveEntry = 5;
// The first entry of each key-settings page; rows count from it.
constexpr int kKeyPageFirstEntry[5] = {0, 9, 27, 63, 85};
constexpr float kFlatSound = -100000.0f;

// The caption controls of the scene (m_pHotKeyCaptionCtrls), by index: 19 balloon buttons for
// entries 63 to 81, then single controls, then 35 labels for entries 27 to 61.
constexpr int kFirstButtonEntry = 63;
constexpr int kButtonCount = 19;
constexpr int kFirstLabelEntry = 27;
constexpr int kLabelCount = 35;
// Entry 27 has its label at index 31 and entry 61 at index 65, right behind the single controls.
constexpr int kFirstLabelCaption = 31;
// A balloon shows the bare key name, while a named control keeps its own caption and gets the key
// appended in angle brackets.
enum class CaptionStyle { kBalloon, kNamed };
struct CaptionControl {
    int nEntry;
    int nIndex;
    CaptionStyle style;
};
// An entry may own several controls: 84 stands here twice, and 71 and 72 also have balloon buttons
// at indices 8 and 9. Index 28 is not used by this table.
constexpr CaptionControl kSingleCaptions[] = {
    {85, 19, CaptionStyle::kBalloon}, {84, 20, CaptionStyle::kNamed},   {84, 21, CaptionStyle::kNamed},
    {11, 22, CaptionStyle::kNamed},   {8, 23, CaptionStyle::kNamed},    {71, 24, CaptionStyle::kNamed},
    {72, 25, CaptionStyle::kNamed},   {89, 26, CaptionStyle::kBalloon}, {91, 27, CaptionStyle::kBalloon},
    {93, 29, CaptionStyle::kBalloon}, {94, 30, CaptionStyle::kBalloon},
};
// The all-entries form leaves the labels and the balloons of entries 93 and 94 as they are.
bool RewrittenByAll(int nEntry) {
    return nEntry != 93 && nEntry != 94;
}

// The main-menu item whose click sound a window toggle plays.
struct SoundedToggle {
    int nEntry;
    int nMenuItem;
    int (JFieldSceneAB::*pToggle)();
};
// Row order matters when two entries share a key: ProcessHotKey stops at the first bound row.
constexpr SoundedToggle kSoundedToggles[] = {
    {67, 4148, &JFieldSceneAB::ToggleInventoryWindow}, {65, 4146, &JFieldSceneAB::ToggleCharacterWindow},
    {66, 4147, &JFieldSceneAB::ToggleSkillWindow},     {68, 4162, &JFieldSceneAB::TogglePranWindow},
    {69, 4163, &JFieldSceneAB::TogglePranPanel15185},  {70, 4194, &JFieldSceneAB::ToggleQuestWindow},
    {74, 4179, &JFieldSceneAB::ToggleGuildWindow},     {73, 4178, &JFieldSceneAB::ToggleTerritoryWindow},
    {75, 4180, &JFieldSceneAB::TogglePartyWindow},     {71, 4210, &JFieldSceneAB::ToggleMapWindow},
    {72, 4211, &JFieldSceneAB::OnVisibleWorldMap},     {77, 4226, &JFieldSceneAB::ToggleFriendWindow},
};
constexpr int kPartyMatchEntry = 78;
constexpr int kPartyMatchMenuItem = 4227;

// Window toggles without a sound, in table order after the sounded ones.
struct PlainToggle {
    int nEntry;
    int (JFieldSceneAB::*pToggle)();
};
constexpr PlainToggle kPlainToggles[] = {
    {64, &JFieldSceneAB::ToggleWindow9809},    {63, &JFieldSceneAB::TogglePremiumShop},
    {85, &JFieldSceneAB::ShowMenuMessage4132}, {81, &JFieldSceneAB::ToggleHelpTopicsWindow},
    {82, &JFieldSceneAB::OpenLeaveMenu},       {76, &JFieldSceneAB::ToggleDungeonTimeWindow},
    {79, &JFieldSceneAB::ToggleWindow16641},
};

EventTranslatorState* Keys() {
    return g_pEventTranslator;
}

// The key sits in the low byte and the modifier in the next one: key 89 with modifier 2 gives 89 +
// 512 = 601. Table lookups, key names and list rows all use this layout.
int KeyWord(int nKey, int nModifier) {
    return (nKey & 0xFF) | ((nModifier & 0xFF) << 8);
}

void PlayMenuClick(JFieldSceneAB& scene, int nMenuItem) {
    if (g_pFModManager == nullptr) return;
    if (auto* button = dynamic_cast<SButton*>(scene.ControlById(nMenuItem)))
        g_pFModManager->PlaySound(button->m_nClickSound, 0, kFlatSound, kFlatSound, kFlatSound);
}

// Flips a window's visibility; shown, it becomes the container's active window.
void FlipActive(JFieldSceneAB& scene, SControl* pWindow) {
    // Visibility is read again after the flip, so hiding a window leaves the container's active
    // window as it was.
    pWindow->Show(pWindow->m_bVisible != 0 ? 0 : 1);
    if (pWindow->m_bVisible != 0 && scene.m_pControlContainer != nullptr)
        scene.m_pControlContainer->m_pActiveWindow = pWindow;
}

void Notice(JFieldSceneAB& scene, const char* szText) {
    if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(szText, 0, 0, 3000);
}

bool OwnCharacterBuffed(JFieldSceneAB& scene, int nAbility) {
    CharacterRecord& record = scene.OwnRecord();
    return BASE_GetBuffAbility(&record, nAbility) != 0;
}

}  // namespace

int JFieldSceneAB::ProcessHotKey(int nKey) {
    if (m_bEntryWait != 0) return 1;
    if (g_bObserverMode != 0) {
        OnObserverKey(nKey);
        return 0;
    }
    const SControl* focus = m_pControlContainer != nullptr ? m_pControlContainer->m_pFocus : nullptr;
    if (focus != nullptr && focus->m_nKind == kEditBoxKind) return 1;
    if (g_bMovingServer != 0 || g_nPranInteractionMode != 0) return 1;
    if (g_bCinematic != 0) {
        if (nKey == kKeySpace) OnNpcTalkButton(kNpcTalkButton);
        return 1;
    }
    if (IsControlShown(kWndYesNoPrompt)) {
        if (nKey == kKeyEnter || nKey == kKeyY) {
            AcceptYesNoPrompt();
            return 1;
        }
        if (nKey == kKeyN) {
            ControlById(kWndYesNoPrompt)->Show(0);
            return 1;
        }
    }
    EventTranslatorState* keys = Keys();
    if (keys == nullptr) return 0;
    const auto bound = [&](int nEntry) { return keys->IsHotKey(nEntry, nKey); };
    const DWORD now = GameTime();

    if (bound(13)) {
        if (!IsControlShown(kWndPartyBlock)) SelectTarget(m_pMyHuman);
        return 1;
    }
    for (int entry = 14; entry <= 18; ++entry) {
        if (!bound(entry)) continue;
        if (!IsControlShown(kWndPartyBlock)) SelectPartyMemberRow(entry - 14);
        return 1;
    }
    if (bound(10) && TargetInFront(1) == 1) return 1;
    if (bound(9) && TargetInFront(0) == 1) return 1;
    if (bound(8) && (m_dwHotKey8NextTime == 0 || static_cast<int32_t>(now - m_dwHotKey8NextTime) >= 0)) {
        ToggleHudButton8242();
        m_dwHotKey8NextTime = now + (g_nEdition == 5 ? kHudToggleSpacingEdition5 : kHudToggleSpacing);
    }
    if (bound(11)) {
        auto* button = m_pAutoAttackButton;
        const bool hunting = m_pAutoHunting != nullptr && m_pAutoHunting->m_bRunning != 0;
        if (button != nullptr && !hunting) SetAutoAttackButton(button->m_bSelected != 0 ? 0 : 1);
        return 1;
    }
    if (bound(12)) return RequestTargetOfTarget();
    for (const SoundedToggle& toggle : kSoundedToggles) {
        if (!bound(toggle.nEntry)) continue;
        PlayMenuClick(*this, toggle.nMenuItem);
        return (this->*toggle.pToggle)();
    }
    if (bound(kPartyMatchEntry)) {
        PlayMenuClick(*this, kPartyMatchMenuItem);
        if (m_bPmRegistered != 0) {
            if (SControl* list = ControlById(kWndPartyMatchList)) {
                SControlContainer* container = m_pControlContainer;
                if (list->m_bVisible != 0) {
                    list->Show(0);
                    if (container != nullptr) container->m_pActiveWindow = ControlById(kWndPartyMatch);
                } else {
                    list->Show(1);
                    if (container != nullptr) container->m_pActiveWindow = nullptr;
                }
            }
        }
        return TogglePartyMatchWindow();
    }
    for (const PlainToggle& toggle : kPlainToggles) {
        if (bound(toggle.nEntry)) return (this->*toggle.pToggle)();
    }
    if (bound(89)) {
        if (SControl* window = ControlById(kWnd18823)) FlipActive(*this, window);
        return 1;
    }
    if (bound(90)) {
        if (SControl* window = ControlById(kWnd10017)) {
            if (OwnRecord().nPoint1 <= 0) {
                ShowNoticeText(kTextNeedsValue);
                window->Show(0);
            } else {
                FlipActive(*this, window);
            }
        }
        return 1;
    }
    if (bound(93)) {
        if (SControl* window = ControlById(kWndTitles)) {
            window->Show(window->m_bVisible != 0 ? 0 : 1);
            if (window->m_bVisible != 0 && static_cast<uint8_t>(m_cTitleTab) == 255)
                RefreshTitleList(1, 0, 0);
            if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
        }
        return 1;
    }
    if (bound(94)) {
        if (OwnCharacterBuffed(*this, kBuffActionLock)) {
            ShowNoticeText(kTextActionsLocked);
        } else if (m_pAutoHunting != nullptr) {
            m_pAutoHunting->Show(m_pAutoHunting->IsShown() ? 0 : 1);
        }
        return 1;
    }
    if (bound(91)) {
        if (ControlById(4230) != nullptr) {
            if (IsControlShown(kWndMailbox))
                CloseWindow17297();
            else
                OpenMailbox();
        }
        return 1;
    }
    if (bound(80)) {
        ToggleMenuWindow18620();
        return 1;
    }
    // The mount keys act only while riding; on foot the key (Space by default) goes on to the
    // later rows and to the scene.
    for (int entry : {6, 62}) {
        const JHuman* own = m_pMyHuman;
        if (!bound(entry) || own == nullptr || own->m_nHP <= 0 || own->m_sMountIndex < 0) continue;
        UseMountSkill(entry == 6 ? 0 : 1);
        return 1;
    }
    for (int entry = 27; entry <= 58; ++entry) {
        if (bound(entry)) return ActivateQuickSlot(entry - 27);
    }
    for (int entry = 19; entry <= 26; ++entry) {
        if (bound(entry)) return MarkPartyTarget(entry - 19);
    }
    for (int entry = 59; entry <= 61; ++entry) {
        if (!bound(entry)) continue;
        UsePranQuickSkill(entry - 59);
        return 1;
    }
    if (bound(83)) return OpenHotKeySettings();

    // The keypad keys act whatever the table says, without a modifier only.
    if (keys->m_nModifier != kModifierNone) return 0;
    if (nKey >= kKeyPad1 && nKey <= kKeyPad8) return ActivateQuickSlot(nKey - kKeyPad1);
    const int pran = nKey == kKeyPad9 ? 0 : nKey == kKeyPad0 ? 1 : nKey == kKeyMinus ? 2 : -1;
    if (pran < 0) return 0;
    UsePranQuickSkill(pran);
    return 1;
}

// The table is copied before any edit is possible, since CancelHotKeySettings writes this copy
// back. The page last chosen is then rebuilt, and 255 and -1 mark that no swap and no capture is
// under way.
int JFieldSceneAB::OpenHotKeySettings() {
    if (g_pEventTranslator != nullptr)
        std::memcpy(m_HotKeyBackup, g_pEventTranslator->m_HotKey, sizeof(m_HotKeyBackup));
    SelectHotKeyPreset(m_RequestInputs.nKeyPage);
    m_RequestInputs.nHotKeyTarget = 255;
    m_RequestInputs.nHotKeySource = 255;
    m_sHotKeyCaptureMarks[0] = m_sHotKeyCaptureMarks[1] = -1;
    SControl* window = ControlById(kWndKeySettings);
    if (window != nullptr) {
        window->Show(1);
        if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
    }
    if (m_pControlContainer != nullptr) {
        if (SControl* list = ControlById(kKeySettingsList)) m_pControlContainer->SetFocus(list);
    }
    if (SControl* system = ControlById(kWndSystem)) system->Show(0);
    return 1;
}

// ---- the key-binding pages of the settings window ----

namespace {

constexpr int kKeyPages = 5;
constexpr int16_t kBindingRowWidth = 400;
constexpr int16_t kBindingRowHeight = 23;
constexpr uint32_t kWaitingForKey = 0xFF00;

// The table entries page p lists, in order.
int PageEntries(JFieldSceneAB& scene, int nPage, int (&entries)[kHotKeyCount]) {
    int n = 0;
    const auto range = [&](int first, int last) {
        for (int entry = first; entry <= last; ++entry) entries[n++] = entry;
    };
    switch (nPage) {
        case 0:
            range(0, g_nEdition == 5 ? 7 : 8);
            break;
        case 1:
            range(9, 26);
            break;
        case 2:
            range(27, 62);
            break;
        case 3:
            range(63, 84);
            range(89, 90);
            if (scene.ControlById(4230) != nullptr) entries[n++] = 91;
            if (scene.ControlById(4149) != nullptr) entries[n++] = 93;
            if (scene.ControlById(4150) != nullptr) entries[n++] = 94;
            break;
        case 4:
            range(85, 88);
            break;
        default:
            break;
    }
    return n;
}

uint32_t BoundKey(int nEntry) {
    const EventTranslatorState* keys = Keys();
    if (keys == nullptr || nEntry < 0 || nEntry >= kHotKeyCount) return 0;
    const HotKeyEntry& code = keys->m_HotKey[nEntry];
    return static_cast<uint32_t>(KeyWord(code.byKey, code.byModifier));
}

SListBoxUIHotKeyItem* BindingRow(SListBox* pList, int nRow) {
    if (pList == nullptr || nRow < 0 || nRow >= pList->m_sCount) return nullptr;
    return dynamic_cast<SListBoxUIHotKeyItem*>(pList->GetItem(nRow));
}

}  // namespace

// Rebuilds the page's rows from the live key table, so edits made since the window opened show up.
// A page outside 0 to 4 changes nothing.
int JFieldSceneAB::SelectHotKeyPreset(int nPage) {
    if (nPage < 0 || nPage >= kKeyPages) return 1;
    m_RequestInputs.nKeyPage = nPage;
    for (int k = 0; k < kKeyPages; ++k)
        SetTabButtonLook(dynamic_cast<SButton*>(m_pHotKeyControls[k]), k == nPage);
    // The rows are about to be replaced, so a capture waiting on one of them ends here.
    m_sHotKeyCaptureMarks[0] = -1;
    SListBox* list = m_pHotKeyPresetList;
    if (list == nullptr) return 1;
    list->Clear();
    int entries[kHotKeyCount];
    const int count = PageEntries(*this, nPage, entries);
    for (int i = 0; i < count; ++i) {
        auto* row =
            new SListBoxUIHotKeyItem(entries[i], BoundKey(entries[i]), kBindingRowWidth, kBindingRowHeight);
        list->AddItem(row);
    }
    list->SetTopIndex(0);
    if (list->m_pScrollBar != nullptr) list->m_pScrollBar->SetPosition(0);
    return 1;
}

int JFieldSceneAB::SetKeyBindingRow(int nRow, uint16_t wCode) {
    SListBoxUIHotKeyItem* row = BindingRow(m_pHotKeyPresetList, nRow);
    return row != nullptr ? row->SetKey(wCode) : 1;
}

// The selected row is the one waiting for a key: the row of the page holding the entry the capture
// waits for.
int JFieldSceneAB::SelectKeyBindingRow(int nRow) {
    SListBox* list = m_pHotKeyPresetList;
    if (BindingRow(list, nRow) == nullptr) return 1;
    const int waiting = m_sHotKeyCaptureMarks[0];
    // Only one row may wait at a time, so the earlier one gets its bound key text back. It is
    // found by its entry number, because the mark holds an entry and not a row.
    if (waiting >= 0) {
        SListBoxUIHotKeyItem* previous = nullptr;
        for (int i = 0; i < list->m_sCount && previous == nullptr; ++i) {
            SListBoxUIHotKeyItem* row = BindingRow(list, i);
            if (row != nullptr && row->m_sAction == waiting) previous = row;
        }
        // When the waiting entry is not on this page the whole page is rebuilt instead, which also
        // resets the mark to -1.
        if (previous == nullptr || waiting >= kHotKeyCount)
            SelectHotKeyPreset(m_RequestInputs.nKeyPage);
        else
            previous->SetKey(BoundKey(waiting));
    }
    // The row is fetched only now, since a rebuild above replaces the row objects and a pointer
    // taken earlier would be stale.
    SListBoxUIHotKeyItem* row = BindingRow(list, nRow);
    if (row == nullptr) return 1;
    m_sHotKeyCaptureMarks[0] = row->m_sAction;
    row->SetKey(kWaitingForKey);
    return 1;
}

// Close, cancel and the escape key drop the window's edits: the table is put back as the window
// found it.
void JFieldSceneAB::CancelHotKeySettings() {
    if (EventTranslatorState* keys = Keys())
        std::memcpy(keys->m_HotKey, m_HotKeyBackup, sizeof(m_HotKeyBackup));
    for (int n = 0; n < kHotKeyCaptionCount; ++n) UpdateHotKeyCaption(n);
    if (SControl* window = ControlById(kWndKeySettings)) window->Show(0);
    m_RequestInputs.nHotKeyTarget = 255;
    m_RequestInputs.nHotKeySource = 255;
}

int JFieldSceneAB::OnHotKeyCapture(int nKey, int nModifier) {
    const int entry = m_sHotKeyCaptureMarks[0];
    if (entry < 0 || m_sHotKeyCaptureMarks[1] >= 0 || nKey == kKeyImePlaceholder) return 0;
    const SControl* focus = m_pControlContainer != nullptr ? m_pControlContainer->m_pFocus : nullptr;
    if (focus != nullptr && focus->m_nKind == kEditBoxKind) return 1;
    // A row outside the table can take no key; the capture ends.
    if (entry >= kHotKeyCount) {
        m_sHotKeyCaptureMarks[0] = -1;
        return 1;
    }
    if (nKey == kKeyShift || nKey == kKeyLeftShift || nKey == kKeyRightShift) nModifier = kModifierShift;
    if (entry <= kLastMoveEntry && nModifier != kModifierNone) {
        ShowNoticeText(kTextMoveKeyModifier);
        return 1;
    }
    const int code = KeyWord(nKey, nModifier);
    char name[128] = {};
    if (GetKeyName(static_cast<uint32_t>(code), name, 0, sizeof(name)) == 0) {
        char text[256];
        FormatTableText(text, sizeof(text), StrDef(kTextKeyNameless), name);
        Notice(*this, text);
        return 1;
    }
    EventTranslatorState* keys = Keys();
    const int other = keys != nullptr ? keys->FindHotKey(code, entry) : -1;
    if (other < 0) {
        int page = 0;
        while (page + 1 < static_cast<int>(std::size(kKeyPageFirstEntry)) &&
               entry >= kKeyPageFirstEntry[page + 1])
            ++page;
        SetKeyBindingRow(entry - kKeyPageFirstEntry[page], static_cast<uint16_t>(code));
        if (keys != nullptr) {
            keys->m_HotKey[entry].byKey = static_cast<uint8_t>(nKey);
            keys->m_HotKey[entry].byModifier = static_cast<uint8_t>(nModifier);
        }
        UpdateHotKeyCaption(entry);
        m_sHotKeyCaptureMarks[0] = m_sHotKeyCaptureMarks[1] = -1;
        return 1;
    }
    m_sHotKeyCaptureMarks[1] = static_cast<int16_t>(other);
    // The box's answer swaps the two bindings: it reads the row and the entry that holds the key.
    m_RequestInputs.nHotKeyTarget = entry;
    m_RequestInputs.nHotKeySource = other;
    const int index =
        m_pMsgBox != nullptr ? m_pMsgBox->ShowRequest(kRequestKeySwap, nModifier, nKey, 0) : kNoRequestBox;
    if (index >= 0 && index < kRequestBoxCount && m_pControlContainer != nullptr) {
        if (SControl* box = m_pMsgBox->m_pBox[index]) {
            m_pControlContainer->m_pActiveWindow = box;
            m_pControlContainer->SetFocus(box);
        }
    }
    return 1;
}

void JFieldSceneAB::UpdateHotKeyCaption(int nEntry) {
    const EventTranslatorState* keys = Keys();
    if (keys == nullptr) return;
    const bool all = nEntry < 0 || nEntry >= kHotKeyCount;
    const auto nameOf = [&](int entry, char* out, size_t size) {
        const HotKeyEntry& code = keys->m_HotKey[entry];
        GetKeyName(static_cast<uint32_t>(KeyWord(code.byKey, code.byModifier)), out, 0,
                   static_cast<int>(size));
    };
    const auto write = [&](SControl* control, int entry, CaptionStyle style) {
        auto* button = dynamic_cast<SButton*>(control);
        if (button == nullptr) return;
        char name[128] = {};
        nameOf(entry, name, sizeof(name));
        if (style == CaptionStyle::kBalloon) {
            button->SetBalloonText(name);
            return;
        }
        // The button's own text is what stands before an earlier key name.
        char own[sizeof(button->m_Sprite.szCaption) + 1] = {};
        std::memcpy(own, button->m_Sprite.szCaption, sizeof(button->m_Sprite.szCaption));
        if (char* cut = std::strstr(own, " <")) *cut = '\0';
        char caption[sizeof(own) + sizeof(name) + 4];
        std::snprintf(caption, sizeof(caption), "%s <%s>", own, name);
        button->SetText(caption);
    };

    for (int k = 0; k < kButtonCount; ++k) {
        if (all || nEntry == kFirstButtonEntry + k)
            write(m_pHotKeyCaptionCtrls[k], kFirstButtonEntry + k, CaptionStyle::kBalloon);
    }
    for (const CaptionControl& c : kSingleCaptions) {
        if (all ? RewrittenByAll(c.nEntry) : nEntry == c.nEntry)
            write(m_pHotKeyCaptionCtrls[c.nIndex], c.nEntry, c.style);
    }
    if (all || nEntry < kFirstLabelEntry || nEntry >= kFirstLabelEntry + kLabelCount) return;
    if (auto* label =
            dynamic_cast<SText*>(m_pHotKeyCaptionCtrls[kFirstLabelCaption + nEntry - kFirstLabelEntry])) {
        char name[128] = {};
        nameOf(nEntry, name, sizeof(name));
        label->SetText(name);
    }
}

// The lookup runs from the battle room's kind to a battlefield record, from its preset id for the
// observer slot to a camera record, and from the key to a point in that record. A step without a
// result returns before the camera's eye moves.
int JFieldSceneAB::OnObserverKey(int nKey) {
    if (g_bObserverMode == 0) return 0;
    // The first record is the fallback when no record has the number of the current kind.
    const BattlefieldRecord* field = &g_Battlefield[0];
    for (const BattlefieldRecord& record : g_Battlefield) {
        if (record.nNumber == m_nBattleRoomKind) {
            field = &record;
            break;
        }
    }
    // The preset ids stand one per battlefield slot from +36; a slot past them has no preset.
    constexpr int kPresetSlots = (sizeof(BattlefieldRecord) - offsetof(BattlefieldRecord, nField36)) / 4;
    // The bound keeps the four-byte read below inside the record: slot 3, for instance, reads 12
    // bytes past nField36.
    if (m_nObserverSlot < 0 || m_nObserverSlot >= kPresetSlots) return 0;
    int32_t presetId = 0;
    std::memcpy(
        &presetId,
        reinterpret_cast<const uint8_t*>(field) + offsetof(BattlefieldRecord, nField36) + 4 * m_nObserverSlot,
        sizeof(presetId));
    const BFCamRecord* preset = nullptr;
    for (const BFCamRecord& record : m_BFCamRecords) {
        if (record.byMapKey == presetId) {
            preset = &record;
            break;
        }
    }
    if (preset == nullptr) return 0;
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera == nullptr) return 1;
    static_assert(sizeof(camera->m_fFreeBox) == sizeof(preset->nCameraValues));
    // The box is copied before the key is looked up, so it takes effect even when the key has no
    // point.
    std::memcpy(camera->m_fFreeBox, preset->nCameraValues, sizeof(camera->m_fFreeBox));

    const float* point = nullptr;
    const float* angles = nullptr;
    // A key of -1 asks for the preset's default view instead of a lettered point.
    if (nKey == -1) {
        point = preset->fDefaultPoint;
        angles = preset->fDefaultValues;
    } else {
        // The key's position in the letter string is the index of its point: the third letter
        // picks Points[2]. Zero is kept out because strchr would find the string's terminator,
        // which is no point.
        const char* found = nKey > 0 && nKey < 256 ? std::strchr(kBFCamPointLetters, nKey) : nullptr;
        if (found == nullptr || *found == '\0') return 1;
        const BFCamPoint& chosen = preset->Points[found - kBFCamPointLetters];
        point = chosen.fPosition;
        angles = chosen.fValues;
    }
    // The target is dropped only once a point is certain, so a key without one leaves the
    // selection alone.
    SelectTarget(nullptr);
    camera->m_bFreeMode = 1;
    camera->SetEye(D3DVECTOR{point[0], point[1], point[2]}, angles[0], angles[1]);
    return 1;
}
