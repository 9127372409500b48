/*
 * Parses a quest source text line by line into an array of quest records and stops at the first
 * line it cannot accept. A line starting with '[' selects the current record; a keyword=value line
 * goes to ApplyLine, which tries the header fields first and then the entry rules. A rule names
 * the list, the kind and the way the value is read. Failures travel back as an Outcome, which the
 * read loop turns into a message box. The item and NPC tables must be filled beforehand: drop
 * lines look up the item, and start_npc reads and changes the NPC's record.
 */
#include "data/quest_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "data/item_record.h"
#include "data/item_text.h"
#include "data/npc_table.h"
#include "data/quest_record.h"
#include "data/text_rules.h"
#include "platform/fs/path_resolver.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct Range {
    int64_t low, high;
    bool Holds(int64_t v) const { return v >= low && v <= high; }
};
constexpr Range kAny{kMin, kMax};
constexpr Range kNonNegative{0, kMax};
constexpr Range kPositive{1, kMax};
constexpr Range kQuest{0, 7167};
constexpr Range kRealQuest{1, 7167};
constexpr Range kItemId{1, 26000};
// The upper end is what byTitleIndex can hold, since ApplyEntry and ApplyHeader store the number
// in that byte.
constexpr Range kTitle{1, 255};

enum class List : uint8_t { kCase, kClear, kReward, kRecall, kTrans, kDrop };

enum class Value : uint8_t {
    kNumbers,     // `count` numbers into value, value2, value3, each in its range
    kPreset,      // no number; value = preset
    kReadPreset,  // one number is read; value = preset
    kItem,
    kFlagItem,  // a flag token (1 sets value to 1), then the item
    kOrdered,   // two numbers in their ranges with the first not above the second
    kObjClick,  // as kNumbers, a count of 0 or less becomes 1
    kExp64,
    kArea,
    kTitleLevel,  // as kNumbers, and the record's title index becomes the title
    kTitlePoint,  // the same, a point count of 0 becomes 1
    kDrop,
    kUnsettled,  // the number's place is not settled: always refused
};

// Only the first count ranges are checked, and count must not exceed 3, the size of ApplyEntry's
// number buffer. The preset matters to kPreset and kReadPreset alone.
struct EntryRule {
    const char* keyword;
    List list;
    int32_t kind;
    Value value;
    int count;
    Range range[3];
    int64_t preset;
};

// Searched from the top for an exact keyword. A kind may recur in several lists, as 2 does for
// items, because the list is part of the meaning, but it must not be 0, which marks a free entry.
// Example: case_levels=10 20 becomes an entry of kind 4 in Case with llValue 10 and nValue2 20.
constexpr EntryRule kEntryRules[] = {
    {"case_levels", List::kCase, 4, Value::kOrdered, 2, {kAny, kAny}, 0},
    {"case_mentorguild", List::kCase, 92, Value::kPreset, 0, {}, 0},
    {"case_class", List::kCase, 5, Value::kNumbers, 1, {kNonNegative}, 0},
    {"case_guildlevel", List::kCase, 6, Value::kNumbers, 1, {{0, 9}}, 0},
    {"case_guildpoint", List::kCase, 7, Value::kNumbers, 1, {kNonNegative}, 0},
    {"case_chaos", List::kCase, 8, Value::kNumbers, 2, {kNonNegative, kNonNegative}, 0},
    {"case_quest", List::kCase, 9, Value::kNumbers, 1, {kQuest}, 0},
    {"case_nation", List::kCase, 10, Value::kNumbers, 1, {kNonNegative}, 0},
    {"case_item", List::kCase, 2, Value::kItem, 0, {}, 0},
    {"case_equippran", List::kCase, 29, Value::kNumbers, 1, {{0, 1}}, 0},
    {"case_pran_personality", List::kCase, 30, Value::kNumbers, 1, {{0, 5}}, 0},
    {"case_dungeon_level", List::kCase, 32, Value::kNumbers, 1, {{0, 4}}, 0},
    {"case_pran_class", List::kCase, 33, Value::kNumbers, 1, {{6, 8}}, 0},
    {"case_pran_level", List::kCase, 42, Value::kOrdered, 2, {{0, 100}, {0, 100}}, 0},
    {"case_pranjob", List::kCase, 26, Value::kNumbers, 1, {{1, 4}}, 0},
    {"case_choicequest", List::kCase, 48, Value::kNumbers, 1, {kRealQuest}, 0},
    {"case_eventsvr", List::kCase, 55, Value::kPreset, 0, {}, 1},
    {"case_count", List::kCase, 61, Value::kNumbers, 1, {kAny}, 0},
    {"case_guildmaster", List::kCase, 63, Value::kNumbers, 1, {kAny}, 0},
    {"case_guildpromote", List::kCase, 64, Value::kNumbers, 1, {kAny}, 0},
    {"case_guildquest", List::kCase, 67, Value::kNumbers, 1, {{6145, 7167}}, 0},
    {"case_nominate", List::kCase, 85, Value::kReadPreset, 1, {kAny}, 1},
    {"case_powers", List::kCase, 95, Value::kNumbers, 1, {kAny}, 0},
    {"case_honor", List::kCase, 98, Value::kNumbers, 1, {{1, 100000}}, 0},
    {"case_title", List::kCase, 79, Value::kNumbers, 2, {kTitle, {1, 4}}, 0},
    {"case_party", List::kCase, 12, Value::kUnsettled, 0, {}, 0},

    {"clear_kill", List::kClear, 1, Value::kNumbers, 2, {{0, 4095}, {1, 254}}, 0},
    {"clear_groupkill", List::kClear, 89, Value::kNumbers, 2, {{0, 4095}, {1, 254}}, 0},
    {"clear_item", List::kClear, 2, Value::kFlagItem, 0, {}, 0},
    {"clear_guilditem", List::kClear, 65, Value::kFlagItem, 0, {}, 0},
    {"clear_click", List::kClear, 19, Value::kNumbers, 1, {{0, 2047}}, 0},
    {"clear_objclick", List::kClear, 31, Value::kObjClick, 2, {{0, 1023}, kAny}, 0},
    {"clear_equip", List::kClear, 34, Value::kNumbers, 1, {kItemId}, 0},
    {"clear_time1", List::kClear, 44, Value::kNumbers, 1, {kPositive}, 0},
    {"clear_battlewin", List::kClear, 51, Value::kNumbers, 1, {kPositive}, 0},
    {"clear_battlejoin", List::kClear, 86, Value::kNumbers, 1, {kPositive}, 0},
    {"clear_exp", List::kClear, 14, Value::kExp64, 0, {}, 0},
    {"clear_perexp", List::kClear, 60, Value::kNumbers, 1, {kAny}, 0},
    {"clear_money", List::kClear, 15, Value::kNumbers, 1, {kAny}, 0},
    {"clear_count", List::kClear, 61, Value::kNumbers, 1, {kAny}, 0},
    {"clear_guildmaster", List::kClear, 63, Value::kNumbers, 1, {kNonNegative}, 0},
    {"clear_guilditemcount", List::kClear, 66, Value::kNumbers, 2, {kItemId, kPositive}, 0},
    {"clear_guildkill", List::kClear, 68, Value::kNumbers, 2, {kItemId, kPositive}, 0},
    {"clear_leveldown", List::kClear, 80, Value::kNumbers, 2, {kItemId, kPositive}, 0},
    {"clear_range", List::kClear, 88, Value::kArea, 0, {}, 0},
    {"clear_premium", List::kClear, 97, Value::kNumbers, 1, {kAny}, 0},
    {"clear_honor", List::kClear, 99, Value::kNumbers, 1, {kAny}, 0},
    {"clear_eventsvr", List::kClear, 56, Value::kPreset, 0, {}, 1},
    {"clear_academyjoin", List::kClear, 94, Value::kNumbers, 1, {kPositive}, 0},
    {"clear_userkill", List::kClear, 100, Value::kNumbers, 2, {{1, 100}, kAny}, 0},
    {"clear_reinforce", List::kClear, 102, Value::kNumbers, 2, {kItemId, kPositive}, 0},
    {"clear_enchant", List::kClear, 103, Value::kNumbers, 2, {kItemId, kPositive}, 0},
    {"clear_extract", List::kClear, 104, Value::kNumbers, 2, {kItemId, kPositive}, 0},
    {"clear_equippran", List::kClear, 29, Value::kUnsettled, 0, {}, 0},

    {"reward_item", List::kReward, 2, Value::kItem, 0, {}, 0},
    {"reward_choice", List::kReward, 13, Value::kItem, 0, {}, 0},
    {"reward_exp", List::kReward, 14, Value::kNumbers, 1, {kNonNegative}, 0},
    {"reward_money", List::kReward, 15, Value::kNumbers, 1, {kNonNegative}, 0},
    {"reward_job", List::kReward, 16, Value::kNumbers, 1, {kNonNegative}, 0},
    {"reward_nation", List::kReward, 10, Value::kPreset, 0, {}, 0},
    {"reward_guildpoint", List::kReward, 7, Value::kNumbers, 1, {kNonNegative}, 0},
    {"reward_chaos", List::kReward, 8, Value::kNumbers, 1, {kNonNegative}, 0},
    {"reward_pran", List::kReward, 21, Value::kNumbers, 1, {{0, 2}}, 0},
    {"reward_pranexp", List::kReward, 27, Value::kNumbers, 1, {kNonNegative}, 0},
    {"reward_quest", List::kReward, 9, Value::kNumbers, 1, {kRealQuest}, 0},
    {"reward_prantext", List::kReward, 23, Value::kNumbers, 1, {{1, 10239}}, 0},
    {"reward_teleport", List::kReward, 18, Value::kNumbers, 2, {{1, 4095}, {1, 4095}}, 0},
    {"reward_pranjob", List::kReward, 26, Value::kNumbers, 1, {{2, 4}}, 0},
    {"reward_relique", List::kReward, 47, Value::kNumbers, 1, {{1, 127}}, 0},
    {"reward_perexp", List::kReward, 60, Value::kNumbers, 3, {kAny, kAny, {1, 100}}, 0},
    {"reward_count", List::kReward, 61, Value::kPreset, 0, {}, 0},
    {"reward_learnskill", List::kReward, 62, Value::kNumbers, 1, {{1, 11999}}, 0},
    {"reward_title", List::kReward, 79, Value::kTitleLevel, 2, {kTitle, {0, 3}}, 0},
    {"reward_titlepoint", List::kReward, 91, Value::kTitlePoint, 2, {kTitle, {0, 99}}, 0},

    {"recall_item", List::kRecall, 2, Value::kFlagItem, 0, {}, 0},
    {"recall_money", List::kRecall, 15, Value::kNumbers, 1, {kNonNegative}, 0},
    {"recall_guilditem", List::kRecall, 65, Value::kFlagItem, 0, {}, 0},

    {"trans_item", List::kTrans, 2, Value::kItem, 0, {}, 0},
    {"trans_skill", List::kTrans, 17, Value::kNumbers, 1, {{0, 11999}}, 0},
    {"trans_teleport", List::kTrans, 18, Value::kNumbers, 1, {{0, 99}}, 0},
    {"trans_time", List::kTrans, 3, Value::kNumbers, 1, {kNonNegative}, 0},
    {"trans_choicequest", List::kTrans, 37, Value::kNumbers, 1, {kRealQuest}, 0},
    {"trans_clearquest", List::kTrans, 38, Value::kNumbers, 1, {kRealQuest}, 0},

    {"drop_item", List::kDrop, 2, Value::kDrop, 0, {}, 0},
};

// How a line ends the reading, each with its own message.
enum class Outcome : uint8_t { kOk, kValueError, kLineError, kNpcFull, kRectError, kIndexError };

std::span<QuestEntry> EntriesOf(QuestRecord& quest, List list) {
    switch (list) {
        case List::kCase:
            return quest.Case;
        case List::kClear:
            return quest.Clear;
        case List::kReward:
            return quest.Reward;
        case List::kRecall:
            return quest.Recall;
        case List::kTrans:
            return quest.Trans;
        case List::kDrop:
            return quest.Drop;
    }
    return {};
}

// Lines fill a list from the front, so its used entries stay together and the counters in
// quest_table.cpp, which stop at the first kind 0, see them all. Null means the list is full: a
// sixth case line for one quest finds no room in its 5 entries.
QuestEntry* FreeEntry(QuestRecord& quest, List list) {
    for (QuestEntry& entry : EntriesOf(quest, list))
        if (entry.nKind == 0) return &entry;
    return nullptr;
}

// Reads one decimal number as "%d" does (leading blanks skipped): false when there is none or it
// does not fit in 32 bits.
bool ReadInt(const char*& p, int64_t& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // An end equal to the start means no digits were found. The value is read wide and then
    // compared, so 2147483648 is refused instead of wrapping to a negative number.
    if (end == p || errno == ERANGE || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return false;
    out = v;
    p = end;
    return true;
}

// The first out.size() numbers of the value, blank-separated; false unless all were read.
bool ReadNumbers(const char* value, std::span<int64_t> out) {
    // Text behind the last number wanted is ignored: 7 9 read for one number gives 7. Numbers read
    // before a failure stay in out, so callers must drop them when the result is false.
    const char* p = value;
    for (int64_t& v : out)
        if (!ReadInt(p, v)) return false;
    return true;
}

bool ReadOne(const char* value, int64_t& out) {
    return ReadNumbers(value, std::span(&out, 1));
}

bool IsStackable(int item_id) {
    if (item_id < 1 || item_id >= kItemRecordCount) return false;
    // The flag is a 16-bit value at byte 256 of the item record; memcpy reads it without relying
    // on alignment or on a named member.
    int16_t stack_flag = 0;
    std::memcpy(&stack_flag, reinterpret_cast<const uint8_t*>(&g_ItemList[item_id]) + 256,
                sizeof(stack_flag));
    return stack_flag != 0;
}

// Builds the entry in a local and copies it into the list only after its checks have passed, so a
// refused line leaves the free entry free. Room is looked for first; a full list therefore gives
// kValueError whatever the value says.
Outcome ApplyEntry(QuestRecord& quest, const EntryRule& rule, const char* value) {
    QuestEntry* entry = FreeEntry(quest, rule.list);
    if (entry == nullptr) return Outcome::kValueError;
    QuestEntry made{};
    made.nKind = rule.kind;
    // Numbers a rule does not ask for stay 0, so case_class=3 stores 3, 0 and 0.
    int64_t n[3] = {};
    switch (rule.value) {
        case Value::kNumbers:
        case Value::kObjClick:
        case Value::kTitleLevel:
        case Value::kTitlePoint:
        case Value::kOrdered:
            if (!ReadNumbers(value, std::span(n, static_cast<size_t>(rule.count))))
                return Outcome::kValueError;
            for (int i = 0; i < rule.count; ++i)
                if (!rule.range[i].Holds(n[i])) return Outcome::kValueError;
            if (rule.value == Value::kOrdered && n[0] > n[1]) return Outcome::kValueError;
            // The second number must still be present, for count is 2. clear_objclick=12 0 is
            // stored as 12 and 1, and so is 12 -4.
            if (rule.value == Value::kObjClick && n[1] <= 0) n[1] = 1;
            if (rule.value == Value::kTitlePoint && n[1] == 0) n[1] = 1;
            // Both title rewards also write the record's own title index, replacing what an
            // earlier title_index line or title reward left there.
            if (rule.value == Value::kTitleLevel || rule.value == Value::kTitlePoint)
                quest.byTitleIndex = static_cast<uint8_t>(n[0]);
            made.llValue = n[0];
            made.nValue2 = static_cast<int32_t>(n[1]);
            made.nValue3 = static_cast<int32_t>(n[2]);
            break;
        // The text after '=' is not looked at, so case_eventsvr= with nothing behind it stores
        // llValue 1.
        case Value::kPreset:
            made.llValue = rule.preset;
            break;
        case Value::kReadPreset:
            // A number has to be there, but its value is dropped: case_nominate=7 stores the
            // preset 1.
            if (!ReadOne(value, n[0])) return Outcome::kValueError;
            made.llValue = rule.preset;
            break;
        case Value::kItem:
            if (!BASE_ParseItemFields(&made.Item, value) || made.Item.wItemId == 0)
                return Outcome::kLineError;
            break;
        case Value::kFlagItem: {
            int position = 0;
            int32_t flag = 0;
            // A flag other than 1 does not refuse the line; llValue simply stays 0. The item parse
            // then begins at the position this call leaves.
            if (NextTokenNumber(&position, value, &flag) && flag == 1) made.llValue = 1;
            if (!BASE_ParseItemFields(&made.Item, value + position) || made.Item.wItemId == 0)
                return Outcome::kLineError;
            break;
        }
        // Bypasses ReadInt, whose 32-bit limit would refuse an amount such as 5000000000. No range
        // is applied beyond that of 64 bits.
        case Value::kExp64: {
            char* end = nullptr;
            errno = 0;
            long long amount = std::strtoll(value, &end, 10);
            if (end == value || errno == ERANGE) return Outcome::kValueError;
            made.llValue = amount;
            break;
        }
        case Value::kArea: {
            // "index x1 z1,x2 z2": a coordinate that is missing reads 0.
            const char* p = value;
            int64_t index = 0;
            int64_t rect[4] = {};
            if (!ReadInt(p, index)) return Outcome::kValueError;
            for (int i = 0; i < 4; ++i) {
                // The comma belongs before the second and the fourth number, within each pair. 3
                // 10,20 30,40 gives index 3 and the rectangle 10, 20, 30, 40, whereas 3 10 20,30
                // 40 stops after 10 and leaves three zeros, which ends in kRectError.
                if ((i == 1 || i == 3) && *p++ != ',') break;
                if (!ReadInt(p, rect[i])) break;
            }
            // Tested before the rectangle, so a line wrong in both reports the index.
            if (index < 0 || index > 49) return Outcome::kIndexError;
            // Zero is what a missing coordinate left behind, so a coordinate written as 0 is
            // refused too; negative ones pass.
            for (int64_t v : rect)
                if (v == 0) return Outcome::kRectError;
            made.llValue = index;
            break;
        }
        case Value::kDrop: {
            int64_t v[5] = {};
            if (!ReadNumbers(value, v)) return Outcome::kValueError;
            // Fewer than five numbers have been refused already. Example: drop_item=50 100 10 4500
            // 3 passes if item 4500 has a non-zero stack flag, and gives llValue 50, nValue2 100,
            // nValue3 10, item 4500 and count 3.
            if (!Range{0, 100}.Holds(v[0]) || !Range{0, 100}.Holds(v[1]) || !Range{0, 4096}.Holds(v[2]) ||
                !IsStackable(static_cast<int>(v[3])) || !Range{1, 255}.Holds(v[4]))
                return Outcome::kValueError;
            made.llValue = v[0];
            made.nValue2 = static_cast<int32_t>(v[1]);
            made.nValue3 = static_cast<int32_t>(v[2]);
            made.Item.wItemId = static_cast<uint16_t>(v[3]);
            made.Item.wAppearanceId = static_cast<uint16_t>(v[3]);
            made.Item.wCount = static_cast<uint16_t>(v[4]);
            break;
        }
        case Value::kUnsettled:
            return Outcome::kValueError;
    }
    *entry = made;
    return Outcome::kOk;
}

// Copies the rest of the line without its line break into the title, then turns '_' into blanks.
void SetTitle(QuestRecord& quest, const char* value) {
    std::string text(value);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // A longer title is cut to the field, never inside a double-byte character.
    size_t n = std::min(text.size(), sizeof(quest.szTitle) - 1);
    // One step back is enough, since a character takes at most two bytes; its first byte is
    // dropped along with the second.
    if (n < text.size() && !IsCharBoundary(text.c_str(), static_cast<int>(n))) --n;
    // Clearing the whole field supplies the ending zero, as n is at most one less than its size,
    // and removes the rest of a longer title set earlier.
    std::memset(quest.szTitle, 0, sizeof(quest.szTitle));
    std::memcpy(quest.szTitle, text.data(), n);
    BASE_UnderscoreToSpace(quest.szTitle);
}

// Reports through known whether the keyword is a header field. It starts true so that each early
// return, including a failed one, claims the line; only falling through to the end clears it and
// lets ApplyLine try the entry rules.
Outcome ApplyHeader(QuestRecord& quest, int number, std::string_view keyword, const char* value,
                    bool& known) {
    known = true;
    if (keyword == "title") {
        SetTitle(quest, value);
        return Outcome::kOk;
    }
    struct Field {
        const char* keyword;
        Range range;
        int16_t QuestRecord::*field;
    };
    // Fields that need nothing but a range check and a store; clear_npc alone accepts -1.
    static constexpr Field kShortFields[] = {
        {"zone", kNonNegative, &QuestRecord::sZone},
        {"clear_npc", {-1, 2047}, &QuestRecord::sClearNpc},
        {"start_quest", kQuest, &QuestRecord::sStartQuest},
        {"next_quest", kQuest, &QuestRecord::sNextQuest},
        {"speech_normal", {0, 10239}, &QuestRecord::sSpeechNormal},
        {"speech_confirm", {0, 10239}, &QuestRecord::sSpeechConfirm},
        {"speech_reward", {0, 10239}, &QuestRecord::sSpeechReward},
        {"speech_accept", {0, 10239}, &QuestRecord::sSpeechAccept},
        {"speech_quest", {0, 10239}, &QuestRecord::sSpeechQuest},
        {"sound", kNonNegative, &QuestRecord::sSound},
    };
    int64_t n = 0;
    for (const Field& field : kShortFields) {
        if (keyword != field.keyword) continue;
        if (!ReadOne(value, n) || !field.range.Holds(n)) return Outcome::kValueError;
        quest.*field.field = static_cast<int16_t>(n);
        return Outcome::kOk;
    }
    // Stands apart from the table above because it also copies the NPC's id into the record and
    // enters the quest in the NPC's own list. With 0 the NPC table is left alone.
    if (keyword == "start_npc") {
        if (!ReadOne(value, n) || !Range{0, 2047}.Holds(n)) return Outcome::kValueError;
        quest.sStartNpc = static_cast<int16_t>(n);
        if (n != 0) {
            NpcRecord& npc = g_NpcTable[n];
            quest.sStartNpcId = npc.sNpcId;
            int16_t* free_slot = nullptr;
            // A 0 marks a free slot, and the quest number goes into the first one. If none is
            // left, sStartNpc and sStartNpcId are already written, but the reading stops there.
            for (int16_t& slot : npc.sQuest) {
                if (slot == 0) {
                    free_slot = &slot;
                    break;
                }
            }
            if (free_slot == nullptr) return Outcome::kNpcFull;
            *free_slot = static_cast<int16_t>(number);
        }
        return Outcome::kOk;
    }
    if (keyword == "log" || keyword == "title_index") {
        const Range range = keyword == "log" ? kNonNegative : kTitle;
        if (!ReadOne(value, n) || !range.Holds(n)) return Outcome::kValueError;
        (keyword == "log" ? quest.byLog : quest.byTitleIndex) = static_cast<uint8_t>(n);
        return Outcome::kOk;
    }
    if (keyword == "level" || keyword == "important") {
        if (!ReadOne(value, n)) return Outcome::kValueError;
        // Values below 1 are passed over without a word.
        if (n >= 1) (keyword == "level" ? quest.byLevel : quest.byImportant) = static_cast<uint8_t>(n);
        return Outcome::kOk;
    }
    // Bits are added, not replaced, so several lines add up: startnation=1 followed by
    // startnation=2 gives 3. Only the low four bits of each number count, so 18 adds 2.
    if (keyword == "startnation" || keyword == "clearnation") {
        if (!ReadOne(value, n)) return Outcome::kValueError;
        (keyword == "startnation" ? quest.byStartNation : quest.byClearNation) |=
            static_cast<uint8_t>(n & 0x0F);
        return Outcome::kOk;
    }
    known = false;
    return Outcome::kOk;
}

// Keywords are compared whole, blanks included, so a blank before '=' makes even title unknown. An
// unknown keyword is an error that ends the reading, not something skipped.
Outcome ApplyLine(QuestRecord& quest, int number, std::string_view keyword, const char* value) {
    bool known = false;
    Outcome outcome = ApplyHeader(quest, number, keyword, value, known);
    if (known) return outcome;
    for (const EntryRule& rule : kEntryRules)
        if (keyword == rule.keyword) return ApplyEntry(quest, rule, value);
    return Outcome::kLineError;
}

// The format must take the number first and then, if a line is passed, the text. snprintf cuts the
// message at the buffer's end.
void ShowError(const char* caption, const char* format, int number, const char* line = nullptr) {
    char text[1024];
    if (line != nullptr)
        std::snprintf(text, sizeof(text), format, number, line);
    else
        std::snprintf(text, sizeof(text), format, number);
    platform::MessageBoxA(nullptr, text, caption, MB_OK);
}

// Owns the text reader's table until the program ends, apart from the block BASE_LoadQuest uses.
// g_pQuestTable merely borrows it and must not be deleted.
std::unique_ptr<QuestRecord[]>& TextQuestStorage() {
    static std::unique_ptr<QuestRecord[]> storage;
    return storage;
}

}  // namespace

int BASE_ReadQuestText(const char* path) {
    // A fresh, cleared table; the one read from the quest file (if any) is left as it was.
    auto& storage = TextQuestStorage();
    // The block is allocated on the first call and reused afterwards. If that fails, the function
    // returns 0 with no message and g_pQuestTable unchanged.
    if (!storage) storage.reset(new (std::nothrow) QuestRecord[kQuestRecordCount]);
    if (!storage) return 0;
    // All zeros is the starting state the reader relies on: kind 0 marks free entries and
    // wQuestNumber 0 a quest not yet seen.
    std::memset(static_cast<void*>(storage.get()), 0, sizeof(QuestRecord) * kQuestRecordCount);
    g_pQuestTable = storage.get();

    // By now the global already points at the cleared table, so a file that does not open leaves
    // an empty quest table in use.
    std::FILE* file = path != nullptr ? platform::fs::OpenFile(path, "r") : nullptr;
    if (file == nullptr) {
        platform::MessageBoxA(nullptr, "quest.txt File open error!", "Error", MB_OK);
        return 0;
    }
    // Keyword lines ahead of the first '[' line go into record 0.
    int current = 0;
    bool failed = false;
    char line[512];
    // One call returns at most 511 characters; the rest of a longer line arrives as a line of its
    // own.
    while (!failed && std::fgets(line, sizeof(line), file) != nullptr) {
        if (line[0] == '[') {
            // The number follows the first blank, so [quest 12] selects 12. Without a blank the
            // line is passed over and the earlier quest stays current.
            const char* blank = std::strchr(line, ' ');
            if (blank == nullptr) continue;
            const long number = std::strtol(blank, nullptr, 10);
            if (number < 0 || number >= kQuestRecordCount) {
                ShowError("Error", "[quest %d] Quest number fail!", static_cast<int>(number));
                failed = true;
            } else if (g_pQuestTable[number].wQuestNumber != 0) {
                ShowError("Error", "Already %d number quest!", static_cast<int>(number));
                failed = true;
            } else {
                current = static_cast<int>(number);
                // Doubles as the mark that the quest has been seen, which the duplicate test above
                // reads. For quest 0 the mark stays 0, so that number may appear again.
                g_pQuestTable[current].wQuestNumber = static_cast<uint16_t>(current);
            }
            continue;
        }
        // Splits at the first '=', so later ones belong to the value. Lines with none, such as
        // blank lines, are ignored.
        const char* equals = std::strchr(line, '=');
        if (equals == nullptr) continue;
        std::string_view keyword(line, static_cast<size_t>(equals - line));
        const Outcome outcome = ApplyLine(g_pQuestTable[current], current, keyword, equals + 1);
        failed = outcome != Outcome::kOk;
        switch (outcome) {
            case Outcome::kOk:
                break;
            case Outcome::kValueError:
                ShowError("Error", "QuestNumber:%d Line:%s", current, line);
                break;
            case Outcome::kLineError:
                ShowError("Error", "[quest %d] %s line error!", current, line);
                break;
            case Outcome::kNpcFull:
                ShowError("Error", "QuestNumber:%d Line:%s NPC Quest Full!", current, line);
                break;
            case Outcome::kRectError:
                ShowError("RECT Error", "QuestNumber:%d Line:%s", current, line);
                break;
            case Outcome::kIndexError:
                ShowError("Index Error", "QuestNumber:%d Line:%s ", current, line);
                break;
        }
    }
    // Both endings of the loop pass here, so the file is closed after an error too.
    std::fclose(file);
    return failed ? 0 : 1;
}
