#include "support/frame_fakes.h"

#include <cstdio>
#include <string>

#include "base/edition.h"
#include "base/game_clock.h"
#include "platform/fs/path_resolver.h"
#include "render/ui_sprite.h"
#include "support/writers/layout_writers.h"
#include "ui/spanel.h"

namespace test_support {

namespace {

// Formats with %g, which drops trailing zeros and keeps six significant digits: {1, 2.5, -1000}
// becomes "(1,2.5,-1000)". Expected strings in tests have to be written in that form.
std::string Vec(const D3DVECTOR& v) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%g,%g,%g)", v.x, v.y, v.z);
    return text;
}

// Pads to eight upper-case digits, so 0xFF becomes "000000FF" and colours compare as plain text.
std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

}  // namespace

// The filter sees the finished entry, prefix and arguments included, and an empty filter lets
// everything through. It affects the trace alone: a dropped BeginScene entry still changes
// in_scene.
void RecordingFrameDevice::Add(std::string entry) {
    if (!filter || filter(entry)) trace_.push_back(std::move(entry));
}

int RecordingFrameDevice::ApplyDisplayMode() {
    Add("device.ApplyDisplayMode");
    return display_mode_result;
}
int RecordingFrameDevice::Create(HWND) {
    Add("device.Create");
    return create_result;
}
// The attempt is recorded before begin_result is looked at, so a refused scene still shows in the
// trace. On refusal in_scene keeps its old value; otherwise the method returns 1 whatever nonzero
// number begin_result holds.
int RecordingFrameDevice::BeginScene(int nMode) {
    Add("device.BeginScene(" + std::to_string(nMode) + ")");
    if (!begin_result) return 0;
    in_scene = true;
    return 1;
}
// Clears in_scene without checking that a scene was open, so an unpaired call shows up as an extra
// trace entry rather than as a failure here.
int RecordingFrameDevice::EndScene(int nMode) {
    Add("device.EndScene(" + std::to_string(nMode) + ")");
    in_scene = false;
    return 1;
}
void RecordingFrameDevice::SetClearColor(D3DCOLOR dwColor) {
    Add("device.SetClearColor(" + Hex(dwColor) + ")");
}
void RecordingFrameDevice::Clear() {
    Add("device.Clear");
}
void RecordingFrameDevice::SetBackBufferTarget() {
    Add("device.SetBackBufferTarget");
}
void RecordingFrameDevice::SetViewport(int x, int y, int nWidth, int nHeight) {
    Add("device.SetViewport(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(nWidth) +
        "," + std::to_string(nHeight) + ")");
}
void RecordingFrameDevice::SetViewLookAt(const D3DVECTOR& vEye, const D3DVECTOR& vTarget) {
    Add("device.SetViewLookAt" + Vec(vEye) + Vec(vTarget));
}
void RecordingFrameDevice::UpdatePickRay() {
    Add("device.UpdatePickRay");
}
void RecordingFrameDevice::SetRenderState(DWORD dwState, DWORD dwValue) {
    Add("device.SetRenderState(" + std::to_string(dwState) + "," + std::to_string(dwValue) + ")");
}
void RecordingFrameDevice::SetTextureStageState(DWORD dwStage, DWORD dwType, DWORD dwValue) {
    Add("device.SetTextureStageState(" + std::to_string(dwStage) + "," + std::to_string(dwType) + "," +
        std::to_string(dwValue) + ")");
}
void RecordingFrameDevice::ClearTexture(DWORD dwStage) {
    Add("device.ClearTexture(" + std::to_string(dwStage) + ")");
}
void RecordingFrameDevice::ApplyRenderPreset(int nPreset) {
    Add("device.ApplyRenderPreset(" + std::to_string(nPreset) + ")");
}
void RecordingFrameDevice::SetUIViewProjection() {
    Add("device.SetUIViewProjection");
}
// The sprite colour is the sole detail recorded, so a test that must tell panels apart has to give
// them different colours.
void RecordingFrameDevice::DrawPanel(const SPanel& panel) {
    Add("device.DrawPanel(" + Hex(panel.m_Sprite.dwColor) + ")");
}
// The entry lists type, image set, frame, x, y, width, height and colour. Type 1, set 2, frame 0
// at (10,20), sized 32 by 16 in opaque white, gives
// "device.DrawSprite(1,2,0,10,20,32,16,FFFFFFFF)".
void RecordingFrameDevice::DrawSprite(UISprite& sprite) {
    char text[128];
    std::snprintf(text, sizeof(text), "device.DrawSprite(%u,%d,%d,%g,%g,%g,%g,%08X)", sprite.nType,
                  sprite.nImageSet, sprite.nFrame, sprite.fX, sprite.fY, sprite.fWidth, sprite.fHeight,
                  sprite.dwColor);
    Add(text);
}
// A null text is recorded as empty, because building a std::string from a null pointer is
// undefined. The entry puts the colour last, unlike the parameter order.
void RecordingFrameDevice::DrawLabelText(const char* szText, D3DCOLOR dwColor, int x, int y) {
    Add("device.DrawLabelText(" + std::string(szText != nullptr ? szText : "") + "," + std::to_string(x) +
        "," + std::to_string(y) + "," + Hex(dwColor) + ")");
}
void RecordingFrameDevice::DrawBannerLabel(int x, int y, D3DCOLOR dwColor) {
    Add("device.DrawBannerLabel(" + std::to_string(x) + "," + std::to_string(y) + "," + Hex(dwColor) + ")");
}
// The text comes last in the entry, after position and colour, so commas inside it cannot be
// confused with the numeric fields. It must be a valid C string, since it is appended directly.
void RecordingFrameDevice::DrawDebugText(int x, int y, const char* szText, D3DCOLOR dwColor) {
    Add("device.DrawDebugText(" + std::to_string(x) + "," + std::to_string(y) + "," + Hex(dwColor) + "," +
        szText + ")");
}
void RecordingFrameDevice::CaptureScreen() {
    Add("device.CaptureScreen");
}

// The scene id goes into the inherited field after the base is built. The entry uses the member
// name, because the parameter has already been moved from.
RecordingScene::RecordingScene(Trace& trace, int nSceneId, std::string scene_name)
    : name(std::move(scene_name)), trace_(trace) {
    m_nSceneID = nSceneId;
    trace_.push_back(name + ".new");
}
void RecordingScene::BeginCinematic() {
    trace_.push_back(name + ".BeginCinematic");
}
int RecordingScene::EndEventSceneView() {
    trace_.push_back(name + ".EndEventSceneView");
    return 1;
}
// Sets the step back to 0 so code that reads m_wDialogueStep afterwards finds the dialogue at its
// start. ShowDialogueStep records without advancing it, so any later step change comes from the
// caller.
void RecordingScene::StartDialogue(int nDialogue) {
    trace_.push_back(name + ".StartDialogue(" + std::to_string(nDialogue) + ")");
    m_wDialogueStep = 0;
}
void RecordingScene::ShowDialogueStep() {
    trace_.push_back(name + ".ShowDialogueStep");
}
void RecordingScene::UpdateHotKeySkillStates() {
    trace_.push_back(name + ".UpdateHotKeySkillStates");
}
void RecordingScene::MarkPartyForCutScene() {
    trace_.push_back(name + ".MarkParty");
}
void RecordingScene::ReleasePartyFromCutScene() {
    trace_.push_back(name + ".ReleaseParty");
}
// Answers ground_height for every position, so a test places the ground by setting that field. The
// tile output parameter is not written, and callers must not expect a tile from it.
float RecordingScene::GetHeight(float x, float z, JGround**, int bUseNaviMesh, int nCharacterId) {
    char text[96];
    std::snprintf(text, sizeof(text), ".GetHeight(%g,%g,%d,%d)", x, z, bUseNaviMesh, nCharacterId);
    trace_.push_back(name + text);
    return ground_height;
}

// Stores the scale as well as recording it, so code that reads the scale back sees the value it
// asked for.
void RecordingHuman::SetScale(float fScale) {
    char text[48];
    std::snprintf(text, sizeof(text), ".SetScale(%g)", fScale);
    trace_.push_back(name_ + text);
    m_fScale = fScale;
}
// Keeps just the effect id; target, duration, scale and the rest are left out of the entry, and no
// effect is created.
void RecordingHuman::AddEffect(int nEffectId, int, int, float, float, JHuman*, int, float, HumanEffectSlot*,
                               int, int) {
    trace_.push_back(name_ + ".AddEffect(" + std::to_string(nEffectId) + ")");
}
void RecordingHuman::ReapplyBuffEffects(int bRestart) {
    trace_.push_back(name_ + ".ReapplyBuffEffects(" + std::to_string(bRestart) + ")");
}
void RecordingHuman::ReapplyWeaponEffects(int bRestore) {
    trace_.push_back(name_ + ".ReapplyWeaponEffects(" + std::to_string(bRestore) + ")");
}
// Reports 1 for any id, whether or not AddEffect was called with it before.
int RecordingHuman::ExpireEffect(int nEffectId) {
    trace_.push_back(name_ + ".ExpireEffect(" + std::to_string(nEffectId) + ")");
    return 1;
}
void RecordingHuman::RemoveFromScene() {
    trace_.push_back(name_ + ".RemoveFromScene");
}
// Vec supplies the parentheses, giving "<name>.SetPosition(1,0,2)". The move is then applied
// through SetPositionRaw, which leaves no second entry from this class.
void RecordingHuman::SetPosition(float x, float y, float z) {
    trace_.push_back(name_ + ".SetPosition" + Vec({x, y, z}));
    SetPositionRaw(x, y, z);
}
// Records the heading without storing it, so reading the character's direction afterwards does not
// reflect the turn.
void RecordingHuman::Turn(float fHeading) {
    char text[48];
    std::snprintf(text, sizeof(text), ".Turn(%g)", fHeading);
    trace_.push_back(name_ + text);
}
// Slots outside key_frames read as 0 instead of failing: with {3, 9}, slot 1 gives 9, while slots
// 2 and -1 give 0. The query leaves no trace entry.
int RecordingHuman::GetMotionKeyFrame(int nSlot) const {
    return nSlot >= 0 && static_cast<size_t>(nSlot) < key_frames.size()
               ? key_frames[static_cast<size_t>(nSlot)]
               : 0;
}

// Returns the position in slots, which is the index GetHuman takes. With duplicate pairs the first
// one wins, and a miss gives -1, which GetHuman turns into a null pointer.
int RecordingHumanContainer::FindIndexByPair(int nSkinType, int nKey) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].skin_type == nSkinType && slots[i].key == nKey) return static_cast<int>(i);
    }
    return -1;
}
JHuman* RecordingHumanContainer::GetHuman(int nIndex) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= slots.size()) return nullptr;
    return slots[static_cast<size_t>(nIndex)].human;
}

// Writes to the trace and through the destroyed pointer, so both must still exist when the scene's
// owner deletes it. The flag lets a test confirm deletion without touching the dead scene.
RecordingScene::~RecordingScene() {
    trace_.push_back(name + ".delete");
    if (destroyed != nullptr) *destroyed = true;
}
// The same test-set result goes to the caller and into m_bInitialized, so a scene told to fail
// with 0 also looks uninitialized to code that checks the field.
int RecordingScene::InitializeScene() {
    trace_.push_back(name + ".InitializeScene");
    m_bInitialized = initialize_result;
    return initialize_result;
}
int RecordingScene::Preload() {
    trace_.push_back(name + ".Preload");
    return preload_result;
}
// The entry shows the packet type but not its contents; a test that cares about the payload
// inspects it in on_packet, which gets the scene and the raw message.
int RecordingScene::OnPacket(int nType, char* pMsg) {
    trace_.push_back(name + ".OnPacket(" + std::to_string(nType) + ")");
    if (on_packet) on_packet(*this, nType, pMsg);
    return 1;
}
int RecordingScene::OnKeyDown(int nKey) {
    trace_.push_back(name + ".OnKeyDown(" + std::to_string(nKey) + ")");
    return 1;
}
int RecordingScene::OnKeyUp(int nKey) {
    trace_.push_back(name + ".OnKeyUp(" + std::to_string(nKey) + ")");
    return 1;
}
int RecordingScene::OnMouse(int nMessage, int nKeyState, int x, int y) {
    trace_.push_back(name + ".OnMouse(" + std::to_string(nMessage) + "," + std::to_string(nKeyState) + "," +
                     std::to_string(x) + "," + std::to_string(y) + ")");
    return 1;
}
int RecordingScene::OnChar(int nChar, int nKeyData) {
    trace_.push_back(name + ".OnChar(" + std::to_string(nChar) + "," + std::to_string(nKeyData) + ")");
    return 1;
}
int RecordingScene::OnCommand(int nCommand) {
    trace_.push_back(name + ".OnCommand(" + std::to_string(nCommand) + ")");
    return 1;
}
int RecordingScene::UpdateImeMode() {
    trace_.push_back(name + ".UpdateImeMode");
    return ime_mode;
}
// The on_frame hook lets a test act in the middle of a frame, for instance by changing state that
// later parts of the same frame read.
int RecordingScene::FrameMove(DWORD dwTime) {
    trace_.push_back(name + ".FrameMove(" + std::to_string(dwTime) + ")");
    if (on_frame) on_frame(*this);
    return 1;
}
int RecordingScene::Render() {
    trace_.push_back(name + ".Render");
    return 1;
}
// The purpose is read when the call arrives, so the entry shows which question was being confirmed
// at that moment.
void RecordingScene::OnMessageBoxOk() {
    trace_.push_back(name + ".OnMessageBoxOk(" + std::to_string(MessageBoxPurpose()) + ")");
}
int RecordingScene::SaveQuestLog() {
    trace_.push_back(name + ".SaveQuestLog");
    return 1;
}
void RecordingScene::ClosePremiumShop() {
    trace_.push_back(name + ".ClosePremiumShop");
}

RecordingLoginScene::RecordingLoginScene(Trace& trace, std::string scene_name)
    : name(std::move(scene_name)), trace_(trace) {
    trace_.push_back(name + ".new");
    // A login scene set up without its server list offers no way on and closes the client: a
    // program folder without a login layout gets the smallest one with a list.
    char file[64];
    // The edition is read here, so g_nEdition must be set before the scene is constructed. Edition
    // 2, for example, gives "UI/LoginScene2.bin".
    std::snprintf(file, sizeof(file), "UI/LoginScene%d.bin", g_nEdition);
    // A layout already in place is left untouched, so a test can write its own before creating the
    // scene.
    if (!platform::fs::Exists(file)) {
        LayoutWriter layout;
        // The list box names the panel as its parent, so the panel is added first.
        layout.Panel(kLoginServerPanel, 0, -1, LayoutRect{0, 0, 200, 200}, 0xFFFFFFFF)
            .ListBox(kLoginServerList, kLoginServerPanel, -1, 16, 7, LayoutRect{0, 0, 180, 112});
        const std::vector<uint8_t> bytes = layout.Bytes();
        // The folder has to exist before the file can be written into it. Nothing here removes the
        // file again, so later login scenes in the same program folder find it and skip this
        // block.
        platform::fs::CreateDirectory("UI");
        platform::fs::WriteFile(file, bytes);
    }
}
RecordingLoginScene::~RecordingLoginScene() {
    trace_.push_back(name + ".delete");
}
int RecordingLoginScene::OnPacket(int nType, char*) {
    trace_.push_back(name + ".OnPacket(" + std::to_string(nType) + ")");
    return 1;
}
// Unlike OnPacket above, this one has a hook, which receives the type and message but not the
// scene.
int RecordingLoginScene::OnLoginServerReply(int nType, char* pMsg) {
    trace_.push_back(name + ".OnLoginServerReply(" + std::to_string(nType) + ")");
    if (on_reply) on_reply(nType, pMsg);
    return 1;
}
int RecordingLoginScene::FrameMove(DWORD dwTime) {
    trace_.push_back(name + ".FrameMove(" + std::to_string(dwTime) + ")");
    if (on_frame) on_frame(*this);
    return 1;
}

// Has no time argument, so it records the game clock as it stands at the call. That makes it
// visible whether the clock was advanced before the sky was moved.
int RecordingSky::FrameMove() {
    trace_.push_back("sky.FrameMove(" + std::to_string(GameTime()) + ")");
    return 1;
}
int RecordingSky::Render() {
    trace_.push_back("sky.Render");
    return 1;
}
int RecordingSun::Draw() {
    trace_.push_back("sun.Draw");
    return 1;
}
int RecordingSun::Render() {
    trace_.push_back("sun.Render");
    return 1;
}
int RecordingMoon::Draw() {
    trace_.push_back("moon.Draw");
    return 1;
}
int RecordingMoon::Render() {
    trace_.push_back("moon.Render");
    return 1;
}

// Setting capture_result to 0 lets a test follow the caller's path for a capture that did not
// start. BeginCapture2 has no such switch.
int RecordingBlur::BeginCapture() {
    trace_.push_back("blur.BeginCapture");
    return capture_result;
}
void RecordingBlur::EndCapture() {
    trace_.push_back("blur.EndCapture");
}
int RecordingBlur::BeginCapture2() {
    trace_.push_back("blur.BeginCapture2");
    return 1;
}
void RecordingBlur::Composite() {
    trace_.push_back("blur.Composite");
}
void RecordingBlur::Render() {
    trace_.push_back("blur.Render");
}

int RecordingEffects::Render() {
    trace_.push_back("effects.Render");
    return 1;
}
int RecordingEffects::FrameMove(DWORD dwTime) {
    trace_.push_back("effects.FrameMove(" + std::to_string(dwTime) + ")");
    return 1;
}

void RecordingFloatingTexts::UpdateAll() {
    trace_.push_back("texts.UpdateAll");
}
void RecordingFloatingTexts::DrawAll() {
    trace_.push_back("texts.DrawAll");
}

int RecordingGround::Render(int nPass) {
    trace_.push_back("ground.Render(" + std::to_string(nPass) + ")");
    return 1;
}

void RecordingObjects::RenderSpecialObjects() {
    trace_.push_back("objects.RenderSpecialObjects");
}

// Sets m_bDrawn as well as recording, so code that reads the flag later sees this water as drawn.
int RecordingWater::DrawSurface(int bNearest) {
    m_bDrawn = 1;
    trace_.push_back(name_ + ".DrawSurface(" + std::to_string(bNearest) + ")");
    return 1;
}

// The height is read from the inherited field at the call, so the entry shows which water level
// the reflection was rendered for.
int RecordingWaterRenderer::RenderReflection() {
    char text[64];
    std::snprintf(text, sizeof(text), "reflection.Render(%g)", m_fHeight);
    trace_.push_back(text);
    return 1;
}

// Adds the modifier and Ctrl state held at the time of the call, so the trace shows whether they
// were updated before the key arrived. Key 65 with Ctrl held reads "input.OnKeyDown(65) modifier 0
// ctrl 1" when the modifier is 0.
void RecordingTranslator::OnKeyDown(int nKey) {
    trace_.push_back("input.OnKeyDown(" + std::to_string(nKey) + ") modifier " + std::to_string(m_nModifier) +
                     " ctrl " + std::to_string(m_bCtrlDown));
}
// Returns 0, where the scene's OnKeyUp returns 1.
int RecordingTranslator::OnKeyUp(int nKey) {
    trace_.push_back("input.OnKeyUp(" + std::to_string(nKey) + ") modifier " + std::to_string(m_nModifier) +
                     " ctrl " + std::to_string(m_bCtrlDown));
    return 0;
}
void RecordingTranslator::OnChar(WPARAM wParam, LPARAM lParam) {
    trace_.push_back("input.OnChar(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
}
void RecordingTranslator::OnImeComposition(WPARAM wParam, LPARAM lParam) {
    trace_.push_back("input.OnImeComposition(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
}
void RecordingTranslator::OnMouse(UINT nMessage, WPARAM wParam, int x, int y) {
    trace_.push_back("input.OnMouse(" + std::to_string(nMessage) + "," + std::to_string(wParam) + "," +
                     std::to_string(x) + "," + std::to_string(y) + ")");
}
void RecordingTranslator::OnRightButtonDown() {
    trace_.push_back("input.OnRightButtonDown");
}
int RecordingTranslator::UpdateMouse(DWORD dwNow) {
    trace_.push_back("input.UpdateMouse(" + std::to_string(dwNow) + ")");
    return 1;
}
// This and the IME methods below record the request without changing any input method state, so
// they need no real window.
void RecordingTranslator::SetImeAlphanumeric() {
    trace_.push_back("input.SetImeAlphanumeric");
}
void RecordingTranslator::SetImeNative() {
    trace_.push_back("input.SetImeNative");
}
void RecordingTranslator::SetImeOpen(int bOpen) {
    trace_.push_back("input.SetImeOpen(" + std::to_string(bOpen) + ")");
}
void RecordingTranslator::SetImeFont() {
    trace_.push_back("input.SetImeFont");
}
void RecordingTranslator::SetImeWindowPos() {
    trace_.push_back("input.SetImeWindowPos");
}

}  // namespace test_support
