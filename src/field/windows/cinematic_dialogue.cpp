// The cinematic view of conversations, cut-scene events and a character's first entry: the
// head-up display hidden, letterbox bars sliding in, the camera turned to the speaker and the
// dialogue shown page by page in the caption panel.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "data/npc_sources.h"
#include "data/object_manager_state.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "render/texture_manager.h"
#include "render/texture_set.h"
#include "scene/jscene.h"
#include "ui/scontrol.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"

using field_ui::CurrentScreen;
using field_ui::Place;
using field_ui::Screen;
using field_ui::SetText;

namespace {

// Runs conversations and the intro as a letterboxed view in place of the normal interface.
// BeginCinematic starts dialogue 0 and StartDialogue any other; both set the id and step first,
// then call ShowDialogueStep, which loads the record, has FocusDialogueSpeaker aim the camera and
// fills the caption lines. m_wDialogueStep carries the position between calls: a page that was
// filled leaves it at the first step not yet shown, or at 40, and the next call then shows the end
// page. PlayIntroCamera uses the same bars but follows a camera path and shows no dialogue.
constexpr int kRootPanel = 8192;
constexpr int kBottomBar = 12033;
constexpr int kTopBar = 12057;
constexpr int kSpeakerPage = 12046;
constexpr int kEndPage = 12047;
constexpr int kPortraitPanel = 12038;
constexpr int kPortraitFramePanel = 12065;
// Includes the portrait panel and its frame panel, so hiding this set hides the portrait too, and
// a portrait page has to show 12038 again afterwards.
constexpr int kSidePanels[] = {12038, 12063, 12064, 12065, 12066, 12067};
constexpr int kNextButton = 12055;
constexpr int kOtherButton = 12056;
constexpr int kIntroPanel = 12062;
constexpr int kCinemaPanel = 18833;
constexpr int kCaptionLines = 4;
// One past the last step index (39). It also serves as the mark for a finished dialogue, whatever
// the number of steps used.
constexpr int kFinishedStep = 40;
constexpr int kPortraitFrames = 12;
constexpr int kPortraitImage = 93;
constexpr int kPortraitTexture = 51;
constexpr int kFirstNpcId = 2048;
constexpr int kLastNpcId = 12287;
constexpr int kDefaultTalkMotion = 61;
constexpr int kIntroMusic = 10;
// Three quarters of a turn in radians (3π/2), from which a figure's facing is subtracted to get
// the camera yaw.
constexpr float kFacingYawBase = 4.712389f;
constexpr int kLineSize = 512;
constexpr int kFirstThirdForm = 111;
constexpr int kLastThirdForm = 116;

// The values are compared with the speaker byte of the dialogue record, so they must keep their
// numbers.
enum SpeakerKind { kSpeakerNpc = 0, kSpeakerOwn = 1, kSpeakerPortrait = 2, kSpeakerFocus = 3 };

// What a page reads of one of the record's 40 steps: its speaker kind, portrait frame, motion and
// continuation byte (the step's first text byte: an empty step ends the dialogue).
struct DialogueStep {
    int nKind;
    int nFrame;
    int nMotion;
    int nContinues;
};

// nStep must lie in 0..39. The cast keeps the text byte in 0..255 where char is signed, as the
// lead byte of a double-byte character would otherwise turn negative.
DialogueStep StepOf(const DialogRecord& record, int nStep) {
    const DialogLine& line = record.Line[nStep];
    return {line.byFocus, line.byEmoticon, line.byAnimation, static_cast<uint8_t>(line.szText[0])};
}

// The letterbox bars just outside the screen, from where the frame update slides them in.
void PlaceBarsOffScreen(JFieldSceneAB& scene) {
    // The top bar ends exactly at the upper edge, while the bottom bar starts a full bar height
    // below the lower one: with a screen height of 768 and a bar of 100 they go to y -100 and 868.
    const Screen screen = CurrentScreen();
    if (SControl* top = scene.ControlById(kTopBar)) Place(top, 0, -top->m_sH);
    if (SControl* bottom = scene.ControlById(kBottomBar)) Place(bottom, 0, screen.H + bottom->m_sH);
}

void PlaceCaptionPages(JFieldSceneAB& scene, int x) {
    Place(scene.ControlById(kSpeakerPage), x, 0);
    Place(scene.ControlById(kEndPage), x, 0);
}

// The character's attached display object (the companion figure) drawn at this scale.
void ScaleAttached(JHuman* pHuman, float fScale) {
    if (pHuman != nullptr && pHuman->m_pAttachedModel != nullptr)
        pHuman->m_pAttachedModel->m_vScale = D3DXVECTOR3(fScale, fScale, fScale);
}

// Every frame of the portrait image shows the own character's portrait texture.
void UseOwnPortraitTexture() {
    // This changes the shared texture set, not a copy, so the change outlasts the page. The Pran
    // branch of FocusDialogueSpeaker sets up the same image id for its own portrait.
    TextureSet* set =
        g_pTextureManager != nullptr ? g_pTextureManager->GetTextureSet(kPortraitImage) : nullptr;
    if (set == nullptr || !set->pFrames) return;
    for (int i = 0; i < set->nFrameCount; ++i) set->pFrames[i].nTexture = kPortraitTexture;
}

// Shows or hides a control of the cinematic view (missing ones are skipped).
void ShowCinemaControl(JFieldSceneAB& scene, int nId, bool bShow) {
    if (SControl* control = scene.ControlById(nId)) control->Show(bShow ? 1 : 0);
}

}  // namespace

void JFieldSceneAB::BeginCinematic() {
    ShowCinemaControl(*this, kRootPanel, false);
    ShowCinemaControl(*this, kBottomBar, true);
    ShowCinemaControl(*this, kTopBar, true);
    PlaceCaptionPages(*this, 0);
    for (int id : kSidePanels) ShowCinemaControl(*this, id, false);
    ShowCinemaControl(*this, kOtherButton, false);
    ShowCinemaControl(*this, kNextButton, true);
    m_dwLetterboxStart = GameTime();
    PlaceBarsOffScreen(*this);
    if (m_pHumanContainer != nullptr) m_pHumanContainer->ShowEquipmentEffectsAll(0);
    m_wDialogueId = 0;
    m_wDialogueStep = 0;
    ShowCinemaControl(*this, kSpeakerPage, true);
    ShowCinemaControl(*this, kEndPage, false);
    ShowDialogueStep();
    g_bCinematic = 1;
    if (JCamera* camera = CurrentCamera()) camera->SaveState(1);
    ShowCinemaControl(*this, kCinemaPanel, true);
    SelectTarget(nullptr);
    StopMovement();
}

void JFieldSceneB::PlayIntroCamera() {
    g_bSuppressZoneBanner = 0;
    LoadCameraPath(m_bFirstEntry != 0 ? "UI\\CamAction01" : "UI\\CamAction02");
    StartCameraPath(m_bFirstEntry != 0 ? 1 : 2);
    // The intro tints the screen green for a new character and red otherwise; the cut-scene's
    // end takes the tint off again, under the same condition.
    if (g_Options.BlurEffect != 0 && g_pBlur != nullptr) {
        const float green[3] = {0.5f, 0.7f, 0.5f};
        const float red[3] = {0.7f, 0.5f, 0.5f};
        const float* tint = m_bFirstEntry != 0 ? green : red;
        g_pBlur->m_bCustomTint = 1;
        std::copy(tint, tint + 3, g_pBlur->m_vTintA);
        std::copy(tint, tint + 3, g_pBlur->m_vTintB);
    }
    m_nActionTextStep = 0;
    ShowCinemaControl(*this, kRootPanel, false);
    ShowCinemaControl(*this, kBottomBar, true);
    ShowCinemaControl(*this, kTopBar, true);
    for (int id : kSidePanels) ShowCinemaControl(*this, id, false);
    ShowCinemaControl(*this, kNextButton, false);
    ShowCinemaControl(*this, kOtherButton, false);
    // The intro's own music holds until the cut-scene ends, so the zone music does not cut in.
    m_bBgmHold = -1;
    if (FModManager* sound = g_pFModManager; sound != nullptr && sound->m_bMusicOn)
        sound->PlayBGM(kIntroMusic, 1);
    m_dwLetterboxStart = GameTime();
    PlaceBarsOffScreen(*this);
    ShowCinemaControl(*this, kIntroPanel, true);
}

void JFieldSceneAB::StartDialogue(int nDialogue) {
    // An id no dialogue can have shows nothing rather than another dialogue.
    m_wDialogueId = nDialogue >= 0 && nDialogue <= INT16_MAX ? static_cast<int16_t>(nDialogue) : -1;
    m_wDialogueStep = 0;
    ShowDialogueStep();
}

namespace {

// The camera turned to one speaker of a dialogue page; false when the page ends there.
bool FocusDialogueSpeaker(JFieldSceneAB& scene, int nKind, int nFrame) {
    JCamera* camera = CurrentCamera();
    JHuman* focus = nullptr;
    float distance = 0;
    float pitch = 0;
    switch (nKind) {
        case kSpeakerNpc:
            if (scene.m_nTalkNpcId < kFirstNpcId || scene.m_nTalkNpcId > kLastNpcId) return false;
            focus = scene.FindHumanById(scene.m_nTalkNpcId);
            if (focus == nullptr) return false;
            distance = focus->BodyHeight() + 0.8f;
            break;
        case kSpeakerOwn:
            focus = scene.m_pMyHuman;
            distance = focus->BodyHeight() + 0.8f;
            break;
        case kSpeakerFocus:
            focus = camera != nullptr ? dynamic_cast<JHuman*>(camera->m_pTarget) : nullptr;
            if (focus != nullptr) distance = focus->BodyHeight() + 0.8f;
            break;
        case kSpeakerPortrait: {
            if (CurrentScreen().W < 1024) PlaceCaptionPages(scene, 60);
            if (nFrame < 0 || nFrame >= kPortraitFrames) return false;
            for (int id : {kPortraitPanel, kPortraitFramePanel}) {
                if (auto* panel = dynamic_cast<SPanel*>(scene.ControlById(id)))
                    panel->m_Sprite.nFrame = nFrame;
            }
            for (int id : kSidePanels) ShowCinemaControl(scene, id, false);
            if (scene.m_pOwnPran == nullptr) {
                UseOwnPortraitTexture();
                scene.m_bPortraitPage = 1;
                focus = scene.m_pMyHuman;
                distance = 1.5f;
                ScaleAttached(focus, 2.0f);
            } else {
                focus = scene.m_pOwnPran;
                const int pranItem = scene.OwnRecord().Equip[kEquipSlotPran].wItemId;
                const int look =
                    g_pObjectManager != nullptr ? g_pObjectManager->m_PranRecord.Equip[6].wItemId : 0;
                scene.SetPranPortraitImages(kPortraitImage, pranItem, look);
                const bool small = focus->m_cKind != 28;
                distance = focus->BodyHeight() + 0.2f;
                pitch = small ? -0.3f : -0.5f;
                float scale = small ? 0.2f : 0.3f;
                if (small) {
                    for (int id : kSidePanels) ShowCinemaControl(scene, id, true);
                    // A third-form Pran stands in its portrait panels instead of as a figure.
                    if (pranItem >= kFirstThirdForm && pranItem <= kLastThirdForm) {
                        distance -= 0.5f;
                        pitch = 0;
                        scale = 0;
                    }
                }
                ScaleAttached(focus, scale);
            }
            scene.LayoutPanels(scene.ControlById(12038), scene.ControlById(12063), scene.ControlById(12064),
                               scene.ControlById(12065), scene.ControlById(12066), scene.ControlById(12067));
            ShowCinemaControl(scene, kPortraitPanel, true);
            break;
        }
        default:
            break;
    }
    if (camera != nullptr && focus != nullptr) {
        camera->m_pTarget = focus;
        camera->m_fDistance = distance;
        camera->m_fYaw = kFacingYawBase - focus->m_fFacing;
        camera->m_fHeightOffset = pitch;
    }
    return true;
}

}  // namespace

void JFieldSceneAB::ShowDialogueStep() {
    if (m_pMyHuman == nullptr) return;
    for (int id : kSidePanels) ShowCinemaControl(*this, id, false);
    PlaceCaptionPages(*this, 0);
    if (m_wDialogueStep >= kFinishedStep || m_wDialogueStep < 0) {
        ShowCinemaControl(*this, kSpeakerPage, false);
        ShowCinemaControl(*this, kEndPage, true);
        return;
    }
    if (m_wDialogueId < 0) return;
    m_bPortraitPage = 0;
    for (SControl* line : m_pCinemaLines) {
        if (line != nullptr) SetText(line, " ");
    }
    LoadDialogRecord(static_cast<uint32_t>(m_wDialogueId));
    const DialogueStep first = StepOf(m_DialogRecord, m_wDialogueStep);

    if (m_bDialogueScript == 0) {
        ScaleAttached(m_pMyHuman, 1.0f);
        JCamera* camera = CurrentCamera();
        if (auto* current = camera != nullptr ? dynamic_cast<JHuman*>(camera->m_pTarget) : nullptr)
            current->ShowEquipmentEffects(0);
        if (!FocusDialogueSpeaker(*this, first.nKind, first.nFrame)) return;
        auto* focus = camera != nullptr ? dynamic_cast<JHuman*>(camera->m_pTarget) : nullptr;
        if (focus != nullptr) {
            focus->ShowEquipmentEffects(0);
            int motion = first.nMotion;
            if (motion <= 0 && focus->m_cKind != 28 && focus->m_cKind != 35) motion = kDefaultTalkMotion;
            if (motion > 0) focus->SetMotion(motion);
        }
    }

    // Up to four steps of this speaker, one a caption line; an empty step ends the dialogue.
    for (int line = 0; line < kCaptionLines && m_wDialogueStep < kFinishedStep; ++line) {
        const DialogueStep step = StepOf(m_DialogRecord, m_wDialogueStep);
        if (line > 0 && (step.nKind != first.nKind || step.nContinues == 0)) break;
        char text[kLineSize] = {};
        BuildTooltipText(text, static_cast<unsigned>(m_wDialogueId), static_cast<unsigned>(m_wDialogueStep),
                         kLineSize);
        if (m_pCinemaLines[line] != nullptr) SetText(m_pCinemaLines[line], text);
        ++m_wDialogueStep;
        if (step.nContinues == 0) m_wDialogueStep = kFinishedStep;
    }
    if (m_wDialogueStep < kFinishedStep && StepOf(m_DialogRecord, m_wDialogueStep).nContinues == 0)
        m_wDialogueStep = kFinishedStep;
}
