#include "data/npc_sources.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "base/framework_utils.h"
#include "data/exp_tables.h"
#include "data/item_text.h"
#include "data/npc_table.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/text_rules.h"
#include "platform/fs/path_resolver.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"

int g_nNationTransNpc = 0;

namespace {

struct MenuKind {
    const char* keyword;
    int32_t kind;
};

// The kinds are spelled out because the numbers have gaps (21 to 24, 55 and 56), so a row's place
// says nothing about its kind. No row may use kind 0, which marks a free menu entry.
constexpr MenuKind kMenuKinds[] = {
    {"talk", 1},
    {"quest", 2},
    {"teleport", 3},
    {"movewar", 4},
    {"itemshop", 5},
    {"skillshop", 6},
    {"warehouse", 7},
    {"close", 8},
    {"entrywar", 9},
    {"createguild", 10},
    {"guilditem", 11},
    {"click", 12},
    {"pranwaitroom", 13},
    {"growthpran", 14},
    {"makeitem", 15},
    {"itemreinforce", 16},
    {"itemenchant", 17},
    {"itemchange", 18},
    {"itemleveldown", 19},
    {"moveserver", 20},
    {"rebirth", 25},
    {"createdungeon", 26},
    {"pranquest", 27},
    {"selectwar", 28},
    {"pranshop", 29},
    {"readywar", 30},
    {"repair", 31},
    {"repairall", 32},
    {"disassemble", 33},
    {"consignment", 34},
    {"nationbuff", 35},
    {"battlelobby", 36},
    {"movebattle", 37},
    {"returnbattle", 38},
    {"reliqueupgrade", 39},
    {"piecereward", 40},
    {"giverank", 41},
    {"movenationally", 42},
    {"returnnation", 43},
    {"mountenchant", 44},
    {"mountchange", 45},
    {"guildskill", 46},
    {"identifyrune", 47},
    {"auction", 48},
    {"movetontr", 49},
    {"leavefromntr", 50},
    {"honoritemshop", 51},
    {"moveleopold", 52},
    {"leopoldbuff", 53},
    {"nationtrans", 54},
    {"movekarena", 57},
    {"returnleopold", 58},
    {"return", 59},
    {"changemedal", 60},
    {"rewardmedal", 61},
    {"costumeenchant", 62},
    {"movedisceroa", 63},
    {"honoritemshop2", 64},
    {"npcbuff1", 65},
    {"npcbuff2", 66},
    {"npcbuff3", 67},
    {"npcbuff4", 68},
    {"npcbuff5", 69},
    {"npcbuff6", 70},
    {"overcore", 71},
    {"enterscramble", 72},
    {"movescramble", 73},
    {"stonereinforce", 74},
    {"stoneenchant", 75},
    {"stonesynthesize", 76},
    {"powersbuff", 77},
    {"limitshop1", 78},
    {"limitshop2", 79},
    {"limitshop3", 80},
    {"limitshop4", 81},
    {"transvalkyrie", 82},
};

// These two must equal the "rebirth" and "nationtrans" rows above, or ApplyNpcLine no longer sets
// the matching flags.
constexpr int32_t kRebirthKind = 25;
constexpr int32_t kNationTransKind = 54;

// The next token as a number, as atoi reads it; a number that does not fit in 32 bits reads as
// the lowest 64-bit value, so that every range check refuses it.
int64_t NextNumber(int& position, const char* value) {
    int32_t n = 0;
    if (!NextTokenNumber(&position, value, &n)) return std::numeric_limits<int64_t>::min();
    return n;
}

// Both ends belong to the range: 63 passes for 0..63, 64 does not.
bool InRange(int64_t n, int64_t low, int64_t high) {
    return n >= low && n <= high;
}

// The next token into a fixed text field, cut to `capacity` - 1 bytes, '_' turned into blanks.
void NextText(int& position, const char* value, char* field, int capacity) {
    // The readers take at most 4095 bytes per line, so a token from one fits here whole; only the
    // copy into the field cuts it.
    char token[4096];
    BASE_NextToken(&position, value, token, sizeof(token));
    // Clearing the whole field first keeps the tail of a longer earlier text out of the record
    // when a key is repeated.
    std::memset(field, 0, static_cast<size_t>(capacity));
    CopyTextBounded(field, token, capacity);
    BASE_UnderscoreToSpace(field);
}

// `format` must take the number as %d first and, only when `line` is given, the line as %s after
// it.
void ShowError(const char* format, int number, const char* line = nullptr) {
    char text[8192];
    if (line != nullptr)
        std::snprintf(text, sizeof(text), format, number, line);
    else
        std::snprintf(text, sizeof(text), format, number);
    platform::MessageBoxA(nullptr, text, "Error", MB_OK);
}

// The number after the first blank of a section line; false when the line has no blank.
bool SectionNumber(const char* line, long& number) {
    // In "[npc 12]" strtol starts at the blank, skips it and stops at ']', giving 12. A number too
    // large for long becomes -1, which the callers' range checks refuse.
    const char* blank = std::strchr(line, ' ');
    if (blank == nullptr) return false;
    errno = 0;
    number = std::strtol(blank, nullptr, 10);
    if (errno == ERANGE) number = -1;
    return true;
}

// Both errors end the reading, but only kLineError makes BASE_ReadNpcText show a box with the
// line.
enum class NpcOutcome : uint8_t { kOk, kValueError, kLineError };

NpcOutcome ApplyNpcLine(NpcRecord& npc, std::string_view key, const char* value) {
    int position = 0;
    auto next = [&] { return NextNumber(position, value); };
    if (key == "npcid") {
        const int64_t id = next();
        if (!InRange(id, 0, 4095)) return NpcOutcome::kValueError;
        npc.sNpcId = static_cast<int16_t>(id);
    } else if (key == "position") {
        // All three are read before the check, so a refused line leaves the record's position as
        // it was. The angle's lower bound only keeps out NextNumber's mark for a number that does
        // not fit: -90 passes, 361 fails.
        const int64_t x = next(), z = next(), angle = next();
        if (x < 0 || z < 0 || !InRange(angle, std::numeric_limits<int32_t>::min(), 360))
            return NpcOutcome::kValueError;
        npc.sX = static_cast<int16_t>(x);
        npc.sZ = static_cast<int16_t>(z);
        npc.sAngle = static_cast<int16_t>(angle);
    } else if (key == "speech") {
        const int64_t speech = next();
        if (!InRange(speech, 0, kDialogRecordCount - 1)) return NpcOutcome::kValueError;
        npc.sSpeech = static_cast<int16_t>(speech);
    } else if (key == "nation") {
        // No range is checked here; the low byte is stored, so a number that does not fit in 32
        // bits gives 0.
        npc.byNation = static_cast<uint8_t>(next());
    } else if (key == "title") {
        NextText(position, value, npc.szTitle, sizeof(npc.szTitle));
    } else if (key == "menu") {
        char keyword[64];
        BASE_NextToken(&position, value, keyword, sizeof(keyword));
        const MenuKind* found = nullptr;
        for (const MenuKind& kind : kMenuKinds)
            if (std::strcmp(keyword, kind.keyword) == 0) found = &kind;
        if (found == nullptr) return NpcOutcome::kLineError;
        // The entry goes into the first free place, so the menu keeps the order of the text. With
        // all six taken, the loop ends with nothing stored and no flag set, and the line still
        // counts as read.
        for (NpcMenuEntry& entry : npc.Menu) {
            if (entry.nKind != 0) continue;
            entry.nKind = found->kind;
            // A caption keeps its first 62 bytes; the last two bytes always stay zero.
            NextText(position, value, entry.szCaption, sizeof(entry.szCaption) - 1);
            // The capacity passed above is one short of the field, so NextText clears bytes 0 to
            // 62 only and byte 63 needs its own store.
            entry.szCaption[62] = 0;
            entry.szCaption[63] = 0;
            if (found->kind == kRebirthKind) npc.byRebirth = 1;
            if (found->kind == kNationTransKind) g_nNationTransNpc = 1;
            break;
        }
    } else if (key == "sound") {
        // Four numbers are gathered and checked before any is stored, so one negative value leaves
        // all four sounds unchanged.
        int64_t sound[4];
        for (int64_t& s : sound) s = next();
        for (int64_t s : sound)
            if (s < 0) return NpcOutcome::kValueError;
        for (int i = 0; i < 4; ++i) npc.sSound[i] = static_cast<int16_t>(sound[i]);
    } else if (key == "zone") {
        const int64_t zone = next();
        if (!InRange(zone, 0, 63)) return NpcOutcome::kValueError;
        npc.byZone = static_cast<uint8_t>(zone);
    } else if (key == "level") {
        const int64_t level = next();
        if (!InRange(level, 0, static_cast<int64_t>(MaxLevel) - 1)) return NpcOutcome::kValueError;
        npc.byLevel = static_cast<uint8_t>(level);
    } else {
        return NpcOutcome::kLineError;
    }
    return NpcOutcome::kOk;
}

enum class DialogOutcome : uint8_t { kOk, kLineError };

DialogOutcome ApplyDialogLine(DialogRecord& record, int& k, std::string_view key, const char* value) {
    int position = 0;
    if (key == "title") {
        // The value after "title" or "npcid" is not kept; the keys are accepted because an unknown
        // key would end the conversion.
        std::memset(record.szTitle, 0, sizeof(record.szTitle));
    } else if (key == "npcid") {
        record.nNpcId = 0;
    } else if (key == "focus" || key == "emoticon" || key == "animation") {
        const int64_t n = NextNumber(position, value);
        // Attributes given after the last line have no line to go to.
        if (k >= kDialogLineCount) return DialogOutcome::kOk;
        DialogLine& line = record.Line[k];
        if (key == "focus") line.byFocus = static_cast<uint8_t>(n);
        if (key == "animation") line.byAnimation = static_cast<uint8_t>(n);
        // Zero, a negative number or one that does not fit leaves the emoticon as it is, unlike
        // focus and animation, which take the low byte of whatever was read.
        if (key == "emoticon" && n > 0) line.byEmoticon = static_cast<uint8_t>(n);
    } else if (key == "text") {
        // After 40 texts k is 40, so a 41st text is an error, while attributes at that point are
        // ignored.
        if (k >= kDialogLineCount) return DialogOutcome::kLineError;
        NextText(position, value, record.Line[k].szText, sizeof(record.Line[k].szText));
        ++k;
    } else if (key == "addstring") {
        const int64_t n = NextNumber(position, value);
        if (k >= kDialogLineCount) return DialogOutcome::kOk;
        // Each addstring line takes the next free slot of the coming text, and a fifth is an
        // error. A stored 0 leaves its slot free, so the next line uses it again.
        for (uint8_t& slot : record.Line[k].byAddString) {
            if (slot != 0) continue;
            slot = static_cast<uint8_t>(n);
            return DialogOutcome::kOk;
        }
        return DialogOutcome::kLineError;
    } else {
        return DialogOutcome::kLineError;
    }
    return DialogOutcome::kOk;
}

}  // namespace

int BASE_ReadNpcText(const char* path) {
    // Clearing comes before the opening, so a file that cannot be opened leaves an empty table and
    // a zero flag.
    std::memset(g_NpcTable, 0, sizeof(g_NpcTable));
    g_nNationTransNpc = 0;
    std::FILE* file = path != nullptr ? platform::fs::OpenFile(path, "r") : nullptr;
    if (file == nullptr) {
        platform::MessageBoxA(nullptr, "./NPC.txt File open error!", "Error", MB_OK);
        return 0;
    }
    // Key lines ahead of the first section go to record 0.
    int current = 0;
    int result = 1;
    char line[512];
    while (result == 1 && std::fgets(line, sizeof(line), file) != nullptr) {
        if (line[0] == '[') {
            long number = 0;
            // A section line without a blank does not change `current`, so the keys after it still
            // go to the record before.
            if (!SectionNumber(line, number)) continue;
            if (number < 0 || number >= kNpcRecordCount) {
                ShowError("[npc %d] NPC number fail!", static_cast<int>(number));
                // A section counts as taken only once its npcid is nonzero; one that never set it
                // can be opened again.
                result = 0;
            } else if (g_NpcTable[number].sNpcId != 0) {
                ShowError("Already %d number NPC!", static_cast<int>(number));
                result = 0;
            } else {
                current = static_cast<int>(number);
            }
            continue;
        }
        const char* equals = std::strchr(line, '=');
        if (equals == nullptr) continue;
        // The key is everything before '=' and must match exactly, so "npcid =5" is a line error
        // because of the blank.
        const std::string_view key(line, static_cast<size_t>(equals - line));
        switch (ApplyNpcLine(g_NpcTable[current], key, equals + 1)) {
            case NpcOutcome::kOk:
                break;
            case NpcOutcome::kValueError:
                result = 0;
                break;
            case NpcOutcome::kLineError:
                ShowError("[npc %d] %s Line Error", current, line);
                result = 0;
                break;
        }
    }
    std::fclose(file);
    return result;
}

int BASE_ConvertDialogText(const char* path, const char* output_path) {
    const char* shown_path = path != nullptr ? path : "";
    std::FILE* file = path != nullptr ? platform::fs::OpenFile(path, "r") : nullptr;
    if (file == nullptr) {
        char text[4200];
        std::snprintf(text, sizeof(text), "%s File open error!", shown_path);
        platform::MessageBoxA(nullptr, text, "Error", MB_OK);
        return 0;
    }
    // The table takes about 56 MB, too much for the stack. The nothrow form turns a failed
    // allocation into a null pointer, so the source file can be closed and a box shown.
    std::unique_ptr<DialogRecord[]> table(new (std::nothrow) DialogRecord[kDialogRecordCount]);
    if (!table) {
        std::fclose(file);
        char text[4200];
        std::snprintf(text, sizeof(text), "%s Memory error!", shown_path);
        platform::MessageBoxA(nullptr, text, "Error", MB_OK);
        return 0;
    }
    // new[] leaves these records uninitialised, and the duplicate check, the free slots and the
    // written file all rely on zeros.
    std::memset(static_cast<void*>(table.get()), 0, sizeof(DialogRecord) * kDialogRecordCount);
    int current = 0;
    int k = 0;
    bool failed = false;
    auto line = std::make_unique<char[]>(4096);
    while (!failed && std::fgets(line.get(), 4096, file) != nullptr) {
        const char* text = line.get();
        if (text[0] == '[') {
            long number = 0;
            if (!SectionNumber(text, number)) continue;
            if (number < 0 || number >= kDialogRecordCount) {
                ShowError("[text %d] Text number fail!", static_cast<int>(number));
                // The first text marks a record as taken, so a section holding only attributes may
                // appear again; its lines then start from k = 0.
                failed = true;
            } else if (table[number].Line[0].szText[0] != 0) {
                ShowError("Already %d number text!", static_cast<int>(number));
                failed = true;
            } else {
                current = static_cast<int>(number);
                k = 0;
            }
            continue;
        }
        const char* equals = std::strchr(text, '=');
        if (equals == nullptr) continue;
        const std::string_view key(text, static_cast<size_t>(equals - text));
        if (ApplyDialogLine(table[current], k, key, equals + 1) != DialogOutcome::kOk) {
            ShowError("[text %d] %s Line error!", current, text);
            failed = true;
        }
    }
    std::fclose(file);
    if (failed) return 0;

    // Without the key the file could not be read back; write nothing rather than a wrong file.
    const KeyText key = TableKey();
    if (!key.Valid() || output_path == nullptr) return 0;
    std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(table.get()),
                             sizeof(DialogRecord) * kDialogRecordCount);
    // The records are scrambled in place and cannot be read as dialogue until the unscrambling
    // after the write.
    table_scramble::ScrambleKeyed(bytes, key.Bytes());
    const bool written = platform::fs::WriteFile(output_path, bytes);
    table_scramble::UnscrambleKeyed(bytes, key.Bytes());
    return written ? 1 : 0;
}
