/*
 * Checks which eight-digit Windows keyboard layout name is chosen for a POSIX locale name.
 * Language and country decide: pt_BR and pt_PT differ, and zh alone is treated as zh_CN. An
 * encoding or modifier suffix does not get in the way, and unknown or empty names get the US
 * layout.
 */
#include "platform/system/keyboard_layout.h"

#include <gtest/gtest.h>

TEST(KeyboardLayout, LocaleGivesTheLayoutNameOfItsLanguage) {
    const struct {
        const char* locale;
        const char* layout;
    } cases[] = {
        {"ko_KR.UTF-8", "00000412"},
        {"ja_JP.eucJP", "00000411"},
        {"zh_CN.UTF-8", "00000804"},
        {"zh_TW.Big5", "00000404"},
        {"zh_SG", "00001004"},
        {"zh", "00000804"},
        {"ru_RU.UTF-8", "00000419"},
        {"pt_BR.UTF-8", "00000416"},
        {"pt_PT", "00000816"},
        {"th_TH.TIS-620", "0000041E"},
        {"tr_TR.UTF-8", "0000041F"},
        {"id_ID", "00000421"},
        {"en_US.UTF-8", "00000409"},
        {"de_DE.UTF-8@euro", "00000407"},
        {"C", "00000409"},
        {"POSIX", "00000409"},
        {"", "00000409"},
        {"xx_YY", "00000409"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::KeyboardLayoutNameForLocale(c.locale), c.layout) << c.locale;
}
