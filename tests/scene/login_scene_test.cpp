// The login scene made by the real scene manager from a small layout, against the scripted peers
// on loopback (the login server on 8831, the game server on 8822) and the TLS test server as the
// channel-list service: the form's checks, the remembered account, the sign-in and its time-out,
// the refusals, the idle limit, and the whole road from the server row to character selection.
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/launcher.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "data/web_requests.h"
#include "data/zone_checksum.h"
#include "effect/jblur.h"
#include "environment/jground.h"
#include "environment/jsky.h"
#include "environment/jsun_moon.h"
#include "environment/terrain_settings.h"
#include "frame/frame_fixture.h"
#include "platform/http/http_client.h"
#include "platform/text/code_page.h"
#include "render/texture_manager.h"
#include "scene/login_messages.h"
#include "scene/login_scene.h"
#include "support/http_test_server.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"
#include "support/writers.h"
#include "support/writers/layout_writers.h"
#include "support/writers/login_layout.h"
#include "support/writers/table_writers.h"
#include "support/writers/zone_window_writers.h"
#include "support/writers/zone_writers.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"

namespace scene_test {
namespace {

using test_support::LayoutRect;
using test_support::LayoutWriter;
using test_support::PumpMessagesUntil;

// The login server hands out this key and session in its reply, and the game login must carry both
// back, so the tests compare the two ends with the same constants.
constexpr uint32_t kLoginKey = 0x5EC2E7;
constexpr int kSession = 5;

int16_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
    int16_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}
int32_t Long(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}
// Stops at the first zero byte or after size bytes, so a full field without a terminator does not
// run into the next one.
std::string Text(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
    const char* at = reinterpret_cast<const char*>(bytes.data()) + offset;
    return std::string(at, strnlen(at, size));
}

void SetText(int n, const char* text) {
    std::snprintf(StrDefTable[n], kStrDefLength, "%s", text);
}

// Gives the loopback address both as text and as bytes. Only the first and last byte of IP are
// written, so the table must have been zeroed before for the result to be 127.0.0.1.
void SetEntry(ServerEntry& entry, const char* address, const char* name, int group) {
    std::snprintf(entry.szAddress, sizeof(entry.szAddress), "%s", address);
    entry.IP[0] = 127;
    entry.IP[3] = 1;
    std::snprintf(entry.szName, sizeof(entry.szName), "%s", name);
    entry.nNation = group;
}

// Runs a real JLoginScene under the scene manager, with two scripted peers as the login and game
// servers and a TLS server for the channel list. Tests move the clock by hand with Frame, act
// through control events or mouse messages, and then look at the scene's fields, the globals or
// the bytes a peer received.
class LoginScene : public frame_test::AppFixture {
protected:
    // The texts, the server table, the sockets and the layout file are all in place before
    // StartSceneManager, because that is when the login scene is built from them.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(channels.Ok());
        g_nEdition = 0;
        platform::text::SetActiveCodePage(1252);
        g_Options = GameOptions{};
        ClearHandOff();
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        // Each text is the letter T and its own number, so a notice of "T661" tells which entry
        // was shown. Entries not listed stay empty, which some tests rely on.
        for (int n : {3, 4, 7, 10, 13, 43, 661, 710, 902, 1239, 2021, 2048}) {
            const std::string text = "T" + std::to_string(n);
            SetText(n, text.c_str());
        }
        // The number filled in is that of the server: the request for server 0 goes to
        // /channels/0.txt.
        SetText(29, "/channels/%d.txt");
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        // Both channels have group 1, so later they appear as one row in the group list and two in
        // the channel list.
        SetEntry(g_ServerTable[0][0], "127.0.0.1", "First", 1);
        SetEntry(g_ServerTable[0][1], "127.0.0.1", "Second", 1);
        // The name is stored with an underscore and shown with a space, as the server list test
        // checks.
        std::snprintf(g_ServerTable[0][27].szName, 24, "Home_World");
        std::snprintf(g_ServerTable[0][30].szName, 24, "127.0.0.1");
        std::snprintf(g_ServerTable[0][31].szAddress, 32, "127.0.0.1");
        g_nHttpsPort = channels.Port();
        platform::http::SetCaFile(channels.CaFile().string());
        channels.SetReplyBody(ChannelReply(10, 20));

        // The client has to scramble with the table the peers use, or neither side could read the
        // other's frames.
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        g_hSocketWindow = app.m_hWnd;
        // The client connects to its fixed ports, and the redirection leads those connections to
        // the scripted peers.
        login_peer.Redirect(kLoginServerPort);
        game_peer.Redirect(kGameServerPort);
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
        g_pLoginSock = new CPSock;
        g_pLoginSock->Init(65536);

        store = std::make_unique<TextureManager>(nullptr);
        device->filter = [](const std::string&) { return false; };
        ASSERT_TRUE(test_support::WriteFileBytes(folder.Path(), "UI/LoginScene0.bin",
                                                 test_support::SmallLoginLayout()));
        // Taken before the scene exists, since building it sets both distances to the backdrop's
        // values; TearDown puts these back.
        saved_distances = {g_nFarDistance, g_nObjectDistance};
        StartSceneManager();
        ASSERT_NE(scene(), nullptr);
    }
    void TearDown() override {
        // The manager is deleted first, while the sockets and the texture store that its scene was
        // built with still exist.
        delete app.m_pObjectManager;
        app.m_pObjectManager = nullptr;
        app.m_pSock->CloseSocket();
        delete app.m_pSock;
        app.m_pSock = nullptr;
        g_pLoginSock->CloseSocket();
        delete g_pLoginSock;
        g_pLoginSock = nullptr;
        g_hSocketWindow = nullptr;
        store.reset();
        platform::http::SetCaFile("");
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        ClearHandOff();
        ClearWebAccountAnswer();
        g_nHttpsPort = 8090;
        g_nEdition = 0;
        g_nFarDistance = saved_distances.first;
        g_nObjectDistance = saved_distances.second;
        AppFixture::TearDown();
    }

    // Only the login state gets the real scene; the other states, such as character selection, are
    // left to the base fixture.
    JScene* MakeScene(int state) override {
        if (state == kSceneLogin) return new JLoginScene;
        return AppFixture::MakeScene(state);
    }

    static void ClearHandOff() {
        std::memset(LauncherAccountId, 0, sizeof(LauncherAccountId));
        std::memset(LauncherPassword, 0, sizeof(LauncherPassword));
    }
    // 25 populations (channels 0 and 1 given, the others closed), then two rows of 15 values.
    static std::string ChannelReply(int first, int second) {
        // The values count from 0 to 29, so each tells its own place: the first row starts at 0
        // and the last value of the second row is 15 + 14 = 29.
        std::string reply = std::to_string(first) + "\r\n" + std::to_string(second) + "\r\n";
        for (int c = 2; c < 25; ++c) reply += "-1\r\n";
        for (int v = 0; v < 30; ++v) reply += std::to_string(v) + "\r\n";
        return reply;
    }

    // Looked up afresh on each call, because changing the state builds a new scene and a kept
    // pointer would dangle. The result is null while another kind of scene is current.
    JLoginScene* scene() { return dynamic_cast<JLoginScene*>(g_pCurrentScene.load()); }
    // Moves the time on without running a frame. The timer manager is updated before GameTime is
    // read, so the value returned includes the step.
    DWORD Tick(uint32_t ms) {
        clock.Advance(ms);
        app.m_pTimerManager->Update();
        return GameTime();
    }
    // Moves the clock on and runs one frame of the scene.
    void Frame(uint32_t ms) {
        const DWORD now = Tick(ms);
        scene()->FrameMove(now);
    }
    std::string Notice() { return scene()->m_pNoticePanel->m_pPlainRows[0]->GetText(); }
    void ShowFormWith(const char* account, const char* password) {
        scene()->m_pForm->Show(1);
        scene()->m_pAccount->SetText(account);
        scene()->m_pPassword->SetText(password);
    }
    // Sends the message straight to the control container. The button state is 1 only for a press,
    // so releases and double-clicks pass 0.
    int Mouse(int message, int x, int y) {
        return scene()->m_pControlContainer->DispatchMouse(message, message == kLeftButtonDown ? 1 : 0, x, y);
    }
    // Reads the greeting and the account login from the login peer.
    std::optional<test_support::PeerFrame> AccountLogin() {
        // Accepts a new connection, so it is called once for each connect the client makes. A
        // failure gives an empty optional, and last_error holds the reason.
        if (!login_peer.Accept() || !login_peer.ExpectGreeting()) return std::nullopt;
        return login_peer.ReadFrame();
    }
    // The result stands at 0 of the body, the key at 4, the status at 12 and the queue at 13. For
    // an accepted account the result is the session id.
    void Reply130(int32_t result, int8_t status = 0, int8_t queue = 0) {
        std::vector<uint8_t> body(16, 0);
        std::memcpy(body.data(), &result, 4);
        std::memcpy(body.data() + 4, &kLoginKey, 4);
        body[12] = static_cast<uint8_t>(status);
        body[13] = static_cast<uint8_t>(queue);
        ASSERT_TRUE(login_peer.SendFrame(kMsgAccountLoginResult, body));
    }
    // Hands a message to the scene without a socket. The 12-byte header gets the size at 0 and the
    // type at 6.
    void Deliver(int type, std::vector<uint8_t> body) {
        std::vector<uint8_t> msg(12 + body.size());
        const auto size = static_cast<uint16_t>(msg.size());
        const auto t = static_cast<uint16_t>(type);
        std::memcpy(msg.data(), &size, 2);
        std::memcpy(msg.data() + 6, &t, 2);
        std::memcpy(msg.data() + 12, body.data(), body.size());
        // The buffer grows to the full copy size only after the header was written, so the size
        // field still tells the true length: a body of two bytes gives 14.
        msg.resize(kMessageCopySize);
        scene()->OnPacket(type, reinterpret_cast<char*>(msg.data()));
    }

    test_support::HttpTestServer channels{test_support::HttpTestServer::Kind::Tls};
    test_support::ScriptedPeer login_peer;
    test_support::ScriptedPeer game_peer;
    std::unique_ptr<TextureManager> store;
    std::pair<int, int> saved_distances;
};

TEST_F(LoginScene, TheServerListShowsTheOpenServersAndTheFormStaysHidden) {
    // The two channels belong to one server, so the list has a single row.
    ASSERT_EQ(scene()->m_pServerList->m_sCount, 1);
    auto* row = dynamic_cast<SListWorldItem*>(scene()->m_pServerList->GetItem(0));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->GetText(), "Home World");
    EXPECT_FALSE(scene()->m_pForm->m_bVisible);
    // Just past twelve seconds the intro is over and the form counts as shown, although its panel
    // stays hidden until it is needed.
    Frame(12001);
    EXPECT_EQ(scene()->m_bFormShown, 1);
    EXPECT_EQ(row->m_TextSprite.dwColor, 0xFFFFFF66u);

    // Choosing it without a launcher account keeps the server list on screen.
    Mouse(kLeftButtonDown, 422, 429);
    Mouse(kLeftButtonUp, 422, 429);
    EXPECT_TRUE(scene()->m_pServerPanel->m_bVisible);
    EXPECT_FALSE(scene()->m_pForm->m_bVisible);
    // Zero means that no sign-in is under way.
    EXPECT_EQ(scene()->m_dwSignInTime, 0u);

    // The name in entry 28 closes the server while the list is on screen, so the check is made at
    // the click and the selection falls back to none.
    std::snprintf(g_ServerTable[0][28].szName, 24, "WAIT");
    Mouse(kLeftButtonDown, 422, 429);
    Mouse(kLeftButtonUp, 422, 429);
    EXPECT_EQ(scene()->m_pServerList->m_nSelection, -1) << "a waiting server cannot be chosen";
}

TEST_F(LoginScene, TheFormsChecksBeforeSigningIn) {
    // An account of 33 bytes is dropped without a word. Otherwise edition 0 wants at least four
    // characters, as "abc" and "abcd" show, while edition 11 takes two. Edition 9 refuses the
    // underscore, and T10 is the notice of a sign-in that has started.
    struct Case {
        int edition;
        const char* account;
        const char* password;
        const char* notice;  // empty: none
        bool signs_in;
    } cases[] = {
        {0, "abcdefghijabcdefghijabcdefghijabc", "pw", "", false},  // 33 bytes
        {0, "abc", "pw", "T2021", false},
        {0, "abcd", "", "T710", false},
        {0, "abcd", "pw", "T10", true},
        {11, "a", "pw", "T2021", false},
        {11, "ab", "pw", "T10", true},
        {9, "ab_cd", "pw", "T3", false},
    };
    for (const Case& c : cases) {
        g_nEdition = c.edition;
        // The sign-in time and the notice are reset for each case, since a value left by the case
        // before could pass for this one's result.
        scene()->m_dwSignInTime = 0;
        scene()->m_pNoticePanel->m_pPlainRows[0]->SetText("");
        ShowFormWith(c.account, c.password);
        scene()->OnControlEvent(kLoginSignIn, kButtonLeftClick);
        EXPECT_EQ(Notice(), c.notice) << c.edition << " " << c.account;
        EXPECT_EQ(scene()->m_dwSignInTime != 0, c.signs_in) << c.edition << " " << c.account;
    }
    g_nEdition = 0;
    scene()->m_pForm->Show(0);
    scene()->m_pNoticePanel->m_pPlainRows[0]->SetText("");
    scene()->OnControlEvent(kLoginSignIn, kButtonLeftClick);
    EXPECT_EQ(Notice(), "T2048") << "the form is not on screen";
}

TEST_F(LoginScene, TheTypedSignInSendsOneAccountLoginAndRemembersOnlyTheAccount) {
    ShowFormWith("player01", "hunter2");
    scene()->m_pRemember->SetSelected(1);
    scene()->OnControlEvent(kLoginPassword, kEditEnter);
    // The click comes 500 ms after Enter, which makes it possible to tell which of the two the
    // delay is counted from.
    Frame(500);
    scene()->OnControlEvent(kLoginSignIn, kButtonLeftClick);
    EXPECT_FALSE(scene()->m_pSignIn->m_bEnabled);

    std::ifstream saved(folder.Path() / "ID.dat", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The file holds the account alone: no password, and no second line because no domain was
    // chosen.
    EXPECT_EQ(file, "player01");

    // This is 1100 ms after Enter but only 600 ms after the click, so nothing has been sent. The
    // next frame reaches 1100 ms after the click and sends.
    Frame(600);
    EXPECT_EQ(scene()->m_bAccountSent, 0) << "a second after the last click";
    Frame(500);
    EXPECT_EQ(scene()->m_bAccountSent, 1);
    auto frame = AccountLogin();
    ASSERT_TRUE(frame.has_value()) << login_peer.last_error;
    EXPECT_EQ(frame->type, kMsgAccountLogin);
    EXPECT_EQ(frame->size, 1116);
    EXPECT_EQ(Word(frame->plain, 1070), kSignInTyped);
    EXPECT_EQ(Text(frame->plain, 12, 32), "player01");
    EXPECT_EQ(Text(frame->plain, 44, 1024), "hunter2");
    Frame(100);
    // A real pause, not clock time: a second message would need a moment to cross the loopback
    // before it could be counted.
    test_support::ScriptedPeer::Pause(50);
    EXPECT_EQ(login_peer.PendingBytes(), 0u) << "the clicks sent one message";

    // No answer within 10 s: the button comes back without a text.
    scene()->m_pNoticePanel->m_pPlainRows[0]->SetText("");
    // The limit runs from the click and not from the sending: 600 + 500 + 100 + 9000 = 10200 ms
    // have passed since the click, but only 9100 since the message went out.
    Frame(9000);
    EXPECT_EQ(scene()->m_bAccountSent, 0);
    EXPECT_TRUE(scene()->m_pSignIn->m_bEnabled);
    EXPECT_EQ(Notice(), "");

    scene()->m_pRemember->SetSelected(0);
    scene()->OnControlEvent(kLoginSignIn, kButtonLeftClick);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "ID.dat")) << "unchecked, the file goes";
}

TEST_F(LoginScene, TheRememberedAccountFillsTheForm) {
    // The file has no second line, so it names an account without a domain.
    ASSERT_TRUE(
        test_support::WriteFileBytes(folder.Path(), "ID.dat", std::vector<uint8_t>{'s', 'a', 'v', 'e', 'd'}));
    scene()->ShowForm();
    EXPECT_STREQ(scene()->m_pAccount->GetText(), "saved");
    EXPECT_EQ(scene()->m_pRemember->m_bSelected, 1);
    // With the account filled in and only the password left to type, the focus goes there.
    EXPECT_EQ(scene()->m_pControlContainer->m_pFocus, scene()->m_pPassword);
}

TEST_F(LoginScene, RefusalsOfTheGameLogin) {
    // The reason is a four-byte number, lowest byte first. T661 then stays on screen as the mark
    // that the next two messages must not change.
    Deliver(kMsgGameLoginRefused, {0, 0, 0, 0});
    EXPECT_EQ(Notice(), "T661");
    Deliver(kMsgGameLoginRefused, {0, 0});
    EXPECT_EQ(Notice(), "T661") << "a message too short for its reason is ignored";
    // These bytes are 0x7FFFFFFF, far beyond the text table, so the reason must be checked before
    // it is used as an index.
    Deliver(kMsgGameLoginRefused, {0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(Notice(), "T661") << "a reason without a text shows nothing new";

    // Another session is signed in: asked, and "yes" signs in again and replaces it.
    scene()->m_pChannelPanel->Show(1);
    Deliver(kMsgGameLoginRefused, {4, 0, 0, 0});
    EXPECT_TRUE(scene()->m_pMessageBox->m_bVisible);
    EXPECT_EQ(scene()->m_pMessageBox->GetPurpose(), kPurposeOtherSession);
    EXPECT_FALSE(scene()->m_pChannelPanel->m_bVisible);
    // No frame runs between the answer and the login arriving, so this sign-in does not wait out
    // the second that follows a click.
    scene()->OnControlEvent(1, kAnswerYes);
    auto frame = AccountLogin();
    ASSERT_TRUE(frame.has_value()) << login_peer.last_error;
    EXPECT_EQ(frame->type, kMsgAccountLogin);
    EXPECT_EQ(scene()->m_sForce, 1);
}

TEST_F(LoginScene, AFailedGameConnectIsToldAfterThreeSeconds) {
    // The address cannot be parsed, so the connect fails at once without any network wait; the
    // channel index below picks this entry.
    std::snprintf(g_ServerTable[0][2].szAddress, 32, "not an address");
    CurrentChannelIndex = 2;
    scene()->SendGameLogin(kLoginKey);
    EXPECT_NE(scene()->m_dwConnectFailTime, 0u);
    // A time kept here would block the next try for a minute, as the second SendGameLogin in the
    // last test shows.
    EXPECT_EQ(scene()->m_dwLastGameLoginTime, 0u) << "a failed connect may be tried again";
    Frame(2000);
    EXPECT_NE(Notice(), "T13");
    // The notice comes at exactly 3000 ms, and clearing the time means it is told once.
    Frame(1000);
    EXPECT_EQ(Notice(), "T13");
    EXPECT_EQ(scene()->m_dwConnectFailTime, 0u);
    EXPECT_TRUE(scene()->m_pServerPanel->m_bVisible);
    // TearDown does not reset this global, so the test does it itself.
    CurrentChannelIndex = 0;
}

TEST_F(LoginScene, TheChannelListLeftOpenAMinuteStartsOver) {
    // The panels are put in the opposite state first, so that the checks at the end show a real
    // change.
    scene()->m_pServerPanel->Show(0);
    scene()->m_pChannelPanel->Show(1);
    // A step of zero reads the present game time without moving it.
    scene()->m_dwChannelListTime = Tick(0);
    // At 60000 ms exactly the list may still stay open; one millisecond more ends it.
    Frame(60000);
    EXPECT_NE(Notice(), "T902");
    Frame(1);
    EXPECT_EQ(Notice(), "T902");
    EXPECT_EQ(scene()->m_dwChannelListTime, 0u);
    EXPECT_TRUE(scene()->m_pServerPanel->m_bVisible);
    EXPECT_FALSE(scene()->m_pChannelPanel->m_bVisible);
}

TEST_F(LoginScene, AClickDuringTheIntroShowsTheFormsColoursAtOnce) {
    // Two seconds are well inside the intro, so only the click can have finished it.
    Frame(2000);
    EXPECT_EQ(scene()->m_bFormShown, 0);
    scene()->OnMouse(kLeftButtonDown, 1, 5, 5);
    EXPECT_EQ(scene()->m_bFormShown, 1);
    EXPECT_EQ(scene()->m_pServerPanel->m_Sprite.dwColor, 0xFFFFFFFFu);
}

// The backdrop is drawn with the blur's gradient when effects and the blur option are on, and a
// trail the world left behind is reset either way.
TEST_F(LoginScene, TheBlurTurnsOnWithItsOptionsAndTheTrailIsReset) {
    struct Case {
        int effect, blur_option, gradient;
    };
    // The gradient needs both options: either one alone leaves it off.
    for (const Case c : {Case{1, 1, 1}, Case{1, 0, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " blur " << c.blur_option);
        // A fresh blur for each case, given a trail and a strength of 120, so that the zeros below
        // can only come from entering the scene.
        delete g_pBlur;
        g_pBlur = new JBlur;
        g_pBlur->m_bTrailWanted = 1;
        g_pBlur->m_nStrength = 120;
        g_Options.Effect = c.effect;
        g_Options.BlurEffect = c.blur_option;
        // The options are read when the scene is entered, so the state goes to character selection
        // and back to build the login scene again.
        app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
        app.m_pObjectManager->SetCurrentState(kSceneLogin, 0, 0);
        ASSERT_NE(scene(), nullptr);
        EXPECT_EQ(g_pBlur->m_bGradient, c.gradient);
        EXPECT_EQ(g_pBlur->m_bTrailWanted, 0);
        EXPECT_EQ(g_pBlur->m_nStrength, 0);
    }
}

// The backdrop: the sun and the moon are made to be drawn, the sky keeps the backdrop zone's
// environment, and the terrain and objects reach their farthest until the game server accepts,
// which puts back the player's view distances and loads the server's guild marks.
TEST_F(LoginScene, TheBackdropAndWhatTheCharacterListPutsBack) {
    // These are the distances set by the scene that SetUp built, before any option is touched.
    EXPECT_EQ(g_nFarDistance, 130);
    EXPECT_EQ(g_nObjectDistance, 32);
    EXPECT_EQ(scene()->m_pSun->m_fScale, 1.0f);
    EXPECT_EQ(scene()->m_pMoon->m_fScale, 1.0f);

    // With the blur the backdrop stands in zone (4, 2).
    ASSERT_TRUE(test_support::WriteFlatZone(folder.Path(), 0, 4, 2, [](float, float) { return 0.0f; }));
    test_support::UseSampleKeys();
    // The checksums are written after the zone file and read back before the scene is entered
    // again, which then finds its ground.
    ASSERT_TRUE(test_support::WriteZoneCheckSums(folder.Path(), 0));
    ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
    delete g_pBlur;
    g_pBlur = new JBlur;
    g_Options.Effect = 1;
    g_Options.BlurEffect = 1;
    app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
    app.m_pObjectManager->SetCurrentState(kSceneLogin, 0, 0);
    ASSERT_NE(scene()->m_pCurrentGround, nullptr);
    EXPECT_EQ(scene()->m_pSky->m_nForcedZoneX, 4);
    EXPECT_EQ(scene()->m_pSky->m_nForcedZoneZ, 2);

    // Options of 0 give distances of 60 and 16, different from the backdrop's 130 and 32, so the
    // change shows that the player's choice was applied.
    g_Options.FieldDistance = 0;
    g_Options.ObjectDistance = 0;
    // The body is 324 bytes, and the header that Deliver adds brings it to 336.
    Deliver(kMsgCharacterList, std::vector<uint8_t>(336 - 12, 0));
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneSelChar);
    EXPECT_EQ(g_nFarDistance, 60);
    EXPECT_EQ(g_nObjectDistance, 16);
    // UI texture 104 is the guild marks of the chosen server (server 0's file is number 1).
    EXPECT_STREQ(store->m_UITextureName[104].szName, "UI\\GuildMarkWorld1.tga");
}

TEST_F(LoginScene, TheKeypadTheDomainsAndEscape) {
    // A richer layout than the one from SetUp, with the keypad and the domain controls. It
    // overwrites the same file, and the scene reads it when it is entered again below.
    LayoutWriter w;
    w.Panel(kLoginForm, 0, -1, LayoutRect{0, 0, 300, 200}, 0xFFFFFFFF)
        .Edit(kLoginAccount, kLoginForm, LayoutRect{10, 10, 200, 20}, 40)
        .Edit(kLoginPassword, kLoginForm, LayoutRect{10, 40, 200, 20}, 40, {}, 1)
        .Button(kLoginSignIn, kLoginForm, -1, LayoutRect{10, 70, 80, 20}, 0xFFFFFFFF, "Sign in")
        .Button(kLoginDomainToggle, kLoginForm, -1, LayoutRect{100, 70, 20, 20}, 0xFFFFFFFF, "v")
        .Text(kLoginDomainChosen, kLoginForm, LayoutRect{130, 70, 100, 20}, "")
        .Panel(kLoginDomainPanel, 0, -1, LayoutRect{0, 0, 100, 40}, 0xFFFFFFFF)
        .ListBox(kLoginDomainList, kLoginDomainPanel, -1, 2, 2, LayoutRect{0, 0, 96, 34})
        .Panel(kLoginKeypad, 0, -1, LayoutRect{0, 0, 200, 200}, 0xFFFFFFFF)
        .Text(kLoginKeypadMask, kLoginKeypad, LayoutRect{0, 0, 200, 20}, "");
    for (int d = 0; d < 10; ++d)
        w.Button(kLoginKeypadDigit0 + d, kLoginKeypad, -1, LayoutRect{d * 20, 40, 18, 18}, 0xFFFFFFFF, "");
    w.Button(kLoginKeypadBack, kLoginKeypad, -1, LayoutRect{0, 80, 40, 18}, 0xFFFFFFFF, "<");
    ASSERT_TRUE(test_support::WriteFileBytes(folder.Path(), "UI/LoginScene0.bin", w.Bytes()));
    // The first line is a heading and not a domain, so the list gets two rows. The third word of a
    // line is the name shown to the player.
    ASSERT_TRUE(test_support::WriteFileText(folder.Path(), "UserGroup.ini",
                                            "groups\nalpha pa First\nbeta pb Second\n"));
    // Text 859 is the mask character; the keypad shows it once for each digit entered.
    SetText(859, "*");
    app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
    app.m_pObjectManager->SetCurrentState(kSceneLogin, 0, 0);
    ASSERT_NE(scene(), nullptr);
    ASSERT_NE(scene()->m_pKeypad, nullptr);
    EXPECT_FALSE(scene()->m_pKeypad->m_bVisible) << "built hidden";
    EXPECT_EQ(scene()->m_pDomainList->m_sCount, 2);
    EXPECT_FALSE(scene()->m_pDomainPanel->m_bVisible);

    // The digits count only while the keypad is shown; the seventh is ignored.
    scene()->OnControlEvent(kLoginKeypadDigit0 + 1, kButtonLeftClick);
    EXPECT_EQ(scene()->m_nKeypadDigits, 0);
    scene()->m_pKeypad->Show(1);
    for (int d = 1; d <= 7; ++d) scene()->OnControlEvent(kLoginKeypadDigit0 + d, kButtonLeftClick);
    EXPECT_STREQ(scene()->m_KeypadCode, "123456");
    EXPECT_STREQ(scene()->m_pKeypadMask->GetText(), "******");
    // Seven presses for six digits: the one too many leaves the count at zero instead of going
    // below it.
    for (int i = 0; i < 7; ++i) scene()->OnControlEvent(kLoginKeypadBack, kButtonLeftClick);
    EXPECT_EQ(scene()->m_nKeypadDigits, 0);
    EXPECT_STREQ(scene()->m_pKeypadMask->GetText(), "");
    scene()->m_pKeypad->Show(0);

    // Escape with the domain panel open closes only the panel.
    ASSERT_NE(g_pLoginSock->ConnectServer("127.0.0.1", kLoginServerPort, 0, kLoginSocketMessage), 0u);
    ASSERT_TRUE(login_peer.Accept());
    scene()->OnControlEvent(kLoginDomainToggle, kButtonLeftClick);
    EXPECT_TRUE(scene()->m_pDomainPanel->m_bVisible);
    // The sign-in button is off while the domain panel is open and comes back when it closes.
    EXPECT_FALSE(scene()->m_pSignIn->m_bEnabled);
    EXPECT_EQ(scene()->OnCommand(kCommandEscape), 1);
    EXPECT_FALSE(scene()->m_pDomainPanel->m_bVisible);
    EXPECT_TRUE(scene()->m_pSignIn->m_bEnabled);
    EXPECT_NE(g_pLoginSock->m_Sock, 0u) << "the login connection stays";

    // A domain is chosen by a click released on its row.
    int x = 0, y = 0;
    scene()->m_pDomainPanel->Show(1);
    scene()->m_pDomainList->GetAbsolutePosition(&x, &y);
    // Twenty pixels down is the second row, index 1. The press alone leaves the choice at 0; the
    // release makes it.
    Mouse(kLeftButtonDown, x + 5, y + 20);
    EXPECT_EQ(g_nUserGroup, 0);
    Mouse(kLeftButtonUp, x + 5, y + 20);
    EXPECT_EQ(g_nUserGroup, 1);
    EXPECT_STREQ(scene()->m_pDomainChosen->GetText(), "Second");
    EXPECT_FALSE(scene()->m_pDomainPanel->m_bVisible);

    // Escape with the form hidden asks whether to leave, and closes the login connection.
    scene()->m_pForm->Show(0);
    scene()->OnCommand(kCommandEscape);
    EXPECT_EQ(scene()->m_pMessageBox->GetPurpose(), kPurposeExit);
    EXPECT_TRUE(scene()->m_pMessageBox->m_bVisible);
    EXPECT_EQ(g_pLoginSock->m_Sock, 0u);
    scene()->OnControlEvent(1, kAnswerYes);
    EXPECT_TRUE(ClosePosted());
}

TEST_F(LoginScene, FromTheServerRowToCharacterSelection) {
    // Both the account and the password are set, so the sign-in takes the hand-off form and
    // nothing is typed.
    std::snprintf(LauncherAccountId, sizeof(LauncherAccountId), "launch");
    std::snprintf(LauncherPassword, sizeof(LauncherPassword), "token");
    Frame(12001);

    // The server row: with a launcher account the sign-in starts by itself a second later.
    Mouse(kLeftButtonDown, 422, 429);
    Mouse(kLeftButtonUp, 422, 429);
    EXPECT_FALSE(scene()->m_pServerPanel->m_bVisible);
    Frame(1001);
    auto account = AccountLogin();
    ASSERT_TRUE(account.has_value()) << login_peer.last_error;
    EXPECT_EQ(Word(account->plain, 1070), kSignInHandOff);
    EXPECT_EQ(Text(account->plain, 12, 32), "launch");
    EXPECT_EQ(Text(account->plain, 44, 1024), "token");

    Reply130(kSession);
    // Socket events reach the scene as window messages, so they have to be pumped before the reply
    // has any effect.
    ASSERT_TRUE(PumpMessagesUntil([&] { return scene()->m_dwChannelTimer != 0; }));
    EXPECT_EQ(LoginSessionId, kSession);
    EXPECT_EQ(LoginKey, kLoginKey);
    // The channel list is due 1500 ms after the reply: at 1000 ms it is still empty, and at 1501
    // ms it has been fetched.
    Frame(1000);
    EXPECT_EQ(scene()->m_pGroupList->m_sCount, 0) << "the channels wait half a second more";
    Frame(501);
    ASSERT_EQ(scene()->m_pGroupList->m_sCount, 1);
    EXPECT_TRUE(scene()->m_pGroupPanel->m_bVisible);
    // The second population of the reply goes to the second channel of the table.
    EXPECT_EQ(g_ServerTable[0][1].nCurrent, 20);
    EXPECT_EQ(ChannelValuesA[0], 0);
    EXPECT_EQ(ChannelValuesB[14], 29);
    ASSERT_FALSE(channels.Requests().empty());
    EXPECT_THAT(channels.Requests()[0], ::testing::StartsWith("POST /channels/0.txt "));

    // The group, then the first channel.
    Mouse(kLeftButtonDoubleClick, 422, 299);
    ASSERT_EQ(scene()->m_pChannelList->m_sCount, 2);
    EXPECT_TRUE(scene()->m_pChannelPanel->m_bVisible);
    Mouse(kLeftButtonDoubleClick, 422, 389);
    ASSERT_TRUE(game_peer.Accept()) << game_peer.last_error;
    ASSERT_TRUE(game_peer.ExpectGreeting()) << game_peer.last_error;
    auto login = game_peer.ReadFrame();
    ASSERT_TRUE(login.has_value()) << game_peer.last_error;
    EXPECT_EQ(login->type, kMsgGameLogin);
    EXPECT_EQ(login->size, 1120);
    EXPECT_EQ(Long(login->plain, 12), kSession);
    EXPECT_EQ(Text(login->plain, 16, 32), "launch");
    EXPECT_EQ(static_cast<uint32_t>(Long(login->plain, 48)), kLoginKey);
    EXPECT_EQ(Word(login->plain, 66), 308);
    EXPECT_EQ(Text(login->plain, 96, 1024), "token");
    EXPECT_EQ(CurrentChannelIndex, 0);

    // A second try within the minute sends nothing.
    scene()->SendGameLogin(kLoginKey);
    test_support::ScriptedPeer::Pause(50);
    EXPECT_EQ(game_peer.PendingBytes(), 0u);

    std::vector<uint8_t> list(336 - 12, 0);
    // The record keeps the 12-byte header, so byte 0 of the body lands at 12, byte 12 at 24 and
    // byte 323 at 335. Marking the first and last byte shows that the record is copied whole.
    list[0] = 0x44;
    list[12] = 'H';
    list[323] = 0x99;
    test_support::FrameOptions options;
    // The header's sender becomes the player's own character id.
    options.sender_id = 1234;
    ASSERT_TRUE(game_peer.SendFrame(kMsgCharacterList, list, options));
    ASSERT_TRUE(PumpMessagesUntil([&] { return app.m_pObjectManager->m_nState == kSceneSelChar; }));
    EXPECT_EQ(OwnCharacterId, 1234);
    EXPECT_EQ(g_nServerGroup, 0);
    EXPECT_EQ(CharacterListRecord[12], 0x44);
    EXPECT_EQ(CharacterListRecord[24], 'H');
    EXPECT_EQ(CharacterListRecord[335], 0x99);
    EXPECT_STREQ(LoginAccountName, "launch");
}

}  // namespace
}  // namespace scene_test
