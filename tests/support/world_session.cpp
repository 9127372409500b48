#include "support/world_session.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "environment/terrain_settings.h"
#include "field/core/field_scene.h"
#include "frame/cpsock.h"
#include "frame/deploy_settings.h"
#include "frame/edition.h"
#include "frame/launcher.h"
#include "frame/loading_state.h"
#include "frame/login_state.h"
#include "frame/object_manager.h"
#include "frame/options.h"
#include "frame/startup.h"
#include "frame/veyl_app.h"
#include "frame/world_entry.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/system/system.h"
#include "platform/text/code_page.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "scene/login_messages.h"
#include "scene/login_player.h"
#include "scene/sel_char_scene.h"
#include "support/process.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace test_support {

namespace sdl_input {

void Key(int nScancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(nScancode);
    e.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&e);
}

void Button(int x, int y, bool down, int nButton) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(nButton);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

}  // namespace sdl_input

namespace {

constexpr uint32_t kAccountNumber = 4242;

ScrambleTable ClientTable() {
    ScrambleTable table{};
    std::memcpy(table.data(), GetMessageScrambleTable(), table.size());
    return table;
}

// The world as the client builds it, handing each frame to the test's step.
class SessionWorld : public JFieldScene {
public:
    explicit SessionWorld(WorldSession::WorldStep step) : step_(std::move(step)) {}
    int FrameMove(DWORD dwTime) override {
        const int result = JFieldScene::FrameMove(dwTime);
        if (!closing_ && (!step_ || !step_(*this, dwTime))) {
            platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
            closing_ = true;
        }
        return result;
    }

private:
    WorldSession::WorldStep step_;
    bool closing_ = false;
};

// The real start-up with a guard that closes the window should the road stop halfway.
class GuardedStartup : public StartupServices {
public:
    explicit GuardedStartup(uint32_t give_up_ms) : give_up_ms_(give_up_ms) {}
    int RunApp(VeylApp& app) override {
        std::atomic<bool> done{false};
        std::thread guard([&] {
            const uint32_t start = platform::GetTickMs();
            while (!done && platform::GetTickMs() - start < give_up_ms_) platform::SleepMs(50);
            if (!done) platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        });
        const int code = StartupServices::RunApp(app);
        done = true;
        guard.join();
        final_state = app.m_pObjectManager != nullptr ? app.m_pObjectManager->m_nState : 0;
        return code;
    }
    int final_state = 0;

private:
    uint32_t give_up_ms_;
};

}  // namespace

void ResetStartupGlobals() {
    g_bLoaderExitRequest.store(0);
    g_nLoaderState.store(1);
    g_nLoaderState2.store(1);
    SetSceneFactory({});
    g_Options = GameOptions{};
    // The terrain distances the options set, back to their values before any start-up.
    g_nDetailDistance = 20;
    g_nFarDistance = 90;
    g_nObjectDistance = 20;
    ResetTextStyleTable();
    DeploySettings().Clear();
    platform::ResetMessageQueue();
    platform::text::SetActiveCodePage(platform::text::CodePageForEdition(0));
    std::memset(LauncherAccountId, 0, sizeof(LauncherAccountId));
    std::memset(LauncherUserId, 0, sizeof(LauncherUserId));
    std::memset(LauncherPassword, 0, sizeof(LauncherPassword));
    std::memset(LoginAccountName, 0, sizeof(LoginAccountName));
    std::memset(StrDefTable, 0, sizeof(StrDefTable));
    std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
    g_nEdition = 0;
    MaxLevel = 70;
    ChannelFullLimit = 600;
    ChannelFullLimitSpecial = 800;
    ChannelCapacity = 1200;
    ChannelEffectBase = 139;
    ServiceWindowSwitch = 1;
    for (auto& s : EditionSwitches) s = 0;
    std::memset(CharacterListRecord, 0, sizeof(CharacterListRecord));
}

POINT PinSelectPlayer::ModelPoint() {
    JHuman* model = Model(kSlotModel0);
    D3DXVECTOR3 feet(model->m_fX, model->m_fHeight + 0.5f, model->m_fZ);
    D3DXVECTOR3 screen;
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    D3DXVec3Project(&screen, &feet, &g_pRenderDevice->m_Viewport, &g_pRenderDevice->m_matProj,
                    &g_pRenderDevice->m_matView, &world);
    int y = static_cast<int>(screen.y);
    if (const SControl* bar = Find(kSelBottomBar); bar != nullptr && bar->m_bVisible)
        y = std::clamp(y, 0, bar->m_sY - 1);
    return POINT{static_cast<int>(screen.x), y};
}

int PinSelectPlayer::FrameMove(DWORD dwTime) {
    const int result = JSelCharScene::FrameMove(dwTime);
    if (first_frame_ == 0) first_frame_ = dwTime;
    if (step_ == 0 && dwTime - first_frame_ > 1500 && g_pRenderDevice != nullptr) {
        // The cursor goes onto the model; the frames' pick ray follows it.
        const POINT at = ModelPoint();
        sdl_input::Move(at.x, at.y);
        step_ = 10;
    } else if (step_ == 10) {
        const POINT at = ModelPoint();
        if (m_pPickedHuman == Model(kSlotModel0)) {
            if (picked_ != nullptr) *picked_ = true;
            sdl_input::Button(at.x, at.y, true);
            sdl_input::Button(at.x, at.y, false);
            step_ = 11;
        } else if (++waited_ > 120) {
            step_ = 9;
        } else {
            sdl_input::Move(at.x, at.y);
        }
    } else if (step_ == 11 && SelectedCharacterSlot == 0) {
        step_ = 1;
    } else if (step_ == 1) {
        Press(kSelStart);
        step_ = 2;
    } else if (step_ == 2 && m_pPinPanel != nullptr && m_pPinPanel->m_bVisible) {
        for (const char* p = kPin; *p != '\0'; ++p) Press(kSelPinDigit0 + (*p - '0'));
        step_ = 3;
    }
    return result;
}

void PinSelectPlayer::Press(int id) {
    SControl* control = Find(id);
    if (control == nullptr) return;
    int x = 0, y = 0;
    control->GetAbsolutePosition(&x, &y);
    x += control->m_sW / 2;
    y += control->m_sH / 2;
    g_pObjectManager->ForwardMouse(kLeftButtonDown, 1, x, y);
    g_pObjectManager->ForwardMouse(kLeftButtonUp, 0, x, y);
}

WorldSession::WorldSession(const char* szSampleDataExe) : record(std::make_unique<CharacterRecord>()) {
    g_bLoaderExitRequest.store(0);
    g_nLoaderState.store(1);
    g_nLoaderState2.store(1);
    std::memset(record.get(), 0, sizeof(*record));
    std::snprintf(record->szName, sizeof(record->szName), "Hazel");
    record->sSavedX = 2100;
    record->sSavedZ = 2100;
    record->nHP = record->nMaxHP = 100;
    record->cNation = 1;
    if (RunProgram(szSampleDataExe, {"--edition", "6", "--server", "127.0.0.1", folder_.Path().string()},
                   folder_.Path()) != 0)
        return;
    // What the client's entry does before the start-up flow.
    if (!LoadDeploySettings() || !LoadMessageScrambleTable()) return;
    platform::ResetMessageQueue();
    g_nLoadingProgress = 0;
    ok = true;
}

WorldSession::~WorldSession() {
    closing_ = true;
    if (login_) login_->Join();
    if (game_) game_->Join();
    ResetStartupGlobals();
}

void WorldSession::ServeLogin(ScriptedPeer& peer) {
    if (!peer.Accept() || !peer.ExpectGreeting()) return;
    if (!peer.ReadFrame()) return;
    std::vector<uint8_t> body(14, 0);
    const int32_t session = 5;
    const uint32_t key = 0x4B4B4B4B;
    std::memcpy(body.data(), &session, 4);
    std::memcpy(body.data() + 4, &key, 4);
    peer.SendFrame(kMsgAccountLoginResult, body);
}

void WorldSession::ServeGame(ScriptedPeer& peer) {
    if (!peer.Accept() || !peer.ExpectGreeting()) return;
    if (!peer.ReadFrame()) return;  // the game login
    MSG_CharacterList list{};
    list.dwAccountNumber = kAccountNumber;
    CharacterListEntry& entry = list.Entries[0];
    std::snprintf(entry.szName, sizeof(entry.szName), "%s", record->szName);
    entry.sEquipment[0] = 10;
    entry.sEquipment[1] = 7700;
    entry.bPinProtected = 1;
    entry.cIntro = 0;
    FrameOptions list_options;
    list_options.sender_id = 1234;
    peer.SendFrame(kMsgCharacterList,
                   std::span(reinterpret_cast<const uint8_t*>(&list) + 12, sizeof(list) - 12), list_options);
    // The player needs a while on a busy machine: the server waits longer than one read's guard.
    std::optional<PeerFrame> request;
    for (int tries = 0; tries < 30 && !request && peer.Connected() && !closing_; ++tries) {
        request = peer.ReadFrame();
        if (request && request->type != kMsgEnterWorld) request.reset();
    }
    if (!request) return;
    MSG_EnterWorld answer{};
    answer.nResult = 1;
    peer.SendFrame(kMsgEnterWorld,
                   std::span(reinterpret_cast<const uint8_t*>(&answer) + 12, sizeof(answer) - 12));
    auto data = std::make_unique<MSG_EnterWorldData>();
    std::memset(data.get(), 0, sizeof(*data));
    data->nSession = 3;
    data->wOwnId = kOwnId;
    std::memcpy(&data->Record, record.get(), sizeof(CharacterRecord));
    FrameOptions options;
    options.time_stamp = kEnterTime;
    peer.SendFrame(kMsgEnterWorldData,
                   std::span(reinterpret_cast<const uint8_t*>(data.get()) + 12, sizeof(*data) - 12), options);
    // From here on everything the client sends is kept for the test.
    while (peer.Connected() && !closing_) {
        std::optional<PeerFrame> frame = peer.ReadFrame();
        if (!frame) {
            if (!peer.last_error.empty() && peer.last_error.find("time") == std::string::npos) break;
            continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(std::move(*frame));
    }
}

bool WorldSession::Run(WorldStep step, uint32_t give_up_ms) {
    if (!ok) return false;
    login_ = std::make_unique<ScriptedPeer>(ClientTable());
    game_ = std::make_unique<ScriptedPeer>(ClientTable());
    login_->Redirect(kLoginServerPort);
    game_->Redirect(kGameServerPort);
    JScene* world = nullptr;
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) {
            auto* login = new scene_test::PlayerLogin;
            login->on_step = [this](int login_step) {
                if (login_step == 0) login_->Run([this](ScriptedPeer& peer) { ServeLogin(peer); });
                if (login_step == 2) game_->Run([this](ScriptedPeer& peer) { ServeGame(peer); });
            };
            return login;
        }
        if (state == kSceneSelChar) return new PinSelectPlayer;
        if (state == kSceneField) {
            auto* field = new SessionWorld(step);
            world = field;
            return field;
        }
        return nullptr;
    });
    // run.sh's two words, joined as the client's entry joins its arguments.
    const char* argv[] = {"veyl-client", "player", "s3cret-word"};
    std::string command_line = BuildCommandLine(3, const_cast<char**>(argv));
    GuardedStartup startup(give_up_ms);
    RunStartup(startup, nullptr, command_line.data());
    final_state = startup.final_state;
    closing_ = true;
    login_->Join();
    game_->Join();
    return world != nullptr && final_state == kSceneField;
}

std::vector<PeerFrame> WorldSession::Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

}  // namespace test_support
