#include "base/edition.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DetectEdition, TakesCharactersFiveToEightOfNationBin) {
    test_support::TempProgramFolder folder;
    const struct {
        std::string first_line;
        int edition;
    } cases[] = {
        {"00000412", 1},
        {"00000412\r\n00000804\r\n", 1},
        {"0000041F", 0},
        {"0000041f", 11},
        {"0000041E", 7},
        {"0000041e", 0},
        {"00000804", 3},
        {"00000404", 4},
        {"00000411", 2},
        {"00000419", 5},
        {"00000416", 6},
        {"00001004", 9},
        {"00000000", 8},
        {"xxxx0421 and more", 10},
        {"0000041", 0},
        {"0000\n0412", 0},
        {"", 0},
        {std::string("0000\0"
                     "412",
                     8),
         0},
        {std::string(300, '0'), 8},
        {std::string(254, 'x') + "0412", 0},
    };
    for (const auto& c : cases) {
        folder.WriteText("Nation.bin", c.first_line);
        EXPECT_EQ(DetectEdition(), c.edition) << '"' << c.first_line.substr(0, 20) << '"';
    }
}

TEST(DetectEdition, WithoutNationBinTheLocaleNamesTheLayout) {
    test_support::TempProgramFolder folder;
    const struct {
        const char* locale;
        int edition;
    } cases[] = {{"ko_KR.UTF-8", 1}, {"en_US.UTF-8", 0}, {"tr_TR.UTF-8", 0}, {"zh_SG.GB2312", 9}};
    for (const auto& c : cases) {
        ScopedEnv locale("LC_ALL", c.locale);
        EXPECT_EQ(DetectEdition(), c.edition) << c.locale;
    }
}
