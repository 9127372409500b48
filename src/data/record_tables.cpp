#include "data/record_tables.h"

#include <cstring>
#include <memory>

#include "base/edition.h"
#include "base/log.h"
#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/quest_record.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"

using table_io::BytesOf;
using table_io::Clear;

ItemRecord g_ItemList[kItemRecordCount];
// Filled with 12 raw bytes, which leaves no room set aside for an ending zero; use it with its
// length.
char g_szItemListVersion[12];
ItemEffectEntry g_ItemEffect[kItemEffectCount];
SkillRecord g_SkillData[kSkillRecordCount];
char g_szSkillDataVersion[12];
PremiumItemRecord g_PremiumItem[kPremiumItemCount];
SetItemRecord g_SetItem[kSetItemCount];
// Borrowed, not owned: it is null until a quest reader has run and then points at that reader's
// static block, either the one below or the text reader's.
QuestRecord* g_pQuestTable;

namespace {

std::unique_ptr<QuestRecord[]>& QuestStorage() {
    static std::unique_ptr<QuestRecord[]> storage;
    return storage;
}

void ShowError(const char* text) {
    platform::MessageBoxA(nullptr, text, "Error", MB_OK);
}

// Reads the optional 12-byte version text, the records and the 4-byte checksum trailer, then
// descrambles the records and checks them. A short file leaves the trailer 0, which never passes.
bool ReadCheckedRecords(table_io::TableFile& file, char* version, std::span<uint8_t> records,
                        size_t record_size, size_t first_offset, const KeyText& key) {
    // The version text is kept as read: the game login request carries its 12 bytes.
    if (version != nullptr) file.Read(version, 12);
    // The order of the reads is the file's layout. The trailer is compared with the sum that
    // descrambling returns, so the records must be descrambled before they can be checked.
    file.Read(records.data(), records.size());
    uint32_t trailer = 0;
    file.Read(&trailer, sizeof(trailer));
    uint32_t sum = table_scramble::UnscrambleKeyedRecords(records, key.Bytes(), record_size, first_offset);
    return table_scramble::ChecksumAccepted(sum, trailer);
}

}  // namespace

int BASE_LoadItemEffect() {
    return table_io::ReadTable("UI/ItemEffect.bin", g_ItemEffect, Clear::kYes);
}

int BASE_ReadItemList() {
    KeyText key = ItemTableKey();
    table_io::TableFile file(table_io::EditionFileName("ItemList%d.bin", g_nEdition));
    if (!file.IsOpen() || !key.Valid()) {
        DebugTrace("Read ItemList..Failed\r\n");
        return 0;
    }
    // Checked before any read, so a file of the wrong length leaves the records and the version
    // text as they were. The skill, PI and SetItem readers have no such test.
    if (file.Size() != kItemListFileLength) {
        DebugTrace("Cannot Init ItemList : Size Error \r\n");
        ShowError("ItemList is Size Error");
        return 0;
    }
    if (!ReadCheckedRecords(file, g_szItemListVersion, BytesOf(g_ItemList), sizeof(ItemRecord), 192, key)) {
        DebugTrace("Read ItemList..Failed CheckSum Error\r\n");
        ShowError("ItemList is crashed");
        return 0;
    }
    DebugTrace("Read ItemList..OK\r\n");
    return 1;
}

int BASE_ReadSkillData() {
    KeyText key = TableKey();
    table_io::TableFile file(table_io::EditionFileName("SkillData%d.bin", g_nEdition));
    // A missing file or an invalid key is only traced; the message box is kept for a failed
    // checksum.
    if (!file.IsOpen() || !key.Valid()) {
        DebugTrace("Read Skilldata..Failed\r\n");
        return 0;
    }
    if (!ReadCheckedRecords(file, g_szSkillDataVersion, BytesOf(g_SkillData), sizeof(SkillRecord), 72, key)) {
        DebugTrace("Read SkillData..Failed CheckSum Error\r\n");
        ShowError("SkillData is crashed");
        return 0;
    }
    DebugTrace("Read Skilldata..ok\r\n");
    return 1;
}

int BASE_LoadPI() {
    KeyText key = ItemTableKey();
    table_io::TableFile file("UI\\PI.bin");
    if (!file.IsOpen() || !key.Valid()) {
        DebugTrace("Read PI..Failed\r\n");
        return 0;
    }
    // The null version says that this file begins with the records, with no 12-byte text ahead of
    // them.
    if (!ReadCheckedRecords(file, nullptr, BytesOf(g_PremiumItem), sizeof(PremiumItemRecord), 320, key)) {
        DebugTrace("PI..Failed CheckSum Error\r\n");
        ShowError("PI is crashed");
        return 0;
    }
    DebugTrace("Read PI..OK\r\n");
    return 1;
}

int BASE_ReadSetItem() {
    KeyText key = ItemTableKey();
    table_io::TableFile file("UI\\SetItem.bin");
    if (!file.IsOpen() || !key.Valid()) {
        DebugTrace("Read SetItem..Failed\r\n");
        return 0;
    }
    if (!ReadCheckedRecords(file, nullptr, BytesOf(g_SetItem), sizeof(SetItemRecord), 64, key)) {
        DebugTrace("Read SetItem..Failed CheckSum Error\r\n");
        ShowError("SetItem is crashed");
        return 0;
    }
    DebugTrace("Read SetItem..OK\r\n");
    return 1;
}

int BASE_LoadQuest() {
    // Each call gives a fresh table: cleared, then read. The 19 MB block itself is kept for the next
    // call, which spares the system handing out and clearing new pages.
    auto& storage = QuestStorage();
    // Plain new throws when memory is lacking, unlike the text reader's nothrow form, so no null
    // check follows.
    if (!storage) storage.reset(new QuestRecord[kQuestRecordCount]);
    g_pQuestTable = storage.get();
    std::span<uint8_t> table(reinterpret_cast<uint8_t*>(g_pQuestTable),
                             sizeof(QuestRecord) * kQuestRecordCount);
    return table_io::ReadKeyedBlock("UI\\Quest.bin", table, TableKey(), Clear::kYes);
}

namespace game_tables {

// Entries count from 1: 0 is turned away with the negative numbers before RowAt is asked.
const PremiumItemRecord* FindPremiumItem(int entry) {
    if (entry < 1) return nullptr;
    return table_io::RowAt(g_PremiumItem, entry);
}

}  // namespace game_tables
