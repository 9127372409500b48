// The sign-in messages as bytes: the account login of each edition (mode, account, the fields the
// editions write inside the password field), the game login's two forms, and the hardware address
// chain with its fallbacks.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/launcher.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/text_tables.h"
#include "scene/login_messages.h"
#include "scene/login_saved_account.h"
#include "scene/login_scene.h"

namespace scene_test {
namespace {

// The text of a fixed-size field ends at its first zero byte or after count bytes, so a field
// filled to its last byte, with no terminator, is still read correctly.
std::string At(const void* record, int offset, size_t count) {
    const auto* bytes = static_cast<const char*>(record) + offset;
    return std::string(bytes, strnlen(bytes, count));
}

int16_t Word(const void* record, int offset) {
    int16_t value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(value));
    return value;
}

class LoginMessages : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override {
        Clear();
        SetHardwareAddressProvider(nullptr);
    }
    // The message builders read these globals, so they are emptied before a test as well as after
    // it, and between the cases of a table.
    static void Clear() {
        g_nEdition = 0;
        for (char* field : {LauncherAccountId, LauncherPassword, LauncherExtra, LauncherMode, LauncherUserId,
                            LauncherSecondaryId})
            field[0] = '\0';
        // Ending a string at its first byte leaves the rest of a longer, earlier text in the
        // buffer, so these are zeroed to their full size.
        std::memset(LauncherPassword, 0, sizeof(LauncherPassword));
        std::memset(LauncherMode, 0, sizeof(LauncherMode));
        std::memset(LauncherExtra, 0, sizeof(LauncherExtra));
        std::memset(g_szUserGroup, 0, sizeof(g_szUserGroup));
        std::memset(g_szItemListVersion, 0, sizeof(g_szItemListVersion));
        std::memset(g_szSkillDataVersion, 0, sizeof(g_szSkillDataVersion));
    }
    // A typed sign-in to server 3. The default row -1 means no domain, and the keypad code is six
    // bytes copied without a terminator.
    AccountLoginForm Form(int domain = -1) {
        AccountLoginForm form;
        form.szTypedAccount = "typed";
        form.szTypedPassword = "secret";
        form.nServerIndex = 3;
        form.nDomainRow = domain;
        std::memcpy(form.KeypadCode, "123456", 6);
        return form;
    }
    // Only row 1 is filled. Its second text becomes the prefix of the account and its first goes
    // into the password field, as the cases of editions 7 and 10 show.
    void Domains() {
        std::strcpy(g_szUserGroup[1][0], "dom");
        std::strcpy(g_szUserGroup[1][1], "pre");
        std::strcpy(g_szUserGroup[1][2], "Domain One");
    }
};

TEST_F(LoginMessages, TheAccountLoginOfEachEdition) {
    // The offsets fit together: the account takes 32 bytes from 12 and the password field 1024
    // from 44, so the server index follows at 1068 and the mode at 1070. The edition fields at 78
    // to 106 therefore lie inside the password field.
    struct Case {
        int edition;
        bool hand_off;
        int16_t mode;
        const char* account;
        std::vector<std::pair<int, std::string>> fields;  // offset, text expected there
    } cases[] = {
        {0, false, 0, "typed", {{44, "secret"}}},
        {0, true, 1, "launch", {{44, "token"}}},
        {3, false, 2, "typed", {{44, "secret"}}},
        {5, true, 3, "launch", {{44, "token"}, {86, "extra"}, {106, "mode-word"}}},
        {7, false, 4, "pre.typed", {{44, "secret"}, {82, "123456"}, {90, "second"}, {105, "dom"}}},
        {9, false, 5, "typed", {{44, "secret"}, {78, "123456"}}},
        {10, false, 6, "pre.second", {{44, "secret"}, {82, "123456"}, {90, "dom"}}},
        {11, true, 7, "launch", {{44, "token"}}},
    };
    for (const Case& c : cases) {
        // Edition 10 leaves its composed account in LauncherAccountId, so each case starts from
        // emptied globals and fills the domain row again.
        Clear();
        Domains();
        g_nEdition = c.edition;
        if (c.hand_off) {
            std::strcpy(LauncherAccountId, "launch");
            std::strcpy(LauncherPassword, "token");
        }
        std::strcpy(LauncherExtra, "extra");
        std::strcpy(LauncherMode, "mode-word");
        std::strcpy(LauncherSecondaryId, "second");
        MSG_AccountLogin msg;
        ASSERT_TRUE(BuildAccountLogin(msg, Form(1))) << c.edition;
        EXPECT_EQ(msg.Header.Size, 1116);
        EXPECT_EQ(msg.Header.Type, 129);
        EXPECT_EQ(Word(&msg, 1070), c.mode) << c.edition;
        EXPECT_EQ(Word(&msg, 1068), 3);
        EXPECT_EQ(At(&msg, 12, 32), c.account) << c.edition;
        // The comparison reads no further than the expected text, so it proves where a text starts
        // but not what follows it.
        for (const auto& [offset, text] : c.fields)
            EXPECT_EQ(At(&msg, offset, text.size()), text) << "edition " << c.edition << " at " << offset;
        for (int i = 1072; i < 1116; ++i) ASSERT_EQ(reinterpret_cast<uint8_t*>(&msg)[i], 0) << i;
    }
}

TEST_F(LoginMessages, EditionTenKeepsTheComposedAccountAsTheHandOff) {
    Domains();
    g_nEdition = 10;
    std::strcpy(LauncherSecondaryId, "second");
    MSG_AccountLogin msg;
    ASSERT_TRUE(BuildAccountLogin(msg, Form(1)));
    EXPECT_STREQ(LauncherAccountId, "pre.second");

    // An account that fills the field whole reaches the game login whole.
    const std::string second(28, 's');
    // "pre." and 28 letters make 32 bytes, the whole field. No room is left for a terminator, so
    // the checks below read with a limit instead of as C strings.
    std::strcpy(LauncherSecondaryId, second.c_str());
    ASSERT_TRUE(BuildAccountLogin(msg, Form(1)));
    EXPECT_EQ(At(LauncherAccountId, 0, sizeof(LauncherAccountId)), "pre." + second);
    // With a password beside the composed account the game login takes its long form: 96 bytes and
    // a 1024-byte password make 1120.
    std::strcpy(LauncherPassword, "token");
    GameLoginForm form;
    MSG_GameLogin game;
    ASSERT_EQ(BuildGameLogin(game, form, nullptr), 1120);
    EXPECT_EQ(At(&game, 16, 32), "pre." + second);
}

TEST_F(LoginMessages, NothingIsSentWithoutADomainOrWithAnAccountTooLongForItsField) {
    Domains();
    MSG_AccountLogin msg;
    for (int edition : {7, 10}) {
        g_nEdition = edition;
        EXPECT_FALSE(BuildAccountLogin(msg, Form(-1))) << edition;
    }
    g_nEdition = 7;
    // The 27 letters overwrite "pre" and the zeroed row ends them: 27 + 1 + 5 = 33 bytes, one more
    // than the field holds.
    std::memset(g_szUserGroup[1][1], 'p', 27);  // "ppp...p.typed": 33 bytes
    EXPECT_FALSE(BuildAccountLogin(msg, Form(1)));
    g_szUserGroup[1][1][26] = '\0';  // 32 bytes fill the field exactly
    EXPECT_TRUE(BuildAccountLogin(msg, Form(1)));
}

TEST_F(LoginMessages, TheGameLoginsTwoForms) {
    std::memcpy(g_szItemListVersion, "ITEMVERSION1", 12);
    std::memcpy(g_szSkillDataVersion, "SKILLVERSIO2", 12);
    GameLoginForm form;
    form.nSessionId = 5;
    form.dwLoginKey = 0xABCD1234;
    form.sForce = 1;
    form.szTypedAccount = "typed";
    std::memcpy(form.HardwareAddress, "\x01\x02\x03\x04\x05\x06", 6);
    MSG_GameLogin msg;
    char kept[32];

    // Without a launcher account the typed one is sent, and the message ends after the second
    // version, at 84 + 12 = 96 bytes.
    EXPECT_EQ(BuildGameLogin(msg, form, kept), 96);
    EXPECT_EQ(At(&msg, 16, 32), "typed");
    EXPECT_EQ(Word(&msg, 64), 1);
    EXPECT_EQ(Word(&msg, 66), 308);
    // The two versions stand side by side with no terminator between them, so they are compared by
    // their length of 12.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&msg) + 72, 12), "ITEMVERSION1");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&msg) + 84, 12), "SKILLVERSIO2");
    EXPECT_EQ(msg.nSessionId, 5);
    EXPECT_EQ(msg.dwLoginKey, 0xABCD1234u);
    EXPECT_EQ(msg.HardwareAddress[5], 6);

    std::strcpy(LauncherAccountId, "Launch");
    std::strcpy(LauncherPassword, "token");
    EXPECT_EQ(BuildGameLogin(msg, form, kept), 1120);
    EXPECT_EQ(At(&msg, 16, 32), "Launch");
    EXPECT_EQ(At(&msg, 96, 1024), "token");
    EXPECT_STREQ(kept, "Launch");

    g_nEdition = 4;
    EXPECT_EQ(BuildGameLogin(msg, form, kept), 96) << "edition 4 never sends the token";
    // The same msg carried the token a moment ago, so the empty text shows that the short form
    // clears the password field too.
    EXPECT_EQ(At(&msg, 96, 1024), "");

    g_nEdition = 7;
    EXPECT_EQ(BuildGameLogin(msg, form, kept), 0) << "edition 7 needs a domain";
    Domains();
    form.nDomainRow = 1;
    EXPECT_EQ(BuildGameLogin(msg, form, kept), 1120);
    EXPECT_EQ(At(&msg, 16, 32), "pre.Launch");
    // Only the kept copy changes case; the message above still says "pre.Launch".
    EXPECT_STREQ(kept, "pre.launch") << "edition 7 keeps the account lower-cased";
}

class ScriptedAddress : public HardwareAddressProvider {
public:
    // The result is the number of bytes written, so a test must not script more than the eight
    // that fit in out.
    int AdapterAddress(uint8_t out[8]) override {
        std::memcpy(out, adapter.data(), adapter.size());
        return static_cast<int>(adapter.size());
    }
    // The node is written even when failure is reported, so the caller has to go by the result and
    // not by the bytes.
    bool UuidNode(uint8_t out[6]) override {
        std::memcpy(out, node.data(), 6);
        return node_ok;
    }
    std::vector<std::string> TransportAddresses() override { return transports; }

    std::vector<uint8_t> adapter;
    std::vector<uint8_t> node = std::vector<uint8_t>(6, 0);
    bool node_ok = true;
    std::vector<std::string> transports;
};

TEST_F(LoginMessages, TheHardwareAddressChainFallsBackStepByStep) {
    ScriptedAddress machine;
    SetHardwareAddressProvider(&machine);
    uint8_t out[8];
    auto address = [&] {
        GetHardwareAddress(out);
        return std::vector<uint8_t>(out, out + 8);
    };
    machine.adapter = {0xA, 0xB, 0, 0, 0, 0xC};
    EXPECT_EQ(address(), (std::vector<uint8_t>{0xA, 0xB, 0, 0, 0, 0xC, 0, 0}));

    // An address of nothing but zeros counts as none, and the UUID node is asked next. Single
    // zeros inside an address, as above, are accepted.
    machine.adapter = {0, 0, 0, 0, 0, 0};
    machine.node = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(address(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));

    machine.node_ok = false;
    // The first entry, the zeros and "zz" are passed over. The fourth is taken although it mixes
    // upper and lower case and has a space in the middle.
    machine.transports = {"112233445566", "000000000000", "zz", "0a0B0c 0d0e0f"};
    EXPECT_EQ(address(), (std::vector<uint8_t>{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0, 0}))
        << "the first transport is skipped, and so are empty and unreadable ones";

    machine.transports = {"112233445566"};
    EXPECT_EQ(address(), std::vector<uint8_t>(8, 0));

    // The provider is a local object, so it is detached before it goes away. The real address
    // differs between machines, so only its sameness is checked.
    SetHardwareAddressProvider(nullptr);
    GetHardwareAddress(out);
    uint8_t again[8];
    GetHardwareAddress(again);
    EXPECT_EQ(std::memcmp(out, again, 8), 0) << "the machine's address is the same for the run";
}

TEST_F(LoginMessages, TheChannelListReplyIsReadUpToItsFirstBadLine) {
    // The nines mark slots the parser has not written. Its result is the number of lines read.
    int32_t values[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(ParseChannelListReply("12\r\n-3\n0\n", values, 5), 3);
    EXPECT_EQ(values[0], 12);
    EXPECT_EQ(values[1], -3);
    EXPECT_EQ(values[3], 9) << "a short reply leaves the rest";
    values[0] = 9;
    // 4294967296 is 2 to the power of 32, too large for int32_t, so reading stops there and the
    // slot keeps its nine.
    EXPECT_EQ(ParseChannelListReply("4294967296\n1\n", values, 5), 0);
    EXPECT_EQ(values[0], 9);
    EXPECT_EQ(ParseChannelListReply("7\nabc\n1\n", values, 5), 1);
    EXPECT_EQ(ParseChannelListReply("7x\n", values, 5), 0);
    EXPECT_EQ(ParseChannelListReply("1\n2\n3\n4\n5\n6\n", values, 5), 5);
    EXPECT_EQ(ParseChannelListReply("", values, 5), 0);
}

TEST_F(LoginMessages, TheRememberedAccountFile) {
    EXPECT_EQ(FormatSavedAccount("player", 1), "player\n1");
    EXPECT_EQ(FormatSavedAccount("player", -1), "player");
    // A missing, negative or overflowing row reads as -1, and spaces around either line are
    // dropped. An account of 300 letters is cut to 255, yet the row after it is still found.
    struct Case {
        std::string file;
        std::string account;
        int row;
    } cases[] = {
        {"player\n1", "player", 1},
        {"player", "player", -1},
        {"  player  \n 0 ", "player", 0},
        {"player\n-1", "player", -1},
        {"player\n99999999999", "player", -1},
        {"", "", -1},
        {std::string(300, 'a') + "\n1", std::string(255, 'a'), 1},
    };
    for (const Case& c : cases) {
        const SavedAccount saved =
            ParseSavedAccount(std::span(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size()));
        EXPECT_EQ(saved.szAccount, c.account) << c.file;
        EXPECT_EQ(saved.nDomainRow, c.row) << c.file;
    }
}

}  // namespace
}  // namespace scene_test
