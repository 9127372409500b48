// The scene manager's cut-scene player: sequences of up to five steps that make one character
// act, start dialogues, and drive the camera along a path in step with the actor's motion.
#include "frame/cut_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/fmod_manager.h"
#include "base/log.h"
#include "base/timer_manager.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_ab.h"
#include "frame/object_manager.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

// The header of a path file: a 16-bit key count, low byte first, then one flag byte.
constexpr size_t kPathHeaderSize = 3;
constexpr size_t kPathKeySize = kEventKeyFloats * sizeof(float);
// The motion a character returns to after a cut-scene.
constexpr int kStandMotion = 2;

DWORD GameNow() {
    return g_pTimerManager != nullptr ? static_cast<DWORD>(g_pTimerManager->GetTime()) : 0;
}

// The world scene while it is current; the cut-scene plays nowhere else.
JFieldSceneAB* WorldScene() {
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr || scene->m_nSceneID != kSceneField) return nullptr;
    return dynamic_cast<JFieldSceneAB*>(scene);
}

// Dialogue steps 0 and 40 both count as no dialogue running.
bool DialogueRunning(const JFieldSceneAB& scene) {
    return scene.m_wDialogueStep != 0 && scene.m_wDialogueStep != 40;
}

int64_t FrameLength(const JHumanAnimation& animation) {
    // Widened to 64 bits before multiplying, so the product cannot overflow an int.
    return int64_t{animation.nFrameTiming[0]} * animation.nFrameTiming[1];
}

// The game time of the motion's frame 0 (frame length x start frame before its start time), on
// the clock's wrapping 32 bits.
DWORD MotionStart(const JHumanAnimation& animation) {
    const DWORD length = static_cast<DWORD>(FrameLength(animation));
    return length * static_cast<DWORD>(animation.nStartFrame) + animation.dwStartTime;
}

// The motion's whole length (frame length x frame count); 0 without an animation.
int64_t MotionLength(const JHuman& human) {
    if (human.m_pAnimation == nullptr) return 0;
    return FrameLength(*human.m_pAnimation) * human.m_pAnimation->nFrameCount;
}

// Whether the actor's motion has reached key frame `nSlot`; a character not animating has.
bool ReachedKeyFrame(const JHuman& human, int nSlot, DWORD dwNow) {
    const JHumanAnimation* animation = human.m_pAnimation;
    if (human.m_bNotAnimating || animation == nullptr) return true;
    const int64_t length = FrameLength(*animation);
    // A frame length of 0 would divide by zero below; such a motion counts as having reached every
    // key frame.
    if (length <= 0) return true;
    // The signed 32-bit difference survives the clock's wrap and turns negative for a motion that
    // starts later, which the next line treats as no time elapsed.
    const int64_t elapsed = static_cast<int32_t>(dwNow - MotionStart(*animation));
    const int64_t frame = std::max<int64_t>(elapsed, 0) / length + animation->nStartFrame;
    return frame >= human.GetMotionKeyFrame(nSlot);
}

// Wrap-safe: true while dwNow is before dwUntil.
bool Before(DWORD dwNow, DWORD dwUntil) {
    // With now 0xFFFFFFF0 and until 0x10 the difference is -32, so the wait still holds across the
    // wrap. The two times must lie less than 2^31 apart.
    return static_cast<int32_t>(dwNow - dwUntil) < 0;
}

// The sum wraps to 32 bits like the clock. A negative delta gives a time already past: a motion of
// length 0 leads to a delta of -100, and Before then reports the wait as over.
DWORD AddMs(DWORD dwTime, int64_t nDelta) {
    return static_cast<DWORD>(static_cast<int64_t>(dwTime) + nDelta);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

namespace {

// Copies the step out of the table without checking the indexes; callers must have passed them
// through ValidSequence and ValidStep or equal checks.
EventStepRecord StepOf(const ObjectManagerTables& tables, int nSequence, int nStep) {
    EventStepRecord step;
    std::memcpy(&step, tables.m_EventOrder[nSequence].Step[nStep], sizeof(step));
    return step;
}

bool ValidSequence(int nSequence) {
    return nSequence >= 0 && nSequence < kEventSequenceCount;
}

bool ValidStep(int nStep) {
    return nStep >= 0 && nStep < kEventStepCount;
}

}  // namespace

// Sequence numbers are 1-based here and stored 0-based. The first step is started at once, and the
// result is that of AdvanceEventScene.
int ObjectManager::PlayEventScene(int nValue) {
    if (nValue < 1 || nValue > kEventSequenceCount) {
        DebugTrace("PlayEventScene: sequence %d ignored\r\n", nValue);
        return 0;
    }
    m_cEventSequence = static_cast<int8_t>(nValue - 1);
    m_cEventStep = 0;
    // Both times at 0 are how AdvanceEventScene recognises the first step of a sequence.
    m_dwEventStepStart = 0;
    m_dwEventWaitUntil = 0;
    m_byEventSecond = 0;
    return AdvanceEventScene();
}

// Starts the next step once the current wait is over. Returns 1 while waiting, after starting a
// step, outside the world scene or past the last step; 0 without a valid sequence or with a
// negative step; -1 at a step whose type is not positive; 2 when the actor is not found. After a 2
// the step index is unchanged, so the next call tries the same step again.
int ObjectManager::AdvanceEventScene() {
    const DWORD now = GameNow();
    if (Before(now, m_dwEventWaitUntil)) return 1;
    const int sequence = m_cEventSequence;
    const int index = m_cEventStep;
    if (!ValidSequence(sequence)) return 0;
    if (!ValidStep(index)) return index < 0 ? 0 : 1;
    const EventStepRecord step = StepOf(*this, sequence, index);
    if (step.cType <= 0) return -1;
    JFieldSceneAB* scene = WorldScene();
    if (scene == nullptr) return 1;

    const bool first = m_dwEventStepStart == 0 && m_dwEventWaitUntil == 0;
    // A type 4 step takes the camera back to its saved state even as the first step. Type 3, or a
    // cinematic panel already shown, does so only from the second step on; otherwise the cinematic
    // view is begun.
    const bool restore = step.cType == 4 || (!first && (step.cType == 3 || scene->m_bCinematicPanelShown));
    if (!restore) {
        scene->BeginCinematic();
    } else if (m_pCamera != nullptr) {
        m_pCamera->RestoreState();
    }

    // Must come before the actor is chosen below: m_pEventActor is still the previous step's
    // actor, which leaves the scene once UpdateEventEffects has found the second character.
    if (m_byEventSecond == 2 && m_sEventSecondIndex >= 0 && m_pEventActor != nullptr)
        m_pEventActor->RemoveFromScene();

    // A valid key pair names the actor in the scene's container; without one the player's own
    // character acts.
    if (step.sActorKey1 > 0 && step.sActorKey2 >= 0) {
        JHumanContainer* container = scene->m_pHumanContainer;
        const int found =
            container != nullptr ? container->FindIndexByPair(step.sActorKey1, step.sActorKey2) : -1;
        JHuman* human = found >= 0 ? container->GetHuman(found) : nullptr;
        if (human == nullptr) {
            m_pEventActor = nullptr;
            m_sEventActorIndex = -1;
            return 2;
        }
        m_pEventActor = human;
        m_sEventActorIndex = static_cast<int16_t>(found);
    } else {
        m_pEventActor = scene->m_pMyHuman;
    }
    JHuman* actor = m_pEventActor;
    if (actor == nullptr) return 2;

    const int sound = m_EventOrder[sequence].sSound;
    // The sequence's sound is heard flat, wherever the actor stands.
    if (first && sound > 0 && g_pFModManager != nullptr)
        g_pFModManager->PlaySound(sound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate, kFlatSoundCoordinate);

    // A working copy, because UpdateEventEffects clears each slot as it fires and the table must
    // stay intact for the next playing.
    std::memcpy(m_wEventEffect, step.wEffect, sizeof(m_wEventEffect));
    actor->m_byEventState = 2;
    // Step types that set no wait below let the next call go straight on to the following step.
    m_dwEventWaitUntil = 0;
    m_dwEventStepStart = now;
    m_byEventPathRunning = 0;
    scene->m_wPendingDialogue = 0;
    scene->m_dwPendingDialogueTime = static_cast<DWORD>(step.nDialogueDelay);

    if (step.byParty == 1) {
        scene->MarkPartyForCutScene();
    } else {
        scene->ReleasePartyFromCutScene();
    }
    // Bit 0 is kept in m_byEventHide; the other bits switch effects off by passing 0. A value of
    // 10 (bits 1 and 3) passes 0 for the actor's weapon and buff effects, but 1 for the player's
    // buffs.
    m_byEventHide = step.byEffectBits & 1;
    actor->ReapplyWeaponEffects((step.byEffectBits & 2) ? 0 : 1);
    if (scene->m_pMyHuman != nullptr) scene->m_pMyHuman->ReapplyBuffEffects((step.byEffectBits & 4) ? 0 : 1);
    actor->ReapplyBuffEffects((step.byEffectBits & 8) ? 0 : 1);
    m_byEventSecond = step.sSecondKey1 != 0 ? 1 : 0;
    // Saved before the switch changes the camera target, so that a later RestoreState has the
    // earlier state to return to.
    if (m_pCamera != nullptr) m_pCamera->SaveState(0);
    scene->UpdateHotKeySkillStates();

    switch (step.cType) {
        // A dialogue step. While its dialogue runs the step index stays put, so each call after
        // the wait comes back here and shows the current dialogue step.
        case 1:
            if (m_pCamera != nullptr) m_pCamera->m_pTarget = actor;
            actor->SetMotion(step.cMotion);
            if (DialogueRunning(*scene)) {
                scene->ShowDialogueStep();
            } else {
                scene->StartDialogue(step.sValue);
            }
            m_dwEventWaitUntil = AddMs(now, step.nDuration);
            break;
        // A camera path step. The fields change meaning: sValue is the path number and nDuration
        // the dialogue to start, while the wait comes from the motion's length.
        case 2: {
            // A negative motion never becomes current: its path would hold the mouse until a stop.
            m_byEventPathRunning = static_cast<uint8_t>(step.cMotion > 0 ? step.cMotion : 0);
            if (m_pCamera != nullptr) m_pCamera->m_pTarget = actor;
            // A dialogue without delay starts now; otherwise it is left pending with an absolute
            // game time, which replaces the plain delay stored above.
            if (step.nDuration != 0 && step.nDialogueDelay == 0) {
                scene->StartDialogue(step.nDuration);
            } else {
                scene->m_wDialogueStep = 0;
                scene->m_wPendingDialogue = static_cast<int16_t>(step.nDuration);
                scene->m_dwPendingDialogueTime = AddMs(now, step.nDialogueDelay);
            }
            // Paths numbered below 4 always use a heading of pi, for which LoadEventPath rotates
            // nothing and only moves the keys to the actor.
            const float heading = step.sValue < 4 ? kPi : actor->m_fHeading[0];
            LoadEventPath(step.sValue, actor->m_fX, actor->m_fZ, actor->m_fHeight, heading);
            actor->SetMotion(step.cMotion);
            // Read after SetMotion, so the length is that of the new motion. The wait ends 100 ms
            // early: 40 frames of 50 ms give 1900.
            m_dwEventWaitUntil = AddMs(now, MotionLength(*actor) - 100);
            break;
        }
        case 3:
            actor->SetMotion(step.cMotion);
            m_dwEventWaitUntil = AddMs(now, step.nDuration);
            // The state set to 2 above becomes 6, or 7 when dwRaiseEventState adds one below.
            actor->m_byEventState = static_cast<uint8_t>(actor->m_byEventState + 4);
            break;
        case 4:
            actor->SetMotion(step.cMotion);
            m_dwEventWaitUntil = AddMs(now, MotionLength(*actor) - 100);
            break;
        // A placement step: sValue is x and nDuration is z, with the height taken from the scene.
        // It sets no wait.
        case 5: {
            const float x = step.sValue;
            const float z = static_cast<float>(step.nDuration);
            actor->SetPosition(x, scene->GetHeight(x, z, nullptr, 1, -1), z);
            break;
        }
        default:
            break;
    }

    if (step.dwRaiseEventState != 0) actor->m_byEventState = static_cast<uint8_t>(actor->m_byEventState + 1);
    // The starting scale from which UpdateEventScale blends during a type 3 step.
    m_fEventSavedScale = actor->m_fScale;

    // Checked after the switch, so a dialogue that this call has started also holds the step.
    if (!(step.cType == 1 && DialogueRunning(*scene))) m_cEventStep = static_cast<int8_t>(index + 1);
    return 1;
}

// Reads the key count, the flag and the packed floats. On refusal `keys` is empty and `flag` is
// untouched; bytes after the last key are ignored.
bool ParseEventPath(std::span<const uint8_t> bytes, std::vector<float>& keys, uint8_t& flag) {
    keys.clear();
    if (bytes.size() < kPathHeaderSize) return false;
    // The bytes 2C 01 give 44 + 256 = 300 keys.
    const size_t count = bytes[0] | (size_t{bytes[1]} << 8);
    // The count must fit the signed 16-bit m_sEventKeyCount. Taking the header off the size is
    // sound because the check above has ensured it is there.
    if (count < 1 || count > INT16_MAX || bytes.size() - kPathHeaderSize < count * kPathKeySize) return false;
    flag = bytes[2];
    keys.resize(count * kEventKeyFloats);
    // The floats begin at offset 3, which is not aligned for a float, so they are copied rather
    // than read in place.
    std::memcpy(keys.data(), bytes.data() + kPathHeaderSize, count * kPathKeySize);
    return true;
}

// Loads a camera path and fits it to the actor's place and heading. The old path is freed first,
// so after a failure there is none and UpdateEventCamera returns 0. The object owns the key array,
// which is freed here or in StopEventScene. The parameter y is the second ground axis and z the
// height.
int ObjectManager::LoadEventPath(int nPath, float x, float y, float z, float fHeading) {
    delete[] m_pEventKeys;
    m_pEventKeys = nullptr;
    m_sEventKeyCount = 0;

    char name[32];
    std::snprintf(name, sizeof(name), "UI\\Event%02d.bin", nPath);
    std::vector<uint8_t> bytes;
    // The limit allows for the largest count a 16-bit header can hold; ParseEventPath then refuses
    // counts above 32767.
    if (!platform::fs::ReadFile(name, bytes, kPathHeaderSize + size_t{0xFFFF} * kPathKeySize)) return 0;
    std::vector<float> keys;
    uint8_t flag = 0;
    if (!ParseEventPath(bytes, keys, flag)) {
        DebugTrace("%s : path refused\r\n", name);
        return 0;
    }
    const int count = static_cast<int>(keys.size() / kEventKeyFloats);
    m_byEventPathFlag = flag;
    m_pEventKeys = new float[keys.size()];
    std::memcpy(m_pEventKeys, keys.data(), keys.size() * sizeof(float));
    m_sEventKeyCount = static_cast<int16_t>(count);

    // Keys are stored for an actor heading of pi, so only the difference is turned. For a heading
    // of pi/2 the turn is pi/2, and a key at (1, 0) lands at (x, y + 1); its yaw drops by the same
    // angle.
    const float turn = kPi - fHeading;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    for (int i = 0; i < count; ++i) {
        float* key = m_pEventKeys + static_cast<size_t>(i) * kEventKeyFloats;
        const float kx = key[0];
        const float ky = key[1];
        key[0] = kx * c - ky * s + x;
        key[1] = kx * s + ky * c + y;
        key[2] += z;
        key[3] -= turn;
    }
    // The actor is faced along the heading the path was fitted to, so that motion and camera
    // match.
    if (m_pEventActor != nullptr) {
        for (float& heading : m_pEventActor->m_fHeading) heading = fHeading;
        m_pEventActor->Turn(fHeading);
    }
    return 1;
}

// Moves the camera along the loaded path in time with the actor's motion. Returns 0 when no path
// is playing and 1 while one is, even if the camera could not be moved this time.
int ObjectManager::UpdateEventCamera(DWORD dwNow) {
    JHuman* actor = m_pEventActor;
    if (m_byEventPathRunning == 0 || m_pEventKeys == nullptr || actor == nullptr) return 0;
    // The path waits until the motion it was started with is the actor's current one.
    if (actor->m_nMotion != m_byEventPathRunning) return 1;
    const JHumanAnimation* animation = actor->m_pAnimation;
    if (animation == nullptr) return 1;
    const int64_t c = FrameLength(*animation);
    const int64_t frames = animation->nFrameCount;
    if (c <= 0 || frames <= 0) return 1;
    const int64_t s = animation->nStartFrame;
    // A motion started after now counts as at its start frame.
    const int64_t elapsed = std::max<int64_t>(0, static_cast<int32_t>(dwNow - MotionStart(*animation)));
    const int64_t f = elapsed / c;
    // The fraction of the current frame that has passed, used to blend between the two keys chosen
    // below.
    const float g = static_cast<float>(elapsed % c) / static_cast<float>(c);

    const int64_t count = m_sEventKeyCount;
    if (count <= 0) return 1;
    // Whole keys per motion frame. With 300 keys, 100 frames of length 50, start frame 0 and 125
    // elapsed, k is 3, f is 2 and g is 0.5, so the camera is halfway between keys 6 and 9.
    const int64_t k = count / frames;
    int64_t i = std::max<int64_t>((f + s) * k, 0);
    // The clamp keeps the last frame inside the array: at frame 99 of that example i is 297 and j
    // would be 300, so key 299 is used.
    int64_t j = std::clamp<int64_t>((f + s + 1) * k, 0, count - 1);
    if (i < count) {
        g_fFieldOfView =
            Lerp(m_pEventKeys[i * kEventKeyFloats + 5], m_pEventKeys[j * kEventKeyFloats + 5], g);
    } else {
        // The path has run out. Both indexes go to the last key, and dropping the count and the
        // actor makes later calls return early. The key array must stay allocated here, since the
        // code below still reads it.
        i = j = count - 1;
        m_sEventKeyCount = 0;
        g_fFieldOfView = kEventDefaultView;
        if (m_pCamera != nullptr) m_pCamera->RestoreState();
        m_pEventActor = nullptr;
    }
    if (m_pCamera != nullptr) {
        const float* a = m_pEventKeys + i * kEventKeyFloats;
        const float* b = m_pEventKeys + j * kEventKeyFloats;
        m_pCamera->m_fYaw = Lerp(a[3], b[3], g);
        m_pCamera->m_fPitch = Lerp(a[4], b[4], g);
        // Keys hold the two ground axes first and the height third, while the eye takes the height
        // as its middle component.
        m_pCamera->m_vEye = {Lerp(a[0], b[0], g), Lerp(a[2], b[2], g), Lerp(a[1], b[1], g)};
    }
    return 1;
}

void ObjectManager::UpdateEventEffects() {
    JHuman* actor = m_pEventActor;
    const int sequence = m_cEventSequence;
    // AdvanceEventScene moves the index on once it has started a step, so the step being played is
    // the one before it.
    const int previous = m_cEventStep - 1;
    if (actor == nullptr || !ValidSequence(sequence) || !ValidStep(previous)) return;
    const DWORD now = GameNow();
    for (int slot = 0; slot < 4; ++slot) {
        if (m_wEventEffect[slot] == 0 || !ReachedKeyFrame(*actor, slot, now)) continue;
        actor->AddEffect(m_wEventEffect[slot]);
        // Clearing the slot makes each effect fire once per step.
        m_wEventEffect[slot] = 0;
    }
    // m_byEventSecond is 0 when the step has no second character, 1 while its key frame is awaited
    // and 2 once the lookup is done.
    if (m_byEventSecond != 1) return;
    const EventStepRecord step = StepOf(*this, sequence, previous);
    if (!ReachedKeyFrame(*actor, step.bySecondKeyFrame, now)) return;
    if (step.sSecondKey1 > 0 && step.sSecondKey2 >= 0) {
        JScene* scene = g_pCurrentScene.load();
        JHumanContainer* container = scene != nullptr ? scene->m_pHumanContainer : nullptr;
        if (container != nullptr) {
            const int found = container->FindIndexByPair(step.sSecondKey1, step.sSecondKey2);
            // An index that is missing or too large for 16 bits becomes -1, which keeps the later
            // steps from removing the actor.
            m_sEventSecondIndex = static_cast<int16_t>(found >= 0 && found <= INT16_MAX ? found : -1);
        }
    }
    // Set even when nothing was found, so the lookup is not repeated every update.
    m_byEventSecond = 2;
}

// Blends the actor's scale linearly over a type 3 step. sValue is the target in tenths: from a
// scale of 1.0 with sValue 15 and nDuration 2000, at 500 elapsed x is 0.25 and the scale 1.125.
void ObjectManager::UpdateEventScale(DWORD dwNow) {
    JHuman* actor = m_pEventActor;
    const int sequence = m_cEventSequence;
    const int previous = m_cEventStep - 1;
    if (actor == nullptr || !ValidSequence(sequence) || !ValidStep(previous)) return;
    const EventStepRecord step = StepOf(*this, sequence, previous);
    // A duration of 0 would divide by zero below.
    if (step.cType != 3 || step.nDuration == 0) return;
    const float elapsed = static_cast<float>(static_cast<int32_t>(dwNow - m_dwEventStepStart));
    const float x = std::clamp(elapsed / static_cast<float>(step.nDuration), 0.0f, 1.0f);
    actor->SetScale((1 - x) * m_fEventSavedScale + x * (step.sValue / 10.0f));
}

// Looks only at the next step, not at the wait, so it answers 1 as soon as the last step has
// begun. It is not a pure query: at an empty step it also takes the actor out of the scene if a
// second character was found.
int ObjectManager::IsEventSceneFinished() {
    const int sequence = m_cEventSequence;
    const int index = m_cEventStep;
    if (!ValidSequence(sequence) || index < 0) return 0;
    if (index >= kEventStepCount) return 1;
    if (StepOf(*this, sequence, index).cType > 0) return 0;
    if (m_sEventSecondIndex >= 0 && m_pEventActor != nullptr) m_pEventActor->RemoveFromScene();
    return 1;
}

// Ends the sequence. With bRestore 0 only the sequence's own state is cleared; otherwise the
// actor, party, view, sound and dialogue are put back first, which needs the sequence and actor
// indexes before they are reset.
void ObjectManager::StopEventScene(int bRestore) {
    const int sequence = m_cEventSequence;
    const int index = m_cEventStep;
    if (bRestore) {
        if (JHuman* actor = m_pEventActor) {
            actor->SetMotion(kStandMotion);
            actor->m_byEventState = 0;
            if (ValidSequence(sequence) && ValidStep(index)) {
                const EventStepRecord step = StepOf(*this, sequence, index);
                for (uint16_t effect : step.wEffect) {
                    if (effect != 0) actor->ExpireEffect(effect);
                }
            }
            actor->ReapplyWeaponEffects(1);
        }
        JScene* current = g_pCurrentScene.load();
        // Only a sequence step with a second character has its actor removed, and only if that
        // actor came from the container.
        if (m_byEventSecond != 0 && current != nullptr && current->m_pHumanContainer != nullptr &&
            m_sEventActorIndex >= 0) {
            if (JHuman* human = current->m_pHumanContainer->GetHuman(m_sEventActorIndex))
                human->RemoveFromScene();
        }
        m_pEventActor = nullptr;
        m_sEventActorIndex = -1;
        m_sEventSecondIndex = -1;
        if (JFieldSceneAB* scene = WorldScene()) {
            scene->ReleasePartyFromCutScene();
            scene->EndEventSceneView();
            if (ValidSequence(sequence) && g_pFModManager != nullptr) {
                const int sound = m_EventOrder[sequence].sSound;
                if (sound > 0) g_pFModManager->StopSound(sound);
            }
            m_byEventPathRunning = 0;
            scene->UpdateHotKeySkillStates();
            if (scene->m_pMyHuman != nullptr) {
                scene->m_pMyHuman->ReapplyBuffEffects(1);
                scene->m_pMyHuman->SetMotion(kStandMotion);
            }
            scene->m_wDialogueStep = 0;
        }
    }
    // Outside the world scene a restoring stop ends the sequence too: left running it would
    // come back to life in the next world scene.
    m_cEventSequence = -1;
    // With both indexes at -1 the range checks fail, so the effect and scale updates do nothing
    // until PlayEventScene sets them again.
    m_cEventStep = -1;
    m_byEventPathRunning = 0;
    m_byEventPathFlag = 0;
    m_sEventKeyCount = 0;
    m_fEventSavedScale = 0;
    m_byEventHide = 0;
    // Deleting a null pointer is harmless, so a stop without a loaded path or a second stop is
    // fine.
    delete[] m_pEventKeys;
    m_pEventKeys = nullptr;
    std::memset(m_wEventEffect, 0, sizeof(m_wEventEffect));
}
