// Writers of the in-game scene's own files: the scrambled dialogue and caption files, the help
// pages, the code kinds, the quest log and the block list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// "UI/Dialog.bin" holding `count` records; record n's step s text is texts(n, s) for the given
// (record, step, text) entries, every byte scrambled at its file offset with the sample key.
struct DialogText {
    int record;
    int step;
    std::string text;
};
std::vector<uint8_t> DialogFile(int count, const std::vector<DialogText>& texts);

// "UI/ActionText.bin": the 48-byte header, then the caption table scrambled with the sample key;
// caption (group, index) gets its time and text.
struct CaptionText {
    int group;
    int index;
    int32_t time;
    std::string text;
};
std::vector<uint8_t> ActionTextFile(const std::vector<CaptionText>& captions);

// "UI/Help.bin": 80 pages, page i titled titles[i] (empty titles stay empty).
std::vector<uint8_t> HelpFile(const std::vector<std::string>& titles);

// "UI/PranTouch.bin" (340 bytes): the 52 touch-game values, then six rows of eleven caption
// dialogue ids; "UI/PranHair.bin" (48 bytes): eight rows of three hair item ids (missing rows 0).
std::vector<uint8_t> PranTouchFile(const std::vector<int32_t>& fields,
                                   const std::vector<std::vector<int16_t>>& captions);
std::vector<uint8_t> PranHairFile(const std::vector<std::vector<int16_t>>& rows);

// "UI/QuestLog<account><group>.bin" name and contents: one block per slot filled with a byte
// marking the slot (slot + 1 for the quest log, slot + 0x11 for the tracked quests) and the owner.
std::string QuestLogPath(int32_t account, int group);
std::vector<uint8_t> QuestLogFileBytes(int32_t owner);

// "UI/BlockList2.bin": the account name, then the names block (name i at 16 i) and the block
// beside them (int32 i at 4 i).
std::vector<uint8_t> BlockListFile(const std::string& account, const std::vector<std::string>& names,
                                   const std::vector<int32_t>& values);

// The body (after the 12-byte head) of the enter-world data 6181: session number, own id and the
// own character's record, padded to the message's 4696 bytes.
std::vector<uint8_t> EnterWorldDataBody(int32_t session, uint16_t own_id, const void* record,
                                        size_t record_size);

}  // namespace test_support
