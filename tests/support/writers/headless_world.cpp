#include "support/writers/headless_world.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "base/login_state.h"
#include "base/msg_header.h"
#include "base/timer_manager.h"
#include "environment/jground.h"
#include "field/core/field_scene.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "scene/loader_threads.h"
#include "support/writers/world_message_writers.h"
#include "world/jhuman.h"

namespace test_support {

struct HeadlessWorld::Parts {
    uint32_t tick = 1;
    std::unique_ptr<RenderDevice> render;
    std::unique_ptr<TimerManager> clock;
    std::unique_ptr<ObjectManager> manager;
    std::array<char, MAX_MESSAGE_SIZE> copy{};
};

HeadlessWorld::HeadlessWorld(IDirect3DDevice9* pDevice) : parts_(new Parts) {
    Parts& p = *parts_;
    EnableLoaderThreads(false);
    g_nLoadingProgress.store(100);
    // The tick source refers to the heap-allocated Parts, so it must be cleared before they are
    // deleted.
    platform::SetTickSource([&p] { return p.tick; });
    p.render = std::make_unique<RenderDevice>(1024, 768, 32, 0);
    p.render->m_pd3dDevice = pDevice;
    p.clock = std::make_unique<TimerManager>();
    p.clock->SetServerTime(1000000);
    p.clock->Update();

    // Set before any spawn message, so that the first one can be matched to the player's own
    // character.
    OwnCharacterId = kOwnId;
    p.manager = std::make_unique<ObjectManager>();
    p.manager->SetCurrentState(kSceneField, 0, 0);
    JFieldScene& world = Scene();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (world.m_pGround[r][c] == nullptr) world.m_pGround[r][c] = new JGround;
            world.m_pGround[r][c]->m_nZoneX = c;
            world.m_pGround[r][c]->m_nZoneZ = r;
        }
    }
    if (world.m_pMyHuman != nullptr) {
        world.m_pMyHuman->m_nId = kOwnId;
        world.m_pMyHuman->SetPosition(kOwnX, 0, kOwnZ);
    }
    Deliver(SpawnObjectMessage({.id = kOwnId, .name = "Own", .x = kOwnX, .z = kOwnZ, .hp = 80}));
    Deliver(SpawnObjectMessage(
        {.id = kPlayerId, .name = "Ash", .x = kOwnX + 3, .z = kOwnZ + 2, .guild = "Oaks"}));
    Deliver(SpawnObjectShortMessage(
        {.id = kMonsterId, .x = kOwnX - 2, .z = kOwnZ + 4, .max_hp = 200, .hp = 200}, 12));
    Deliver(SpawnObjectMessage({.id = kNpcId, .name = "7", .x = kOwnX + 1, .z = kOwnZ - 3, .npc_code = 1}));
    Step(16);
}

// Tears down in reverse order of creation, so the manager goes while the clock and render device
// still exist.
HeadlessWorld::~HeadlessWorld() {
    parts_->manager.reset();
    parts_->clock.reset();
    parts_->render.reset();
    platform::SetTickSource({});
    EnableLoaderThreads(true);
    delete parts_;
}

JFieldScene& HeadlessWorld::Scene() const {
    // The current scene must be a field scene; otherwise the cast gives null and the dereference
    // is invalid.
    return *dynamic_cast<JFieldScene*>(g_pCurrentScene.load());
}

void HeadlessWorld::Deliver(std::span<const uint8_t> message) {
    // One buffer serves all messages, so a pointer into it is good only until the next Deliver.
    // Longer messages are cut to the buffer's size and shorter ones read as zeros past their end.
    std::array<char, MAX_MESSAGE_SIZE>& copy = parts_->copy;
    copy.fill(0);
    const size_t length = std::min(message.size(), copy.size());
    std::memcpy(copy.data(), message.data(), length);
    // Overwrites the message's own Size with the copied length, but not less than a header.
    const auto size = static_cast<uint16_t>(std::max<size_t>(length, sizeof(MSG_Header)));
    std::memcpy(copy.data() + offsetof(MSG_Header, Size), &size, sizeof(size));
    uint16_t type = 0;
    std::memcpy(&type, copy.data() + offsetof(MSG_Header, Type), sizeof(type));
    if (g_pObjectManager != nullptr) g_pObjectManager->DispatchPacket(type, copy.data());
}

DWORD HeadlessWorld::Step(uint32_t ms) {
    parts_->tick += ms;
    parts_->clock->Update();
    const DWORD now = Now();
    if (JScene* scene = g_pCurrentScene.load()) {
        scene->FrameMove(now);
        // FrameMove may switch scenes, so the old pointer is used again only if it is still
        // current.
        if (g_pCurrentScene.load() == scene && scene->m_bRenderEnabled) scene->Render();
    }
    return now;
}

DWORD HeadlessWorld::Now() const {
    return static_cast<DWORD>(parts_->clock->GetTime());
}

}  // namespace test_support
