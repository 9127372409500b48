// The NPC request and the block list as a player meets them: the sample client enters the world
// against the scripted servers (SDL offscreen, GL on Mesa, loopback); the game server brings an NPC
// with a title label into view and a click on that label sends the NPC request with its id; then a
// name typed into the block-list input and the add button write "UI\BlockList2.bin" in the program
// folder and show notice 1416.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

// A single client run is scripted as a small state machine inside the callback given to
// session.Run, which receives the scene and the current time on each call. Each phase waits for
// its delay or for an object to appear, performs one player action and hands over to the next
// through a shared phase and start time. Returning true keeps the run going and false ends it.
// What the phases observe is stored in locals outside the callback, and the expectations judge it
// once Run has returned.
constexpr uint16_t kNpc = 1200;

void CentreOf(SControl* pControl, int* x, int* y) {
    pControl->GetAbsolutePosition(x, y);
    *x += pControl->m_sW / 2;
    *y += pControl->m_sH / 2;
}

TEST(SmallRoutinesSession, AnNpcLabelClickReachesThePeerAndATypedNameIsBlocked) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    using K = test_support::FieldControlKind;
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    // The list, input and button name 18823 as their parent, and their rectangles fit its 220 by
    // 160 area: the button ends at 165 + 40 = 205. The layout is written before Run so that the
    // client can find it while loading.
    hud.push_back({18823, 0, K::kWindow, {600, 100, 220, 160}});
    hud.push_back({18826, 18823, K::kList, {10, 10, 200, 80}});
    hud.push_back({18827, 18823, K::kEdit, {10, 100, 150, 20}});
    hud.push_back({18828, 18823, K::kButton, {165, 100, 40, 20}});
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));

    enum { kSettle, kSpawned, kClicked, kTyping, kAdded, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    std::vector<int32_t> requested;
    std::string notice;
    bool blocked = false;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        // Zero means that no time has been taken yet, so the first call starts the clock and sees
        // an elapsed time of 0.
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        // The limit holds for one phase, since next restarts the clock. The number in the message
        // is the enum value, so 1 means that the NPC's label never became clickable.
        if (elapsed > 30000) {
            failure = "phase " + std::to_string(phase) + " waited too long";
            return false;
        }
        JHuman* own = world.m_pMyHuman;
        switch (phase) {
            case kSettle: {
                if (elapsed < 2500 || own == nullptr || !world.m_bRenderEnabled) return true;
                D3DVECTOR d{};
                g_pObjectManager->GetCamera()->GetDirection(&d);
                const float length = std::sqrt(d.x * d.x + d.z * d.z);
                // Only the horizontal part of the view direction counts, scaled to length 1, so
                // the NPC stands 6 units ahead whatever the camera's tilt. A direction of x 3 and
                // z 4 gives 0.6 and 0.8, an offset of 3.6 and 4.8. A vertical view has length 0
                // and falls back to the x axis instead of dividing by zero.
                const float fx = length > 0 ? d.x / length : 1, fz = length > 0 ? d.z / length : 0;
                test_support::SpawnFields npc{.id = kNpc, .name = "Keeper", .guild = "Shop"};
                npc.x = own->m_fX + fx * 6;
                npc.z = own->m_fZ + fz * 6;
                npc.npc_code = 3;
                session.Game().Send(test_support::SpawnObjectMessage(npc));
                next(kSpawned);
                return true;
            }
            case kSpawned: {
                const JHuman* npc = world.FindHumanById(kNpc);
                if (npc == nullptr || elapsed < 1500) return true;
                const UISprite& box = npc->m_GuildLabel.m_BackgroundSprite;
                // Without a size the label has no centre to aim at, so the phase keeps waiting.
                if (box.fWidth <= 0 || box.fHeight <= 0) return true;
                input::Click(static_cast<int>(box.fX + box.fWidth / 2),
                             static_cast<int>(box.fY + box.fHeight / 2));
                next(kClicked);
                return true;
            }
            case kClicked: {
                if (elapsed < 600) return true;
                for (const test_support::PeerFrame& frame : session.Received()) {
                    // The id occupies bytes 12 to 15, so a frame needs at least 16 bytes before it
                    // is read.
                    if (frame.type != 0x301A || frame.plain.size() < 16) continue;
                    int32_t id = 0;
                    std::memcpy(&id, frame.plain.data() + 12, sizeof(id));
                    // Every match is kept, so a click that sent the request twice would fail the
                    // comparison with a single id.
                    requested.push_back(id);
                }
                SControl* window = world.ControlById(18823);
                SControl* edit = world.ControlById(18827);
                if (window == nullptr || edit == nullptr) {
                    failure = "no block-list window";
                    return false;
                }
                window->Show(1);
                int x = 0, y = 0;
                CentreOf(edit, &x, &y);
                // The click comes a phase before the typing, which gives the input 300 ms to take
                // the focus.
                input::Click(x, y);
                next(kTyping);
                return true;
            }
            case kTyping: {
                if (elapsed < 300) return true;
                input::TypeText("Ann");
                int x = 0, y = 0;
                CentreOf(world.ControlById(18828), &x, &y);
                input::Click(x, y);
                next(kAdded);
                return true;
            }
            case kAdded:
                if (elapsed < 600) return true;
                notice = world.m_pNoticePanel->m_pPlainRows[0]->GetText();
                blocked = g_pObjectManager->FindNameSlot("Ann") >= 0;
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    // A recorded failure stops the test here, because the values below would still hold their
    // defaults.
    ASSERT_EQ(failure, "");
    EXPECT_EQ(requested, std::vector<int32_t>{kNpc});
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(session.Folder().Exists("UI/BlockList2.bin"));
    EXPECT_EQ(notice, StrDef(1416));
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(session.Game().CatalogueFlags().empty()) << session.Game().CatalogueFlags().front();
}

}  // namespace
}  // namespace field_windows_test
