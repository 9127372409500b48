// The Pran touch game's frame: the mouse read into one input record, the chosen tool's handler,
// the step machine from the request to the server's answer, the heart and the gift, and the pose
// relaxing back. Rates are per second of the game clock.
#include "field/combat/pran_touch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "scene/event_translator_state.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"

namespace {

using S = JFieldSceneAB;

constexpr float kDegree = 3.14159265f / 180.0f;
constexpr int kPulseImage = 20267;
constexpr int kHeartImage = 20268;
constexpr int kGiftImage = 20265;
constexpr int kGlowImage = 20266;

// The Pran kinds that take each tool.
constexpr int kToolKinds[6][3] = {{104, 105, 111}, {108, 114, 0}, {107, 113, 0},
                                  {110, 116, 0},   {106, 112, 0}, {109, 115, 0}};

// The zeros in the table only fill the rows up to three, so they are skipped. Without that, a Pran
// kind of 0 would be accepted by five of the six tools.
bool TakesTool(int nKind, int nTool) {
    if (nTool < 0 || nTool > 5) return false;
    for (int kind : kToolKinds[nTool])
        if (kind != 0 && kind == nKind) return true;
    return false;
}

// Field n of the touch table (0..51).
int Field(const S& s, int n) {
    if (n < 0) return 0;
    if (n < kPranTouchRangeCount) return s.m_PranTouchRanges[n];
    if (n < kPranTouchRangeCount + kPranTouchValueCount) return s.m_PranTouchValues[n - kPranTouchRangeCount];
    return 0;
}

// Range slot 9 holds the bits of a float, not an integer, so it must be read and written through
// this pair. Field(s, 9) would return the raw bits as a number.
float HeldTime(const S& s) {
    float held;
    std::memcpy(&held, &s.m_PranTouchRanges[9], sizeof(held));
    return held;
}
void SetHeldTime(S& s, float fHeld) {
    std::memcpy(&s.m_PranTouchRanges[9], &fHeld, sizeof(fHeld));
}

// Units of progress over the table's divisor; a divisor of 0 or less adds nothing.
void AddProgress(S& s, float fUnits, int nDivisorField) {
    const int divisor = Field(s, nDivisorField);
    // With a divisor of 4, a touch worth one unit adds 0.25, so four of them reach the 1.0 that
    // triggers the request.
    if (divisor > 0) s.m_fPranTouchAccum += fUnits / static_cast<float>(divisor);
}

// Moves by at most step and stops exactly on the target, so a long frame cannot overshoot. From
// 0.3 towards 0 with a step of 0.5 the result is 0. The step must not be negative.
void Toward(float& value, float target, float step) {
    if (value < target)
        value = std::min(value + step, target);
    else
        value = std::max(value - step, target);
}

// The resting look pitch, equal to the one SetPranInteractionMode sets when a close form opens.
float BaseB(const JHuman& pran) {
    return pran.m_sSkinType == 28 ? 0.3f : 0.2f;
}

// Stores the number along with starting the motion, because MotionEnded can only compare what the
// Pran plays with what was stored here.
void Motion(S& s, int nMotion) {
    if (s.m_pOwnPran != nullptr) s.m_pOwnPran->SetMotion(nMotion, 0, 1, 0, 1, 0, 1.0f);
    s.m_PranTouch.nMotion = nMotion;
}

// The motion the game started has ended (the Pran plays another one).
bool MotionEnded(const S& s) {
    return s.m_pOwnPran == nullptr || s.m_pOwnPran->m_nMotion != s.m_PranTouch.nMotion;
}

// A tool that does not suit the Pran's kind earns no progress. Step 15 then blocks new touches
// until motion 10 has been replaced by another.
void Refuse(S& s) {
    Motion(s, 10);
    s.SetPranCaptionLines(2);
    s.m_nPranTouchStep = 15;
}

// A full gauge asks the server for the touch's result.
void RequestResult(S& s) {
    // The step is set before the request goes out, since SetPranInteractionStep accepts the answer
    // only while the step is 16.
    s.m_nPranTouchStep = 16;
    s.SendRequest2025();
    s.SetPranCaptionLines(3);
    s.ReleaseSelfEffects();
}

// A waiting step whose motion has ended goes on to the request or back to waiting for a touch.
void AfterMotion(S& s) {
    if (!MotionEnded(s)) return;
    // Progress is looked at only once the motion is over, so the reaction plays out before a full
    // gauge sends the request.
    if (s.m_fPranTouchAccum >= 1.0f)
        RequestResult(s);
    else
        s.m_nPranTouchStep = 0;
}

bool InRect(const PranTouchInput& in, float l, float t, float r, float b) {
    return in.x >= l && in.x <= r && in.y >= t && in.y <= b;
}

// Eases the pose back to rest: squash to 1, look pitch to its base, the other angles to 0. It runs
// before the tool's handler, so whatever a handler writes directly wins for that frame. Yaw is
// left alone in steps 11 to 13, and pitch in steps 6 to 8 and 13.
void Relax(S& s, JSkinMesh& pose, float dt) {
    const int step = s.m_nPranTouchStep;
    if (step < 11 || step > 13) Toward(pose.m_fLookYaw, 0, 4 * dt);
    if (step != 6 && step != 7 && step != 8 && step != 13)
        Toward(pose.m_fLookPitch, BaseB(*s.m_pOwnPran), 4 * dt);
    PranInteraction& p = g_PranInteraction;
    Toward(p.fRollA, 0, 8 * dt);
    Toward(p.fRollB, 0, 8 * dt);
    Toward(p.fYawA, 0, 10 * dt);
    Toward(p.fYawB, 0, 10 * dt);
    Toward(p.fSquashA, 1, 7 * dt);
    Toward(p.fSquashB, 1, 7 * dt);
    Toward(pose.m_fLookRoll, 0, 7 * dt);
}

// In step 0 a held button over the look box starts a stroke. In step 1 the head follows the cursor
// and the cursor's travel fills the gauge, until the button is released or the cursor strays too
// far.
void Stroke(S& s, JSkinMesh& pose, const PranTouchInput& in, float dt) {
    PranTouchState& t = s.m_PranTouch;
    if (s.m_nPranTouchStep == 0) {
        if (!in.bButton || in.nPick != 1) return;
        if (!TakesTool(PranKind(s), 0)) return Refuse(s);
        s.SetPranCaptionLines(1);
        s.m_nPranTouchStep = 1;
        Motion(s, 63);
        // The rectangle is frozen for the whole stroke, so changes in the Pran's projected outline
        // do not shift the scale the cursor is measured on.
        std::memcpy(t.fRect, in.fRect, sizeof(t.fRect));
        t.nStartX = in.x;
        t.nStartY = in.y;
        return;
    }
    if (s.m_nPranTouchStep != 1) return;
    const float w = t.fRect[2] - t.fRect[0], h = t.fRect[3] - t.fRect[1];
    if (w > 0 && h > 0) {
        // Maps the cursor to -1 at one edge, 0 in the middle and 1 at the other. With edges at 100
        // and 300, x = 250 gives 0.5. Outside the rectangle the value goes past 1.
        const float across = (static_cast<float>(in.x) - t.fRect[0]) / w * 2 - 1;
        const float down = (static_cast<float>(in.y) - t.fRect[1]) / h * 2 - 1;
        const float yaw = static_cast<float>(Field(s, 36)) * kDegree;
        Toward(pose.m_fLookRoll, across < 0 ? -yaw : yaw, 0.5f * dt);
        Toward(pose.m_fLookYaw, -static_cast<float>(Field(s, 38)) * kDegree * across, 2.5f * dt);
        Toward(pose.m_fLookPitch,
               BaseB(*s.m_pOwnPran) - static_cast<float>(Field(s, 35)) * kDegree -
                   static_cast<float>(Field(s, 37)) * kDegree * down,
               2.5f * dt);
        // Only movement inside the kept rectangle counts. The units are the pixels moved since the
        // last frame over field 2: 50 pixels with a divisor of 2000 add 0.025.
        if (InRect(in, t.fRect[0], t.fRect[1], t.fRect[2], t.fRect[3]))
            AddProgress(
                s, std::hypot(static_cast<float>(in.x - t.nLastX), static_cast<float>(in.y - t.nLastY)), 2);
    }
    const float away = std::hypot(static_cast<float>(in.x - t.nStartX), static_cast<float>(in.y - t.nStartY));
    // The limit is the straight distance from the starting point, not the path travelled: 300
    // pixels on a screen 1000 wide. The stroke ends in step 0, where the step machine checks for a
    // full gauge.
    if (!in.bButton || away > 0.3f * static_cast<float>(in.nScreenW)) {
        s.m_nPranTouchStep = 0;
        Motion(s, 0);
    }
}

// Stretches one of two parts sideways with the cursor. Progress comes from keeping the pull
// between two percentages for a set time, not from moving.
void Pull(S& s, const PranTouchInput& in, float dt) {
    PranTouchState& t = s.m_PranTouch;
    if (s.m_nPranTouchStep == 0) {
        if (!in.bButton || (in.nPick != 2 && in.nPick != 3)) return;
        if (!TakesTool(PranKind(s), 1)) return Refuse(s);
        // The pick number doubles as the step: box 2 starts step 2 and box 3 starts step 3, and
        // the step later tells which side to deform.
        s.m_nPranTouchStep = in.nPick;
        Motion(s, in.nPick == 2 ? 63 : 64);
        t.nStartX = in.x;
        t.nStartY = in.y;
        return;
    }
    if (s.m_nPranTouchStep != 2 && s.m_nPranTouchStep != 3) return;
    // A pull of a fifth of the screen width counts as full. On a screen 1000 wide, 100 pixels to
    // the right give 0.5 and 300 pixels are held at 1.
    const float f = std::clamp(
        static_cast<float>(in.x - t.nStartX) / (0.2f * static_cast<float>(in.nScreenW)), -1.0f, 1.0f);
    // Only a pull to the right stretches, since negative values are cut to 0, while the roll
    // follows both directions. With field 39 at 50 and f = 0.5, the squash becomes 1.25.
    const bool first = s.m_nPranTouchStep == 2;
    (first ? g_PranInteraction.fSquashA : g_PranInteraction.fSquashB) =
        1 + std::max(0.0f, static_cast<float>(Field(s, 39)) / 100 * f);
    (first ? g_PranInteraction.fRollA : g_PranInteraction.fRollB) =
        static_cast<float>(Field(s, 40)) * kDegree * f;
    const float percent = std::fabs(f) * 100;
    if (percent >= static_cast<float>(Field(s, 3)) && percent <= static_cast<float>(Field(s, 4))) {
        const float held = HeldTime(s) + dt;
        SetHeldTime(s, held);
        // Field 8 is the length of one hold in milliseconds and field 12 the number of holds that
        // fill the gauge. With 2000 and 5 the gauge takes 10 seconds, so a frame of 0.1 s adds
        // 0.01.
        const float per = static_cast<float>(Field(s, 8)) / 1000 * static_cast<float>(Field(s, 12));
        if (Field(s, 12) > 0 && per > 0) s.m_fPranTouchAccum += dt / per;
        // A completed hold ends the pull by itself and clears the time, so the next one starts
        // from zero. If the button is still down over a box, a new pull can begin on the next
        // frame.
        if (held * 1000 >= static_cast<float>(Field(s, 8))) {
            SetHeldTime(s, 0);
            s.m_nPranTouchStep = 0;
            Motion(s, 0);
            return;
        }
    }
    const float away = std::hypot(static_cast<float>(in.x - t.nStartX), static_cast<float>(in.y - t.nStartY));
    if (!in.bButton || away > 0.3f * static_cast<float>(in.nScreenW)) {
        s.m_nPranTouchStep = 0;
        Motion(s, 0);
    }
}

// The spray's regions of the Pran's rectangle: 2 the upper middle, 1 the side bands, 3 the middle
// band of full height; 0 outside.
int SprayRegion(const S& s, const PranTouchInput& in) {
    const float l = in.fRect[0], t = in.fRect[1], r = in.fRect[2], b = in.fRect[3];
    const float w = r - l, h = b - t, mid = l + w / 2;
    if (w <= 0 || h <= 0 || !InRect(in, l, t, r, b)) return 0;
    const float upper = static_cast<float>(Field(s, 41)) / 100;
    // The upper middle is tested first and the side bands second, so a point in two regions
    // belongs to the earlier one. At 50 percent of a width of 200, the upper region reaches 50
    // pixels to each side of the middle.
    if (std::fabs(static_cast<float>(in.x) - mid) <= w * upper / 2 &&
        static_cast<float>(in.y) <= t + h * upper)
        return 2;
    const float side = w * static_cast<float>(Field(s, 42)) / 100;
    if (static_cast<float>(in.x) <= l + side || static_cast<float>(in.x) >= r - side) return 1;
    // Dividing by 200 turns a percentage of the full width into the half width on each side: 40
    // percent of 200 pixels allows 40 on either side.
    if (std::fabs(static_cast<float>(in.x) - mid) <= w * static_cast<float>(Field(s, 43)) / 200) return 3;
    return 0;
}

void Spray(S& s, const PranTouchInput& in) {
    const int step = s.m_nPranTouchStep;
    if (step == 4 || step == 5) return AfterMotion(s);
    // The button must have been up on the previous frame, so holding it down sprays only once.
    if (step != 0 || !in.bButton || in.bButtonBefore) return;
    const int region = SprayRegion(s, in);
    if (region == 0) return;
    if (!TakesTool(PranKind(s), 2)) return Refuse(s);
    const bool right = in.x > in.nScreenW / 2;
    // Regions 1 to 3 play motions 63 to 65. The step depends only on the half of the screen and
    // selects the cursor; steps 4 and 5 both just wait for the motion.
    Motion(s, 62 + region);
    s.m_nPranTouchStep = right ? 4 : 5;
    s.PlaySelfEffect(142, right);
    s.SetPranCaptionLines(1);
    AddProgress(s, 1, 15);
}

// The hammer's and the gloves' swing: the button held outside the touch quad and then, still
// held, the cursor inside it. Their motion steps wait, the step after them returns to 0.
bool Swung(S& s, const PranTouchInput& in, int nFirst, int nLast) {
    PranTouchState& t = s.m_PranTouch;
    const int step = s.m_nPranTouchStep;
    if (step >= nFirst && step <= nLast) {
        AfterMotion(s);
        return false;
    }
    // The step goes back to 0, but the local copy still holds the old value, so this frame returns
    // false and a new swing can start on the next frame at the earliest.
    if (step == nLast + 1) s.m_nPranTouchStep = 0;
    if (step != 0) return false;
    // Holding the button outside the quad arms the swing, and releasing it anywhere disarms it. A
    // press that begins inside is therefore never a swing until the cursor has left the quad and
    // come back.
    if (!in.bButton || !in.bInQuad) {
        t.bArmed = in.bButton;
        return false;
    }
    if (!t.bArmed) return false;
    t.bArmed = false;
    return true;
}

void Hammer(S& s, const PranTouchInput& in) {
    PranTouchState& t = s.m_PranTouch;
    if (!Swung(s, in, 6, 8)) return;
    if (!TakesTool(PranKind(s), 3)) return Refuse(s);
    // The strike is the downward cursor travel of this one frame in percent of the screen height:
    // 60 pixels on a screen 1000 high give 6. An upward move is negative.
    const float strike =
        static_cast<float>(in.y - t.nLastY) * 100 / static_cast<float>(std::max(in.nScreenH, 1));
    s.SetPranCaptionLines(1);
    // The first threshold exceeded wins, so fields 16 to 18 need to run from strongest to weakest.
    // They lead to steps 8, 7 and 6 with motions 65, 64 and 63, and earn the units in fields 19 to
    // 21.
    for (int k = 0; k < 3; ++k) {
        if (strike <= static_cast<float>(Field(s, 16 + k))) continue;
        Motion(s, 65 - k);
        s.m_nPranTouchStep = 8 - k;
        AddProgress(s, static_cast<float>(Field(s, 19 + k)), 24);
        s.PlaySelfEffect(144, true);
        return;
    }
    // Too weak a strike plays no motion and adds nothing; Swung turns step 9 back into 0 on the
    // next frame.
    s.m_nPranTouchStep = 9;
}

void Butterfly(S& s, JSkinMesh& pose, const PranTouchInput& in) {
    const float w = static_cast<float>(std::max(in.nScreenW, 1)),
                h = static_cast<float>(std::max(in.nScreenH, 1));
    // The head follows the cursor even without a button press. The middle of the screen gives yaw
    // 0, the left edge plus field 45 degrees and the right edge minus that. It is written after
    // Relax and so replaces the relaxed value.
    pose.m_fLookYaw = -(2 * static_cast<float>(in.x) / w - 1) * static_cast<float>(Field(s, 45)) * kDegree;
    pose.m_fLookPitch = BaseB(*s.m_pOwnPran) -
                        static_cast<float>(Field(s, 44)) * kDegree * (2 * static_cast<float>(in.y) / h - 1);
    const int step = s.m_nPranTouchStep;
    if (step == 10) return AfterMotion(s);
    if (step != 0 || !in.bButton || in.bButtonBefore) return;
    // Three bands of the Pran's rectangle, each from one percent of its width to another.
    const float l = in.fRect[0], rw = in.fRect[2] - in.fRect[0];
    for (int k = 0; k < 3; ++k) {
        // Fields 46 to 51 are three pairs of percentages. On a rectangle 200 wide, the pair 25 and
        // 50 covers 50 to 100 pixels from its left edge. Where bands overlap, the first one is
        // taken.
        const float from = l + rw * static_cast<float>(Field(s, 46 + 2 * k)) / 100;
        const float to = l + rw * static_cast<float>(Field(s, 47 + 2 * k)) / 100;
        if (rw <= 0 || !InRect(in, from, in.fRect[1], to, in.fRect[3])) continue;
        if (!TakesTool(PranKind(s), 4)) return Refuse(s);
        s.SetPranCaptionLines(1);
        s.m_nPranTouchStep = 10;
        Motion(s, 62 + k + 1);
        AddProgress(s, 1, 27);
        return;
    }
}

void Gloves(S& s, const PranTouchInput& in) {
    PranTouchState& t = s.m_PranTouch;
    if (!Swung(s, in, 11, 13)) return;
    if (!TakesTool(PranKind(s), 5)) return Refuse(s);
    // Both directions are divided by the screen height, so the same number of pixels counts
    // equally up, down and sideways.
    const float h = static_cast<float>(std::max(in.nScreenH, 1));
    const float m = static_cast<float>(in.y - t.nLastY) / h;
    const float l = static_cast<float>(in.x - t.nLastX) / h;
    const float o = static_cast<float>(Field(s, 28)) / 100;
    // The vertical direction is tested before the horizontal, so a diagonal swing that is far
    // enough upwards counts as upward. A downward swing earns nothing and goes to step 14, which
    // Swung resets on the next frame.
    if (m > o) {
        s.m_nPranTouchStep = 14;
    } else if (m < -o) {
        s.m_nPranTouchStep = 13;
        Motion(s, 65);
        AddProgress(s, static_cast<float>(Field(s, 31)), 34);
    } else if (l > o) {
        s.m_nPranTouchStep = 12;
        Motion(s, 64);
        AddProgress(s, static_cast<float>(Field(s, 30)), 34);
    } else if (l < -o) {
        s.m_nPranTouchStep = 11;
        Motion(s, 63);
        AddProgress(s, static_cast<float>(Field(s, 29)), 34);
    } else {
        s.m_nPranTouchStep = 14;
    }
}

void PlaceHeart(S& s, float fPos) {
    SControl* heart = s.ControlById(kHeartImage);
    if (heart == nullptr) return;
    const D3DXVECTOR2 p = s.PranHeartPoint(fPos);
    // The path gives the heart's centre, so half the image is taken off to get its corner.
    field_ui::Place(heart, static_cast<int64_t>(p.x) - heart->m_sW / 2,
                    static_cast<int64_t>(p.y) - heart->m_sH / 2);
}

void SetAlpha(SControl* pControl, float fAlpha) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) {
        // Only the top byte of the colour is replaced, which keeps the sprite's tint. An alpha of
        // 0.5 becomes 127.
        const uint32_t a = static_cast<uint32_t>(std::clamp(fAlpha, 0.0f, 1.0f) * 255);
        panel->m_Sprite.dwColor = (panel->m_Sprite.dwColor & 0x00FFFFFF) | (a << 24);
    }
}

// A value running between two ends at a rate, turning at each end.
void Swing(float& value, bool& rising, float low, float high, float step) {
    // Any overshoot is cut off at the end that was reached: 0.95 plus 0.1 with an upper end of 1
    // gives 1, and the value falls from the next call on.
    value += rising ? step : -step;
    if (value >= high) {
        value = high;
        rising = false;
    } else if (value <= low) {
        value = low;
        rising = true;
    }
}

void StepMachine(S& s, float dt) {
    PranTouchState& t = s.m_PranTouch;
    const int touch = g_pObjectManager != nullptr ? g_pObjectManager->m_PranRecord.cInteraction : 0;
    switch (s.m_nPranTouchStep) {
        case 0:
            if (s.m_fPranTouchAccum >= 1.0f) RequestResult(s);
            break;
        case 15:
            if (s.m_pOwnPran == nullptr || s.m_pOwnPran->m_nMotion != 10) s.m_nPranTouchStep = 0;
            break;
        case 17:
            s.m_nPranTouchStep = 18;
            break;
        case 18:
            field_ui::Show(s.ControlById(kPulseImage), 1);
            field_ui::Show(s.ControlById(kHeartImage), 1);
            t.fPulse = 0.5f;
            t.bPulseRising = true;
            t.fHeartPos = 0;
            SetAlpha(s.ControlById(kPulseImage), t.fPulse);
            PlaceHeart(s, 0);
            s.PlaySelfEffect(145, true);
            s.m_nPranTouchStep = 19;
            break;
        case 19:
            Swing(t.fPulse, t.bPulseRising, 0.5f, 1.0f, dt);
            SetAlpha(s.ControlById(kPulseImage), t.fPulse);
            t.fHeartPos = std::min(t.fHeartPos + 0.7f * dt, 1.0f);
            PlaceHeart(s, t.fHeartPos);
            if (t.fHeartPos >= 1.0f) s.m_nPranTouchStep = 20;
            break;
        case 20:
            field_ui::Hide(s.ControlById(kPulseImage));
            field_ui::Hide(s.ControlById(kHeartImage));
            s.SetPranTouchGauge(static_cast<int>(touch * 0.1));
            t.fTimer = 0;
            if (touch < 100)
                s.m_nPranTouchStep = 25;
            else
                StartPranTouchStep(s);
            break;
        case 22:
            field_ui::Show(s.ControlById(kGiftImage), 1);
            field_ui::Show(s.ControlById(kGlowImage), 1);
            t.fGlow = 0;
            t.bGlowRising = true;
            SetAlpha(s.ControlById(kGlowImage), 0);
            s.m_nPranTouchStep = 23;
            break;
        case 23:
        case 24:
            Swing(t.fGlow, t.bGlowRising, 0.0f, 1.0f, dt);
            SetAlpha(s.ControlById(kGlowImage), t.fGlow);
            if (s.m_nPranTouchStep == 23 && MotionEnded(s)) {
                struct {
                    MSG_Header Header;
                } request{};
                SendTypedRecord(request, kMsgGiftTaken);
                if (g_pObjectManager != nullptr) g_pObjectManager->m_PranRecord.cInteraction = 0;
                t.fTimer = 0;
                s.m_nPranTouchStep = 25;
            }
            break;
        case 25:
            t.fTimer += dt;
            if (t.fTimer >= 2.0f) s.SetPranInteractionMode(0);
            break;
        default:
            break;
    }
}

// The pick ray under the cursor meets the box (its bone-space bounds turned into twelve triangles).
bool RayHitsBox(const PranBoneBox& box, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
    // Takes the smallest and largest coordinates of the corners in bone space and only then moves
    // the box by the bone's matrix, so it stays aligned to the bone rather than to the world.
    D3DXVECTOR3 lo = box.vCorner[0], hi = box.vCorner[0];
    for (const D3DXVECTOR3& c : box.vCorner) {
        lo = D3DXVECTOR3(std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z));
        hi = D3DXVECTOR3(std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z));
    }
    D3DXVECTOR3 q[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the ends: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is high x,
        // low y, high z. The face table depends on this numbering and lists each face's corners in
        // order around its edge.
        const D3DXVECTOR3 local((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        D3DXVec3TransformCoord(&q[i], &local, &box.matBone);
    }
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        float u, v, d;
        if (D3DXIntersectTri(&q[f[0]], &q[f[1]], &q[f[2]], &origin, &direction, &u, &v, &d) ||
            D3DXIntersectTri(&q[f[0]], &q[f[2]], &q[f[3]], &origin, &direction, &u, &v, &d))
            return true;
    }
    return false;
}

}  // namespace

void JFieldSceneB::UpdatePranTouch() {
    if (m_pOwnPran == nullptr || g_PranInteraction.bActive == 0) return;
    FacePranCamera();
    const DWORD now = GameTime();
    const float dt =
        m_PranTouch.dwLastTime != 0 ? static_cast<float>(now - m_PranTouch.dwLastTime) / 1000 : 0;
    m_PranTouch.dwLastTime = now;

    PranTouchInput in;
    const field_ui::Screen screen = field_ui::CurrentScreen();
    in.nScreenW = screen.W;
    in.nScreenH = screen.H;
    const RenderDevice* rd = g_pRenderDevice;
    POINT cursor{0, 0};
    if (platform::GetCursorPos(&cursor) && rd != nullptr && rd->m_hDeviceWindow != nullptr)
        platform::ScreenToClient(rd->m_hDeviceWindow, &cursor);
    in.x = cursor.x;
    in.y = cursor.y;
    if (g_pEventTranslator != nullptr) {
        in.bButton = (g_pEventTranslator->m_byLButton & 0x80) != 0;
        in.bButtonBefore = (g_pEventTranslator->m_byPrevLButton & 0x80) != 0;
    }
    D3DXVECTOR2 topLeft, bottomRight;
    ProjectToScreen(nullptr, &topLeft, &bottomRight);
    in.fRect[0] = topLeft.x;
    in.fRect[1] = topLeft.y;
    in.fRect[2] = bottomRight.x;
    in.fRect[3] = bottomRight.y;
    const float w = bottomRight.x - topLeft.x, h = bottomRight.y - topLeft.y;
    in.bInQuad = w > 0 && h > 0 && InRect(in, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    in.fQuadPoint[0] = topLeft.x + w / 2;
    in.fQuadPoint[1] = topLeft.y + h * 0.3f;
    if (rd != nullptr && g_bPranBoxesComputed) {
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        const D3DXVECTOR3 nearScreen(static_cast<float>(in.x), static_cast<float>(in.y), 0);
        const D3DXVECTOR3 farScreen(static_cast<float>(in.x), static_cast<float>(in.y), 1);
        D3DXVECTOR3 a, b;
        if (D3DXVec3Unproject(&a, &nearScreen, &rd->m_Viewport, &rd->m_matProj, &rd->m_matView, &world) &&
            D3DXVec3Unproject(&b, &farScreen, &rd->m_Viewport, &rd->m_matProj, &rd->m_matView, &world)) {
            D3DXVECTOR3 direction(b.x - a.x, b.y - a.y, b.z - a.z);
            D3DXVec3Normalize(&direction, &direction);
            if (RayHitsBox(g_PranBoneBoxes[kPranLookBox], a, direction))
                in.nPick = 1;
            else if (RayHitsBox(g_PranBoneBoxes[kPranBoxA], a, direction))
                in.nPick = 2;
            else if (RayHitsBox(g_PranBoneBoxes[kPranBoxB], a, direction))
                in.nPick = 3;
        }
    }
    RunPranTouch(in, dt);
}

void JFieldSceneAB::RunPranTouch(const PranTouchInput& in, float fDt) {
    if (m_pOwnPran == nullptr || g_PranInteraction.bActive == 0) return;
    // Without a ready model neither the pose nor the steps advance in this frame, but the gauge
    // and the last cursor position are still updated.
    if (JSkinMesh* pose = m_pOwnPran->ReadyModel()) {
        Relax(*this, *pose, fDt);
        // From step 16 on the tools are shut out and only the step machine runs;
        // SelectPranTouchTool uses the same border.
        if (m_nPranTouchStep <= 15) {
            switch (g_nPranTool) {
                case 0:
                    Stroke(*this, *pose, in, fDt);
                    break;
                case 1:
                    Pull(*this, in, fDt);
                    break;
                case 2:
                    Spray(*this, in);
                    break;
                case 3:
                    Hammer(*this, in);
                    break;
                case 4:
                    Butterfly(*this, *pose, in);
                    break;
                case 5:
                    Gloves(*this, in);
                    break;
                default:
                    break;
            }
        }
        StepMachine(*this, fDt);
    }
    SetPranProgressGauge(m_fPranTouchAccum);
    // Stored last, because the handlers measure the cursor's travel against the previous frame.
    // Stored any earlier, every stroke and swing would measure 0.
    m_PranTouch.nLastX = in.x;
    m_PranTouch.nLastY = in.y;
}
