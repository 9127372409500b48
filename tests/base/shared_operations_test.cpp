#include "base/shared_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/code_page.h"
#include "support/http_test_server.h"

namespace {

std::string Masked(std::string text, int code_page) {
    platform::text::SetActiveCodePage(code_page);
    MaskTradeWords(text.data());
    platform::text::SetActiveCodePage(1252);
    return text;
}

}  // namespace

TEST(MaskTradeWords, MasksTheLettersOfEveryPattern) {
    const struct {
        int code_page;
        std::string text;
        std::string masked;
    } cases[] = {
        {1252, "rm t", "** *"},
        {1252, "RMT", "***"},
        {1252, "rat", "rat"},
        {1252, "RAMT", "RAMT"},
        {1252, "r-m-t", "*-*-*"},
        {1252, "rrmt", "r***"},
        {1252, "buy rmt now", "buy *** now"},
        {1252, "r1m2t3 and R M T", "*1*2*3 and * * *"},
        {1252, "rm", "rm"},
        {1252, "rmx t", "rmx t"},
        {1252, "rmrt", "rmrt"},
        {1252, "rmrmt", "rm***"},
        {1252, "", ""},
        // Full-width letters of the Japanese code page, mixed with single bytes.
        {932, "\x82\x71\x82\x6C\x82\x73", "******"},
        {932, "\x82\x92m\x82\x94", "*****"},
        {932, "r\x82\x60mt", "*\x82\x60**"},
        // A trail byte that looks like a letter is part of its character, never a letter.
        {932, "\x83\x72mt", "\x83\x72mt"},
        {932, "r\x83\x6D\x83\x74t", "r\x83\x6D\x83\x74t"},
        {932, "r\x83\x72mt", "*\x83\x72**"},
        {949, "\x81\x72mt", "\x81\x72mt"},
        {949, "r\x81\x6D\x81\x74", "r\x81\x6D\x81\x74"},
        // A lead byte at the very end does not swallow the terminator.
        {932, "rm\x83", "rm\x83"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Masked(c.text, c.code_page), c.masked) << c.code_page << " " << c.text;
    MaskTradeWords(nullptr);
}

TEST(SprintfS16, CutsTo15Characters) {
    char buffer[16];
    EXPECT_EQ(SprintfS16(buffer, "%s", "abcdefghijklmnopqrst"), 20);
    EXPECT_STREQ(buffer, "abcdefghijklmno");
    SprintfS16(buffer, "%d/%d", 12, 345);
    EXPECT_STREQ(buffer, "12/345");
}

TEST(WebGetToBuffer, GetsWithTheAgentNameIntoTheBuffer) {
    test_support::HttpTestServer server;
    server.SetReplyBody("0123456789");
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/list.txt";
    char buffer[8];
    EXPECT_EQ(WebGetToBuffer(url.c_str(), buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "0123456");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("\r\nUser-Agent: MS\r\n"), std::string::npos);
    EXPECT_EQ(WebGetToBuffer("file:///etc/hostname", buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
}
