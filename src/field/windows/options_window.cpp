// The options window (11521): the on/off pairs of its game page, the two volume sliders, the twelve
// drop-down choices and the buttons that write "config.txt", restore the defaults and close it.
// The options are the application's; the window shows and changes them, and they reach the disk
// only through the save button or a resolution choice.
#include <cstdio>
#include <span>
#include <string>

#include "base/app_state.h"
#include "base/fmod_manager.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "environment/terrain_settings.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/interface_binding.h"
#include "platform/fs/file_replace.h"
#include "render/texture_manager.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"

namespace {

constexpr int kOptionsWindow = 11521;
constexpr int kMusicSlider = 11652;
constexpr int kSoundSlider = 11655;
constexpr int kMusicNumber = 11653;
constexpr int kSoundNumber = 11656;
constexpr int kSaveButton = 11769;
constexpr int kDefaultsButton = 11770;
constexpr int kCloseButton = 11771;
constexpr int kCharacterOptionOn = 11564;
constexpr int kPranFaceOn = 11758;
constexpr int kResolutionNotice = 763;
constexpr int kMaxHumanNotice = 1635;
constexpr int kExtraResolutionText = 762;
constexpr uint32_t kRowColour = 0xFFDED9BE;
constexpr uint32_t kRowBackground = 0xFF535353;
constexpr int16_t kRowWidth = 138;
constexpr int16_t kRowHeight = 18;
// A list reports a click on a row with the left button's release.
constexpr int kListReleased = 2;

// The drop-downs in panel order: the caption is the base id, the button opening the drop-down
// base + 1, the drop-down panel base + 2 and its list base + 3.
enum Panel {
    kResolution,
    kMeshDetail,
    kTile,
    kFieldDistance,
    kObjectDistance,
    kAntialias,
    kReflection,
    kEffect,
    kShadow,
    kBlurEffect,
    kMaxHuman,
    kBlood,
    kPanelCount
};
struct Choice {
    int nBase;
    int GameOptions::*pOption;
    // The rows' texts (the resolution and antialias rows are made apart).
    int nTexts[7];
    int nTextCount;
};
constexpr Choice kChoices[kPanelCount] = {
    {11647, &GameOptions::Resolution, {}, kResolutionTableSize + 1},
    {11607, &GameOptions::MeshDetail, {889, 890, 891}, 3},
    {11632, &GameOptions::Tile, {889, 890, 891}, 3},
    {11617, &GameOptions::FieldDistance, {889, 890, 891, 892}, 4},
    {11622, &GameOptions::ObjectDistance, {889, 890, 891}, 3},
    {11642, &GameOptions::Antialias, {276}, 5},
    {11637, &GameOptions::Reflection, {276, 889, 890, 891}, 4},
    {11602, &GameOptions::Effect, {889, 891}, 2},
    {11612, &GameOptions::Shadow, {276, 889, 890, 891, 892}, 5},
    {11627, &GameOptions::BlurEffect, {276, 889, 890, 891}, 4},
    {11658, &GameOptions::MaxHuman, {1628, 1629, 1630, 1631, 1632, 1633, 1634}, 7},
    {25442, &GameOptions::Blood, {276, 2035}, 2},
};
// The antialias rows after "none": text 893 with the sample count.
constexpr int kAntialiasText = 893;

// The game page's on/off pairs: the on button pressed while the option is non-zero, the off button
// while it is zero. Two pairs show values kept elsewhere (no option member).
struct OptionPair {
    int nOn;
    int nOff;
    int GameOptions::*pOption;
};
constexpr OptionPair kPairs[] = {
    {11529, 11530, &GameOptions::MouseMove},
    {11544, 11545, &GameOptions::MouseAutoRun},
    {11550, 11549, &GameOptions::Mouse},
    {11534, 11535, &GameOptions::ChatBalloon},
    {11539, 11540, &GameOptions::PopupMsg},
    {11555, 11554, &GameOptions::ChatType},
    {11560, 11559, &GameOptions::HideHelp},
    {11574, 11575, &GameOptions::Camera},
    {kCharacterOptionOn, 11565, nullptr},
    {11579, 11580, &GameOptions::Guild},
    {11584, 11585, &GameOptions::Friend},
    {11589, 11590, &GameOptions::Nation},
    {11594, 11595, &GameOptions::Devir},
    {11569, 11570, &GameOptions::Pran},
    {11599, 11600, &GameOptions::FullScreen},
    {11518, 11519, &GameOptions::PranName},
    {11513, 11514, &GameOptions::QuestLog},
    {11508, 11509, &GameOptions::MailNotice},
    {kPranFaceOn, 11756, nullptr},
    {24978, 24980, &GameOptions::DamageShowToSys},
};

int PairValue(const OptionPair& pair) {
    if (pair.pOption != nullptr) return g_Options.*pair.pOption;
    if (pair.nOn == kCharacterOptionOn)
        return g_pObjectManager != nullptr ? g_pObjectManager->m_CharacterRecord.nOption : 0;
    return g_pTextureManager != nullptr ? g_pTextureManager->m_nPranFace : 0;
}

// The list row an option value stands on (-1 none), and the value a row gives.
int RowOfValue(Panel panel, int nValue) {
    if (panel == kResolution) {
        if (nValue == -1) return kResolutionTableSize;
        return nValue >= 0 && nValue < kResolutionTableSize ? nValue : -1;
    }
    return nValue >= 0 && nValue < kChoices[panel].nTextCount ? nValue : -1;
}
int ValueOfRow(Panel panel, int nRow) {
    return panel == kResolution && nRow == kResolutionTableSize ? -1 : nRow;
}

void RowText(Panel panel, int nRow, char* szOut, size_t nSize) {
    if (panel == kResolution && nRow < kResolutionTableSize) {
        const ScreenSize size = ResolutionTableEntry(nRow);
        std::snprintf(szOut, nSize, "%d %d", size.width, size.height);
    } else if (panel == kResolution) {
        std::snprintf(szOut, nSize, "%s", StrDef(kExtraResolutionText));
    } else if (panel == kAntialias && nRow > 0) {
        FormatTableText(szOut, nSize, StrDef(kAntialiasText), 1 << nRow);
    } else {
        std::snprintf(szOut, nSize, "%s", StrDef(kChoices[panel].nTexts[nRow]));
    }
}

// The panel whose drop-down button or list has this id, and which of the two it is.
bool FindChoice(int nControlId, Panel* pPanel, bool* pIsList) {
    for (int k = 0; k < kPanelCount; ++k) {
        const int offset = nControlId - kChoices[k].nBase;
        if (offset != 1 && offset != 3) continue;
        *pPanel = static_cast<Panel>(k);
        *pIsList = offset == 3;
        return true;
    }
    return false;
}

// value x 0.01 x 255, truncated: the sound manager's volume for a slider's percentage.
float VolumeOf(int nPercent) {
    return static_cast<float>(static_cast<int>(nPercent * 0.01 * 255));
}

}  // namespace

void JFieldSceneAB::WriteConfigFile() {
    std::string text;
    char line[64];
    for (const ConfigOptionKey& option : kConfigOptionKeys) {
        std::snprintf(line, sizeof(line), "[%s] %d\n", option.key, g_Options.*option.member);
        text += line;
    }
    // Written beside the old file and moved over it: a failed write keeps the old options.
    platform::fs::WriteFileReplacing(kConfigFileName,
                                     std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void JFieldSceneAB::FillOptionChoiceLists() {
    char text[kControlTextLimit + 1];
    for (int k = 0; k < kPanelCount; ++k) {
        const auto panel = static_cast<Panel>(k);
        SListBox* list = m_pOptionRowLists[k];
        if (list != nullptr) {
            list->Clear();
            for (int row = 0; row < kChoices[k].nTextCount; ++row) {
                RowText(panel, row, text, sizeof(text));
                list->AddItem(new SListBoxItem(text, kRowColour, 0, 0, kRowWidth, kRowHeight, 0,
                                               kRowBackground, 0, kAlignLeft));
            }
        }
        const int row = RowOfValue(panel, g_Options.*kChoices[k].pOption);
        if (row >= 0) {
            RowText(panel, row, text, sizeof(text));
            field_ui::SetText(m_pOptionRowTexts[4 + k], text);
        }
        field_ui::Hide(m_pOptionRowControls[k]);
    }
}

int JFieldSceneAB::RefreshGameOptionsPage() {
    for (const OptionPair& pair : kPairs) {
        const int value = PairValue(pair);
        field_ui::SetSelected(ControlById(pair.nOn), value != 0 ? 1 : 0);
        field_ui::SetSelected(ControlById(pair.nOff), value == 0 ? 1 : 0);
    }
    if (auto* music = dynamic_cast<SScrollBar*>(ControlById(kMusicSlider)))
        music->SetPosition(g_Options.Music);
    if (auto* sound = dynamic_cast<SScrollBar*>(ControlById(kSoundSlider)))
        sound->SetPosition(g_Options.SoundVolume);
    RefreshVolumeTexts();
    return 1;
}

void JFieldSceneAB::RefreshVolumeTexts() {
    char number[16];
    std::snprintf(number, sizeof(number), "%d", g_Options.Music);
    field_ui::SetText(ControlById(kMusicNumber), number);
    std::snprintf(number, sizeof(number), "%d", g_Options.SoundVolume);
    field_ui::SetText(ControlById(kSoundNumber), number);
}

int JFieldSceneAB::OnOptionsButton(int nControlId) {
    switch (nControlId) {
        case kSaveButton:
            WriteConfigFile();
            break;
        case kDefaultsButton:
            ResetOptionsToDefault();
            FillOptionChoiceLists();
            RefreshGameOptionsPage();
            break;
        case kCloseButton:
            field_ui::Hide(ControlById(kOptionsWindow));
            if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = nullptr;
            break;
        default:
            break;
    }
    return 1;
}

int JFieldSceneAB::OnOptionsSlider(int nControlId, int nEventCode) {
    auto* slider = dynamic_cast<SScrollBar*>(ControlById(nControlId));
    // A value the slider cannot hold changes nothing.
    if (slider == nullptr || nEventCode < 0 || nEventCode > slider->GetRange()) return 0;
    FModManager* sound = g_pFModManager;
    if (nControlId == kMusicSlider) {
        g_Options.Music = nEventCode;
        if (sound != nullptr && sound->m_bMusicOn != 0) {
            sound->m_fMusicVolume = VolumeOf(nEventCode);
            sound->SetBGMVolume();
        }
    } else if (nControlId == kSoundSlider) {
        g_Options.SoundVolume = nEventCode;
        if (sound != nullptr) {
            sound->m_fEffectVolume = VolumeOf(nEventCode);
            sound->SetEffectVolume();
        }
    } else {
        return 0;
    }
    RefreshVolumeTexts();
    return 1;
}

int JFieldSceneAB::OnOptionsChoice(int nControlId, int nEventCode) {
    Panel panel = kResolution;
    bool is_list = false;
    if (nEventCode == -1 || !FindChoice(nControlId, &panel, &is_list)) return 0;
    SListBox* list = m_pOptionRowLists[panel];
    if (!is_list) {
        if (list != nullptr) list->SetSelection(-1);
        for (int k = 0; k < kPanelCount; ++k) {
            if (k != panel) field_ui::Hide(m_pOptionRowControls[k]);
        }
        if (SControl* own = m_pOptionRowControls[panel]) own->Show(own->m_bVisible != 0 ? 0 : 1);
        return 1;
    }
    if (list == nullptr || list->m_nButtonState != kListReleased) return 0;
    SListBoxItem* row = list->GetItem(nEventCode);
    if (row == nullptr) return 0;
    field_ui::SetText(m_pOptionRowTexts[4 + panel], row->GetText());
    const int value = ValueOfRow(panel, nEventCode);
    g_Options.*kChoices[panel].pOption = value;
    list->SetSelection(-1);
    field_ui::Hide(m_pOptionRowControls[panel]);

    switch (panel) {
        case kResolution:
            WriteConfigFile();
            ShowNoticeText(kResolutionNotice);
            break;
        case kTile:
            if (g_pTextureManager != nullptr) {
                g_pTextureManager->ReleaseTileTextures();
                g_pTextureManager->BuildTileNames();
            }
            break;
        case kFieldDistance:
        case kObjectDistance: {
            // The terrain is never drawn nearer than the objects: the other choice follows.
            const bool field = panel == kFieldDistance;
            int& other = field ? g_Options.ObjectDistance : g_Options.FieldDistance;
            if (field ? value < other : other < value) {
                other = value;
                const Panel follower = field ? kObjectDistance : kFieldDistance;
                char text[kControlTextLimit + 1];
                if (RowOfValue(follower, value) >= 0) {
                    RowText(follower, value, text, sizeof(text));
                    field_ui::SetText(m_pOptionRowTexts[4 + follower], text);
                }
            }
            SetTerrainDetail();
            break;
        }
        case kBlurEffect:
            if (g_pApp != nullptr && g_pApp->m_pRenderDevice != nullptr) g_pApp->InitBlurEffect();
            break;
        case kMaxHuman:
            ShowNoticeText(kMaxHumanNotice);
            break;
        default:
            break;
    }
    return 1;
}
