#include "data/table_keys.h"

#include <gtest/gtest.h>

#include "base/deploy_settings.h"
#include "support/writers/table_writers.h"

namespace {

class TableKeysTest : public ::testing::Test {
protected:
    // The settings outlive a test, so keys left in them would reach the next one.
    ~TableKeysTest() override { DeploySettings().Clear(); }
};

TEST_F(TableKeysTest, ZoneKeyByEdition) {
    struct Case {
        int edition, number, length;
    };
    // Editions -1 and 12 get key 9, as 1, 3 and 4 do; 9 and 11 share key 7.
    const Case cases[] = {{0, 1, 67},  {1, 9, 75},  {2, 2, 89},  {3, 9, 75}, {4, 9, 75},
                          {5, 3, 91},  {6, 4, 75},  {7, 5, 75},  {8, 6, 60}, {9, 7, 89},
                          {10, 8, 66}, {11, 7, 89}, {12, 9, 75}, {-1, 9, 75}};
    test_support::UseSampleKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        EXPECT_EQ(ZoneCheckKeyNumber(c.edition), c.number);
        KeyText key = ZoneCheckKey(c.edition);
        // std::equal below gets no end for key.bytes, so the length must hold first.
        ASSERT_EQ(key.length, c.length);
        auto expected = test_support::SampleZoneCheckKey(c.number);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), key.bytes));
    }
}

TEST_F(TableKeysTest, SettingMustBeAFullTextWithoutZeros) {
    std::string ok(2 * kItemTableKeyLength, 'A');
    struct Case {
        const char* name;
        std::string value;
        bool valid;
    };
    std::string with_zero = ok;
    // Digits 10 and 11 are byte 5; an odd start would give A0 0A, with no zero byte.
    with_zero.replace(10, 2, "00");
    const Case cases[] = {
        {"right length", ok, true},
        {"one byte short", ok.substr(2), false},
        {"one byte long", ok + "41", false},
        {"zero byte inside", with_zero, false},
        {"not hex", std::string(2 * kItemTableKeyLength, 'G'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeploySettings().Set(kItemTableKeySetting, c.value);
        KeyText key = ItemTableKey();
        EXPECT_EQ(key.Valid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(key.length, kItemTableKeyLength);
            EXPECT_EQ(key.bytes[0], 0xAA);
        }
    }
    DeploySettings().Clear();
    EXPECT_FALSE(TableKey().Valid());
}

}  // namespace
