// The character-selection scene's life: construction, the interface, the world and the models, the
// cameras, the mouse and Escape, and the frame.
#include "scene/sel_char_scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/login_state.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "base/world_entry.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/server_tables.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/ui_tables.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jsky.h"
#include "environment/jsun_moon.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/math_constants.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

// Builds the selection scene and runs it frame by frame. InitializeScene lays out the controls,
// sets up the world and the places, and then feeds the stored list through TakeCharacterList, the
// same path a list from the server takes. One container holds two groups of models: class previews
// from index 0 and the account's characters from kSlotModel0, with PlaySelectCamera deciding which
// group is seen. SelectedCharacterSlot, m_nSelectedClass and m_dwStoryStart steer what mouse,
// Escape, frame step and drawing do. The functions near the end turn list entries and item numbers
// into labels and shown numbers.
constexpr const char* kSlotPlacesFile = "UI\\SelPos.bin";
// The selection stands in a world of this many units a side.
constexpr float kWorldSide = 4096.0f;

constexpr int kNoticePanelHeight = 42;
constexpr int kDialogSlotDelete = 1;
constexpr int kDialogSlotOption = 2;
constexpr float kModelHeight = 0.93f;
constexpr int kHairBase = 7700;
constexpr int kHairChoices = 24;
constexpr int kTextClassName = 20;
constexpr int8_t kSelectionWalkSpeed = 40;
constexpr int kSelectionMusic = 0;
constexpr int kStoryImageFrames = 4;
constexpr float kCloseUpLift[kClassModels] = {0.55f, 0.4f, 0.45f, 0.45f, 0.45f, 0.22f};
constexpr float kCloseUpMin = 1.4f;
constexpr float kCloseUpMax = 2.8f;
constexpr DWORD kHoldRampMs = 101;
constexpr int kPinShufflePasses = 5;

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// Divides by the length, so the vector may not be zero; (-5, -1, 5) has length 7.14 and becomes
// about (-0.70, -0.14, 0.70).
void SetLightDirection(float x, float y, float z) {
    if (g_pRenderDevice == nullptr) return;
    const float length = std::sqrt(x * x + y * y + z * z);
    g_pRenderDevice->m_vKeyLightDir = D3DXVECTOR3(x / length, y / length, z / length);
}

// A control missing from the layout arrives here as null and is passed over.
void PlaceAt(SControl* control, int x, int y) {
    if (control != nullptr) control->SetPosition(ToControlCoord(x), ToControlCoord(y));
}

void SizeTo(SControl* control, int w, int h) {
    if (control != nullptr) control->SetSize(ToControlCoord(w), ToControlCoord(h));
}

}  // namespace

// Leaves no selection and no Pran record from an earlier visit. The notice panel is made here
// rather than in the layout, and only if there is a control container.
JSelCharScene::JSelCharScene() {
    m_nSceneID = kSceneSelChar;
    SelectedCharacterSlot = -1;
    if (g_pTimerManager != nullptr) g_pTimerManager->SetSpeed(1.0f);
    if (g_pObjectManager != nullptr) {
        std::memset(&g_pObjectManager->m_PranRecord, 0, sizeof(g_pObjectManager->m_PranRecord));
        g_pObjectManager->m_dwPranRecordWord = 0;
    }
    if (m_pControlContainer != nullptr) {
        // 80 pixels at a height of 768, scaled: a height of 1080 gives 112.
        const int16_t y =
            ToControlCoord(static_cast<int64_t>(static_cast<float>(BackBufferHeight()) / 768.0f * 80.0f));
        auto* panel = new SMessagePanel(0, y, ToControlCoord(BackBufferWidth()), kNoticePanelHeight);
        panel->SControl::Show(0);
        panel->m_bInteractive = 0;
        m_pControlContainer->AddControl(panel);
        m_pNoticePanel = panel;
    }
    if (g_pFModManager != nullptr) g_pFModManager->StopAll();
}

JSelCharScene::~JSelCharScene() {
    DeleteAndNull(&m_pSky);
    // The keypad code the login kept moves on, so that it no longer matches a PIN chosen from it.
    for (int i = 0; i < 4; ++i) LoginPinPrefix[i] = static_cast<char>(LoginPinPrefix[i] + i + 1);
    // A global flag that outlives the scene, so it has to be dropped here.
    g_bStoryRunning = 0;
}

DWORD JSelCharScene::Now() const {
    return GameTime();
}

SControl* JSelCharScene::Find(int nId) const {
    return m_pControlContainer != nullptr ? m_pControlContainer->FindControl(nId) : nullptr;
}

void JSelCharScene::Show(int nId, bool bShown) {
    if (SControl* control = Find(nId)) control->Show(bShown ? 1 : 0);
}

bool JSelCharScene::Shown(int nId) const {
    const SControl* control = Find(nId);
    return control != nullptr && control->m_bVisible != 0;
}

void JSelCharScene::Notice(const char* szText) {
    if (m_pNoticePanel == nullptr) return;
    m_pNoticePanel->ShowNotice(szText, 0, 0, 3000);
    m_pNoticePanel->SControl::Show(1);
}

void JSelCharScene::NoticeText(int nText) {
    Notice(StrDef(nText));
}

// Points into the stored list itself, so a write through it changes CharacterListRecord; a slot
// out of range gives null.
CharacterListEntry* JSelCharScene::Entry(int nSlot) {
    if (nSlot < 0 || nSlot >= kCharacterSlots) return nullptr;
    return reinterpret_cast<CharacterListEntry*>(CharacterListRecord + offsetof(MSG_CharacterList, Entries)) +
           nSlot;
}

// The cast only reuses the range check in Entry; with nothing selected the slot is -1 and the
// result null.
const CharacterListEntry* JSelCharScene::SelectedEntry() const {
    return const_cast<JSelCharScene*>(this)->Entry(SelectedCharacterSlot);
}

JHuman* JSelCharScene::Model(int nIndex) const {
    return m_pHumanContainer != nullptr ? m_pHumanContainer->GetHuman(nIndex) : nullptr;
}

// Returns 0 when a layout that exists gave no usable controls, and 1 otherwise. The interface
// comes before the list because taking the list shows and hides its controls.
int JSelCharScene::InitializeScene() {
    if (g_pRenderDevice != nullptr)
        g_pRenderDevice->m_dwClearColor = g_pRenderDevice->m_dwFogColor = 0xFFFFFFFF;
    const bool read = InitUI();
    char layout[64];
    std::snprintf(layout, sizeof(layout), "UI/SelCharScene%d.bin", g_nEdition);
    // A missing layout is left to the scene as before; an empty or broken one leaves controls out
    // that the way into the world needs.
    if (platform::fs::Exists(layout) && (!read || platform::fs::FileSize(layout) == 0)) {
        ReportFatal("%s: its content was refused, the selection layout %s", layout,
                    read ? "holds no controls" : "cannot be read whole");
        return 0;
    }
    InitWorld();
    // BuildCharacterModels stands the models on m_Positions, and TakeCharacterList reads the
    // places again only after it, so they have to be loaded beforehand.
    LoadSlotPositions();
    TakeCharacterList(reinterpret_cast<const char*>(CharacterListRecord));
    JScene::InitializeScene();
    JBlur* blur = g_pBlur;
    if (blur != nullptr && g_Options.Effect != 0 && g_Options.BlurEffect != 0) blur->Enable();
    if (g_Options.Music != 0 && g_pFModManager != nullptr) g_pFModManager->PlayBGM(kSelectionMusic, 1);
    // The trail of a death in the world does not follow the player here.
    if (blur != nullptr) {
        blur->m_bTrailWanted = 0;
        blur->m_nStrength = 0;
    }
    SetLightDirection(-5.0f, -1.0f, 5.0f);
    if (g_pObjectManager != nullptr && g_pObjectManager->m_pFadePanel != nullptr)
        g_pObjectManager->m_pFadePanel->Show(0);
    return 1;
}

// Goes on when the layout cannot be read: a missing control is skipped and the result tells the
// caller. Sizes are scaled from a width of 1024.
bool JSelCharScene::InitUI() {
    char layout[64];
    std::snprintf(layout, sizeof(layout), "UI/SelCharScene%d.txt", g_nEdition);
    const bool read = LoadLayout(layout) != 0;

    const int width = BackBufferWidth();
    const int height = BackBufferHeight();
    // At a width of 1280, s is 1.25, the bars are 82 high and k, the gap under a button 42 high,
    // is 20.
    const float s = static_cast<float>(width) / 1024.0f;
    const int bar = static_cast<int>(66.0f * s);
    const int k = (bar - 42) / 2;

    SizeTo(Find(kSelTopBar), width, bar);
    PlaceAt(Find(kSelTopBar), 0, 0);
    SizeTo(Find(kSelBottomBar), width, bar);
    PlaceAt(Find(kSelBottomBar), 0, height - bar);
    for (int id : {kSelTopPanel, kSelBottomPanel}) {
        SizeTo(Find(id), width, 16);
        Show(id, false);
    }
    SizeTo(Find(kSelSelectionView), width, height);

    const int dialogs[2][2] = {{kSelDeletePanel, kDialogSlotDelete}, {kSelOptionPanel, kDialogSlotOption}};
    for (const auto& dialog : dialogs) {
        SControl* panel = Find(dialog[0]);
        if (panel == nullptr) continue;
        panel->Show(0);
        PlaceAt(panel, (width - panel->m_sW) / 2, static_cast<int>(150.0f * s));
        if (m_pControlContainer != nullptr) m_pControlContainer->m_pWindowSlots[dialog[1]] = panel;
    }
    Show(kSelCreationView, false);
    if (SControl* panel = Find(kSelClassPanel)) {
        panel->Show(0);
        PlaceAt(panel, width - panel->m_sW - 5, (height - panel->m_sH) / 2);
    }
    // The close-up buttons are grouped around this one: on and off share a spot, turning lies left
    // and right, zooming above and below.
    if (SControl* on = Find(kSelCloseUpOn)) {
        const int bottom = height - bar;
        const int x = (width - on->m_sW) / 2;
        const int y = bottom - 3 * on->m_sH;
        PlaceAt(on, x, y);
        PlaceAt(Find(kSelCloseUpOff), x, y);
        if (SControl* left = Find(kSelTurnLeft)) PlaceAt(left, x - left->m_sW, y);
        if (SControl* right = Find(kSelTurnRight)) PlaceAt(right, x + on->m_sW, y - 3);
        if (SControl* in = Find(kSelZoomIn)) PlaceAt(in, x, y - in->m_sH);
        PlaceAt(Find(kSelZoomOut), x, y + on->m_sH);
    }
    // Relies on the ids from kSelTurnLeft to kSelCloseUpOff being one run with the held buttons
    // first; FrameMove counts on the same order.
    for (int id = kSelTurnLeft; id <= kSelCloseUpOff; ++id) {
        Show(id, false);
        if (id <= kSelZoomOut) {
            if (auto* hold = dynamic_cast<SButton*>(Find(id))) hold->m_bReportsPress = 1;
        }
    }
    if (SControl* panel = Find(kSelCharacterPanel)) {
        panel->Show(0);
        PlaceAt(panel, width - panel->m_sW - 5, (height - panel->m_sH) / 2);
    }

    // A button 42 high on a screen of 1024 by 768 has k = 12 and lands at 768 - 42 - 12 = 714.
    auto bottom_y = [height, k](const SControl* control) { return height - control->m_sH - k; };
    SControl* create = Find(kSelCreate);
    SControl* start = Find(kSelStart);
    if (create != nullptr) PlaceAt(create, 5, bottom_y(create));
    for (int id : {kSelLeaveCreation, kSelBack}) {
        if (SControl* control = Find(id)) PlaceAt(control, width - control->m_sW - 5, bottom_y(control));
    }
    if (start != nullptr) {
        PlaceAt(start, (width - start->m_sW) / 2, bottom_y(start));
        start->Show(0);
    }
    if (SControl* remove = Find(kSelDelete)) {
        // Stands right after the create button, which must already be placed; without one it takes
        // the left edge.
        PlaceAt(remove, create != nullptr ? create->m_sX + create->m_sW : 5, bottom_y(remove));
        remove->Show(0);
    }
    if (SControl* cancel = Find(kSelCancelDelete)) {
        // Cancel takes the start button's spot, which works because SelectSlot shows at most one
        // of the two.
        if (start != nullptr) PlaceAt(cancel, start->m_sX, bottom_y(cancel));
        cancel->Show(0);
    }
    if (SControl* deselect = Find(kSelDeselect)) {
        if (start != nullptr) PlaceAt(deselect, start->m_sX + start->m_sW, bottom_y(deselect));
        deselect->Show(0);
    }
    Show(kSelCreateCharacter, false);
    Show(kSelResetCreation, false);

    for (int c = 0; c < kClassModels; ++c) {
        m_pClassInfo[c] = dynamic_cast<SListBox*>(Find(kSelClassInfo0 + c));
        if (m_pClassInfo[c] == nullptr) continue;
        m_pClassInfo[c]->Show(0);
        char file[32];
        // The files count from one, so class 0 reads CharInfo01.dat.
        std::snprintf(file, sizeof(file), "UI\\CharInfo%02d.dat", c + 1);
        LoadTextList(m_pClassInfo[c], file, 0);
    }

    for (int id : {kSelStoryCover, kSelStoryBlack}) {
        SizeTo(Find(id), width, height);
        Show(id, false);
    }
    // The bands are twice as wide as high and centred: 1024 by 768 leaves 128 above and below,
    // with the lower cover starting at 640.
    int band_y = (height - width / 2) / 2;
    for (int b = 0; b < kStoryImageFrames; ++b) {
        auto* band = dynamic_cast<SPanel*>(Find(kSelStoryBand0 + b));
        if (band == nullptr) continue;
        SizeTo(band, width, width / 2);
        PlaceAt(band, 0, band_y);
        band->SetFrame(b);
        band->Show(0);
    }
    if (SControl* above = Find(kSelStoryAbove)) {
        SizeTo(above, width, band_y);
        PlaceAt(above, 0, 0);
        above->Show(0);
    }
    if (SControl* below = Find(kSelStoryBelow)) {
        SizeTo(below, width, band_y);
        PlaceAt(below, 0, band_y + width / 2);
        below->Show(0);
    }
    m_pStoryList = dynamic_cast<SListBox*>(Find(kSelStoryList));
    if (m_pStoryList != nullptr) {
        m_pStoryList->Show(0);
        // Waits just below the screen, from where RunStory moves it up.
        PlaceAt(m_pStoryList, 0, height);
        LoadTextList(m_pStoryList, "UI\\Story.dat", 1);
        const int rows = m_pStoryList->m_sCount;
        // Sized after loading because the row count comes from the file: font height 16 and 50
        // rows give 20 * 50 * 2 = 2000.
        SizeTo(m_pStoryList, width, (m_nStoryFontHeight + 4) * rows * 2);
    }

    m_pPinPanel = dynamic_cast<SPanel*>(Find(kSelPinPanel));
    m_pPinCaption = dynamic_cast<SText*>(Find(kSelPinCaption));
    m_pPinMask = dynamic_cast<SText*>(Find(kSelPinMask));
    for (int d = 0; d < 10; ++d) {
        auto* digit = dynamic_cast<SButton*>(Find(kSelPinDigit0 + d));
        m_pPinDigits[d] = digit;
        if (digit == nullptr) continue;
        char caption[4];
        std::snprintf(caption, sizeof(caption), "%d", d);
        digit->SetText(caption);
        // Homes are taken from the layout before the first ShufflePin; read later they would
        // already be mixed.
        m_PinHome[d][0] = digit->m_sX;
        m_PinHome[d][1] = digit->m_sY;
    }
    if (m_pPinPanel != nullptr) {
        m_pPinPanel->Show(0);
        PlaceAt(m_pPinPanel, (width - m_pPinPanel->m_sW) / 2, (height - m_pPinPanel->m_sH) / 2);
    }
    ShufflePin();

    if (SControl* rename = Find(kSelRenamePanel)) {
        rename->Show(0);
        PlaceAt(rename, (width - rename->m_sW) / 2, (height - rename->m_sH) / 2);
    }
    m_pNameBox = dynamic_cast<SEditableText*>(Find(kSelNameBox));
    m_pDeleteNumberBox = dynamic_cast<SEditableText*>(Find(kSelDeleteNumberBox));
    m_pRenameBox = dynamic_cast<SEditableText*>(Find(kSelRenameBox));
    return read;
}

void JSelCharScene::InitWorld() {
    g_fFieldOfView = kSelectionFieldOfView;
    g_bSpecialArea = 0;
    // Sun and sky are made only if not yet there, and a failed allocation leaves null instead of
    // throwing.
    if (m_pSun == nullptr && (m_pSun = new (std::nothrow) JSun) != nullptr) m_pSun->InitObject();
    if (m_pSky == nullptr) m_pSky = new (std::nothrow) JSky;
    LoadMapNames(0);
    LoadZoneConnections(0);
    Warp(0, 4080, 4080, 0);
}

// Reads the places of all models, then dresses and places the class models. It runs again with
// each list taken, so the class models get new random hair each time.
void JSelCharScene::LoadSlotPositions() {
    std::memset(m_Positions, 0, sizeof(m_Positions));
    size_t got = 0;
    std::FILE* file = platform::fs::OpenFile(kSlotPlacesFile, "rb");
    if (file != nullptr) {
        // A short file places the records it holds; the others stay at the origin.
        got = std::fread(m_Positions, 1, sizeof(m_Positions), file);
        std::fclose(file);
    }
    int unusable = -1;
    int outside = -1;
    for (int i = 0; i < kSelectionModels; ++i) {
        SelPosition& position = m_Positions[i];
        // Tested first, because a value that is not a number fails every less-than or greater-than
        // test and would slip past the range check.
        if (!std::isfinite(position.fX) || !std::isfinite(position.fZ) || !std::isfinite(position.fFacing)) {
            position = SelPosition{};
            if (unusable < 0) unusable = i;
        } else if (outside < 0 && (position.fX < 0 || position.fX > kWorldSide || position.fZ < 0 ||
                                   position.fZ > kWorldSide)) {
            // Only noted for the log; unlike an unusable place, it is kept as read.
            outside = i;
        }
    }
    // Models at the origin or past the world stand where no view of the selection finds them.
    if (file == nullptr)
        WriteLog("%s: missing, the models stand at the origin\r\n", kSlotPlacesFile);
    else if (got < sizeof(m_Positions))
        WriteLog(
            "%s: its content was refused, it holds %zu of %zu bytes; the places it lacks are the "
            "origin\r\n",
            kSlotPlacesFile, got, sizeof(m_Positions));
    else if (unusable >= 0)
        WriteLog("%s: its content was refused, place %d is not a number; it is the origin\r\n",
                 kSlotPlacesFile, unusable);
    else if (outside >= 0)
        WriteLog("%s: its content was refused, place %d lies outside the world\r\n", kSlotPlacesFile,
                 outside);
    for (int j = 0; j < kClassModels; ++j) {
        JHuman* model = Model(j);
        if (model == nullptr) continue;
        model->m_nId = j + 10;
        // Row 0 is the face: class 2 gets item 30, the first of its five.
        model->SetEquip(0, 10 * j + 10, 0);
        model->SetEquip(1, kHairBase + platform::Rand() % kHairChoices, 0);
        model->SetEquip(2, 0, 0);
        // Rows 3 to 5 use g_ItemIndex[1] to [3], 120 items apart per class: row 3 of class 2 is
        // g_ItemIndex[1] + 240 + g_CCEG[2].
        for (int row = 3; row <= 5; ++row)
            model->SetEquip(row, g_ItemIndex[row - 2] + 120 * j + g_CCEG[j], 0);
        model->BuildModel();
        const SelPosition& at = m_Positions[j];
        model->m_fFacing = at.fFacing;
        model->SetAngleNow(0, at.fFacing, 0);
        model->SetPosition(at.fX, kModelHeight, at.fZ);
        model->m_NameLabel.SetText(StrDef(kTextClassName + j));
        model->m_cMoveSpeed = kSelectionWalkSpeed;
    }
}

// Brings the slot models in line with the stored list; m_Positions has to be loaded and the names
// ended beforehand.
void JSelCharScene::BuildCharacterModels() {
    const int64_t now = static_cast<int64_t>(platform::GetWallClockSeconds());
    for (int b = 0; b < kCharacterSlots; ++b) {
        const int index = kSlotModel0 + b;
        CharacterListEntry* entry = Entry(b);
        // An empty name marks a free slot; its model is removed unless its skin type says it is
        // already free.
        if (entry->szName[0] == '\0') {
            if (m_pHumanContainer != nullptr && Model(index) != nullptr &&
                Model(index)->m_sSkinType != kFreeSkinType)
                m_pHumanContainer->Remove(index, 0);
            continue;
        }
        JHuman* model = Model(index);
        if (model == nullptr) continue;
        for (int row = 0; row < 8; ++row) {
            // Two values share a byte, the even row in the low half: Refine[1] = 0x73 gives row 2
            // a 3 and row 3 a 7.
            const int refine = (entry->Refine[row / 2] >> ((row % 2) * 4)) & 0x0F;
            model->SetEquip(row, entry->sEquipment[row] >= 0 ? entry->sEquipment[row] : 0, refine);
        }
        model->m_nId = b;
        model->BuildModel();
        const SelPosition& at = m_Positions[index];
        model->m_fFacing = at.fFacing;
        model->SetAngleNow(0, at.fFacing, 0);
        model->SetPosition(at.fX, kModelHeight, at.fZ);
        char name[sizeof(entry->szName) + 1] = {};
        std::memcpy(name, entry->szName, sizeof(entry->szName));
        model->m_NameLabel.SetText(name);
        model->SetBodyShape(entry->Shape[0], entry->Shape[1], entry->Shape[2], 1);
        model->ApplySetEffects(model->FindCompleteSet());
        const SlotLabel label = DeletionLabel(*entry, now);
        model->m_TitleLabel.SetText(label.szText);
        // Zero means no colour asked for, so the title keeps the one it has.
        if (label.dwColor != 0) model->m_TitleLabel.SetColor(label.dwColor);
    }
}

// Takes a list from the server or the stored one and puts the scene back to its opening state: no
// selection, no class chosen, keypad and buttons hidden, general camera.
void JSelCharScene::TakeCharacterList(const char* pMsg) {
    // Copying the record onto itself is skipped, as memcpy does not allow overlapping ranges.
    if (pMsg != reinterpret_cast<const char*>(CharacterListRecord))
        std::memcpy(CharacterListRecord, pMsg, sizeof(CharacterListRecord));
    MSG_CharacterList list;
    std::memcpy(&list, CharacterListRecord, sizeof(list));
    g_nAccountNumber = static_cast<int32_t>(list.dwAccountNumber);
    // Texts from the server end within their fields.
    for (int b = 0; b < kCharacterSlots; ++b) Entry(b)->szName[sizeof(Entry(b)->szName) - 1] = '\0';
    PutClassModelsBack();
    BuildCharacterModels();
    PlaySelectCamera(-1);
    LoadSlotPositions();
    m_nPreviousClass = m_nSelectedClass;
    m_nSelectedClass = -1;
    SelectedCharacterSlot = -1;
    for (int id : {kSelClassPanel, kSelCreateCharacter, kSelResetCreation, kSelDelete, kSelCancelDelete,
                   kSelStart, kSelDeselect})
        Show(id, false);
    if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
    int used = 0;
    // Used slots are those with a name; once all are taken, the create frame disappears.
    for (int b = 0; b < kCharacterSlots; ++b) used += Entry(b)->szName[0] != '\0' ? 1 : 0;
    Show(kSelCreateFrame, used < kCharacterSlots);
    if (g_pObjectManager != nullptr) g_pObjectManager->StopEventScene(0);
}

// -1 plays the general path, -2 only resets the camera, and a slot number plays its own path aimed
// at its model. Every call, whatever the view, also shows the slot models and hides the class
// models.
void JSelCharScene::PlaySelectCamera(int nView) {
    SetLightDirection(-5.0f, -1.0f, 5.0f);
    JCamera* camera = Camera();
    if (nView == -1) {
        LoadCameraPath("UI\\SelCamAction");
        StartCameraPath(0);
    } else if (nView == -2) {
        if (camera != nullptr) camera->Reset();
    } else if (nView >= 0 && nView < kCharacterSlots) {
        char path[32];
        std::snprintf(path, sizeof(path), "UI\\SelCamAction%d", nView);
        LoadCameraPath(path);
        if (camera != nullptr) {
            camera->m_fLookAtX = m_Positions[kSlotModel0 + nView].fX;
            camera->m_fLookAtZ = m_Positions[kSlotModel0 + nView].fZ;
        }
        StartCameraPath(0);
    }
    for (int j = 0; j < kSelectionModels; ++j) {
        JHuman* model = Model(j);
        if (model == nullptr) continue;
        const bool shown = j >= kSlotModel0;
        model->m_bShown.store(shown ? 1 : 0);
        // Only the bit of value 2 changes: set on hidden models, cleared on shown ones, the rest
        // kept.
        model->m_byControl = static_cast<uint8_t>(shown ? model->m_byControl & ~2u : model->m_byControl | 2u);
    }
}

// Works only in the close-up of a chosen class and keeps the distance from 1.4 to 2.8: 2.75 plus
// 0.1 ends at 2.8.
void JSelCharScene::SetCameraPreset(float fDelta) {
    JCamera* camera = Camera();
    if (!m_bCloseUp || m_nSelectedClass < 0 || camera == nullptr) return;
    camera->m_fDistance = std::fmin(std::fmax(camera->m_fDistance + fDelta, kCloseUpMin), kCloseUpMax);
}

void JSelCharScene::RotatePreview(float fAngle) {
    JHuman* model = m_nSelectedClass >= 0 ? Model(m_nSelectedClass) : nullptr;
    if (model == nullptr) return;
    model->m_fFacing += fAngle;
    model->SetAngleNow(0, model->m_fFacing, 0);
}

void JSelCharScene::MovePreview(float fAmount) {
    SetCameraPreset(fAmount);
}

void JSelCharScene::StepPreviewCamera(int nDirection) {
    SetCameraPreset(nDirection > 0 ? -0.1f : 0.1f);
}

// Action 1 turns the chosen class to the angle kPi and starts its motion; action 2 gives the class
// left behind its own facing again.
void JSelCharScene::OnCameraPathEnd(int nEndAction) {
    JScene::OnCameraPathEnd(nEndAction);
    if (nEndAction == 1) {
        if (JHuman* model = m_nSelectedClass >= 0 ? Model(m_nSelectedClass) : nullptr) {
            model->m_fFacing = kPi;
            model->SetAngleNow(0, kPi, 0);
            model->SetMotion(39);
        }
    } else if (nEndAction == 2) {
        if (JHuman* model = m_nPreviousClass >= 0 ? Model(m_nPreviousClass) : nullptr) {
            model->m_fFacing = m_Positions[m_nPreviousClass].fFacing;
            model->SetAngleNow(0, model->m_fFacing, 0);
        }
    }
}

// The first click on a character selects it, the second on the same one enters the world or opens
// the rename. While one is selected, a click on another is consumed without effect.
int JSelCharScene::OnMouse(int nMessage, int nKeyState, int x, int y) {
    if (JScene::OnMouse(nMessage, nKeyState, x, y) != 0) return 1;
    if (CurrentSceneState() != kSceneSelChar || m_dwStoryStart != 0) return 0;
    if (nMessage != kLeftButtonUp || Shown(kSelDeletePanel) || m_pPickedHuman == nullptr) return 0;
    for (int j = 0; j < kSelectionModels; ++j) {
        if (Model(j) != m_pPickedHuman) continue;
        if (m_bCreationView && j < kClassModels) {
            if (m_nSelectedClass < 0) ChooseClass(j);
        } else if (!m_bCreationView && j >= kSlotModel0) {
            const int slot = j - kSlotModel0;
            // A release on the bottom bar belongs to its buttons, not to a model behind it.
            const SControl* bar = Find(kSelBottomBar);
            if (bar != nullptr && y >= bar->m_sY) return 0;
            if (SelectedCharacterSlot < 0) {
                SelectSlot(slot);
            } else if (SelectedCharacterSlot == slot) {
                const CharacterListEntry* entry = Entry(slot);
                // The placeholder test comes first; past it, a deletion time, due or not, keeps
                // the click from entering.
                if (IsPlaceholderName(entry->szName)) {
                    OpenRename();
                } else if (entry->nDeleteTime == 0) {
                    EnterWorld();
                }
            }
        }
        return 1;
    }
    return 0;
}

int JSelCharScene::OnChar(int nChar, int nKeyData) {
    return JScene::OnChar(nChar, nKeyData);
}

// Escape closes one thing at a time. The order of the tests decides which: with the option panel
// open over the class panel, the option panel goes first.
int JSelCharScene::OnCommand(int nCommand) {
    if (JScene::OnCommand(nCommand) != 0) return 1;
    if (nCommand != kCommandEscape) return 0;
    if (Shown(kSelRenamePanel)) {
        Show(kSelRenamePanel, false);
        m_bRenameMode = 0;
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    } else if (m_dwStoryStart != 0) {
        // Before kStorySkipMs has passed, Escape is consumed without effect.
        if (Now() - m_dwStoryStart > kStorySkipMs) {
            SendEnterWorld();
            if (g_pFModManager != nullptr) g_pFModManager->StopBGM();
        }
    } else if (Shown(kSelOptionPanel)) {
        Show(kSelOptionPanel, false);
        m_nCreationOption = 0;
    } else if (Shown(kSelClassPanel)) {
        ResetCreationView();
    } else if (Shown(kSelCreationView)) {
        LeaveCreationView();
    } else if (Shown(kSelCharacterPanel)) {
        Deselect();
    } else if (Shown(kSelSelectionView)) {
        OnControlEvent(kSelBack, kButtonLeftClick);
    }
    return 1;
}

int JSelCharScene::FrameMove(DWORD dwTime) {
    if (g_pRenderDevice != nullptr) {
        D3DXVECTOR3& light = g_pRenderDevice->m_vKeyLightDir;
        const float length = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
        if (length > 0) light = D3DXVECTOR3(light.x / length, light.y / length, light.z / length);
    }
    RunStory(dwTime);
    JScene::FrameMove(dwTime);
    UpdateAreaFlags();
    // The hold buttons: a short hold moves slowly, a long one fast.
    for (int i = 0; i < 4; ++i) {
        if (m_dwHoldStart[i] == 0) continue;
        const DWORD held = dwTime - m_dwHoldStart[i];
        // Per frame, 50 ms gives 0.005, and from 101 ms on the value jumps to a steady 0.05.
        const float x = 0.0001f * static_cast<float>(held < kHoldRampMs ? held : 500);
        switch (kSelTurnLeft + i) {
            case kSelTurnLeft:
                RotatePreview(x);
                break;
            case kSelTurnRight:
                RotatePreview(-x);
                break;
            case kSelZoomIn:
                if (m_bCloseUp) MovePreview(0.1f * x);
                break;
            default:
                if (m_bCloseUp) MovePreview(-0.2f * x);
                break;
        }
    }
    // A character leaving the account or locked by its PIN stands dark: its model's diffuse,
    // ambient and emissive colours are cleared after the characters' own lighting set them.
    for (int b = 0; b < kCharacterSlots; ++b) {
        const CharacterListEntry* entry = Entry(b);
        // Any deletion time darkens the model, even one already due; empty slots are passed over.
        if (entry->szName[0] == '\0' || (entry->nDeleteTime == 0 && !PinLocked(*entry))) continue;
        JHuman* model = Model(kSlotModel0 + b);
        if (model == nullptr || model->m_pSkinModel == nullptr) continue;
        D3DMATERIAL9& material = model->m_pSkinModel->m_Material;
        // Alpha is not touched, only the three colour parts.
        for (D3DCOLORVALUE* colour : {&material.Diffuse, &material.Ambient, &material.Emissive})
            colour->r = colour->g = colour->b = 0;
    }
    return 1;
}

int JSelCharScene::Render() {
    if (m_dwStoryStart != 0) return 1;
    for (int j = 0; j < kSelectionModels; ++j) {
        JHuman* model = Model(j);
        if (model != nullptr && model->m_pSkinModel != nullptr) model->m_pSkinModel->m_fBrightness = 1.0f;
    }
    if (m_pCurrentGround == nullptr) return 1;
    JScene::Render();
    return 1;
}

// ---- the character list's rules ----

SlotLabel DeletionLabel(const CharacterListEntry& entry, int64_t tNow) {
    // Starts as empty text with colour 0, which is returned for an ordinary character. A deletion
    // time wins over a PIN lock.
    SlotLabel label{};
    if (entry.nDeleteTime != 0) {
        const int64_t when = entry.nDeleteTime;
        if (when <= tNow) {
            std::snprintf(label.szText, sizeof(label.szText), "%s", StrDef(1207));
        } else {
            // tm counts months from zero, so month 0 is written 01; day and hour are not padded.
            const std::tm t = EditionLocalTime(&when);
            std::snprintf(label.szText, sizeof(label.szText), "%s : %d/%02d/%d %d:%02d", StrDef(1201),
                          t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
        }
    } else if (PinLocked(entry)) {
        std::snprintf(label.szText, sizeof(label.szText), "%s", StrDef(g_nEdition == 6 ? 1912 : 861));
        label.dwColor = 0xFFFF0000;
    }
    return label;
}

// Reads at most 16 bytes for the length, so a name without an end is not overrun. "-12" is a
// placeholder, "-abc" and "abc" are not.
bool IsPlaceholderName(const char* szName) {
    const size_t length = strnlen(szName, 16);
    return szName[0] == '-' && (length < 4 || length > 14);
}

// Locks from the third failure on, in edition 6 from the fifth.
bool PinLocked(const CharacterListEntry& entry) {
    return entry.cPinFailures > (g_nEdition == 6 ? 4 : 2);
}

// Four items make one style: 7709 is offset 9, and 9 / 4 + 1 = 3. Adding 24 keeps items below the
// base positive, so 7699 counts as offset 23 and style 6.
int HairStyleNumber(int nHair) {
    return ((nHair - kHairBase) % kHairChoices + kHairChoices) % kHairChoices / 4 + 1;
}

int HairColourNumber(int nHair) {
    const ItemRecord* item = game_tables::FindItem(nHair);
    return item != nullptr ? item->sAppearanceB[0] : 0;
}

// Class 1 with face 23: 23 - 10 - 5 = 8, and 8 % 5 + 1 = 4. The result stays within 1 to 5.
int FaceNumber(int nFace, int nClass) {
    return ((nFace - 10 * nClass - 5) % 5 + 5) % 5 + 1;
}

// Moves by four items, one style, and wraps: forward from 7721 is 25 % 24 = 1, so 7701, and back
// from 7701 is 21, so 7721. Only the sign of nStep counts, and zero goes back.
int StepHairStyle(int nHair, int nStep) {
    const int from = nStep > 0 ? nHair - 7696 : nHair - 7680;
    return (from % kHairChoices + kHairChoices) % kHairChoices + kHairBase;
}

// Wraps within the five faces of the class: for class 1, one step on from 24 gives 20 and one back
// from 20 gives 24.
int StepFace(int nFace, int nClass, int nStep) {
    const int first = 10 * nClass + 10;
    return first + ((nFace - first + nStep) % 5 + 5) % 5;
}

// Clears the entry and deals the digit buttons onto the homes that InitUI stored. Swapping keeps
// slot a permutation, so no two digits are given the same home.
void JSelCharScene::ShufflePin() {
    ClearPin();
    int slot[10];
    for (int i = 0; i < 10; ++i) slot[i] = i;
    for (int pass = 0; pass < kPinShufflePasses; ++pass) {
        for (int p = 0; p < 10; ++p) std::swap(slot[p], slot[platform::Rand() % 10]);
    }
    for (int i = 0; i < 10; ++i) {
        if (m_pPinDigits[i] != nullptr)
            m_pPinDigits[i]->SetPosition(m_PinHome[slot[i]][0], m_PinHome[slot[i]][1]);
    }
}
