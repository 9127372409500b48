#include "data/web_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "base/edition.h"
#include "base/launcher.h"
#include "data/strdef_table.h"
#include "platform/http/http_client.h"
#include "platform/text/code_page.h"
#include "support/fakes.h"
#include "support/http_test_server.h"

using test_support::HttpTestServer;

namespace {

const char kAgent[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0;* Windows NT)\r\n";

std::string HostLine(const HttpTestServer& server) {
    return "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
}

std::string FixedHeaderPost(const HttpTestServer& server, const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.0\r\n" + HostLine(server) + "Accept: text/*\r\n" + kAgent +
           "Content-type: application/x-www-form-urlencoded\r\nContent-length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string FormPost(const HttpTestServer& server, const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\n" + HostLine(server) +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

void SetText(int n, const char* text) {
    std::snprintf(StrDefTable[n], kStrDefLength, "%s", text);
}

// Both servers a test may need, the TLS one trusted through the test authority.
class WebRequestsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tls_.Ok());
        platform::http::SetCaFile(tls_.CaFile().string());
        SetText(1439, "service unavailable");
    }
    void TearDown() override {
        platform::http::SetCaFile("");
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        g_nEdition = 0;
        ParseLauncherArgs("");
        g_pWebLoginData = nullptr;
        ClearWebAccountAnswer();
        platform::text::SetActiveCodePage(1252);
    }

    HttpTestServer plain_;
    HttpTestServer tls_{HttpTestServer::Kind::Tls};
    test_support::RecordingMessageBox boxes_;
};

}  // namespace

TEST_F(WebRequestsTest, RequestLinesAndHeaderBlocksByteForByte) {
    plain_.SetReplyBody("plain reply");
    tls_.SetReplyBody("tls reply");
    char reply[64];

    EXPECT_EQ(HttpsPostRead("127.0.0.1", "/acc/query.asp", "id=a&pw=b", reply, sizeof(reply), tls_.Port()),
              1);
    EXPECT_STREQ(reply, "tls reply");
    EXPECT_EQ(HttpsPost("127.0.0.1", "notice.php", "", reply, sizeof(reply), tls_.Port()), 1);
    ASSERT_EQ(tls_.Requests().size(), 2u);
    EXPECT_EQ(tls_.Requests()[0], FixedHeaderPost(tls_, "/acc/query.asp", "id=a&pw=b"));
    EXPECT_EQ(tls_.Requests()[1], FixedHeaderPost(tls_, "/notice.php", ""));

    EXPECT_EQ(HttpPostForm("127.0.0.1", "/m/x.aspx", "k=v", reply, sizeof(reply), plain_.Port()), 1);
    EXPECT_STREQ(reply, "plain reply");
    EXPECT_EQ(HttpPostRead("127.0.0.1", "/r", "k=v", reply, sizeof(reply), plain_.Port()), 1);
    ASSERT_EQ(plain_.Requests().size(), 2u);
    EXPECT_EQ(plain_.Requests()[0], FormPost(plain_, "/m/x.aspx", "k=v"));
    EXPECT_EQ(plain_.Requests()[1], FixedHeaderPost(plain_, "/r", "k=v"));
}

TEST_F(WebRequestsTest, FailuresLeaveAnEmptyReplyAndLongRepliesAreCut) {
    char reply[16];
    plain_.SetReplyBody(std::string(3000, 'r'));
    EXPECT_EQ(HttpPostForm("127.0.0.1", "/", "", reply, sizeof(reply), plain_.Port()), 1);
    EXPECT_EQ(std::string(reply), std::string(15, 'r'));

    plain_.SetNoReply();
    EXPECT_EQ(HttpPostForm("127.0.0.1", "/", "", reply, sizeof(reply), plain_.Port()), 0);
    EXPECT_STREQ(reply, "");

    // Speaking TLS to a plain server, and a form too long to send whole.
    std::strcpy(reply, "stale");
    EXPECT_EQ(HttpsPostRead("127.0.0.1", "/", "", reply, sizeof(reply), plain_.Port()), 0);
    EXPECT_STREQ(reply, "");
    size_t requests = tls_.Requests().size();
    EXPECT_EQ(
        HttpsPostRead("127.0.0.1", "/", std::string(2048, 'f').c_str(), reply, sizeof(reply), tls_.Port()),
        0);
    EXPECT_EQ(tls_.Requests().size(), requests);
    EXPECT_EQ(HttpsPostRead(nullptr, "/", "", reply, sizeof(reply), tls_.Port()), 0);
    EXPECT_EQ(HttpsPostRead("127.0.0.1", "/", "", nullptr, 16, tls_.Port()), 0);
}

TEST_F(WebRequestsTest, MaintenanceRepliesByEdition) {
    struct Case {
        int edition;
        std::optional<std::string> reply;  // none: the connection closes without an answer
        int expected;
        std::optional<std::string> box;
    };
    const Case cases[] = {
        {9, "False", 1, std::nullopt},
        {9, "False and more text", 1, std::nullopt},
        {9, "True|The service is down until noon", 0, "The service is down until noon"},
        {9, "True", 0, ""},
        {9, "True:" + std::string(300, 'x'), 0, std::string(255, 'x')},
        {9, "", 0, "service unavailable"},
        {9, "false", 0, "service unavailable"},
        {9, std::nullopt, 0, "service unavailable"},
        {10, "TRUE|x", 0, "service unavailable"},
        {7, "False", 1, std::nullopt},
        {7, "True x", 0, "x"},
        {8, std::nullopt, 0, "service unavailable"},
        {6, "True|closed", 1, std::nullopt},
        {6, std::nullopt, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        g_nEdition = c.edition;
        bool plain = c.edition >= 6 && c.edition <= 8;
        HttpTestServer& server = plain ? plain_ : tls_;
        if (c.reply) {
            server.SetReplyBody(*c.reply);
        } else {
            server.SetNoReply();
        }
        boxes_.shown.clear();
        EXPECT_EQ(CheckMaintenance("maintenance/maintenance.html", "127.0.0.1/", server.Port()), c.expected)
            << c.edition << " " << c.reply.value_or("(none)");
        if (c.box) {
            ASSERT_EQ(boxes_.shown.size(), 1u) << c.reply.value_or("(none)");
            EXPECT_EQ(boxes_.shown[0].text, *c.box);
            EXPECT_EQ(boxes_.shown[0].caption, "Alert");
        } else {
            EXPECT_TRUE(boxes_.shown.empty()) << c.reply.value_or("(none)");
        }
        if (c.reply) {
            EXPECT_EQ(server.Requests().back(),
                      plain ? FormPost(server, "/maintenance/maintenance.html", "")
                            : FixedHeaderPost(server, "/maintenance/maintenance.html", ""));
        }
    }
}

TEST_F(WebRequestsTest, MaintenanceNoticeIsShownInTheEditionsCodePage) {
    g_nEdition = 9;
    platform::text::SetActiveCodePage(1252);
    tls_.SetReplyBody("True|Manuten\xC3\xA7\xC3\xA3o");
    EXPECT_EQ(CheckMaintenance("m", "127.0.0.1", tls_.Port()), 0);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Manuten\xE7\xE3o");

    // A cut never splits a double-byte character.
    platform::text::SetActiveCodePage(936);
    std::string notice = std::string(254, 'x') + "\xE4\xB8\xAD";  // x..x and one character of two bytes
    tls_.SetReplyBody("True|" + notice);
    EXPECT_EQ(CheckMaintenance("m", "127.0.0.1", tls_.Port()), 0);
    EXPECT_EQ(boxes_.shown.back().text, std::string(254, 'x'));
}

TEST_F(WebRequestsTest, MaintenanceHostFromTheTextTable) {
    g_nEdition = 7;
    SetText(28, "http://127.0.0.1/");
    plain_.SetReplyBody("False");
    EXPECT_EQ(CheckMaintenance("Veylmessage/Maintenance.aspx", nullptr, plain_.Port()), 1);
    ASSERT_EQ(plain_.Requests().size(), 1u);
    EXPECT_EQ(plain_.Requests()[0], FormPost(plain_, "/Veylmessage/Maintenance.aspx", ""));
}

namespace {

class FakeLoginData : public WebLoginData {
public:
    const char* ServerWebHost(int index) const override {
        return index >= 0 && index < static_cast<int>(hosts.size()) ? hosts[index].c_str() : nullptr;
    }
    int CurrentServerIndex() const override { return current; }
    int WebPort() const override { return port; }
    const char* DomainPrefix() const override { return "dom"; }
    const char* TypedAccountId() const override { return "typed id"; }

    std::vector<std::string> hosts;
    int current = 0;
    int port = 0;
};

}  // namespace

TEST_F(WebRequestsTest, AccountQueryPostsTheEncodedAccountAndReadsTheAnswer) {
    FakeLoginData login;
    login.hosts = {"nowhere.invalid", "127.0.0.1"};
    login.port = tls_.Port();
    g_pWebLoginData = &login;
    SetText(909, "/acc/info.asp");
    g_nEdition = 6;
    ParseLauncherArgs("acc p&ss=w+rd%");
    g_nEdition = 1;

    tls_.SetReplyBody("CNT 1 2 3 4 5 6 7<br>8 9 10 11 12 13 14");
    EXPECT_EQ(WebQueryAccount(1), 1);
    EXPECT_EQ(tls_.Requests().back(), FixedHeaderPost(tls_, "/acc/info.asp", "id=acc&pw=p%26ss%3Dw%2Brd%25"));
    EXPECT_STREQ(g_WebAccountAnswer.szWord, "CNT");
    for (int k = 0; k < 14; ++k) EXPECT_EQ(g_WebAccountAnswer.nValue[k], k + 1);

    g_nEdition = 10;
    tls_.SetReplyBody("ERR");
    EXPECT_EQ(WebQueryAccount(1), 0);
    EXPECT_EQ(tls_.Requests().back(),
              FixedHeaderPost(tls_, "/acc/info.asp", "id=dom.typed+id&pw=p%26ss%3Dw%2Brd%25"));
    EXPECT_EQ(g_WebAccountAnswer.nValue[13], 14);

    size_t requests = tls_.Requests().size();
    EXPECT_EQ(WebQueryAccount(2), 0);
    EXPECT_EQ(WebQueryAccount(-1), 0);
    ParseLauncherArgs("");
    EXPECT_EQ(WebQueryAccount(1), 0);
    EXPECT_EQ(tls_.Requests().size(), requests);
}

TEST_F(WebRequestsTest, AccountNoticeGoesToTheCurrentServer) {
    FakeLoginData login;
    login.hosts = {"nowhere.invalid", "127.0.0.1"};
    login.current = 1;
    login.port = tls_.Port();
    g_pWebLoginData = &login;
    SetText(30, "notice.asp");
    g_nEdition = 6;
    ParseLauncherArgs("acc pw");
    WebNotifyAccount();
    ASSERT_EQ(tls_.Requests().size(), 1u);
    EXPECT_EQ(tls_.Requests()[0], FixedHeaderPost(tls_, "/notice.asp", "id=acc&pw=pw"));
    // A hand-off account may fill its field without a terminator.
    std::memset(LauncherAccountId, 'a', sizeof(LauncherAccountId));
    WebNotifyAccount();
    ASSERT_EQ(tls_.Requests().size(), 2u);
    EXPECT_EQ(tls_.Requests()[1],
              FixedHeaderPost(tls_, "/notice.asp", "id=" + std::string(32, 'a') + "&pw=pw"));
    ParseLauncherArgs("");
    WebNotifyAccount();
    EXPECT_EQ(tls_.Requests().size(), 2u);
}

TEST(WebAccountReply, ReadsLikeTheScanfFormsWithoutOverflow) {
    struct Case {
        std::string reply;
        int result;
        std::string word;
        std::vector<int32_t> values;  // the 14 numbers afterwards (-1 = left as it was)
    };
    const std::vector<int32_t> untouched(14, -1);
    auto with = [&](std::initializer_list<std::pair<int, int32_t>> set) {
        std::vector<int32_t> v = untouched;
        for (auto [at, value] : set) v[at] = value;
        return v;
    };
    const Case cases[] = {
        {"CNT 1 2 3 4 5 6 7<br>8 9 10 11 12 13 14",
         1,
         "CNT",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"CNT 5 6", 1, "CNT", with({{0, 5}, {1, 6}})},
        {"CNT", 1, "CNT", untouched},
        {"CNT 1 x 3", 1, "CNT", with({{0, 1}})},
        {"CNT 1 2<br>9", 1, "CNT", with({{0, 1}, {1, 2}, {7, 9}})},
        {"CNT 99999999999 -99999999999 +3 -4", 1, "CNT",
         with({{0, 2147483647}, {1, -2147483647 - 1}, {2, 3}, {3, -4}})},
        {"CNT" + std::string(500, 'w') + " 1", 1, "CNT" + std::string(124, 'w'), with({{0, 1}})},
        {"CNTX 7\n8", 1, "CNTX", with({{0, 7}, {1, 8}})},
        {"CN 1", 0, "old", untouched},
        {"", 0, "old", untouched},
        {" CNT 1", 0, "old", untouched},
    };
    for (const Case& c : cases) {
        WebAccountAnswer answer;
        std::strcpy(answer.szWord, "old");
        std::fill(std::begin(answer.nValue), std::end(answer.nValue), -1);
        EXPECT_EQ(ParseWebAccountReply(c.reply.c_str(), answer), c.result) << c.reply.substr(0, 40);
        EXPECT_EQ(answer.szWord, c.word) << c.reply.substr(0, 40);
        EXPECT_EQ(std::vector<int32_t>(std::begin(answer.nValue), std::end(answer.nValue)), c.values)
            << c.reply.substr(0, 40);
    }
    WebAccountAnswer answer{};
    EXPECT_EQ(ParseWebAccountReply(nullptr, answer), 0);
}
