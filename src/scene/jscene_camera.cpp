// Camera paths: a scene loads the keys of a path, starts it with an end action, and its frame moves
// the shared camera from the keys by the game clock until the last key has passed; the scene is
// then told once through OnCameraPathEnd and the camera holds the last key.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "base/game_clock.h"
#include "base/log.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "platform/fs/path_resolver.h"
#include "scene/jscene.h"
#include "world/jhuman.h"
#include "world/jobject.h"

namespace {

// The eye stands a fifth farther out horizontally in the orbit form, as the camera's own orbit.
constexpr float kOrbitStretch = 1.2f;

JCamera* SceneCamera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

struct Point {
    float x = 0;
    float y = 0;
    float z = 0;
};

bool IsRelative(const CameraKey& key) {
    return (key.nMode & 1) != 0;
}

bool IsOrbit(const CameraKey& key) {
    return key.nMode >= 2;
}

Point SubjectOffset(const CameraKey& key, const JObject* pSubject) {
    if (pSubject == nullptr || !IsRelative(key)) return {};
    return {pSubject->m_fX, pSubject->m_fHeight, pSubject->m_fZ};
}

// The camera at the point: standing there, or in the orbit form looking at it from `fDistance`.
void PlaceCamera(JCamera& camera, const Point& p, bool bOrbit, float fDistance) {
    if (!bOrbit) {
        camera.m_vEye = {p.x, p.y, p.z};
        return;
    }
    const float yaw = camera.m_fYaw;
    const float pitch = camera.m_fPitch;
    camera.m_vEye = {p.x - std::cos(yaw) * std::cos(pitch) * fDistance * kOrbitStretch,
                     p.y - std::sin(pitch) * fDistance,
                     p.z - std::sin(yaw) * std::cos(pitch) * fDistance * kOrbitStretch};
}

// A character faces along its second angle; other objects along their first.
float SubjectYaw(const JObject& subject) {
    return subject.m_nType == kCharacterType ? static_cast<const JHuman&>(subject).Facing()
                                             : subject.m_vAngle[0];
}

}  // namespace

JObject* JScene::CameraPathSubject() const {
    const JCamera* camera = SceneCamera();
    if (camera != nullptr && camera->m_pTarget != nullptr) return camera->m_pTarget;
    return m_pMyHuman;
}

void JScene::LoadCameraPath(const char* szPath) {
    m_CameraPath = CameraPath{};
    if (szPath == nullptr) return;
    const std::string name = std::string(szPath) + ".bin";
    std::FILE* file = platform::fs::OpenFile(name, "rb");
    if (file == nullptr) return;
    int32_t count = 0;
    const char* why = nullptr;
    if (std::fread(&count, sizeof(count), 1, file) == 1) {
        if (count > kCameraPathKeyLimit || count < 0) why = "gives a key count out of range";
        if (count > kCameraPathKeyLimit) count = kCameraPathKeyLimit;
        if (count < 0) count = 0;
        // Keys missing from a short file stay zero.
        const size_t got = std::fread(m_CameraPath.Keys, sizeof(CameraKey), static_cast<size_t>(count), file);
        if (why == nullptr && got < static_cast<size_t>(count)) why = "holds fewer keys than it counts";
        for (int i = 1; why == nullptr && i < count; ++i) {
            if (m_CameraPath.Keys[i].dwTime < m_CameraPath.Keys[i - 1].dwTime)
                why = "has keys that go back in time";
        }
        m_CameraPath.nKeyCount = count;
    } else {
        why = "holds no key count";
    }
    std::fclose(file);
    // The path is played as it was read (an empty one ends at once); the log names a file the
    // camera cannot follow as written.
    if (why != nullptr) WriteLog("%s: its content was refused, it %s\r\n", name.c_str(), why);
}

void JScene::StartCameraPath(int nEndAction) {
    m_nCameraPathEndAction = nEndAction;
    m_bCameraPathDone = 0;
    m_nCameraMode = 1;
    m_dwCameraPathStart = GameTime();
    if (m_nSceneID != kSceneField) return;
    if (JCamera* camera = SceneCamera()) camera->SaveState(0);
    if (nEndAction == kCameraEndCinematic) g_bCinematic = 1;
}

void JScene::PlayCameraPath() {
    if (m_dwCameraPathStart == 0) return;
    const DWORD t = GameTime() - m_dwCameraPathStart;
    JCamera* camera = SceneCamera();
    const JObject* subject = CameraPathSubject();
    const int count = m_CameraPath.nKeyCount;
    const CameraKey* keys = m_CameraPath.Keys;

    if (count > 0) {
        for (int i = 0; i + 1 < count; ++i) {
            const CameraKey& a = keys[i];
            const CameraKey& b = keys[i + 1];
            if (!(a.dwTime < t && t < b.dwTime)) continue;
            if (camera == nullptr) return;
            const float f = static_cast<float>(t - a.dwTime) / static_cast<float>(b.dwTime - a.dwTime);
            const float g = 1.0f - f;
            camera->m_fYaw = b.fYaw * f + a.fYaw * g;
            camera->m_fPitch = b.fPitch * f + a.fPitch * g;
            const Point oa = SubjectOffset(a, subject);
            const Point ob = SubjectOffset(b, subject);
            if (subject != nullptr && (IsRelative(a) || IsRelative(b)))
                camera->m_fYaw += SubjectYaw(*subject);
            const Point p{(a.fX + oa.x) * g + (b.fX + ob.x) * f, (a.fY + oa.y) * g + (b.fY + ob.y) * f,
                          (a.fZ + oa.z) * g + (b.fZ + ob.z) * f};
            PlaceCamera(*camera, p, IsOrbit(b), b.fDistance * f + a.fDistance * g);
            return;
        }
        // Before the first key and exactly at a key the camera keeps what it had.
        if (t <= keys[count - 1].dwTime) return;
        const CameraKey& last = keys[count - 1];
        if (camera != nullptr) {
            camera->m_fYaw = last.fYaw;
            camera->m_fPitch = last.fPitch;
            if (subject != nullptr && IsRelative(last)) camera->m_fYaw += SubjectYaw(*subject);
            const Point offset = SubjectOffset(last, subject);
            PlaceCamera(*camera, {last.fX + offset.x, last.fY + offset.y, last.fZ + offset.z}, IsOrbit(last),
                        last.fDistance);
        }
    } else if (t == 0) {
        return;
    }

    if (m_bCameraPathDone) return;
    m_bCameraPathDone = 1;
    if (m_nCameraPathEndAction == kCameraEndCinematic) {
        g_bSpecialView = 0;
        g_bCinematic = 0;
    }
    OnCameraPathEnd(m_nCameraPathEndAction);
}

void JScene::EndCameraPath() {
    m_nCameraPathEndAction = 0;
    m_nCameraMode = -1;
    m_bCameraPathDone = 1;
    m_dwCameraPathStart = 0;
    if (m_nSceneID != kSceneField) return;
    if (JCamera* camera = SceneCamera()) camera->RestoreState();
}

void JScene::OnCameraPathEnd(int) {
    m_nCameraPathEndAction = 0;
    m_nCameraMode = -1;
}

void JScene::SwapCameraKeys(int nKeyA, int nKeyB) {
    if (nKeyA < 0 || nKeyA >= kCameraPathKeyLimit || nKeyB < 0 || nKeyB >= kCameraPathKeyLimit) return;
    CameraKey& a = m_CameraPath.Keys[nKeyA];
    CameraKey& b = m_CameraPath.Keys[nKeyB];
    std::swap(a, b);
    std::swap(a.dwTime, b.dwTime);
}
