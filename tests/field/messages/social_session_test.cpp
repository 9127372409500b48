// The party, the player menu, friends, a chat room and the guild as a player meets them: the sample
// client enters the world against the scripted servers (SDL offscreen, GL on Mesa, loopback) and
// the game server brings player 7 into view. A short right click on the player opens the player
// menu; its invitation and the question's OK ask the server to invite player 7; the server's party
// record with the two of them fills the party frame with two rows; the friend key opens the friend
// window, a friend the server adds is listed, the room the server opens with that friend takes a
// typed line and Enter sends it; the guild information shows the guild's name, and its notice,
// too long for one line, takes turns with its second part on the notice line.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/message_types.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "field/messages/friend_messages.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "play_world.h"
#include "support/peer_fields.h"
#include "support/sdl_input.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace input = test_support::sdl_input;
using K = ts::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int32_t kWorldSettleWaitMs = 2500;
constexpr int kPartyFrame = 11265;
constexpr int kPartyList = 11269;
constexpr int kPlayerMenu = 12545;
constexpr int kInviteOption = 12547;
constexpr int kFriendWindow = 14081;
constexpr int kFriendList = 14129;
constexpr int kRoomInput = 14084;
constexpr int kGuildWindow = 10753;
constexpr int kGuildName = 10757;
constexpr int kNoticeLine = 10843;
constexpr int32_t kFriendId = 21;

// The party frame with its list, the player menu with its option rows, the friend window's list,
// count and room input, and the guild window's name and notice line.
std::vector<ts::FieldLayoutEntry> SocialControls() {
    constexpr uint32_t kWindow = 0xC0202830, kButton = 0xFF606060, kList = 0x80101010;
    constexpr int32_t kWhite = 5;
    std::vector<ts::FieldLayoutEntry> controls = {
        {kPartyFrame, 0, K::kPanel, {0, 200, 150, 280}, kWindow, kWhite},
        {kPartyList, kPartyFrame, K::kList, {2, 2, 145, 270}, kList, -1, 6, 6},
        {kPlayerMenu, 0, K::kPanel, {0, 0, 112, 230}, kWindow, kWhite},
        {12560, kPlayerMenu, K::kText, {1, 214, 110, 14}},
        {kFriendList, kFriendWindow, K::kList, {4, 24, 192, 90}, kList, -1, 52, 5},
        {14098, kFriendWindow, K::kText, {44, 4, 150, 16}},
        {kRoomInput, kFriendWindow, K::kEdit, {4, 118, 192, 16}},
        {kGuildWindow, 0, K::kPanel, {300, 200, 300, 200}, kWindow, kWhite},
        {kGuildName, kGuildWindow, K::kText, {4, 4, 200, 16}},
        {kNoticeLine, kGuildWindow, K::kText, {4, 24, 290, 16}},
    };
    for (int id :
         {12546, 12547, 12548, 12549, 12550, 12551, 12552, 12553, 12554, 12561, 25104, 12562, 24750, 25089})
        controls.push_back({id, kPlayerMenu, K::kButton, {1, 0, 110, 15}, kButton, kWhite});
    return controls;
}

// 0x0870: a friend's name, id, state (bit 0 online) and details.
std::vector<uint8_t> FriendAddedMessage(const char* szName, int32_t nId) {
    MSG_FriendAdded msg{};
    std::strncpy(msg.szName, szName, sizeof(msg.szName));
    msg.nId = nId;
    msg.byState = 1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&msg);
    return ts::WithHead(kMsgFriendAdded, 0, 0, {bytes + sizeof(MSG_Header), bytes + sizeof(msg)});
}

// 0x3C27: the room with the friend as its host, in room place `nRoom`.
std::vector<uint8_t> RoomOpenedMessage(int32_t nHost, int32_t nRoom) {
    MSG_ChatRoomOpened msg{};
    msg.nRoomId = nHost;
    msg.nRoom = nRoom;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&msg);
    return ts::WithHead(kMsgChatRoomOpened, 0, 0, {bytes + sizeof(MSG_Header), bytes + sizeof(msg)});
}

void ClickCentre(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

// A short right click on a character, once the scene's pick has taken it (before, the cursor goes
// there). True the frame it clicked.
bool RightClickPickedCharacter(JFieldScene& world, const JHuman& human) {
    const POINT at = ScreenPoint(human.m_fX, human.m_fHeight + 0.8f, human.m_fZ);
    if (world.m_pPickedHuman != &human) {
        input::Move(at.x, at.y);
        return false;
    }
    input::Button(at.x, at.y, true, 3);
    input::Button(at.x, at.y, false, 3);
    return true;
}

std::string TextOf(JFieldScene& world, int nId) {
    auto* text = dynamic_cast<SText*>(world.ControlById(nId));
    return text != nullptr ? text->GetText() : "";
}

struct Seen {
    int32_t invited = -1;
    bool menu_named = false;
    int party_rows = 0;
    int friend_rows = 0;
    std::string friend_count;
    std::string room_line;
    std::string guild_name;
    std::string notice_first, notice_second;
};

TEST(SocialSession, APlayerIsInvitedAFriendTalksInARoomAndTheGuildNoticeShowsInTwoParts) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), SocialControls());
    ts::ScriptedGameServer& game = session.Game();
    const std::string notice = "Welcome to the Elms. We meet at the old mill at dawn on the first day.";
    enum Phase {
        kEnter,
        kOwnSpawn,
        kSettle,
        kPick,
        kMenu,
        kAsked,
        kInvited,
        kParty,
        kFriendWindowOpen,
        kFriendListed,
        kRoomFocused,
        kTyped,
        kLineSent,
        kGuild,
        kSecondPart,
        kDone
    };
    Phase phase = kEnter;
    DWORD since = 0;
    std::string failure;
    Seen seen;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (since == 0) since = now;
        const int32_t elapsed = static_cast<int32_t>(now - since);
        auto next = [&](Phase to) {
            phase = to;
            since = now;
        };
        if (g_pObjectManager->m_nState != kSceneField) {
            failure = "left the world";
            return false;
        }
        if (elapsed > kPhaseLimitMs) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        JHuman* player = world.FindHumanById(kPlayer);
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                game.Send(OwnSpawn(*own, session.record.name.c_str()));
                next(kOwnSpawn);
                return true;
            case kOwnSpawn: {
                if (g_pObjectManager->m_CharacterRecord.nHP != kOwnHp) return true;
                JCamera* camera = g_pObjectManager->GetCamera();
                camera->m_fYaw = kPi / 2;
                camera->m_fPitch = -0.6f;
                camera->m_fDistance = 10.0f;
                next(kSettle);
                return true;
            }
            case kSettle:
                if (elapsed < kWorldSettleWaitMs) return true;
                game.Send(PlayerSpawn(InView(*own, 2.5f, 0)));
                next(kPick);
                return true;
            case kPick:
                if (!FadedIn(player, now) || !RightClickPickedCharacter(world, *player)) return true;
                next(kMenu);
                return true;
            case kMenu: {
                SControl* option = world.ControlById(kInviteOption);
                if (!world.IsControlShown(kPlayerMenu) || option == nullptr || option->m_bVisible == 0)
                    return true;
                seen.menu_named = TextOf(world, 12560) == "Ash";
                ClickCentre(option);
                next(kAsked);
                return true;
            }
            case kAsked: {
                SMessageBox* box = world.m_pMessageBox;
                if (box == nullptr || box->m_bVisible == 0 || box->m_pYesButton == nullptr || elapsed < 300)
                    return true;
                ClickCentre(box->m_pYesButton);
                next(kInvited);
                return true;
            }
            case kInvited: {
                if (game.CountReceived(kMsgPartyInvite) == 0) return true;
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgPartyInvite) seen.invited = ts::FrameField<int32_t>(frame, 12);
                }
                ts::PartyGroupFields party;
                party.names = {session.record.name, "Ash", "", "", "", ""};
                party.ids = {static_cast<int16_t>(kOwn), static_cast<int16_t>(kPlayer), 0, 0, 0, 0};
                party.leader = static_cast<int16_t>(kOwn);
                game.Send(ts::PartyGroupMessage(party));
                next(kParty);
                return true;
            }
            case kParty: {
                auto* list = dynamic_cast<SListBox*>(world.ControlById(kPartyList));
                if (list == nullptr || list->m_sCount < 2) return true;
                seen.party_rows = list->m_sCount;
                input::Press(SDL_SCANCODE_B);
                next(kFriendWindowOpen);
                return true;
            }
            case kFriendWindowOpen:
                if (!world.IsControlShown(kFriendWindow)) return true;
                game.Send(FriendAddedMessage("Rowan", kFriendId));
                next(kFriendListed);
                return true;
            case kFriendListed: {
                auto* list = dynamic_cast<SListBox*>(world.ControlById(kFriendList));
                if (list == nullptr || game.Unsent() != 0 || list->m_sCount < 3) return true;
                seen.friend_rows = list->m_sCount;
                seen.friend_count = TextOf(world, 14098);
                game.Send(RoomOpenedMessage(kFriendId, 0));
                next(kRoomFocused);
                return true;
            }
            case kRoomFocused:
                if (world.m_pControlContainer->m_pFocus != world.ControlById(kRoomInput)) return true;
                input::TypeText("hello");
                next(kTyped);
                return true;
            case kTyped:
                if (elapsed < 300) return true;
                input::Press(SDL_SCANCODE_RETURN);
                next(kLineSent);
                return true;
            case kLineSent:
                if (game.CountReceived(kMsgChatLine) == 0) return true;
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgChatLine)
                        seen.room_line = reinterpret_cast<const char*>(frame.plain.data() +
                                                                       offsetof(MSG_ChatRoomLine, szText));
                }
                game.Send(ts::GuildInfoMessage({.guild_id = 12, .name = "Elms", .notice = notice}));
                next(kGuild);
                return true;
            case kGuild:
                if (TextOf(world, kGuildName).empty()) return true;
                seen.guild_name = TextOf(world, kGuildName);
                seen.notice_first = TextOf(world, kNoticeLine);
                next(kSecondPart);
                return true;
            case kSecondPart:
                if (TextOf(world, kNoticeLine) == seen.notice_first) return true;
                seen.notice_second = TextOf(world, kNoticeLine);
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure;
    EXPECT_TRUE(seen.menu_named);
    EXPECT_EQ(seen.invited, kPlayer);
    EXPECT_EQ(seen.party_rows, 2);
    // The online heading, the friend and the offline heading.
    EXPECT_EQ(seen.friend_rows, 3);
    EXPECT_NE(seen.friend_count.find("(1/50)"), std::string::npos) << seen.friend_count;
    EXPECT_EQ(seen.room_line, "hello");
    EXPECT_EQ(seen.guild_name, "Elms");
    // The line turns every three seconds of the clock, so either part may come first.
    EXPECT_THAT((std::vector<std::string>{seen.notice_first, seen.notice_second}),
                ::testing::UnorderedElementsAre(notice.substr(0, 59), notice.substr(59)));
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
