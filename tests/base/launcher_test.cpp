#include "base/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>
#include <openssl/rc4.h>

#include <string>
#include <vector>

#include "base/crypt_helper.h"
#include "base/deploy_settings.h"
#include "base/edition.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace {

// The tests' own pass phrases: 64 printable characters each, different for every number.
std::string TestPhrase(int n) {
    std::string phrase;
    for (int k = 0; k < kPassPhraseLength; ++k)
        phrase += static_cast<char>(0x20 + (n * 37 + k * 11 + n * k) % 95);
    return phrase;
}

std::string HexOf(std::string_view bytes) {
    return CryptHelper::BytesToHex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Cipher text made with the crypto library's own RC4 and MD5, independent of the client's code.
std::string Encipher(std::string_view plain, int phrase_number, int key_bits = 128) {
    std::string phrase = TestPhrase(phrase_number);
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5(reinterpret_cast<const unsigned char*>(phrase.data()), phrase.size(), digest);
    if (key_bits == 40) std::fill(digest + 5, digest + 16, 0);
    RC4_KEY key;
    RC4_set_key(&key, 16, digest);
    std::string out(plain.size(), '\0');
    RC4(&key, plain.size(), reinterpret_cast<const unsigned char*>(plain.data()),
        reinterpret_cast<unsigned char*>(out.data()));
    return HexOf(out);
}

class LauncherTest : public testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= kPassPhraseCount; ++n) {
            DeploySettings().Set("launcher.pass_phrase." + std::to_string(n), HexOf(TestPhrase(n)));
        }
    }
    void TearDown() override {
        DeploySettings().Clear();
        g_nEdition = 0;
        ParseLauncherArgs("");
    }
};

struct Fields {
    std::string account, password, extra, mode, user;
    bool operator==(const Fields&) const = default;
};

Fields Current() {
    return {LauncherAccountId, LauncherPassword, LauncherExtra, LauncherMode, LauncherUserId};
}

std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << "{" << f.account.size() << ":" << f.account.substr(0, 40) << ", " << f.password.size()
               << ":" << f.password.substr(0, 40) << ", " << f.extra << ", " << f.mode.size() << ", "
               << f.user << "}";
}

}  // namespace

TEST_F(LauncherTest, HandOffOfEveryEdition) {
    const std::string w1024(1024, 'w');
    struct Case {
        int edition;
        std::string command_line;
        Fields expected;
    };
    const Case cases[] = {
        {0, "acc pw", {}},
        // Blank-separated words.
        {5, "acc pw extra mode", {"acc", "pw", "extra", "mode", ""}},
        {5, "  acc\tpw  extra mode trailing", {"acc", "pw", "extra", "mode", ""}},
        {5, "acc " + w1024 + " extra mode", {"acc", "", "", "", ""}},
        {5, std::string(32, 'a') + " pw", {}},
        {5,
         "acc pw " + std::string(19, 'e') + " " + std::string(255, 'm'),
         {"acc", "pw", std::string(19, 'e'), std::string(255, 'm'), ""}},
        {5, "acc pw extra " + std::string(256, 'm'), {"acc", "pw", "extra", "", ""}},
        {4, "launcher user pass", {"", "pass", "", "", "user"}},
        {4, "launcher " + w1024 + " " + w1024, {"", std::string(1023, 'w'), "", "", std::string(31, 'w')}},
        {4, "launcher", {}},
        {6, "user pass", {"user", "pass", "", "", "user"}},
        {6, w1024, {std::string(31, 'w'), "", "", "", std::string(31, 'w')}},
        // The enciphered form: the first character is skipped, the number follows the slash.
        {1, " " + Encipher("acc/pw", 7) + "/7", {"acc", "pw", "", "", ""}},
        {3, "\"" + Encipher("acc/p/w d", 50) + "/50 trailing", {"acc", "p/w d", "", "", ""}},
        {11, " " + Encipher("acc/pw", 1) + "/ 1", {"acc", "pw", "", "", ""}},
        {2, " " + Encipher("acc pw HUE", 3) + "/3", {"acc", "pw", "", "", ""}},
        {2, " " + Encipher("acc", 3) + "/3", {"acc", "", "", "", ""}},
        {1, " " + Encipher("acc", 9) + "/9", {"acc", "", "", "", ""}},
        {1, " " + Encipher("acc\0ignored/pw", 9) + "/9", {"acc", "", "", "", ""}},
        {7, "/" + Encipher("acc/pw", 12) + "/12", {"acc", "pw", "", "", ""}},
        {8, " " + Encipher(w1024 + "/pw", 20) + "/20", {std::string(31, 'w'), "pw", "", "", ""}},
        {8,
         " " + Encipher("acc/" + std::string(1100, 'p'), 20) + "/20",
         {"acc", std::string(1023, 'p'), "", "", ""}},
        {2,
         " " + Encipher(std::string(40, 'a') + " " + std::string(1100, 'w'), 3) + "/3",
         {std::string(31, 'a'), std::string(1023, 'w'), "", "", ""}},
        {9, " " + Encipher("acc/pw", 7) + "/0", {}},
        {9, " " + Encipher("acc/pw", 7) + "/51", {}},
        {9, " " + Encipher("acc/pw", 7) + "/99999999999999999999", {}},
        {9, " " + Encipher("acc/pw", 7) + "/-7", {}},
        {9, " " + Encipher("acc/pw", 7) + "/x", {}},
        {9, " " + Encipher("acc/pw", 7), {}},
        {9, "/", {}},
        {9, "", {}},
        {10, " 0a1b/7", {}},
        {10, " " + Encipher("acc/pw", 7).substr(1) + "/7", {}},
        {10, " 0G/7", {}},
        // A command line is read up to 4095 characters: here the slash and number lie beyond.
        {10, " " + Encipher(std::string(2047, 'x'), 5) + "/5", {}},
        {10, std::string(100000, '/'), {}},
    };
    for (const Case& c : cases) {
        g_nEdition = c.edition;
        ParseLauncherArgs(c.command_line.c_str());
        EXPECT_EQ(Current(), c.expected) << "edition " << c.edition << ": " << c.command_line.substr(0, 60);
    }
    g_nEdition = 1;
    ParseLauncherArgs(nullptr);
    EXPECT_EQ(Current(), Fields{});
}

TEST_F(LauncherTest, LowerCaseHexAndMissingPhrasesGiveNoHandOff) {
    g_nEdition = 1;
    std::string hex = Encipher("acc/pw", 7);
    std::string lower = hex;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_NE(lower, hex);
    ParseLauncherArgs((" " + hex + "/7").c_str());
    EXPECT_EQ(Current().account, "acc");
    // A failed hand-off clears what an earlier one left.
    ParseLauncherArgs((" " + lower + "/7").c_str());
    EXPECT_EQ(Current(), Fields{});

    DeploySettings().Set("launcher.pass_phrase.7", HexOf(TestPhrase(7).substr(1)));
    ParseLauncherArgs((" " + hex + "/7").c_str());
    EXPECT_EQ(Current(), Fields{});
}

TEST_F(LauncherTest, FortyBitKeysWhenTheDeploymentSaysSo) {
    g_nEdition = 1;
    DeploySettings().Set("launcher.rc4_key_bits", "40");
    ParseLauncherArgs((" " + Encipher("acc/pw", 4, 40) + "/4").c_str());
    EXPECT_EQ(Current(), (Fields{"acc", "pw", "", "", ""}));
    ParseLauncherArgs((" " + Encipher("acc/pw", 4, 128) + "/4").c_str());
    EXPECT_NE(Current().account, "acc");
}

TEST_F(LauncherTest, EncryptDecryptRoundTripForEveryPhrase) {
    CryptHelper helper;
    ASSERT_EQ(helper.IsAvailable(), 1);
    const std::string plain = "account/pass word \x01\xFF";
    std::vector<std::string> ciphers;
    for (int n = 1; n <= kPassPhraseCount; ++n) {
        test_support::ScriptedRand rand({n - 1});
        int used = 0;
        auto hex = helper.EncryptHex(plain.c_str(), &used);
        ASSERT_TRUE(hex.has_value()) << n;
        EXPECT_EQ(used, n);
        EXPECT_EQ(*hex, Encipher(plain, n)) << n;
        EXPECT_EQ(helper.DecryptHex(hex->c_str(), n), plain) << n;
        ciphers.push_back(*hex);
    }
    std::sort(ciphers.begin(), ciphers.end());
    EXPECT_EQ(std::unique(ciphers.begin(), ciphers.end()), ciphers.end());
    EXPECT_FALSE(helper.DecryptHex(Encipher(plain, 1).c_str(), 0).has_value());
    EXPECT_FALSE(helper.DecryptHex(Encipher(plain, 1).c_str(), 51).has_value());
}

TEST(CryptHelperHex, DigitsLengthsAndLimits) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(CryptHelper::HexToBytes("", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(CryptHelper::HexToBytes("00A9FF10", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0xA9, 0xFF, 0x10}));
    EXPECT_EQ(CryptHelper::BytesToHex(bytes), "00A9FF10");
    for (const char* bad : {"0", "ABC", "0a", "G0", " A", "A\xC1"}) {
        EXPECT_FALSE(CryptHelper::HexToBytes(bad, bytes)) << bad;
        EXPECT_TRUE(bytes.empty()) << bad;
    }
    EXPECT_TRUE(CryptHelper::HexToBytes(std::string(4094, 'F'), bytes));
    EXPECT_EQ(bytes.size(), 2047u);
    EXPECT_FALSE(CryptHelper::HexToBytes(std::string(4096, 'F'), bytes));
}

TEST(LauncherFiles, WaitingCopiesReplaceTheirProgramsAndAreRemoved) {
    test_support::TempProgramFolder folder;
    folder.WriteText("VEYLLauncher.bin", "new launcher");
    folder.WriteText("veylupdater.BIN", "new updater");
    folder.WriteText("VeylUpdater.exe", "old updater");
    folder.WriteText("Setting.bin", "new settings");
    folder.WriteText("Setting.txt", "old settings");
    chmod((folder.Path() / "Setting.txt").c_str(), 0444);
    ReplaceLauncherFiles();
    EXPECT_EQ(folder.ReadText("VEYLLauncher.exe"), "new launcher");
    EXPECT_EQ(folder.ReadText("VeylUpdater.exe"), "new updater");
    EXPECT_EQ(folder.ReadText("Setting.txt"), "new settings");
    for (const char* gone : {"VEYLLauncher.bin", "veylupdater.BIN", "Setting.bin"}) {
        EXPECT_FALSE(folder.Exists(gone)) << gone;
    }
    std::error_code ec;
    auto listing = std::distance(std::filesystem::directory_iterator(folder.Path(), ec), {});
    EXPECT_EQ(listing, 3);  // no temporary file stays behind
}

TEST(LauncherFiles, AFailedCopyLeavesThePairForTheNextStart) {
    test_support::TempProgramFolder folder;
    folder.WriteText("Setting.bin", "new settings");
    folder.WriteText("Setting.txt/inside", "a folder where the file should be");
    ReplaceLauncherFiles();
    EXPECT_EQ(folder.ReadText("Setting.bin"), "new settings");
    EXPECT_EQ(folder.ReadText("Setting.txt/inside"), "a folder where the file should be");
    // Without waiting copies nothing changes.
    folder.WriteText("VEYLLauncher.exe", "current");
    ReplaceLauncherFiles();
    EXPECT_EQ(folder.ReadText("VEYLLauncher.exe"), "current");
}
