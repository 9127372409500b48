#include "data/table_keys.h"

#include <algorithm>
#include <vector>

#include "base/deploy_settings.h"
#include "base/log.h"

namespace {

constexpr int kZoneKeyLengths[kZoneCheckKeyCount] = {67, 89, 91, 75, 75, 60, 89, 66, 75};

KeyText ReadKey(const std::string& setting, int length) {
    KeyText key;
    std::vector<uint8_t> bytes;
    // A length of 0 stops here before the settings are asked, and still gets the log line.
    if (length <= 0 || !DeploySettings().GetHex(setting, bytes, static_cast<size_t>(length)) ||
        std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) {
        // A deployment without its keys cannot read its tables: say so in the log, not only in a trace.
        WriteLog("Key text %s is not set in %s\r\n", setting.c_str(), kDeploySettingsFile);
        return key;
    }
    std::copy(bytes.begin(), bytes.end(), key.bytes);
    key.length = length;
    return key;
}

}  // namespace

std::string ZoneCheckKeySetting(int number) {
    return "ZoneCheckKey" + std::to_string(number);
}

// Editions 9 and 11 share a text: edition 11 gives number 7, whose length in the table above is
// 89.
int ZoneCheckKeyNumber(int edition) {
    switch (edition) {
        case 0:
            return 1;
        case 2:
            return 2;
        case 5:
            return 3;
        case 6:
            return 4;
        case 7:
            return 5;
        case 8:
            return 6;
        case 9:
        case 11:
            return 7;
        case 10:
            return 8;
        default:
            return 9;
    }
}

int ZoneCheckKeyLength(int number) {
    // Numbers start at 1, the array at 0.
    if (number < 1 || number > kZoneCheckKeyCount) return 0;
    return kZoneKeyLengths[number - 1];
}

KeyText TableKey() {
    return ReadKey(kTableKeySetting, kTableKeyLength);
}

KeyText ItemTableKey() {
    return ReadKey(kItemTableKeySetting, kItemTableKeyLength);
}

KeyText ZoneCheckKey(int edition) {
    int number = ZoneCheckKeyNumber(edition);
    return ReadKey(ZoneCheckKeySetting(number), ZoneCheckKeyLength(number));
}
