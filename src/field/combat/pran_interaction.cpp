// The Pran interaction mode: a full-screen close view of the own Pran in four forms (a plain view,
// the tint editor, the Pran panel view and the touch game), its tool choice, step setter, caption
// lines, cursor, gauges and the caption panel's placement.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/app_state.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "environment/jcamera.h"
#include "field/combat/pran_touch.h"
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"

namespace {

using S = JFieldSceneAB;

constexpr float kThreeHalfPi = 4.712389f;
// The field of view while the mode is open. Leaving writes kDefaultView outright, so the value in
// force before entry is not brought back.
constexpr float kNearView = 0.1f;
constexpr float kDefaultView = 0.28f;
// The camera's saved marker while the interaction mode holds it.
constexpr int32_t kPranCameraMarker = 2;
constexpr int kInterfaceRoot = 8192;
constexpr int kCharacterBottomWindow = 12033;
constexpr int kViewWindow = 15148;
constexpr int kTintWindows[3] = {18705, 18721, 18737};
constexpr int kTintLabel = 18706;
constexpr int kBrightnessSelector = 18741;
constexpr int kHueSelector = 18739;
constexpr int kPranPanel = 14929;
constexpr int kTouchWindows[3] = {20224, 20229, 20285};
// The tool buttons have consecutive ids, 20233 to 20238, because leaving the mode hides them by
// adding 0 to 5 to this one.
constexpr int kFirstToolButton = 20233;
constexpr int kToolButtons = 6;
constexpr int kTouchGaugePanel = 20230;
constexpr int kProgressImage = 20232;
constexpr int kPortraits[2] = {20263, 20261};
constexpr int kWideImages[2] = {20288, 20289};
// The count of 16-bit dialogue ids read from one touch record: one for caption kind 0, four each
// for kinds 1 and 2, and one each for kinds 3 and 4.
constexpr int kCaptionKinds = 11;
constexpr int kCaptionLineSize = 512;
constexpr int kGiftMotion = 66;

// Cursor numbers of the scene's cursor table.
constexpr int kDefaultCursor = 0;
constexpr int kHand = 7;
constexpr int kTongs0 = 8;
constexpr int kTongs1 = 9;
constexpr int kPerfume0 = 10;
constexpr int kPerfume1 = 11;
constexpr int kHammer0 = 12;
constexpr int kHammer1 = 13;
constexpr int kButterfly = 14;
constexpr int kGloves0 = 15;
constexpr int kGloves1 = 16;

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

int TouchValue() {
    return g_pObjectManager != nullptr ? g_pObjectManager->m_PranRecord.cInteraction : 0;
}

void ShowId(S& s, int nId, bool bShow) {
    field_ui::Show(s.ControlById(nId), bShow ? 1 : 0);
}

// The camera's eye height offset by the Pran's model type, for the plain view and for the close
// forms; the orbit's own height offset stays as it is.
float ViewHeight(int nType, bool bClose) {
    switch (nType) {
        case 28:
            return bClose ? 0.0f : -0.3f;
        case 35:
            return bClose ? 0.15f : -0.1f;
        case 90:
            return bClose ? 0.4f : 0.2f;
        default:
            return bClose ? 0.48f : 0.3f;
    }
}

}  // namespace

// The item id in the own Pran slot decides which tool is accepted and which caption row is used.
// Without an object manager it is 0, which no tool accepts.
int PranKind(S& s) {
    return g_pObjectManager != nullptr ? s.OwnRecord().Equip[kEquipSlotPran].wItemId : 0;
}

// Picks where the game goes on from, both when a tool is chosen and when the heart has finished.
// Below 100 it waits for a touch (step 0); from 100 on it starts the gift (step 22), or closes the
// mode through step 25 if the bag has no empty slot.
void StartPranTouchStep(S& s) {
    if (TouchValue() < 100) {
        s.m_nPranTouchStep = 0;
        return;
    }
    if (BASE_CountEmptyInvenSlots(&s.OwnRecord()) <= 0) {
        s.ShowNoticeText(998);
        s.SetPranCaptionLines(3);
        s.m_nPranTouchStep = 25;
        // Step 25 closes the mode once this timer reaches two seconds, so it has to start from
        // zero here.
        s.m_PranTouch.fTimer = 0;
        return;
    }
    s.SetPranCaptionLines(4);
    if (s.m_pOwnPran != nullptr) s.m_pOwnPran->SetMotion(kGiftMotion, 0, 1, 0, 1, 0, 1.0f);
    // Step 23 takes the gift motion as ended when the Pran's motion differs from this number, so
    // it must be stored together with the motion set above.
    s.m_PranTouch.nMotion = kGiftMotion;
    s.m_nPranTouchStep = 22;
}

// A nonzero mode opens one of the forms and 0 closes whichever is open. The result is 0 only when
// a form is asked for without an own Pran; then the mode number is cleared and nothing else is
// touched.
int JFieldSceneAB::SetPranInteractionMode(int nMode) {
    JCamera* camera = Camera();
    JHuman* pran = m_pOwnPran;
    if (nMode != 0) {
        if (pran == nullptr) {
            g_nPranInteractionMode = 0;
            return 0;
        }
        g_nPranInteractionMode = nMode;
        g_fFieldOfView = kNearView;
        // Leaving the mode puts this tint back, which undoes a preview made in the tint editor. It
        // is taken on every entry, so going straight from one form to another keeps the tint worn
        // at that moment.
        m_PranTouch.byKeptTint = pran->m_byTint;
        if (camera != nullptr) {
            camera->SaveState(0);
            // The camera's own mark, not the scene's camera mode: a scene camera mode of 0 or
            // more means a camera path runs, which freezes the eye where it stood and keeps the
            // look-at point on the own character instead of the Pran.
            camera->m_nSavedMarker = kPranCameraMarker;
            camera->m_pTarget = pran;
            camera->m_fYaw = kThreeHalfPi - pran->m_fFacing;
        }
        field_ui::Hide(ControlById(kInterfaceRoot));
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
        if (m_pHumanContainer != nullptr) m_pHumanContainer->ShowEquipmentEffectsAll(0);
        const int type = pran->m_sSkinType;
        JSkinMesh* model = pran->m_pSkinModel;
        // The plain view returns early: it keeps the camera level and leaves the model's shaping
        // flag and look angles alone.
        if (nMode == 1) {
            ShowId(*this, kViewWindow, true);
            if (camera != nullptr) {
                camera->m_fDistance = 1.7f;
                camera->m_fPitch = 0;
                camera->m_fEyeHeightOffset = ViewHeight(type, false);
            }
            return 1;
        }
        if (camera != nullptr) {
            camera->m_fDistance = nMode == 4 ? 1.8f : 1.7f;
            camera->m_fEyeHeightOffset = ViewHeight(type, true);
            camera->m_fPitch = type == 28 ? -0.5f : -0.3f;
        }
        if (model != nullptr) {
            model->m_bShaping = 1;
            // These are the same resting pitches as BaseB in the touch game, which Relax steers
            // back to. If the two differed, the head would drift as soon as the game ran.
            model->m_fLookPitch = type == 28 ? 0.3f : 0.2f;
        }
        if (nMode == 2) {
            ShowId(*this, kViewWindow, false);
            for (int id : kTintWindows) ShowId(*this, id, true);
            // The extra zero byte ends the string even when the name fills its whole field.
            char name[sizeof(PranRecord::szName) + 1] = {};
            if (g_pObjectManager != nullptr)
                std::memcpy(name, g_pObjectManager->m_PranRecord.szName, sizeof(PranRecord::szName));
            char line[kStrDefLength];
            FormatTableText(line, sizeof(line), StrDef(1240), name);
            field_ui::SetText(ControlById(kTintLabel), line);
            // The tint packs two selections into one byte: the high half is the brightness row,
            // and the low half is the hue counted backwards from 15. A tint of 0xA3 selects
            // brightness 10 and hue 12.
            const uint8_t tint = pran->m_byTint;
            if (auto* list = dynamic_cast<SListBox*>(ControlById(kBrightnessSelector)))
                list->SetSelection(tint >> 4);
            if (auto* list = dynamic_cast<SListBox*>(ControlById(kHueSelector)))
                list->SetSelection(15 - (tint & 0x0F));
        } else if (nMode == 3) {
            ShowId(*this, kViewWindow, false);
            if (SControl* panel = ControlById(kPranPanel))
                field_ui::Place(panel, panel->m_sX, field_ui::CurrentScreen().H - panel->m_sH);
            ShowPranPanel(1);
        } else {
            ShowId(*this, kViewWindow, false);
            for (int id : kTouchWindows) ShowId(*this, id, true);
            StartPranInteraction();
            // Zero marks that no frame has run yet, so the first UpdatePranTouch takes a time step
            // of 0 instead of the time since an earlier game.
            m_PranTouch.dwLastTime = 0;
        }
        return 1;
    }

    // The old mode is needed further down, where only the touch game sends the close notice and
    // only an open mode has a kept tint to restore. From here on, the windows of all forms are
    // hidden without asking which one was open.
    const int was = g_nPranInteractionMode;
    ShowId(*this, kInterfaceRoot, true);
    ShowId(*this, kCharacterBottomWindow, false);
    if (m_pMyHuman != nullptr) m_pMyHuman->SetMount(-1, -1);
    ShowId(*this, kViewWindow, false);
    for (int id : kTintWindows) ShowId(*this, id, false);
    for (int id : kTouchWindows) ShowId(*this, id, false);
    for (int k = 0; k < kToolButtons; ++k) ShowId(*this, kFirstToolButton + k, false);
    g_nPranTool = -1;
    // UpdatePranTouch and RunPranTouch both return at once while this is 0, so the step machine
    // stands still after the mode is left.
    g_PranInteraction.bActive = 0;
    ReleaseSelfEffects();
    if (pran != nullptr) pran->ResetEffects();
    if (was == 4) SendCloseNotice(34);
    if (pran != nullptr && was != 0) pran->SetTint(m_PranTouch.byKeptTint);
    if (camera != nullptr) {
        camera->m_pTarget = m_pMyHuman;
        camera->m_fEyeHeightOffset = 0;
        camera->RestoreState();
        // Nothing remembered to restore leaves the mode's mark, which would hold the field of view.
        if (camera->m_nSavedMarker == kPranCameraMarker) camera->m_nSavedMarker = 0;
    }
    g_fFieldOfView = kDefaultView;
    g_bCinematic = 0;
    if (m_pHumanContainer != nullptr) m_pHumanContainer->ShowEquipmentEffectsAll(1);
    if (pran != nullptr && pran->m_pSkinModel != nullptr) {
        JSkinMesh& model = *pran->m_pSkinModel;
        model.m_fLookYaw = model.m_fLookPitch = model.m_fLookRoll = 0;
    }
    if (m_pMyHuman != nullptr && m_pMyHuman->m_pAttachedModel != nullptr)
        m_pMyHuman->m_pAttachedModel->m_vScale = D3DXVECTOR3(1, 1, 1);
    g_nPranInteractionMode = 0;
    return 1;
}

// Takes tool 0 to 5, or -1 to put the tool down. Putting it down clears the active flag and so
// halts the game's frames, but leaves the step number as it is.
int JFieldSceneAB::SelectPranTouchTool(int nTool) {
    // From step 16 on a result is awaited or being shown. A new tool would run StartPranTouchStep
    // and overwrite that step, so the choice is ignored, though the call still returns 1.
    if (m_nPranTouchStep >= 16 && nTool != -1) return 1;
    g_nPranTool = nTool;
    g_PranInteraction.bActive = nTool >= 0 ? 1 : 0;
    ReleaseSelfEffects();
    if (nTool == -1 && m_pOwnPran != nullptr) m_pOwnPran->ResetEffects();
    if (nTool >= 0) StartPranTouchStep(*this);
    return 1;
}

void JFieldSceneB::SetPranInteractionStep(int nStep) {
    // The server's answer counts only while the game waits for it.
    if (nStep == 17 && m_nPranTouchStep != 16) return;
    m_nPranTouchStep = nStep;
}

// Kind 1 answers an accepted touch and kind 2 a refused one, each with one of four random
// dialogues. Kind 3 goes with the result request or a full bag, and kind 4 with the gift. The
// lines are cleared first, so a missing dialogue leaves them empty.
void JFieldSceneAB::SetPranCaptionLines(int nKind) {
    for (SControl* line : m_pPranCaptionLines) field_ui::SetText(line, "");
    if (m_pOwnPran == nullptr) return;
    const int kind = PranKind(*this);
    int row = 0;
    // Two runs of six kinds share the same six rows: 107 and 113 both use row 2. Any other kind
    // falls back to row 0.
    if (kind >= 105 && kind <= 110) row = kind - 105;
    if (kind >= 111 && kind <= 116) row = kind - 111;
    int16_t ids[kCaptionKinds];
    std::memcpy(ids, &m_PranTouchRecords[row], sizeof(ids));
    int dialogue = 0;
    switch (nKind) {
        case 0:
            dialogue = ids[0];
            break;
        case 1:
            dialogue = ids[1 + platform::Rand() % 4];
            break;
        case 2:
            dialogue = ids[5 + platform::Rand() % 4];
            break;
        case 3:
            dialogue = ids[9];
            break;
        case 4:
            dialogue = ids[10];
            break;
        default:
            break;
    }
    if (dialogue <= 0 || !LoadDialogRecord(static_cast<uint32_t>(dialogue))) return;
    const DialogLine& first = m_DialogRecord.Line[0];
    // A larger emoticon number leaves the portraits on the frame they already show.
    if (first.byEmoticon <= 11) {
        for (int id : kPortraits) field_ui::SetFrame(ControlById(id), first.byEmoticon);
    }
    if (kind > 110) {
        // A screen 1024 wide shows the wide images and one 800 wide hides them. For kinds up to
        // 110 their visibility is not changed here.
        const bool wide = field_ui::CurrentScreen().W > 1023;
        for (int id : kWideImages) ShowId(*this, id, wide);
    }
    int shown = 0;
    for (int n = 0; n < kDialogLineCount && shown < 4; ++n) {
        const DialogLine& line = m_DialogRecord.Line[n];
        // Only lines with the first line's focus are shown. Skipped lines use up no caption
        // control, which is why shown is counted apart from n.
        if (line.byFocus != first.byFocus) continue;
        char text[kCaptionLineSize];
        BuildTooltipText(text, static_cast<unsigned>(dialogue), static_cast<unsigned>(n), sizeof(text));
        // Building the text may load the record again: read the continuation from the copy.
        const bool more = m_DialogRecord.Line[n].szText[0] != '\0';
        field_ui::SetText(m_pPranCaptionLines[shown++], text);
        if (!more) break;
    }
}

// The step decides the cursor before the tool does. In step 0 the chosen tool shows its resting
// cursor, in steps 1 to 14 the touch in progress picks one, and the later steps use the default.
void JFieldSceneAB::UpdatePranCursor() {
    const int x = m_PranTouch.nLastX;
    // Perfume and gloves have one cursor for each half of the screen. The position is the one
    // RunPranTouch stored at the end of its last frame.
    const bool right = x > field_ui::CurrentScreen().W / 2;
    int cursor = kDefaultCursor;
    switch (m_nPranTouchStep) {
        case 0:
            switch (g_nPranTool) {
                case 0:
                    cursor = kHand;
                    break;
                case 1:
                    cursor = kTongs0;
                    break;
                case 2:
                    cursor = right ? kPerfume0 : kPerfume1;
                    break;
                case 3:
                    cursor = kHammer0;
                    break;
                case 4:
                    cursor = kButterfly;
                    break;
                case 5:
                    cursor = right ? kGloves0 : kGloves1;
                    break;
                default:
                    break;
            }
            break;
        case 1:
            cursor = kHand;
            break;
        case 2:
        case 3:
            cursor = kTongs1;
            break;
        case 4:
            cursor = kPerfume0;
            break;
        case 5:
            cursor = kPerfume1;
            break;
        case 6:
        case 7:
        case 8:
            cursor = kHammer1;
            break;
        case 9:
            cursor = kHammer0;
            break;
        case 10:
            cursor = kButterfly;
            break;
        case 11:
        case 13:
        case 14:
            cursor = kGloves0;
            break;
        case 12:
            cursor = kGloves1;
            break;
        default:
            break;
    }
    // A cursor file that did not load keeps the default cursor.
    HCURSOR chosen = g_hCursors[cursor] != nullptr ? g_hCursors[cursor] : g_hCursors[kDefaultCursor];
    if (chosen != m_hCursor) SetCursor(chosen);
}

void JFieldSceneAB::SetPranTouchGauge(int nTenths) {
    const int n = std::clamp(nTenths, 0, 10);
    SControl* panel = ControlById(kTouchGaugePanel);
    // The width is built from integer divisions: 14 per tenth, 1 more for every two tenths, and 9
    // for every full pair before the last tenth. For n = 5 that is 2 + 70 + 18 = 90, for n = 10 it
    // is 181, and for n = 0 it is 0.
    if (panel != nullptr) field_ui::Resize(panel, n / 2 + 14 * n + 9 * ((n - 1) / 2), panel->m_sH);
}

// Fills the image from the bottom up by moving its top down, shortening it and shifting the
// sprite's source by the same amount. With a height of 80 and a value of 0.25, the top moves down
// 60, 20 rows stay visible and the source starts at 60.
void JFieldSceneAB::SetPranProgressGauge(float fValue) {
    const float v = std::clamp(fValue, 0.0f, 1.0f);
    auto* image = dynamic_cast<SPanel*>(ControlById(kProgressImage));
    if (image == nullptr) return;
    // The gauge's own place is taken the first time it is filled.
    if (m_PranTouch.nGaugeHeight <= 0) {
        // Later calls overwrite the control's position and height, so the full size must be
        // remembered before the first change.
        m_PranTouch.nGaugeTop = image->m_sY;
        m_PranTouch.nGaugeHeight = image->m_sH;
    }
    const float h = static_cast<float>(m_PranTouch.nGaugeHeight);
    const float cut = (1.0f - v) * h;
    field_ui::Place(image, image->m_sX, m_PranTouch.nGaugeTop + static_cast<int>(cut));
    field_ui::Resize(image, image->m_sW, static_cast<int>(h * v));
    image->m_Sprite.fSrcOffsetY = cut;
}

// UpdatePranTouch calls this every frame, so the view keeps facing the Pran if it turns. The
// distance matches the one mode 4 sets on entry.
void JFieldSceneAB::FacePranCamera() {
    JCamera* camera = Camera();
    if (camera == nullptr || m_pOwnPran == nullptr) return;
    camera->m_pTarget = m_pOwnPran;
    camera->m_fYaw = kThreeHalfPi - m_pOwnPran->m_fFacing;
    camera->m_fDistance = 1.8f;
}

// Shrinks the control to about 70 percent of the rectangle, centred and then moved down 25. A 200
// by 100 rectangle gives a 140 by 70 control placed 30 right of and 40 below its corner.
void JFieldSceneAB::PlaceInsideMargin(SControl* pControl, const RECT& rc) {
    if (pControl == nullptr) return;
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    const int cut_w = static_cast<int>(static_cast<float>(w) * 0.3f);
    const int cut_h = static_cast<int>(static_cast<float>(h) * 0.3f);
    field_ui::Place(pControl, rc.left + cut_w / 2, rc.top + cut_h / 2 + 25);
    field_ui::Resize(pControl, w - cut_w, h - cut_h);
}

// Here f is the share taken away, not the share kept: 0 gives the full size at the rectangle's
// corner, and 0.5 gives half the size, a quarter of the width in from the left.
void JFieldSceneAB::PlaceScaled(SControl* pControl, const RECT& rc, int y, float f) {
    if (pControl == nullptr) return;
    const float w = static_cast<float>(rc.right - rc.left);
    const float h = static_cast<float>(rc.bottom - rc.top);
    field_ui::Place(pControl, rc.left + static_cast<int>(w * f / 2),
                    rc.top + static_cast<int>((y - rc.top) * f));
    field_ui::Resize(pControl, static_cast<int>(w - w * f), static_cast<int>(h - h * f));
}

// Turns t into a distance along the path, finds the segment holding it from the running lengths,
// and bends a Catmull-Rom curve through the neighbouring points. With running lengths 10 and 30, a
// distance of 15 lies in segment 1 at s = 5 / 20 = 0.25.
D3DXVECTOR2 JFieldSceneAB::PranHeartPoint(float t) const {
    const float total = m_PranTouchPathTotal;
    const float at = std::clamp(t, 0.0f, 1.0f) * total;
    int i = 0;
    while (i < kPranTouchPathPoints - 2 && m_PranTouchPathLength[i] < at) ++i;
    const float start = i > 0 ? m_PranTouchPathLength[i - 1] : 0.0f;
    const float length = m_PranTouchPathLength[i] - start;
    // Two equal path points give a segment of length 0, which would otherwise divide by zero.
    const float s = length > 0 ? std::clamp((at - start) / length, 0.0f, 1.0f) : 0.0f;
    auto point = [this](int k) {
        // The curve needs a point before and after its segment; at the path's ends the end point
        // is used again.
        k = std::clamp(k, 0, kPranTouchPathPoints - 1);
        return D3DXVECTOR2(m_PranTouchPath[k][0], m_PranTouchPath[k][1]);
    };
    const D3DXVECTOR2 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
    D3DXVECTOR2 out;
    D3DXVec2CatmullRom(&out, &p0, &p1, &p2, &p3, s);
    // Each 20 points of touch value is one stage: 45 gives stage 2, and 100 is held at stage 4.
    // The stage's mark over the first mark then scales the heart's x.
    const int stage = std::clamp(static_cast<int>(TouchValue() * 0.05), 0, 4);
    if (m_PranTouchMarks[0] > 0)
        out.x *= static_cast<float>(m_PranTouchMarks[stage]) / static_cast<float>(m_PranTouchMarks[0]);
    return out;
}
