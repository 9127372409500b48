#include "data/text_tables.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/edition.h"
#include "base/log.h"
#include "data/navi_record.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "platform/fs/path_resolver.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"

using table_io::BytesOf;
using table_io::Clear;

char g_szMonsterName[kMonsterNameCount][128];
char g_szNationName[kNationNameCount][32];
CurseEntry g_CurseWord[kWordListCount];
char g_szBanWord[kWordListCount][48];
int32_t g_nBanWordCount;
char g_szUserGroup[kUserGroupCount][3][128];
int g_nUserGroup;
char g_szLoadTip[kLoadTipCount][5][128];
// BASE_LoadLoadText keeps this within 1 to 30; a failed read leaves the former count.
int g_nLoadTipCount = 1;
char g_szEffectDesc[512][96];
uint8_t g_RandomOptionStr2[49152];
uint8_t g_RandomOption[8160];
uint8_t g_RandomOptionStr[21760];
uint8_t g_Navi[7600];
uint8_t g_MSwing[114688];

// Reads up to 4096 names of 128 bytes, 524288 bytes in all. A shorter file is accepted: the array
// was zeroed, so names past its end stay empty, and a freshly created empty file also gives 1.
int BASE_LoadMN() {
    std::memset(g_szMonsterName, 0, sizeof(g_szMonsterName));
    const char* name = "UI/MN.bin";
    std::FILE* file = platform::fs::OpenFile(name, "rb");
    if (file == nullptr) {
        // A missing table is created empty, so the names stay empty and start-up goes on. Append
        // mode creates the file without ever emptying one that exists but could not be read.
        if (std::FILE* created = platform::fs::OpenFile(name, "ab")) {
            std::fclose(created);
            file = platform::fs::OpenFile(name, "rb");
        }
    }
    if (file == nullptr) {
        DebugTrace("Error MN.bin\r\n");
        return 0;
    }
    // The seek to the end shows that the file can be sized; the last seek must bring the offset
    // back to 0 before the read.
    if (std::fseek(file, 0, SEEK_END) != 0 || std::ftell(file) < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        DebugTrace("Error MN.bin\r\n");
        return 0;
    }
    size_t read = std::fread(g_szMonsterName, 1, sizeof(g_szMonsterName), file);
    std::fclose(file);
    // Only the bytes read are unscrambled, as running the zeroed rest through it could turn empty
    // names into stray text.
    table_scramble::UnscramblePosition(BytesOf(g_szMonsterName).first(read));
    table_io::TerminateTexts(BytesOf(g_szMonsterName), sizeof(g_szMonsterName[0]));
    return 1;
}

// The names are terminated even after a failed read, so whatever the array then holds stays
// bounded.
int BASE_LoadNN() {
    int result = table_io::ReadTable("UI/NN.bin", g_szNationName, Clear::kNo);
    table_io::TerminateTexts(BytesOf(g_szNationName), sizeof(g_szNationName[0]));
    return result;
}

int BASE_LoadCurse() {
    std::memset(g_CurseWord, 0, sizeof(g_CurseWord));
    table_io::TableFile file("UI/curse.bin");
    if (!file.IsOpen()) return 0;
    file.Read(g_CurseWord, sizeof(g_CurseWord));
    table_scramble::Complement(BytesOf(g_CurseWord));
    // The stride is one 48-byte text, not the 96-byte entry, so the word and its replacement both
    // get a terminator.
    table_io::TerminateTexts(BytesOf(g_CurseWord), sizeof(g_CurseWord[0].szWord));
    return 1;
}

// Key and file are tested before anything is written, so a failure leaves the former list and
// count. The file holds 6144 words of 48 bytes (294912 bytes), then a 4-byte count that is stored
// plain: only the words are unscrambled.
int BASE_LoadBW() {
    KeyText key = TableKey();
    table_io::TableFile file("UI\\BW.bin");
    if (!key.Valid() || !file.IsOpen()) {
        DebugTrace("Can't read BW.bin\r\n");
        return 0;
    }
    file.Read(g_szBanWord, sizeof(g_szBanWord));
    file.Read(&g_nBanWordCount, sizeof(g_nBanWordCount));
    table_scramble::UnscrambleKeyed(BytesOf(g_szBanWord), key.Bytes());
    table_io::TerminateTexts(BytesOf(g_szBanWord), sizeof(g_szBanWord[0]));
    // The count indexes the word array: keep it inside.
    g_nBanWordCount = std::clamp(g_nBanWordCount, 0, kWordListCount);
    return 1;
}

namespace {

// Copies the next blank-separated word of `line` into a 128-byte text, cut to 127 bytes.
bool NextWord(std::string_view& line, char (&out)[128]) {
    // For a line "  ab cd", out becomes "ab" and the line is left as " cd" for the next call. A
    // line of blanks gives false and leaves out untouched.
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return false;
    line.remove_prefix(start);
    // A word that runs to the end of the line gives npos here; the minimum turns that into the
    // remaining length.
    size_t end = std::min(line.find_first_of(kBlanks), line.size());
    size_t n = std::min(end, sizeof(out) - 1);
    std::memcpy(out, line.data(), n);
    out[n] = 0;
    // Drops the word by its full length, not by the copied n, or the tail of a word over 127 bytes
    // would come back as the next word.
    line.remove_prefix(end);
    return true;
}

}  // namespace

// Parses one line per group after the heading. A short file or a blank line ends the reading and
// leaves the remaining groups empty. When the file cannot be opened, the slots and the chosen
// group keep their former values.
void BASE_LoadUserGroup() {
    std::FILE* file = platform::fs::OpenFile("UserGroup.ini", "r");
    if (file == nullptr) {
        ReportFatal("UserGroup.ini: missing, the login's user groups cannot be read and the client closes");
        platform::MessageBoxA(nullptr, "Can't open UserGroup.ini", "Error", MB_OK);
        platform::PostQuitMessage(0);
        return;
    }
    // The file is read again whenever the login scene is built: start from empty slots.
    std::memset(g_szUserGroup, 0, sizeof(g_szUserGroup));
    char line[1024];
    bool ended = std::fgets(line, sizeof(line), file) == nullptr;  // the heading
    for (int group = 0; group < kUserGroupCount && !ended; ++group) {
        if (std::fgets(line, sizeof(line), file) == nullptr) break;
        std::string_view rest(line);
        char(&texts)[3][128] = g_szUserGroup[group];
        // Edition 3 lists only display names; the others give code, prefix and display name.
        if (!NextWord(rest, texts[g_nEdition == 3 ? 2 : 0])) break;
        // The display name is looked for only after a prefix was found, so a line with a code
        // alone leaves both texts empty.
        if (g_nEdition != 3 && NextWord(rest, texts[1])) NextWord(rest, texts[2]);
    }
    g_nUserGroup = 0;
    std::fclose(file);
}

int BASE_LoadLoadText(const char* source_name, const char* table_name) {
    (void)source_name;
    std::memset(g_szLoadTip, 0, sizeof(g_szLoadTip));
    int result = table_io::ReadTable(table_name, g_szLoadTip, Clear::kNo);
    table_io::TerminateTexts(BytesOf(g_szLoadTip), sizeof(g_szLoadTip[0][0]));
    if (!result) return 0;
    g_nLoadTipCount = 1;
    // Walks down from the last tip to the first one whose opening line has text, so gaps below it
    // still count: with only tips 0 and 4 filled the count is 5.
    for (int i = kLoadTipCount - 1; i >= 0; --i) {
        if (g_szLoadTip[i][0][0] != 0) {
            g_nLoadTipCount = i + 1;
            break;
        }
    }
    return 1;
}

// Both files are read even if the first fails, so one missing file does not cost the other table;
// the result is 1 only when both succeed.
int BASE_LoadEFDesc() {
    std::memset(g_szEffectDesc, 0, sizeof(g_szEffectDesc));
    std::memset(g_RandomOptionStr2, 0, sizeof(g_RandomOptionStr2));
    int first = table_io::ReadTable("UI/EFDesc.bin", g_szEffectDesc, Clear::kNo);
    int second = table_io::ReadTable("UI/veyl_randomoption_str2.bin", g_RandomOptionStr2, Clear::kNo);
    table_io::TerminateTexts(BytesOf(g_szEffectDesc), sizeof(g_szEffectDesc[0]));
    return first && second;
}

// The second file is not tried when the first fails.
int BASE_LoadRandomOption() {
    return table_io::ReadTable("UI/veyl_randomoption.bin", g_RandomOption, Clear::kNo) &&
           table_io::ReadTable("UI/veyl_randomoption_str.bin", g_RandomOptionStr, Clear::kNo);
}

int BASE_LoadNavi() {
    return table_io::ReadTable("UI/Navi.bin", g_Navi, Clear::kYes);
}

NaviRecord BASE_GetNaviRecord(int n) {
    static_assert(sizeof(g_Navi) == kNaviRecordCount * sizeof(NaviRecord));
    NaviRecord record{};
    // g_Navi is a byte array with no alignment promise for NaviRecord, so the record is copied out
    // rather than reached through a cast pointer. A number outside the table gives the zeroed
    // record.
    if (n >= 0 && n < kNaviRecordCount) std::memcpy(&record, g_Navi + n * sizeof(record), sizeof(record));
    return record;
}

int BASE_LoadMSwing() {
    return table_io::ReadTable("Effect\\MSwing.bin", g_MSwing, Clear::kYes);
}
