/*
 * Runs the HTTP client against a local test server and checks both sides: what the caller gets
 * back and which request bytes the server recorded. Tests of Perform start from the valid request
 * PostTo builds and change single fields, so a refusal can be traced to that change. Get takes a
 * whole URL instead, and a prepared post needs a successful Prepare before Send can deliver
 * anything. The certificate file is set outside the request, which is why a scope object puts it
 * back.
 */
#include "platform/http/http_client.h"
#include "platform/http/prepared_post.h"

#include <gtest/gtest.h>

#include <string>

#include "support/http_test_server.h"

using platform::http::Perform;
using platform::http::Request;
using platform::http::Version;
using test_support::HttpTestServer;

namespace {

// The tls flag has to agree with the kind of server passed in. The reply limit of 1000 is well
// above the short bodies used here, so only a test that lowers it sees a cut.
Request PostTo(const HttpTestServer& server, bool tls) {
    Request r;
    r.tls = tls;
    r.host = "127.0.0.1";
    r.port = server.Port();
    r.path = "/svc";
    r.headers = {"Content-Type: application/x-www-form-urlencoded"};
    r.body = "a=1";
    r.max_reply = 1000;
    return r;
}

// The setting is made by a free function and outlasts a single Perform. Resetting it in the
// destructor also covers a failed ASSERT, which returns from the test early.
class CaFileScope {
public:
    explicit CaFileScope(const std::filesystem::path& file) { platform::http::SetCaFile(file.string()); }
    ~CaFileScope() { platform::http::SetCaFile(""); }
};

}  // namespace

TEST(HttpClient, TlsAnswersOnlyWhenTheServerCertificateChecksOut) {
    HttpTestServer server(HttpTestServer::Kind::Tls);
    ASSERT_TRUE(server.Ok());
    server.SetReplyBody("secure");
    {
        // The system's store does not know the test authority: the request fails before sending.
        auto reply = Perform(PostTo(server, true));
        EXPECT_FALSE(reply.sent);
        EXPECT_EQ(reply.body, "");
    }
    // Has to come after the block above, which needs the test authority to be still unknown.
    CaFileScope trust(server.CaFile());
    auto reply = Perform(PostTo(server, true));
    EXPECT_TRUE(reply.sent);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "secure");
    // One request after two calls: the refused attempt left nothing at the server. The ASSERT also
    // guards the index below.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].ends_with("\r\n\r\na=1"));
}

TEST(HttpClient, ReplyIsCutToTheLimitAndAnyStatusCounts) {
    HttpTestServer server;
    server.SetRawReply("HTTP/1.1 500 Oops\r\nContent-Length: 3000\r\nConnection: close\r\n\r\n" +
                       std::string(3000, 'z'));
    Request r = PostTo(server, false);
    // The body has 3000 bytes and ten come back, all of them 'z', so the limit counts body bytes
    // and not the status line or headers.
    r.max_reply = 10;
    auto reply = Perform(r);
    // A 500 still counts as sent: this flag tells whether an answer came, and the status is
    // reported separately.
    EXPECT_TRUE(reply.sent);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, std::string(10, 'z'));

    server.SetNoReply();
    reply = Perform(r);
    // With no answer the flag is false although the server was reachable, and the body of the
    // earlier reply does not linger.
    EXPECT_FALSE(reply.sent);
    EXPECT_EQ(reply.body, "");
}

TEST(HttpClient, MalformedRequestsAreRefusedWithoutContactingTheServer) {
    HttpTestServer server;
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(Request&);
    };
    const Case cases[] = {
        {"empty host", [](Request& r) { r.host = ""; }},
        {"host with path", [](Request& r) { r.host = "127.0.0.1/x"; }},
        {"host with user", [](Request& r) { r.host = "u@127.0.0.1"; }},
        {"host with port", [](Request& r) { r.host = "127.0.0.1:80"; }},
        {"host with line break", [](Request& r) { r.host = "127.0.0.1\r\nX: y"; }},
        {"port 0", [](Request& r) { r.port = 0; }},
        {"port 65536", [](Request& r) { r.port = 65536; }},
        {"path with blank", [](Request& r) { r.path = "/a b"; }},
        {"path with line break", [](Request& r) { r.path = "/a\r\nX: y"; }},
        {"path with fragment", [](Request& r) { r.path = "/a#b"; }},
        {"header with line break", [](Request& r) { r.headers = {"X: a\r\nY: b"}; }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one broken field does not carry over and hide whether the
        // next is refused on its own.
        Request r = PostTo(server, false);
        c.change(r);
        EXPECT_FALSE(Perform(r).sent) << c.what;
    }
    // The path and header cases still name the real server and port, so a request let through
    // would show up here.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpClient, GetSendsTheAgentAndSpeaksOnlyHttp) {
    HttpTestServer server;
    server.SetReplyBody("page");
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/a/b?c=1";
    auto reply = platform::http::Get(url, "MS", 100);
    EXPECT_TRUE(reply.sent);
    EXPECT_EQ(reply.body, "page");
    ASSERT_EQ(server.Requests().size(), 1u);
    // Compared whole, so an additional header or another order of headers fails the test too.
    EXPECT_EQ(server.Requests()[0], "GET /a/b?c=1 HTTP/1.1\r\nHost: 127.0.0.1:" +
                                        std::to_string(server.Port()) + "\r\nUser-Agent: MS\r\n\r\n");
    // Two other schemes, an address with no scheme, and a host containing a blank.
    for (const char* refused : {"file:///etc/passwd", "ftp://127.0.0.1/", "127.0.0.1/x", "http://a b/"}) {
        EXPECT_FALSE(platform::http::Get(refused, "MS", 100).sent) << refused;
    }
}

TEST(HttpClient, FormEncodingKeepsOnlyUnreservedCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"abcXYZ019-._*", "abcXYZ019-._*"}, {"a b", "a+b"},         {"p&w=d+%", "p%26w%3Dd%2B%25"},
        {"\r\n/?#", "%0D%0A%2F%3F%23"},     {"\xE7\xFF", "%E7%FF"}, {"", ""},
    };
    // Encoding works byte by byte: 0xE7 becomes %E7 with no regard to a character set. A blank
    // becomes '+', so a literal '+' has to become %2B to stay distinct.
    for (const auto& [plain, encoded] : cases) EXPECT_EQ(platform::http::FormEncode(plain), encoded) << plain;
}

// The crash reporter's POST: looked up ahead, then sent with plain system calls. The server sees
// the same request the library would send for the form.
TEST(HttpClient, APreparedPostSendsTheFormAndReadsTheAnswer) {
    HttpTestServer server;
    ASSERT_TRUE(server.Ok());
    server.SetReplyBody("thanks");
    platform::http::PreparedPost post;
    // The path is given without a leading slash; the request line checked below has one.
    ASSERT_TRUE(post.Prepare("127.0.0.1", server.Port(), "crash/crash.asp"));
    char reply[256];
    const std::string form = "EC=0x1&n=a%26b";
    int n = post.Send(form.data(), form.size(), reply, sizeof(reply));
    // Must stop the test on failure, as a negative count would turn into a huge length in the cast
    // below.
    ASSERT_GT(n, 0);
    EXPECT_NE(std::string(reply, static_cast<size_t>(n)).find("thanks"), std::string::npos) << reply;
    // Kept in a named vector because the reference taken below points into it.
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    EXPECT_TRUE(request.starts_with(
        "POST /crash/crash.asp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"))
        << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    // The length is 6 for "EC=0x1", 1 for "&" and 7 for "n=a%26b", 14 in all. The form arrives as
    // given: %26 is not encoded a second time.
    EXPECT_TRUE(request.ends_with("Content-Length: 14\r\n\r\nEC=0x1&n=a%26b")) << request;

    // A short answer buffer keeps its terminator.
    char small[4];
    // Four bytes of room give three of the answer plus the terminator, which the count leaves out.
    // The same object sends again without another Prepare.
    EXPECT_EQ(post.Send(form.data(), form.size(), small, sizeof(small)), 3);
    EXPECT_EQ(small[3], '\0');

    // Nothing is prepared for a host that is not one, and an unprepared post sends nothing.
    platform::http::PreparedPost bad;
    EXPECT_FALSE(bad.Prepare("", 80, "x"));
    EXPECT_FALSE(bad.Prepare("host with blanks", 80, "x"));
    EXPECT_FALSE(bad.Prepare("127.0.0.1", 0, "x"));
    EXPECT_FALSE(bad.Prepare("127.0.0.1", 80, "a path"));
    EXPECT_EQ(bad.Send(form.data(), form.size(), reply, sizeof(reply)), -1);
    // The buffer still held the earlier answer, so this shows that a failed Send empties it.
    EXPECT_EQ(reply[0], '\0');
}
