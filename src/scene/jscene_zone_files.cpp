// The small per-map files of the zone window: the zone names, the links between neighbouring
// zones and the far-object list, and the coloured text lists the scenes show in list boxes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/edition.h"
#include "platform/fs/path_resolver.h"
#include "render/jfont.h"
#include "render/text_styles.h"
#include "scene/jscene.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/sscroll_bar.h"

namespace {

constexpr int kZoneLinkBytes = kZoneNameCount;
constexpr int kTextListLines = 128;
constexpr int kTextLineBytes = 256;
constexpr int kColorDigits = 6;
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kTextRowBackground = 0xFF535353;
constexpr int kPlainRowHeight = 16;
constexpr int kPlainRowStyle = 1;
constexpr int kTallRowStyle = 5;

// One far-object record: zone x and z, the type, x and z inside the zone, height, three angles,
// two 16-bit values and eight unused bytes.
constexpr size_t kFarRecordBytes = 42;
constexpr uint8_t kFarEndMark = 0x80;

template <typename T>
T ReadAt(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

int JScene::LoadMapNames(int nMap) {
    char name[64];
    std::snprintf(name, sizeof name, "UI\\Mapname%02d%02d.bin", g_nEdition, nMap + 1);
    std::FILE* file = platform::fs::OpenFile(name, "rb");
    if (file == nullptr) return 0;
    // A short file replaces only the names it holds; every name stays terminated.
    static_cast<void>(std::fread(ZoneNameTable, 1, sizeof ZoneNameTable, file));
    std::fclose(file);
    for (char(&entry)[kZoneNameLength] : ZoneNameTable) entry[kZoneNameLength - 1] = '\0';
    return 1;
}

void JScene::LoadZoneConnections(int nMap) {
    uint8_t links[kZoneLinkBytes] = {};
    char name[64];
    std::snprintf(name, sizeof name, "Env\\ZoneConnect%02d.bin", nMap + 1);
    if (std::FILE* file = platform::fs::OpenFile(name, "rb")) {
        static_cast<void>(std::fread(links, 1, sizeof links, file));
        std::fclose(file);
    }
    for (int zone = 0; zone < kZoneLinkBytes; ++zone) {
        const uint8_t b = links[zone];
        ZoneLinkTable[zone][0] = (b >> 4) & 3;  // west
        ZoneLinkTable[zone][1] = b >> 6;        // east
        ZoneLinkTable[zone][2] = (b >> 2) & 3;  // north
        ZoneLinkTable[zone][3] = b & 3;         // south
    }
}

int JScene::LoadTextList(SListBox* pList, const char* szFileName, int bTallRows) {
    std::FILE* file = platform::fs::OpenFile(szFileName != nullptr ? szFileName : "", "rt");
    if (file == nullptr) return 0;
    if (pList == nullptr) {
        std::fclose(file);
        return 0;
    }
    char line[kTextLineBytes];
    for (int count = 0; count < kTextListLines && std::fgets(line, sizeof line, file) != nullptr; ++count) {
        char digits[kColorDigits + 1] = {};
        std::memcpy(digits, line, kColorDigits);
        const auto color = static_cast<uint32_t>(std::strtoul(digits, nullptr, 16));
        line[std::strcspn(line, "\r\n")] = '\0';
        if (std::strlen(line) <= kColorDigits || line[kColorDigits] != ' ') continue;
        const char* text = line + kColorDigits;
        auto* row = new (std::nothrow) SListBoxItem(text, color | kOpaque, 0, 0, pList->m_sW, kPlainRowHeight,
                                                    0, kTextRowBackground, kPlainRowStyle, 0);
        if (row == nullptr) continue;
        if (bTallRows != 0) {
            row->m_byStyle = kTallRowStyle;
            row->m_sH = static_cast<int16_t>(2 * g_nFontHeight[0]);
            row->m_Font.SetText(text, color | kOpaque);
        }
        pList->AddItem(row);
    }
    if (pList->m_pScrollBar != nullptr) pList->m_pScrollBar->SetPosition(0);
    std::fclose(file);
    return 1;
}

int JScene::LoadFarObjectList(const char* szFileName) {
    m_nFarObjectCount = 0;
    std::FILE* file = platform::fs::OpenFile(szFileName != nullptr ? szFileName : "", "rb");
    if (file == nullptr) return 0;
    uint8_t record[kFarRecordBytes];
    // A list without its end mark stops at the table's size or at the end of the file.
    while (m_nFarObjectCount < kFarObjectCount &&
           std::fread(record, 1, sizeof record, file) == sizeof record) {
        if (record[0] & kFarEndMark) break;
        FarObject& far = m_FarObjects[m_nFarObjectCount++];
        far.byZoneX = record[0];
        far.byZoneZ = record[1];
        far.nType = ReadAt<int32_t>(record + 2);
        far.fX = ReadAt<float>(record + 6);
        far.fZ = ReadAt<float>(record + 10);
        far.fHeight = ReadAt<float>(record + 14);
        for (int i = 0; i < 3; ++i) far.fAngle[i] = ReadAt<float>(record + 18 + 4 * i);
        for (int i = 0; i < 2; ++i) far.sValue[i] = ReadAt<int16_t>(record + 30 + 2 * i);
    }
    std::fclose(file);
    return 1;
}
