/*
 * Exercises the table of voice overlay functions, the callbacks that use it, and the socket link
 * to the voice client on the same machine. A fake module supplies the library's functions, and
 * these write their names and arguments to g_calls, which the tests compare with the expected
 * sequence. The callbacks find the table through g_pVoiceOverlaySdk, so a test that expects calls
 * has to run InstallTable first. Messages enter either directly through Deliver or, in the
 * loopback test, from a scripted peer over a real socket. The fixture clears the shared pointers
 * and hooks afterwards, because they refer to objects belonging to a single test.
 */
#include "frame/voice_chat_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/path_resolver.h"
#include "platform/net/winsock.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "support/frame_fakes.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What the fake overlay library was asked, in order.
std::vector<std::string> g_calls;
// What FakeInitInterface returns. Load goes on after 0 and after 7, and gives up after -1.
int g_init_answer = 0;
// Names for which the lookup answers null, as a library lacking that entry would.
std::set<std::string> g_missing_entries;

// Shared by the entries whose calls are not examined; tests just compare its address.
void FakeEntry() {}
int FakeShowOpenId(int bShow, int x, int y) {
    g_calls.push_back("ShowOpenId " + std::to_string(bShow) + "," + std::to_string(x) + "," +
                      std::to_string(y));
    return 1;
}
int FakeSetLoginKey(const char* szKey) {
    g_calls.push_back(std::string("SetLoginKey ") + szKey);
    return 1;
}
int FakeLoginSucceed() {
    g_calls.push_back("LoginSucceed");
    return 1;
}
int FakeLoginFailure(const char* szReason) {
    g_calls.push_back(std::string("LoginFailure ") + szReason);
    return 1;
}
int FakeInitInterface() {
    g_calls.push_back("InitInterface");
    return g_init_answer;
}
// Logs the name before deciding the answer, so a lookup that fails still counts among the calls.
// The casts only store the address: a caller must convert it back to the function's real signature
// before calling it.
YYPIP_Proc FakeGetInterface(const char* szName) {
    g_calls.push_back(szName);
    if (g_missing_entries.count(szName) != 0) return nullptr;
    std::string name = szName;
    if (name == "YYPIP_ShowOpenId") return reinterpret_cast<YYPIP_Proc>(&FakeShowOpenId);
    if (name == "YYPIP_SetLoginKey") return reinterpret_cast<YYPIP_Proc>(&FakeSetLoginKey);
    if (name == "YYPIP_LoginSucceed") return reinterpret_cast<YYPIP_Proc>(&FakeLoginSucceed);
    if (name == "YYPIP_LoginFailure") return reinterpret_cast<YYPIP_Proc>(&FakeLoginFailure);
    return &FakeEntry;
}

// Offers just the exports it was given, which lets a test leave out one of the two that Load
// needs.
class FakeModule : public VoiceOverlayModule {
public:
    explicit FakeModule(std::set<std::string> exports) : exports_(std::move(exports)) {}
    YYPIP_Proc GetProcAddress(const char* szName) override {
        if (exports_.count(szName) == 0) return nullptr;
        if (std::strcmp(szName, "YYPIP_InitInterface") == 0)
            return reinterpret_cast<YYPIP_Proc>(&FakeInitInterface);
        if (std::strcmp(szName, "YYPIP_GetInterface") == 0)
            return reinterpret_cast<YYPIP_Proc>(&FakeGetInterface);
        return nullptr;
    }

private:
    std::set<std::string> exports_;
};

// The two functions found by export name. The other entries are obtained by asking
// YYPIP_GetInterface.
const std::set<std::string> kBootstrapExports = {"YYPIP_InitInterface", "YYPIP_GetInterface"};

// Written as escaped bytes, so the expected text does not depend on the encoding of this source
// file.
const std::string kRefusedText =
    "\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7\xb6\xcb\xd1\xe9\xd6\xa4\xca\xa7\xb0\xdc";

// Builds a message of 32-bit words in little-endian order followed by raw text without a
// terminator. For example 514, which is 0x202, becomes the bytes 02 02 00 00.
Bytes Words(std::initializer_list<uint32_t> words, const std::string& tail = "") {
    Bytes out;
    for (uint32_t w : words) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    }
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

class VoiceChatLinkTest : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_init_answer = 0;
        g_missing_entries.clear();
    }
    void TearDown() override {
        // Closes the link before removing its handler and the objects that the handler's callbacks
        // would reach.
        g_LocalVoiceLink.Close();
        g_LocalVoiceLink.SetHandler(nullptr);
        // The table, the scenes and the variables captured by the scene action belong to the
        // fixture or the test body, so no global may still refer to them when the next test
        // starts.
        g_pVoiceOverlaySdk = nullptr;
        g_pCurrentScene.store(nullptr);
        SetVoiceOverlayOpener(nullptr);
        SetVoiceLoginSceneAction(nullptr);
    }
    // Makes a table with the fake entries the process-wide pointer designates.
    void InstallTable() {
        SetVoiceOverlayOpener([](const char*) { return std::make_unique<FakeModule>(kBootstrapExports); });
        ASSERT_EQ(sdk.Load(), 1);
        g_pVoiceOverlaySdk = &sdk;
        // Load has itself logged the initialisation and the lookups; clearing them leaves a test
        // with the calls it causes.
        g_calls.clear();
    }
    // One call stands for one receive, which the callback takes as one whole message.
    void Deliver(const Bytes& message) {
        OnVoiceClientMessage(message.data(), static_cast<int>(message.size()));
    }

    test_support::FreshMessageQueue queue;
    VoiceOverlaySdk sdk;
};

}  // namespace

TEST_F(VoiceChatLinkTest, WithoutTheLibraryLoadFailsAndLooksNothingUp) {
    // The first attempt runs with no opener set by this test, the second with one that notes the
    // path and reports that nothing could be opened.
    VoiceOverlaySdk missing;
    EXPECT_EQ(missing.Load(), 0);
    EXPECT_TRUE(g_calls.empty());

    std::string opened;
    SetVoiceOverlayOpener([&opened](const char* path) -> std::unique_ptr<VoiceOverlayModule> {
        opened = path;
        return nullptr;
    });
    EXPECT_EQ(missing.Load(), 0);
    EXPECT_EQ(opened, platform::fs::ProgramFolder().string() + "\\pipFactory.dll");
}

TEST_F(VoiceChatLinkTest, LoadInitialisesThenLooksUpEveryEntryByNameInOrder) {
    SetVoiceOverlayOpener([](const char*) { return std::make_unique<FakeModule>(kBootstrapExports); });
    ASSERT_EQ(sdk.Load(), 1);
    std::vector<std::string> expected = {"InitInterface"};
    for (const char* name : kVoiceOverlayEntryNames) expected.push_back(name);
    EXPECT_EQ(g_calls, expected);
    // One initialisation and 29 lookups.
    EXPECT_EQ(expected.size(), 30u);
    // Samples from the table, including its last entry, show that the looked-up addresses land in
    // the members of the same name.
    EXPECT_EQ(sdk.YYPIP_FreeInGame, &FakeEntry);
    EXPECT_EQ(sdk.YYPIP_SetLoginKey, reinterpret_cast<YYPIP_Proc>(&FakeSetLoginKey));
    EXPECT_EQ(sdk.YYPIP_SetCallBackFunc, &FakeEntry);
}

TEST_F(VoiceChatLinkTest, LoadStopsAtTheFirstFailure) {
    // The counts show how far Load got. Both exports are checked before either is called, hence 0
    // calls when one is absent. A missing YYPIP_JoinChannel gives 13: the initialisation, 11
    // successful lookups and the failing one, which is logged as well.
    struct Case {
        const char* what;
        std::set<std::string> exports;
        int init_answer;
        const char* missing_entry;
        size_t calls;  // what the library was asked before Load gave up
    } cases[] = {
        {"no init export", {"YYPIP_GetInterface"}, 0, "", 0},
        {"no lookup export", {"YYPIP_InitInterface"}, 0, "", 0},
        {"init refuses", kBootstrapExports, -1, "", 1},
        {"an entry is missing", kBootstrapExports, 7, "YYPIP_JoinChannel", 13},
        {"the last entry is missing", kBootstrapExports, 0, "YYPIP_SetCallBackFunc", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        g_init_answer = c.init_answer;
        g_missing_entries = {c.missing_entry};
        // Capturing the row by reference is sound because Load uses this opener within the same
        // pass of the loop.
        SetVoiceOverlayOpener([&c](const char*) -> std::unique_ptr<VoiceOverlayModule> {
            return std::make_unique<FakeModule>(c.exports);
        });
        VoiceOverlaySdk table;
        EXPECT_EQ(table.Load(), 0);
        EXPECT_EQ(g_calls.size(), c.calls);
    }
}

TEST_F(VoiceChatLinkTest, LoginKeyIsCutToTheBytesThatArrived) {
    // A key message is the word 514, a length word and the key bytes. The key passed on has the
    // smaller of the stated length and the bytes that arrived.
    InstallTable();
    Deliver(Words({514, 6}, "k3y-42"));
    Deliver(Words({514, 1000}, "short"));  // claims more than arrived
    Deliver(Words({514, 2}, "abcdef"));    // the length word holds when it is shorter
    Deliver(Words({514, 0}));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SetLoginKey k3y-42", "SetLoginKey short", "SetLoginKey ab",
                                                 "SetLoginKey "}));

    // Too short to be a message, or not one the client knows: nothing happens.
    g_calls.clear();
    // In turn: no length word, less than one word, a login result without its value, an unknown
    // number, the number that the client itself sends, and no data at all.
    Deliver(Words({514}));
    Deliver(Bytes{0x02, 0x02, 0x00});
    Deliver(Words({515}));
    Deliver(Words({777, 1}));
    Deliver(Words({258}, "...."));
    OnVoiceClientMessage(nullptr, 8);
    EXPECT_TRUE(g_calls.empty());

    // A message longer than one receive still stops at the key buffer.
    Bytes big = Words({514, 5000}, std::string(3000, 'x'));
    Deliver(big);
    ASSERT_EQ(g_calls.size(), 1u);
    // The message states 5000 and carries 3000 bytes, yet 1016 are passed on; with the 8 bytes of
    // the two leading words that makes 1024.
    EXPECT_EQ(g_calls[0], "SetLoginKey " + std::string(1016, 'x'));
}

TEST_F(VoiceChatLinkTest, RefusedLoginCallsTheFailureEntryAndLeavesTheLoginSceneAlone) {
    InstallTable();
    test_support::Trace trace;
    test_support::RecordingLoginScene login(trace, "login");
    // The login scene is made current on purpose, so that the untouched counter proves the refusal
    // skips it rather than finding no scene.
    g_pCurrentScene.store(&login);
    int actions = 0;
    SetVoiceLoginSceneAction([&actions](JLoginScene&) { ++actions; });

    Deliver(Words({515, 0}));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LoginFailure " + kRefusedText}));
    EXPECT_EQ(actions, 0);
}

TEST_F(VoiceChatLinkTest, SuccessfulLoginHidesTheIdAndReachesOnlyTheLoginScene) {
    InstallTable();
    test_support::Trace trace;
    test_support::RecordingLoginScene login(trace, "login");
    test_support::RecordingScene world(trace, kSceneField, "world");
    std::vector<JLoginScene*> reached;
    SetVoiceLoginSceneAction([&reached](JLoginScene& scene) { reached.push_back(&scene); });

    g_pCurrentScene.store(&login);
    Deliver(Words({515, 1}));
    // The order matters: success is reported first, then the id box is hidden, with 0 as its show
    // flag.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LoginSucceed", "ShowOpenId 0,0,0"}));
    EXPECT_EQ(reached, std::vector<JLoginScene*>{&login});

    // Another scene, or none, is not treated as the login scene.
    g_calls.clear();
    g_pCurrentScene.store(&world);
    Deliver(Words({515, 0xFFFFFFFFu}));
    g_pCurrentScene.store(nullptr);
    Deliver(Words({515, 2}));
    // Values other than 0 count as success, here 0xFFFFFFFF and 2. Both messages still make their
    // two overlay calls, but the scene action is not run again.
    EXPECT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(reached.size(), 1u);
}

TEST_F(VoiceChatLinkTest, WithoutATableTheCallbacksCallNothing) {
    // The client never loads the table; a stray call must not reach through a null pointer.
    Deliver(Words({514, 3}, "abc"));
    Deliver(Words({515, 0}));
    // With a render device present, the absent table is the one thing left that can keep the event
    // from calling ShowOpenId.
    RenderDevice device(1024, 768, 32, 0);
    EXPECT_EQ(OnVoiceOverlayEvent(4, 1), 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(VoiceChatLinkTest, LoginResultEventPlacesTheIdByTheConfiguredScreenSize) {
    InstallTable();
    // The expected positions fit x = (width - 285) / 2 and y = width * 30 / 1024 + height / 2,
    // with fractions dropped towards zero. For 200 by 100 that gives -42.5, so -42, and 5.86 + 50,
    // so 55.
    struct Case {
        int width, height;
        const char* call;
    } cases[] = {
        {1024, 768, "ShowOpenId 1,369,414"},
        {1366, 768, "ShowOpenId 1,540,424"},  // 40.02 + 384, truncated
        {800, 601, "ShowOpenId 1,257,323"},   // 23.44 + 300.5
        {200, 100, "ShowOpenId 1,-42,55"},    // a screen narrower than the id box
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // The device supplies the screen size and lives for one pass, so none is left when the
        // loop has ended.
        RenderDevice device(c.width, c.height, 32, 0);
        EXPECT_EQ(OnVoiceOverlayEvent(4, 0), 1);
        EXPECT_EQ(g_calls, std::vector<std::string>{c.call});
    }
    g_calls.clear();
    EXPECT_EQ(OnVoiceOverlayEvent(4, 1), 1) << "no render device";
    // These kinds, and kind 1 with either argument, are answered with 1 but make no overlay call.
    for (int kind : {0, 1, 5, 6, -1}) EXPECT_EQ(OnVoiceOverlayEvent(kind, 1), 1);
    EXPECT_EQ(OnVoiceOverlayEvent(1, 0), 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(VoiceChatLinkTest, EventsTalkToTheVoiceClientOverLoopback) {
    InstallTable();
    const int sockets_before = platform::net::OpenSocketCount();
    test_support::ScriptedPeer voice_client;
    // The event connects to the fixed port of the voice client, which is redirected to the
    // scripted peer here.
    voice_client.Redirect(kVoiceClientPort);

    // Kind 2 opens the link and at once sends the single word 258.
    EXPECT_EQ(OnVoiceOverlayEvent(2, 0), 1);
    ASSERT_TRUE(voice_client.Accept());
    EXPECT_TRUE(g_LocalVoiceLink.IsConnected());
    Bytes got;
    ASSERT_TRUE(voice_client.ReadExact(4, got));
    EXPECT_EQ(got, Words({258}));

    const char text[] = "channel 7";
    // Kind 3 takes its argument as the address of a text. The 17 bytes read next are two words of
    // 4 bytes and the 9 characters, without a terminator.
    EXPECT_EQ(OnVoiceOverlayEvent(3, reinterpret_cast<intptr_t>(text)), 1);
    ASSERT_TRUE(voice_client.ReadExact(17, got));
    EXPECT_EQ(got, Words({259, 9}, "channel 7"));
    EXPECT_EQ(OnVoiceOverlayEvent(3, 0), 1) << "no text, nothing sent";

    // The voice client's messages reach the handler, one receive each.
    ASSERT_TRUE(voice_client.SendRaw(Words({514, 8}, "s3cr3t!!")));
    // Waits for the first message to be handled before sending the second. TCP may join two sends
    // into one receive, and a receive is treated as a single message.
    ASSERT_TRUE(test_support::PumpMessagesUntil([] { return g_calls.size() == 1; }));
    ASSERT_TRUE(voice_client.SendRaw(Words({515, 0})));
    ASSERT_TRUE(test_support::PumpMessagesUntil([] { return g_calls.size() == 2; }));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SetLoginKey s3cr3t!!", "LoginFailure " + kRefusedText}));

    // When the voice client goes, receiving ends; the socket stays until the link is closed.
    voice_client.Close();
    test_support::PumpMessages();
    EXPECT_NE(g_LocalVoiceLink.Socket(), 0u);
    g_LocalVoiceLink.Close();
    EXPECT_FALSE(g_LocalVoiceLink.IsConnected());
    EXPECT_EQ(g_LocalVoiceLink.Send("x", 1), 0);
    // Returning to the starting count shows that closing the link released its socket.
    EXPECT_EQ(platform::net::OpenSocketCount(), sockets_before);
}

TEST_F(VoiceChatLinkTest, AFailedConnectLeavesTheLinkClosed) {
    const int sockets_before = platform::net::OpenSocketCount();
    uint16_t closed_port = 0;
    {
        // Borrows a free port and gives it up again, so that nothing listens there when the link
        // tries to connect.
        test_support::ScriptedPeer gone;
        closed_port = gone.Port();
    }
    LocalVoiceLink link;
    EXPECT_EQ(link.Connect("127.0.0.1", closed_port), 0);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.Socket(), 0u);
    // A host that is no numeric address and a null host fail in the same way as a refused
    // connection, leaving no socket behind.
    EXPECT_EQ(link.Connect("not an address", 8888), 0);
    EXPECT_EQ(link.Connect(nullptr, 8888), 0);
    EXPECT_EQ(link.Send("x", 1), 0);
    EXPECT_EQ(platform::net::OpenSocketCount(), sockets_before);

    // A reconnect replaces the earlier socket.
    test_support::ScriptedPeer first;
    test_support::ScriptedPeer second;
    ASSERT_EQ(link.Connect("127.0.0.1", first.Port()), 1);
    ASSERT_TRUE(first.Accept());
    ASSERT_EQ(link.Connect("127.0.0.1", second.Port()), 1);
    ASSERT_TRUE(second.Accept());
    EXPECT_TRUE(first.WaitForClientClose());
    // The count rises by one, for the link's current socket. The earlier one has been closed, and
    // the sockets of the two peers are not part of the count.
    EXPECT_EQ(platform::net::OpenSocketCount(), sockets_before + 1);
}
