#include "support/world_session.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "base/cpsock.h"
#include "base/deploy_settings.h"
#include "base/edition.h"
#include "base/launcher.h"
#include "base/login_state.h"
#include "base/options.h"
#include "base/world_entry.h"
#include "data/exp_tables.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "environment/terrain_settings.h"
#include "field/core/field_scene.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/system/system.h"
#include "platform/text/code_page.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "scene/frame_device.h"
#include "scene/login_messages.h"
#include "support/login_player.h"
#include "support/process.h"
#include "support/writers/message_writers.h"
#include "ui/scontrol.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace test_support {

// Searches the tree depth first. A hidden control hides its whole subtree, while the root and
// controls without a positive id only pass the search on to their children. Right and lower edges
// are outside: a control at x 10 with width 5 covers 10 to 14.
bool CoveredByControl(const SControl* pControl, const SControl* pRoot, int x, int y) {
    if (pControl == nullptr || !pControl->m_bVisible) return false;
    int ax = 0, ay = 0;
    const_cast<SControl*>(pControl)->GetAbsolutePosition(&ax, &ay);
    if (pControl != pRoot && pControl->m_nId > 0 && x >= ax && x < ax + pControl->m_sW && y >= ay &&
        y < ay + pControl->m_sH)
        return true;
    for (const TreeNode* child = pControl->m_pFirstChild; child != nullptr; child = child->m_pNext) {
        if (CoveredByControl(static_cast<const SControl*>(child), pRoot, x, y)) return true;
    }
    return false;
}

TargetImage DrawInterfaceNow(JFieldScene& world) {
    FrameDevice* device = g_pFrameDevice;
    if (device == nullptr || g_pRenderDevice == nullptr) return {};
    // The loop's frame has begun its scene before the frame update: the pass joins it (the frame
    // clears again before it draws the world).
    const bool begun = device->IsInScene();
    if (!begun && device->BeginScene(1) != 1) return {};
    if (begun) device->Clear();
    world.RenderInterface();
    TargetImage image = ReadBackBuffer(g_pRenderDevice->m_pd3dDevice);
    // Ends only a scene begun here; one the loop began stays open for the loop to finish.
    if (!begun) device->EndScene(0);
    return image;
}

int ChangedPixelsInside(const TargetImage& before, const TargetImage& after, SControl* pControl) {
    if (pControl == nullptr || before.pixels.size() != after.pixels.size() || before.width == 0) return 0;
    int x0 = 0, y0 = 0;
    pControl->GetAbsolutePosition(&x0, &y0);
    // The picture carries no height of its own here: 480000 pixels at width 800 make 600 rows.
    const int height = static_cast<int>(before.pixels.size()) / before.width;
    int changed = 0;
    // The rectangle is cut to the picture, so a control at x -5 with width 20 is compared in
    // columns 0 to 14 and no index leaves the array.
    for (int y = std::max(y0, 0); y < std::min(y0 + pControl->m_sH, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x0 + pControl->m_sW, before.width); ++x) {
            const size_t i = static_cast<size_t>(y) * before.width + x;
            if (before.pixels[i] != after.pixels[i]) ++changed;
        }
    }
    return changed;
}

Rgb MeanColourAt(const TargetImage& image, int x, int y, int size) {
    Rgb mean;
    if (image.width == 0) return mean;
    const int height = static_cast<int>(image.pixels.size()) / image.width;
    int n = 0;
    // Only the part inside the picture counts: x -2 with size 8 reads columns 0 to 5, and `n`
    // holds the pixels really added.
    for (int py = std::max(y, 0); py < y + size && py < height; ++py) {
        for (int px = std::max(x, 0); px < x + size && px < image.width; ++px) {
            const D3DCOLOR c = image.pixels[static_cast<size_t>(py) * image.width + px];
            mean.r += static_cast<int>((c >> 16) & 0xFF);
            mean.g += static_cast<int>((c >> 8) & 0xFF);
            mean.b += static_cast<int>(c & 0xFF);
            ++n;
        }
    }
    // A square wholly outside adds no pixel; black is returned before the division by zero.
    if (n == 0) return mean;
    mean.r /= n;
    mean.g /= n;
    mean.b /= n;
    return mean;
}

namespace {

// The characters of the world, telling when the floating texts are drawn (their labels come next)
// and when their labels are (the interface comes next).
class SessionHumans : public JHumanContainer {
public:
    SessionHumans(std::function<void()> texts_drawn, std::function<void()> labels_drawn)
        : texts_drawn_(std::move(texts_drawn)), labels_drawn_(std::move(labels_drawn)) {}
    // The base class draws the labels, so the first callback runs before it and the second after
    // it; either may be empty.
    void RenderOverlays() override {
        if (texts_drawn_) texts_drawn_();
        JHumanContainer::RenderOverlays();
        if (labels_drawn_) labels_drawn_();
    }

private:
    std::function<void()> texts_drawn_;
    std::function<void()> labels_drawn_;
};

// The world as the client builds it, handing each frame to the test's step and each drawn world
// to its readers.
class SessionWorld : public JFieldScene {
public:
    SessionWorld(WorldSession::WorldStep step, std::function<void(JFieldScene&)> render,
                 std::function<void(JFieldScene&)> texts, std::function<void(JFieldScene&)> labels)
        : step_(std::move(step)),
          render_(std::move(render)),
          texts_(std::move(texts)),
          labels_(std::move(labels)) {
        // Without a reader for texts or labels the scene keeps its own container. Otherwise that
        // one is deleted and replaced, and the callbacks hold `this`, so the new container must
        // not draw after the scene is gone.
        if (!texts_ && !labels_) return;
        delete m_pHumanContainer;
        m_pHumanContainer = new SessionHumans(
            [this] {
                if (texts_ && !closing_) texts_(*this);
            },
            [this] {
                if (labels_ && !closing_) labels_(*this);
            });
    }
    int FrameMove(DWORD dwTime) override {
        const int result = JFieldScene::FrameMove(dwTime);
        // The base update runs first, so the step sees the finished frame. An empty step closes
        // the client at its first frame.
        if (!closing_ && (!step_ || !step_(*this, dwTime))) {
            platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
            // The close message is only queued and more frames may still run; the flag keeps the
            // step and the readers from being called in them.
            closing_ = true;
        }
        return result;
    }
    int Render() override {
        const int result = JFieldScene::Render();
        if (render_ && !closing_) render_(*this);
        return result;
    }

private:
    WorldSession::WorldStep step_;
    std::function<void(JFieldScene&)> render_;
    std::function<void(JFieldScene&)> texts_;
    std::function<void(JFieldScene&)> labels_;
    bool closing_ = false;
};

}  // namespace

// Runs the application while a second thread watches the clock. The thread looks every 50 ms, so
// the close may come that much after the limit.
int GuardedStartup::RunApp(VeylApp& app) {
    std::atomic<bool> done{false};
    std::thread guard([&] {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        const uint32_t start = platform::GetTickMs();
        while (!done && platform::GetTickMs() - start < give_up_ms_) platform::SleepMs(50);
        // An application that ended by itself gets no late close message, which would stay in the
        // queue for the next run.
        if (!done) platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
    });
    const int code = StartupServices::RunApp(app);
    done = true;
    // The thread uses `done` and other locals by reference, so it must end before this function
    // returns.
    guard.join();
    final_state = app.m_pObjectManager != nullptr ? app.m_pObjectManager->m_nState : 0;
    return code;
}

// These globals outlive a session, so a later test in the same process would otherwise start with
// the values this one left.
void ResetStartupGlobals() {
    g_bLoaderExitRequest.store(0);
    g_nLoaderState.store(1);
    g_nLoaderState2.store(1);
    // Drops the factory that Run installed; it refers to locals of that call.
    SetSceneFactory({});
    g_Options = GameOptions{};
    // The terrain distances the options set, back to their values before any start-up.
    g_nDetailDistance = 20;
    g_nFarDistance = 90;
    g_nObjectDistance = 20;
    ResetTextStyleTable();
    DeploySettings().Clear();
    platform::ResetMessageQueue();
    // The code page of edition 0, in step with `g_nEdition` below.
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

// Projects the point through the camera's current matrices, so the result holds for this frame
// only and callers ask again in each. The model's position is already in world units, hence the
// identity matrix. The model of slot 0 and the render device must exist.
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

// Walks through the steps 0, 10, 11, 1, 2 and 3, at most one per frame, after the scene's own
// update so that its pick and panels are current. Each step waits for the state the one before
// brings about.
int PinSelectPlayer::FrameMove(DWORD dwTime) {
    const int result = JSelCharScene::FrameMove(dwTime);
    // 0 stands for no frame seen yet, so the slots are counted once, and the time becomes the
    // start of the wait for the camera.
    if (first_frame_ == 0) {
        first_frame_ = dwTime;
        int shown = 0;
        for (int b = 0; b < kCharacterSlots; ++b) {
            JHuman* model = Model(kSlotModel0 + b);
            if (model != nullptr && model->m_NameLabel.GetText()[0] != '\0') ++shown;
        }
        if (slots_shown != nullptr) *slots_shown = shown;
    }
    // The visit to the creation view comes before everything else: until it is over, the early
    // return holds back the selection steps.
    if (visit_creation && creation_step_ < 3) {
        // A few frames in each view, its camera on its way.
        if (creation_step_ == 0 && dwTime - first_frame_ > 1500) {
            Press(kSelCreate);
            creation_step_ = 1;
            waited_ = 0;
        } else if (creation_step_ == 1 && m_bCreationView && ++waited_ > 30) {
            Press(kSelLeaveCreation);
            creation_step_ = 2;
            waited_ = 0;
        } else if (creation_step_ == 2 && !m_bCreationView && ++waited_ > 30) {
            // The camera has moved again, so the 1500 ms wait before the first pick starts over.
            first_frame_ = dwTime;
            creation_step_ = 3;
            // Step 10 counts with the same counter and needs it at 0.
            waited_ = 0;
        }
        return result;
    }
    if (step_ == 0 && dwTime - first_frame_ > 1500 && g_pRenderDevice != nullptr) {
        // The cursor goes onto the model; the frames' pick ray follows it.
        const POINT at = ModelPoint();
        sdl_input::Move(at.x, at.y);
        step_ = 10;
    } else if (step_ == 10) {
        const POINT at = ModelPoint();
        // The scene's pick decides when to click, not a fixed delay: a click before it would miss
        // the model.
        if (m_pPickedHuman == Model(kSlotModel0)) {
            if (picked_ != nullptr) *picked_ = true;
            sdl_input::Button(at.x, at.y, true);
            sdl_input::Button(at.x, at.y, false);
            step_ = 11;
        } else if (++waited_ > 120) {
            // After 120 frames without a pick the player gives up. No branch handles step 9, so
            // nothing more is pressed and the run lasts until its time limit.
            step_ = 9;
        } else {
            // The camera may still be moving, so the cursor follows the model's new place.
            sdl_input::Move(at.x, at.y);
        }
    } else if (step_ == 11 && SelectedCharacterSlot == 0) {
        step_ = 1;
    } else if (step_ == 1) {
        Press(kSelStart);
        step_ = 2;
    } else if (step_ == 2 && m_pPinPanel != nullptr && m_pPinPanel->m_bVisible) {
        // Controls are looked up by id, so where a digit stands does not matter: '3' gives
        // kSelPinDigit0 + 3. The whole PIN goes in within one frame.
        for (const char* p = kPin; *p != '\0'; ++p) Press(kSelPinDigit0 + (*p - '0'));
        step_ = 3;
    }
    return result;
}

// Clicks the control's centre by handing press and release straight to the object manager, without
// SDL: a control at (100, 40) of 80 by 20 is hit at (140, 50). An id that is not found is passed
// over.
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

// Every early return leaves `ok` false and `servers_` empty; Run then refuses, and the accessors
// that reach into the servers must not be used.
WorldSession::WorldSession(const char* szSampleDataExe) {
    g_bLoaderExitRequest.store(0);
    g_nLoaderState.store(1);
    g_nLoaderState2.store(1);
    if (RunProgram(szSampleDataExe, {"--edition", "6", "--server", "127.0.0.1", folder_.Path().string()},
                   folder_.Path()) != 0)
        return;
    // What the client's entry does before the start-up flow.
    if (!LoadDeploySettings() || !LoadMessageScrambleTable()) return;
    // The servers are built with the client's scramble table, so it has to be loaded before them.
    servers_ = std::make_unique<SignInServers>(ClientScrambleTable());
    ScriptedGameServer& game = servers_->game;
    game.enter.own_id = kOwnId;
    game.enter.time = kEnterTime;
    game.list.slots[0].name = record.name;
    platform::ResetMessageQueue();
    g_nLoadingProgress = 0;
    ok = true;
}

WorldSession::~WorldSession() {
    // The servers are missing when the constructor gave up early.
    if (servers_) servers_->Stop();
    servers_.reset();
    ResetStartupGlobals();
}

// Blocks until the client has ended. The factory's scenes refer to this session and to locals of
// this call.
bool WorldSession::Run(WorldStep step, uint32_t give_up_ms) {
    if (!ok) return false;
    ChannelListService channels(channel_reply);
    if (!channels.Ok()) return false;
    // The record may have changed since the list was made.
    servers_->game.list.slots[0].name = record.name;
    servers_->game.record = record;
    JScene* world = nullptr;
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) {
            auto* login = new LoginPlayer;
            login->on_step = [this, login](int login_step) {
                // The population is copied out during the step, so the result does not depend on
                // the login scene living on.
                if (login_step == 2) listed_population = login->listed_population;
                servers_->Start(login_step);
            };
            return login;
        }
        if (state == kSceneSelChar) {
            auto* select = new PinSelectPlayer;
            select->slots_shown = &slots_shown;
            return select;
        }
        if (state == kSceneField) {
            auto* field = new SessionWorld(step, on_render, on_texts, on_labels);
            world = field;
            return field;
        }
        return nullptr;
    });
    // run.sh's two words, joined as the client's entry joins its arguments.
    const char* argv[] = {"veyl-client", "player", "s3cret-word"};
    // RunStartup takes a writable character pointer, so the joined line is kept in a string that
    // lasts through the call.
    std::string command_line = BuildCommandLine(3, const_cast<char**>(argv));
    GuardedStartup startup(give_up_ms);
    RunStartup(startup, nullptr, command_line.data());
    final_state = startup.final_state;
    channel_queries = channels.Queries();
    servers_->Stop();
    // The field scene is built ahead of time, so its existence alone does not prove that it was
    // entered; the final state must agree. The pointer is only compared, as the scene may be gone
    // by now.
    return world != nullptr && final_state == kSceneField;
}

// Replaces from the key's bracket to the end of its line: "[key] 5" with value 7 becomes "[key]
// 7". The closing bracket and space in the search keep a key from matching a longer one that
// begins alike. A last line without a newline is replaced up to the end of the text.
bool WorldSession::SetOption(const std::string& key, int value) {
    std::string config = folder_.ReadText("config.txt");
    const std::string line = "[" + key + "] ";
    const size_t at = config.find(line);
    if (at == std::string::npos) return false;
    config.replace(at, config.find('\n', at) - at, line + std::to_string(value));
    folder_.WriteText("config.txt", config);
    return true;
}

void WorldSession::SendToClient(uint16_t type, const std::vector<uint8_t>& body, FrameOptions options) {
    servers_->game.Send(WithHead(type, options.sender_id, options.time_stamp, body));
}

// Takes the fields by value, so setting the position leaves the caller's copy alone.
void WorldSession::SpawnBesideOwn(const JHuman& own, SpawnFields fields) {
    fields.x = own.m_fX + 2;
    fields.z = own.m_fZ + 2;
    const std::vector<uint8_t> spawn = SpawnObjectMessage(fields);
    FrameOptions options;
    options.sender_id = fields.id;
    // The spawn message comes with its own 12-byte head, which SendToClient would put on a second
    // time; a message of 100 bytes is passed on as a body of 88.
    SendToClient(0x3049, {spawn.begin() + 12, spawn.end()}, options);
}

}  // namespace test_support
