// The login scene with a player's hand on the mouse, for the tests that run the client's window
// from the login scene to character selection.
#pragma once

#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "frame/cpsock.h"
#include "frame/login_state.h"
#include "frame/veyl_app.h"
#include "scene/login_messages.h"
#include "support/scripted_peer.h"

#include "scene/login_scene.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"

namespace scene_test {

// The login scene with a player's hand on the mouse: it clicks the server row once the list is
// there, double-clicks the channel group once it is listed, then the first channel.
class PlayerLogin : public JLoginScene {
public:
    int FrameMove(DWORD dwTime) override {
        const int result = JLoginScene::FrameMove(dwTime);
        if (step == 0 && m_pServerList != nullptr && m_pServerList->m_sCount > 0) {
            if (on_step) on_step(0);
            Click(m_pServerList, kLeftButtonDown);
            Click(m_pServerList, kLeftButtonUp);
            step = 1;
        } else if (step == 1 && m_pGroupPanel->m_bVisible && m_pGroupList->m_sCount > 0) {
            Click(m_pGroupList, kLeftButtonDoubleClick);
            step = 2;
        } else if (step == 2 && m_pChannelPanel->m_bVisible && m_pChannelList->m_sCount > 0) {
            if (on_step) on_step(2);
            Click(m_pChannelList, kLeftButtonDoubleClick);
            step = 3;
        }
        return result;
    }

    int step = 0;
    // Told before the clicks of steps 0 and 2 (the servers are asked to listen then).
    std::function<void(int)> on_step;

private:
    // On the first row of the list.
    void Click(SListBox* list, int message) {
        int x = 0, y = 0;
        list->GetAbsolutePosition(&x, &y);
        m_pControlContainer->DispatchMouse(message, message == kLeftButtonUp ? 0 : 1, x + 5, y + 5);
    }
};

// The login and game servers a player meets, scripted on loopback. They accept only once the
// player is about to connect (loading takes a while): hand `Start` to PlayerLogin::on_step.
class ScriptedLoginServers {
public:
    static constexpr int32_t kSession = 5;
    static constexpr uint32_t kLoginKey = 0x4B4B4B4B;
    static constexpr uint16_t kCharacterId = 1234;

    ScriptedLoginServers() : login_peer_(Table()), game_peer_(Table()) {
        login_peer_.Redirect(kLoginServerPort);
        game_peer_.Redirect(kGameServerPort);
    }
    ~ScriptedLoginServers() { Join(); }

    // The login server accepts the account; the game server answers with a character list whose
    // first name starts with 'H'.
    void Start(int step) {
        if (step == 0) {
            login_peer_.Run([this](test_support::ScriptedPeer& peer) {
                if (!peer.Accept() || !peer.ExpectGreeting()) return;
                account = peer.ReadFrame();
                std::vector<uint8_t> body(14, 0);
                std::memcpy(body.data(), &kSession, 4);
                std::memcpy(body.data() + 4, &kLoginKey, 4);
                peer.SendFrame(kMsgAccountLoginResult, body);
            });
        } else {
            game_peer_.Run([this](test_support::ScriptedPeer& peer) {
                if (!peer.Accept() || !peer.ExpectGreeting()) return;
                game_login = peer.ReadFrame();
                std::vector<uint8_t> list(336 - 12, 0);
                list[12] = 'H';
                test_support::FrameOptions options;
                options.sender_id = kCharacterId;
                peer.SendFrame(kMsgCharacterList, list, options);
            });
        }
    }
    void Join() {
        login_peer_.Join();
        game_peer_.Join();
    }

    // What the two servers must have been sent when the launcher's `account_name` reached
    // character selection: the account in the hand-off form, then the game login with the session
    // and key the login server gave; and the character list taken.
    void ExpectHandOffSignIn(const char* account_name) const {
        ASSERT_TRUE(account.has_value());
        EXPECT_EQ(account->type, kMsgAccountLogin);
        int16_t mode = 0;
        std::memcpy(&mode, account->plain.data() + 1070, 2);
        EXPECT_EQ(mode, kSignInHandOff);
        EXPECT_STREQ(reinterpret_cast<const char*>(account->plain.data() + 12), account_name);

        ASSERT_TRUE(game_login.has_value());
        EXPECT_EQ(game_login->type, kMsgGameLogin);
        EXPECT_EQ(game_login->size, 1120);
        int32_t session = 0;
        uint32_t key = 0;
        int16_t version = 0;
        std::memcpy(&session, game_login->plain.data() + 12, 4);
        std::memcpy(&key, game_login->plain.data() + 48, 4);
        std::memcpy(&version, game_login->plain.data() + 66, 2);
        EXPECT_EQ(session, kSession);
        EXPECT_EQ(key, kLoginKey);
        EXPECT_EQ(version, kProtocolVersion);
        EXPECT_EQ(OwnCharacterId, kCharacterId);
        EXPECT_EQ(CharacterListRecord[24], 'H');
    }

    std::optional<test_support::PeerFrame> account;
    std::optional<test_support::PeerFrame> game_login;

private:
    static test_support::ScrambleTable Table() {
        test_support::ScrambleTable table{};
        std::memcpy(table.data(), GetMessageScrambleTable(), table.size());
        return table;
    }

    test_support::ScriptedPeer login_peer_;
    test_support::ScriptedPeer game_peer_;
};

}  // namespace scene_test
