// The test-side parts of the scripted servers: what a hand-off sign-in must have sent them, and the
// channel-list service over HTTPS.
#include <gtest/gtest.h>

#include <string>

#include "base/login_state.h"
#include "platform/http/http_client.h"
#include "scene/login_messages.h"
#include "scene/login_scene.h"
#include "support/http_test_server.h"
#include "support/scripted_servers.h"

namespace test_support {

// Checks both halves of the sign-in: the account message at the login server, then a game login
// that repeats the session and key the login server answered with. A failing ASSERT leaves this
// function alone, so the optionals below it are not read when empty, but the calling test goes on.
void ExpectHandOffSignIn(const SignInServers& servers, const char* account_name) {
    ASSERT_TRUE(servers.login.account.has_value());
    EXPECT_EQ(servers.login.account_frame->type, kMsgAccountLogin);
    EXPECT_EQ(servers.login.account->mode, kSignInHandOff);
    EXPECT_EQ(servers.login.account->account, account_name);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(servers.login.flags.empty()) << servers.login.flags.front();

    ASSERT_TRUE(servers.game.game_login.has_value());
    const GameLogin& login = *servers.game.game_login;
    EXPECT_EQ(login.size, 1120);
    EXPECT_EQ(login.session, servers.login.answer.result);
    EXPECT_EQ(login.key, servers.login.answer.key);
    EXPECT_EQ(login.version, kProtocolVersion);
    // The list's own id stands until the world is entered.
    if (!servers.game.InWorld()) {
        EXPECT_EQ(OwnCharacterId, servers.game.list.own_id);
    }
    // The name is read as zero-terminated text from byte 24 of the client's list record.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(CharacterListRecord) + 24),
              servers.game.list.slots[0].name);
}

// Points process-wide client settings at the local server. The old port is saved in the
// initialiser list, before the body overwrites it; services that overlap must therefore end in
// reverse order.
ChannelListService::ChannelListService(const std::string& reply)
    : server_(std::make_unique<HttpTestServer>(HttpTestServer::Kind::Tls)), saved_port_(g_nHttpsPort) {
    server_->SetReplyBody(reply);
    platform::http::SetCaFile(server_->CaFile().string());
    g_nHttpsPort = server_->Port();
}

ChannelListService::~ChannelListService() {
    platform::http::SetCaFile("");
    g_nHttpsPort = saved_port_;
}

bool ChannelListService::Ok() const {
    return server_->Ok();
}

size_t ChannelListService::Queries() const {
    return server_->Requests().size();
}

}  // namespace test_support
