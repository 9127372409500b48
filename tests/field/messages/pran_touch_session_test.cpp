// The own Pran as a player meets it in the sample client: the client's real start-up and loop (SDL
// offscreen, GL on Mesa) enter the world against the scripted servers with a Pran item worn; the
// server sends the Pran's record, a skill on its quick bar and brings the Pran into view (a small
// box-shaped model of the sample's Pran kind). The Pran key opens the Pran window with its name,
// the bars show its points and the quick bar its skill. The server opens the touch game: the head-up
// display goes, the touch gauge shows the record's touch value and the hand tool sets the hand
// cursor. Strokes across the Pran fill the progress gauge until the client asks the server for the
// touch's result; the server's answer runs the heart and raises the touch gauge; leaving the game
// brings the display back and tells the server the window closed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "data/item_record.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "play_world.h"
#include "support/sdl_input.h"
#include "support/writers/login_message_writers.h"
#include "support/writers/message_writers.h"
#include "support/writers/skin_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/sgrid_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;
using K = test_support::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int32_t kWorldSettleWaitMs = 2500;
constexpr uint16_t kPranId = kOwn + kFirstPranId;
constexpr const char* kPranName = "Pebble";
// A Pran of the second form, which takes the hand tool.
constexpr uint16_t kPranItem = 105;
// The item the Pran's body is made of: the sample's Pran kind, every part mesh 1.
constexpr uint16_t kPranBodyItem = 30;
constexpr int kTouchValue = 10;
constexpr uint8_t kQuickBarSkill = 5;

constexpr uint16_t kCloseWindow = 0x3048;
constexpr uint16_t kTouchRequest = 0x2025;
constexpr uint16_t kTouchAnswer = 0x1062;
// The server's new touch value: three tenths of the gauge, 52 pixels.
constexpr int kRaisedTouchValue = 30;
constexpr int kTouchWindowKind = 34;

constexpr int kInterfaceRoot = 8192;
constexpr int kPranWindow = 15105;
constexpr int kNameLabel = 15121;
constexpr int kHpBar = 8514;
constexpr int kMpBar = 8515;
constexpr int kQuickBar = 25364;
constexpr int kTouchWindow = 20224;
constexpr int kHandTool = 20233;
constexpr int kLeaveButton = 20228;
constexpr int kTouchGauge = 20230;
constexpr int kHandCursor = 7;
constexpr int kHeartImage = 20268;
// Pixels a stroke moves the cursor in a frame; the game wants 500 to 1500 pixels in all.
constexpr int kStrokeStep = 40;
constexpr int kStrokeMoves = 12;
constexpr int kMaxStrokes = 8;

std::vector<test_support::FieldLayoutEntry> PranControls() {
    std::vector<test_support::FieldLayoutEntry> controls = {
        {kPranWindow, 0, K::kPanel, {600, 100, 300, 300}, 0xFF404040, 5},
        {kNameLabel, kPranWindow, K::kText, {20, 20, 200, 20}},
        {15128, kPranWindow, K::kText, {20, 50, 100, 20}},
        {15129, kPranWindow, K::kText, {20, 80, 100, 20}},
        {kHpBar, kInterfaceRoot, K::kPanel, {700, 10, 82, 9}, 0xFFC02020, 5},
        {kMpBar, kInterfaceRoot, K::kPanel, {700, 22, 82, 5}, 0xFF2020C0, 5},
        {kQuickBar, kInterfaceRoot, K::kGrid, {700, 40, 96, 32}, 0xC0202830, -1, 3, 1},
        {kTouchWindow, 0, K::kPanel, {0, 0, 200, 60}, 0x80404040, 5},
        {20229, 0, K::kPanel, {824, 0, 200, 30}, 0x80404040, 5},
        {kTouchGauge, 20229, K::kPanel, {0, 0, 181, 20}, 0xFFFF60A0, 5},
        {20285, 0, K::kPanel, {824, 40, 200, 30}, 0x80404040, 5},
        {20232, 20285, K::kPanel, {0, 0, 30, 30}, 0xFF60FF60, 5},
        {20267, 20229, K::kPanel, {0, 0, 16, 16}, 0xFFFF2060, 5},
        {kHeartImage, 20229, K::kPanel, {0, 0, 16, 16}, 0xFFFF2060, 5}};
    // The tools stand clear of the chat window, which stays in the touch game.
    for (int k = 0; k < 6; ++k)
        controls.push_back(
            {kHandTool + k, kTouchWindow, K::kButton, {300 + 32 * k, 14, 30, 30}, 0xFF606060, 5});
    controls.push_back({kLeaveButton, kTouchWindow, K::kButton, {520, 14, 30, 30}, 0xFF606060, 5});
    return controls;
}

// The Pran's part 5 (the one the touch boxes are measured on): a box 0.4 wide from 0.8 to 1.3
// above its feet, where the close view of the touch game looks, bound wholly to the root bone,
// which the zeroed shape table names the look bone.
test_support::SkinPartSpec TouchBoxPart() {
    test_support::SkinPartSpec part;
    part.node = 2 + 5;
    part.offsets = {test_support::IdentityRows()};
    part.bone_indices = {0};
    part.double_sided = 1;
    for (int i = 0; i < 8; ++i) {
        test_support::SkinVertexSpec v;
        v.x = (i & 1) != 0 ? 0.2f : -0.2f;
        v.y = (i & 2) != 0 ? 1.3f : 0.8f;
        v.z = (i & 4) != 0 ? 0.2f : -0.2f;
        part.vertices.push_back(v);
    }
    part.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return part;
}

std::vector<uint8_t> PranRecord() {
    test_support::AccountBlockFields block;
    block.text = kPranName;
    block.bytes28 = {60, 60, 1};
    block.values36 = {100, 80, 50, 30};
    block.byte1239 = kTouchValue;
    // The block's byte 1239, the touch value, is the high byte of the value at 1238.
    return test_support::PranRecordMessage(block, 0, static_cast<uint16_t>(kTouchValue << 8), {});
}

int Width(JFieldScene& world, int id) {
    SControl* control = world.ControlById(id);
    return control != nullptr ? control->m_sW : -1;
}

struct Seen {
    bool window_shown = false;
    std::string name;
    int hp_bar = -1, mp_bar = -1;
    bool quick_bar_icon = false;
    bool root_hidden = false;
    bool hand_cursor = false;
    int gauge_before = -1;
    bool camera_on_pran = false;
    bool stroke_took = false;
    int strokes = 0;
    size_t requests = 0;
    bool heart_shown = false;
    int gauge_after = -1;
    size_t requests_at_end = 0;
    int closes_before_leaving = -1;
    bool root_back = false;
    std::vector<int32_t> closed_kinds;
};

TEST(PranTouchSession,
     ThePranWindowShowsThePranAndStrokesInTheTouchGameReachTheServerWhoseAnswerRaisesTheGauge) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), PranControls());
    const std::vector<uint8_t> box = test_support::SkinPartFileBytes(TouchBoxPart());
    for (int level = 1; level <= 3; ++level)
        session.Folder().Write("Mesh/Pran05010" + std::to_string(level) + ".msh", box);
    session.record.equipment[kEquipSlotPran].id = kPranItem;

    enum Phase {
        kEnter,
        kOwnSpawn,
        kSettle,
        kPranShown,
        kKeyUp,
        kWindow,
        kWindowClosed,
        kTouchOpened,
        kToolClick,
        kTool,
        kStroke,
        kAnswer,
        kHeart,
        kRaised,
        kLeaveClick,
        kLeft,
        kNotice,
        kDone
    };
    Phase phase = kEnter;
    DWORD since = 0;
    int stroke_frame = 0;
    bool input_held = false;
    POINT stroke_at{};
    std::string failure;
    Seen seen;
    test_support::ScriptedGameServer& game = session.Game();
    auto closes = [&] {
        std::vector<int32_t> kinds;
        for (const test_support::PeerFrame& frame : session.Received()) {
            if (frame.type == kCloseWindow && frame.plain.size() >= 16)
                kinds.push_back(test_support::ReadAt<int32_t>(frame.plain, 12));
        }
        return kinds;
    };
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (since == 0) since = now;
        const int32_t elapsed = static_cast<int32_t>(now - since);
        auto next = [&](Phase to) {
            phase = to;
            since = now;
        };
        auto fail = [&](const char* why) {
            failure = why;
            return false;
        };
        if (g_pObjectManager->m_nState != kSceneField) return fail("left the world");
        if (elapsed > kPhaseLimitMs) return fail("a phase waited too long");
        JHuman* pran = world.FindHumanById(kPranId);
        switch (phase) {
            case kEnter: {
                if (!WorldEntered(world, game)) return true;
                ItemRecord& body = g_ItemList[kPranBodyItem];
                body.sModel = test_support::kSamplePranSkinType + 1;
                for (int i = 0; i < 3; ++i) body.sAppearanceA[i] = 1;
                game.Send(OwnSpawn(*own, session.record.name.c_str()));
                next(kOwnSpawn);
                return true;
            }
            case kOwnSpawn:
                if (g_pObjectManager->m_CharacterRecord.nHP != kOwnHp) return true;
                next(kSettle);
                return true;
            case kSettle: {
                if (elapsed < kWorldSettleWaitMs) return true;
                game.Send(PranRecord());
                game.Send(test_support::HotKeySlotMessage(0, 3, kQuickBarSkill));
                const Ground at = InView(*own, 2.0f, 0);
                game.Send(test_support::SpawnObjectMessage({.id = kPranId,
                                                            .name = kPranName,
                                                            .items = {static_cast<int16_t>(kPranBodyItem)},
                                                            .x = at.x,
                                                            .z = at.z}));
                next(kPranShown);
                return true;
            }
            case kPranShown:
                if (!FadedIn(pran, now) || world.m_pOwnPran != pran ||
                    g_pObjectManager->m_PranRecord.szName[0] == '\0' ||
                    g_pObjectManager->m_PranRecord.byQuickBar[0] != kQuickBarSkill)
                    return true;
                input::Key(SDL_SCANCODE_P, true);
                next(kKeyUp);
                return true;
            case kKeyUp:
                input::Key(SDL_SCANCODE_P, false);
                next(kWindow);
                return true;
            case kWindow: {
                if (!world.IsControlShown(kPranWindow)) return true;
                seen.window_shown = true;
                if (auto* label = dynamic_cast<SText*>(world.ControlById(kNameLabel)))
                    seen.name = label->GetText();
                seen.hp_bar = Width(world, kHpBar);
                seen.mp_bar = Width(world, kMpBar);
                if (auto* bar = dynamic_cast<SGridBox*>(world.ControlById(kQuickBar)))
                    seen.quick_bar_icon = bar->GetIconAt(0, 0) != nullptr;
                input::Press(SDL_SCANCODE_P);
                next(kWindowClosed);
                return true;
            }
            case kWindowClosed:
                if (world.IsControlShown(kPranWindow)) return true;
                game.Send(test_support::OpenWindowMessage(kTouchWindowKind));
                next(kTouchOpened);
                return true;
            case kTouchOpened:
                if (g_nPranInteractionMode != 4 || !world.IsControlShown(kHandTool)) return true;
                seen.root_hidden = !world.IsControlShown(kInterfaceRoot);
                seen.gauge_before = Width(world, kTouchGauge);
                next(kToolClick);
                return true;
            case kToolClick:
                // The touch windows take their places on the screen first.
                if (elapsed < 300) return true;
                ClickCentre(world.ControlById(kHandTool));
                next(kTool);
                return true;
            case kTool:
                if (g_nPranTool != 0) return true;
                // Off the interface the cursor shows the tool.
                input::Move(512, 200);
                if (world.m_hCursor != g_hCursors[kHandCursor]) return true;
                seen.hand_cursor = g_hCursors[kHandCursor] != nullptr;
                // The polled mouse reads the button only in the focused window.
                input::FocusWindow();
                next(kStroke);
                return true;
            case kStroke: {
                if (game.CountReceived(kTouchRequest) > 0) {
                    if (input_held) input::Button(stroke_at.x, stroke_at.y, false);
                    next(kAnswer);
                    return true;
                }
                // A stroke: the cursor onto the middle of the Pran's touch box, the button down,
                // back and forth across the box, the button up.
                if (world.m_nPranTouchStep == 1) seen.stroke_took = true;
                if (stroke_frame == 0 && seen.strokes == 0) {
                    const JCamera* camera = g_pObjectManager->GetCamera();
                    seen.camera_on_pran = camera != nullptr && camera->m_fLookAtX == pran->m_fX &&
                                          camera->m_fLookAtZ == pran->m_fZ;
                }
                if (stroke_frame == 0) {
                    if (seen.strokes == kMaxStrokes) return fail("the strokes sent no request");
                    stroke_at = ScreenPoint(pran->m_fX, pran->m_fHeight + 1.05f, pran->m_fZ);
                    input::Move(stroke_at.x, stroke_at.y);
                } else if (stroke_frame == 1) {
                    input::Button(stroke_at.x, stroke_at.y, true);
                    input_held = true;
                } else if (stroke_frame < 2 + kStrokeMoves) {
                    const int x = stroke_at.x + ((stroke_frame % 2) != 0 ? kStrokeStep : -kStrokeStep) / 2;
                    input::Move(x, stroke_at.y);
                } else {
                    input::Button(stroke_at.x, stroke_at.y, false);
                    input_held = false;
                    ++seen.strokes;
                    stroke_frame = -1;
                }
                ++stroke_frame;
                return true;
            }
            case kAnswer:
                // The client waits for the answer and asks once.
                if (elapsed < 500) return true;
                seen.requests = game.CountReceived(kTouchRequest);
                session.SendToClient(kTouchAnswer, {kRaisedTouchValue, 0, 0, 0});
                next(kHeart);
                return true;
            case kHeart:
                if (!world.IsControlShown(kHeartImage)) return true;
                seen.heart_shown = true;
                next(kRaised);
                return true;
            case kRaised:
                if (world.IsControlShown(kHeartImage) || Width(world, kTouchGauge) == seen.gauge_before)
                    return true;
                seen.gauge_after = Width(world, kTouchGauge);
                seen.requests_at_end = game.CountReceived(kTouchRequest);
                seen.closes_before_leaving = static_cast<int>(closes().size());
                next(kLeaveClick);
                return true;
            case kLeaveClick:
                ClickCentre(world.ControlById(kLeaveButton));
                next(kLeft);
                return true;
            case kLeft:
                if (g_nPranInteractionMode != 0) return true;
                seen.root_back = world.IsControlShown(kInterfaceRoot);
                next(kNotice);
                return true;
            case kNotice:
                // The close notice reaches the server's thread a moment after the frame sent it.
                if (closes().empty() && elapsed < 3000) return true;
                seen.closed_kinds = closes();
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure << " in phase " << phase;

    // The Pran key showed the window with the record's name; the bars show 80 of 100 and 30 of 50
    // over their 82 pixels; the quick bar holds the skill the server put there.
    EXPECT_TRUE(seen.window_shown);
    EXPECT_EQ(seen.name, kPranName);
    EXPECT_EQ(seen.hp_bar, 82 * 80 / 100);
    EXPECT_EQ(seen.mp_bar, 82 * 30 / 50);
    EXPECT_TRUE(seen.quick_bar_icon);

    // The touch game hid the head-up display; the hand tool set the hand cursor.
    EXPECT_TRUE(seen.root_hidden);
    EXPECT_TRUE(seen.hand_cursor);

    // The touch gauge showed the record's value: 10 is one tenth, 14 pixels.
    EXPECT_EQ(seen.gauge_before, 14);

    // The camera looked at the Pran, not at the own character beside it.
    EXPECT_TRUE(seen.camera_on_pran);
    // A stroke on the Pran's touch box took (the Pran followed the hand); the strokes filled the
    // gauge and the client asked once for the result. The answer ran the heart and raised the
    // touch gauge to the server's value: 30 is three tenths, 52 pixels.
    EXPECT_TRUE(seen.stroke_took);
    EXPECT_EQ(seen.requests, 1u);
    EXPECT_TRUE(seen.heart_shown);
    EXPECT_EQ(seen.gauge_after, 52);
    EXPECT_EQ(seen.requests_at_end, 1u);

    // Leaving the touch game told the server the window closed, and only then.
    EXPECT_EQ(seen.closes_before_leaving, 0);
    EXPECT_EQ(seen.closed_kinds, std::vector<int32_t>{kTouchWindowKind});
    EXPECT_TRUE(seen.root_back);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
