// Recording stand-ins for what the application frame calls: the render device, the scenes, the
// sky, sun, moon, water, blur, effects, floating texts, terrain tiles, object containers and the
// input translator. Each appends what it was asked to one shared trace, so a test can assert the
// order of a whole frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "effect/effect_manager.h"
#include "effect/jblur.h"
#include "environment/jground.h"
#include "environment/jsky.h"
#include "environment/jwater.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "render/jfont3_manager.h"
#include "scene/frame_device.h"
#include "scene/login_scene.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jobject_container.h"

namespace test_support {

using Trace = std::vector<std::string>;

class RecordingFrameDevice : public FrameDevice {
public:
    explicit RecordingFrameDevice(Trace& trace) : trace_(trace) {}

    int ApplyDisplayMode() override;
    int Create(HWND hWnd) override;
    bool HasPixelShader11() override { return pixel_shader_11; }
    bool IsReady() override { return ready; }
    bool IsInScene() override { return in_scene; }
    int BeginScene(int nMode) override;
    int EndScene(int nMode) override;
    void SetClearColor(D3DCOLOR dwColor) override;
    void Clear() override;
    void SetBackBufferTarget() override;
    void SetViewport(int x, int y, int nWidth, int nHeight) override;
    void SetViewLookAt(const D3DVECTOR& vEye, const D3DVECTOR& vTarget) override;
    void UpdatePickRay() override;
    void SetRenderState(DWORD dwState, DWORD dwValue) override;
    void SetTextureStageState(DWORD dwStage, DWORD dwType, DWORD dwValue) override;
    void ClearTexture(DWORD dwStage) override;
    void ApplyRenderPreset(int nPreset) override;
    void SetUIViewProjection() override;
    void DrawPanel(const SPanel& panel) override;
    void DrawSprite(UISprite& sprite) override;
    int BannerLabelWidth() override { return banner_width; }
    void DrawBannerLabel(int x, int y, D3DCOLOR dwColor) override;
    void DrawLabelText(const char* szText, D3DCOLOR dwColor, int x, int y) override;
    float UIScaleY() override { return ui_scale_y; }
    void DrawDebugText(int x, int y, const char* szText, D3DCOLOR dwColor) override;
    void CaptureScreen() override;
    float FramesPerSecond() override { return 0; }

    bool ready = true;
    bool in_scene = false;
    bool pixel_shader_11 = true;
    int begin_result = 1;
    int create_result = 1;
    int display_mode_result = 1;
    int banner_width = 100;
    float ui_scale_y = 1.0f;
    // Records only the calls a test asks for when set (the whole frame otherwise).
    std::function<bool(const std::string&)> filter;

private:
    void Add(std::string entry);
    Trace& trace_;
};

// A scene of any id that records the operations the frame, the scene manager and the window
// procedure call on it. Derives from the in-game scene's base so that the world's hooks exist.
class RecordingScene : public JFieldSceneAB {
public:
    RecordingScene(Trace& trace, int nSceneId, std::string name);
    ~RecordingScene() override;

    int InitializeScene() override;
    int Preload() override;
    int OnPacket(int nType, char* pMsg) override;
    int OnKeyDown(int nKey) override;
    int OnKeyUp(int nKey) override;
    int OnMouse(int nMessage, int nKeyState, int x, int y) override;
    int OnChar(int nChar, int nKeyData) override;
    int OnCommand(int nCommand) override;
    int UpdateImeMode() override;
    int OnControlEvent(int, int) override { return 0; }
    int FrameMove(DWORD dwTime) override;
    int Render() override;
    void OnMessageBoxOk() override;
    int SaveQuestLog() override;
    void ClosePremiumShop() override;
    void BeginCinematic() override;
    int EndEventSceneView() override;
    void StartDialogue(int nDialogue) override;
    void ShowDialogueStep() override;
    void UpdateHotKeySkillStates() override;
    void MarkPartyForCutScene() override;
    void ReleasePartyFromCutScene() override;
    float GetHeight(float x, float z, JGround** ppTile, int bUseNaviMesh, int nCharacterId) override;

    std::string name;
    float ground_height = -1000.0f;
    int initialize_result = 1;
    int preload_result = 1;
    int ime_mode = 0;
    // Runs inside OnPacket / FrameMove after the call is recorded.
    std::function<void(RecordingScene&, int nType, char* pMsg)> on_packet;
    std::function<void(RecordingScene&)> on_frame;
    // Set to true by the destructor, if given.
    bool* destroyed = nullptr;

private:
    Trace& trace_;
};

// A character that records the cut-scene operations asked of it; SetScale and SetPosition store
// what they are given. Its model is never activated, so a motion asked of it waits as the pending
// motion.
class RecordingHuman : public JHuman {
public:
    RecordingHuman(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {
        m_cLoadState = kModelQueued;
    }
    void SetScale(float fScale) override;
    void AddEffect(int nEffectId, int nDuration, int nDelay, float fPlaceX, float fPlaceZ, JHuman* pTarget,
                   int bRegisterOnly, float fScale, HumanEffectSlot* pSlot, int bPriority,
                   int nScaleMode) override;
    void ReapplyBuffEffects(int bRestart) override;
    void ReapplyWeaponEffects(int bRestore) override;
    int ExpireEffect(int nEffectId) override;
    void RemoveFromScene() override;
    void SetPosition(float x, float y, float z) override;
    void Turn(float fHeading) override;
    int GetMotionKeyFrame(int nSlot) const override;

    // The key frames of the current motion by slot (0 past the end).
    std::vector<int> key_frames;

private:
    Trace& trace_;
    std::string name_;
};

// Characters in slots; FindIndexByPair matches (skin type, key) against the slot keys.
class RecordingHumanContainer : public JHumanContainer {
public:
    struct Slot {
        int skin_type;
        int key;
        JHuman* human;
    };
    int FindIndexByPair(int nSkinType, int nKey) override;
    JHuman* GetHuman(int nIndex) override;

    std::vector<Slot> slots;
};

class RecordingLoginScene : public JLoginScene {
public:
    RecordingLoginScene(Trace& trace, std::string name);
    ~RecordingLoginScene() override;
    int OnPacket(int nType, char* pMsg) override;
    int OnLoginServerReply(int nType, char* pMsg) override;
    int FrameMove(DWORD dwTime) override;

    std::string name;
    std::function<void(RecordingLoginScene&)> on_frame;
    std::function<void(int nType, char* pMsg)> on_reply;

private:
    Trace& trace_;
};

class RecordingSky : public JSky {
public:
    explicit RecordingSky(Trace& trace) : trace_(trace) {}
    int FrameMove() override;
    int Render() override;

private:
    Trace& trace_;
};

class RecordingSun : public JSun {
public:
    explicit RecordingSun(Trace& trace) : trace_(trace) {}
    int Draw() override;
    int Render() override;

private:
    Trace& trace_;
};

class RecordingMoon : public JMoon {
public:
    explicit RecordingMoon(Trace& trace) : trace_(trace) {}
    int Draw() override;
    int Render() override;

private:
    Trace& trace_;
};

class RecordingBlur : public JBlur {
public:
    explicit RecordingBlur(Trace& trace) : trace_(trace) {}
    int BeginCapture() override;
    void EndCapture() override;
    int BeginCapture2() override;
    void Composite() override;
    void Render() override;

    int capture_result = 1;

private:
    Trace& trace_;
};

class RecordingEffects : public EffectManager {
public:
    explicit RecordingEffects(Trace& trace) : trace_(trace) {}
    int Render() override;
    int FrameMove(DWORD dwTime) override;

private:
    Trace& trace_;
};

class RecordingFloatingTexts : public JFont3Manager {
public:
    explicit RecordingFloatingTexts(Trace& trace) : trace_(trace) {}
    void UpdateAll() override;
    void DrawAll() override;

private:
    Trace& trace_;
};

class RecordingGround : public JGround {
public:
    explicit RecordingGround(Trace& trace) : trace_(trace) {}
    int Render(int nPass) override;

private:
    Trace& trace_;
};

class RecordingObjects : public JObjectContainer {
public:
    explicit RecordingObjects(Trace& trace) : JObjectContainer(nullptr), trace_(trace) {
        m_bLoading.store(0);
    }
    void RenderSpecialObjects() override;

private:
    Trace& trace_;
};

// A reflecting water whose visibility the test sets and whose draw is recorded.
class RecordingWater : public JWater {
public:
    RecordingWater(Trace& trace, std::string name)
        : JWater(0, 0, 0, 0, 0, -1, 0, 0, 0), trace_(trace), name_(std::move(name)) {}
    int DrawSurface(int bNearest) override;
    int CheckVisible() override { return m_bVisible = visible ? 1 : 0; }

    bool visible = true;

private:
    Trace& trace_;
    std::string name_;
};

class RecordingWaterRenderer : public JWaterRenderer {
public:
    explicit RecordingWaterRenderer(Trace& trace) : trace_(trace) {}
    int RenderReflection() override;

private:
    Trace& trace_;
};

class RecordingTranslator : public EventTranslator {
public:
    explicit RecordingTranslator(Trace& trace) : trace_(trace) {}
    void OnKeyDown(int nKey) override;
    int OnKeyUp(int nKey) override;
    void OnChar(WPARAM wParam, LPARAM lParam) override;
    void OnImeComposition(WPARAM wParam, LPARAM lParam) override;
    void OnMouse(UINT nMessage, WPARAM wParam, int x, int y) override;
    void OnRightButtonDown() override;
    int UpdateMouse(DWORD dwNow) override;
    void SetImeAlphanumeric() override;
    void SetImeNative() override;
    void SetImeOpen(int bOpen) override;
    void SetImeFont() override;
    void SetImeWindowPos() override;

private:
    Trace& trace_;
};

}  // namespace test_support
