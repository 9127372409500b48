#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <string>

#include "support/http_test_server.h"

using platform::http::Perform;
using platform::http::Request;
using platform::http::Version;
using test_support::HttpTestServer;

TEST(HttpClient, Probe) {
    HttpTestServer server;
    server.SetReplyBody("hello");
    Request r;
    r.host = "127.0.0.1";
    r.port = server.Port();
    r.path = "a/b.php";
    r.version = Version::Http10;
    r.headers = {"Accept: text/*", "User-Agent: X", "Content-type: application/x-www-form-urlencoded",
                 "Content-length: 3"};
    r.body = "a=b";
    r.max_reply = 100;
    auto reply = Perform(r);
    EXPECT_TRUE(reply.sent);
    EXPECT_EQ(reply.body, "hello");
    for (auto& q : server.Requests()) std::printf("[%s]\n", q.c_str());
    Request f;
    f.host = "127.0.0.1";
    f.port = server.Port();
    f.path = "/x";
    f.headers = {"Content-Type: application/x-www-form-urlencoded"};
    f.body = "";
    f.max_reply = 3;
    reply = Perform(f);
    EXPECT_EQ(reply.body, "hel");
    std::printf("[%s]\n", server.Requests().back().c_str());
}
