// The in-game scene's own files in the UI folder: scripted dialogues and camera-path captions
// (stored scrambled with the table key), help pages, the NH entries, the Pran's hair, sound and
// interaction settings, the code kinds and the party-matching categories. A missing file is not an
// error: its buffer keeps its cleared (or, for the interaction settings, default) state. Every text
// read is terminated within its field, whatever the file held.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "field/core/field_scene_b.h"
#include "platform/fs/path_resolver.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"

namespace {

constexpr int kHelpShowButton = 11559;
constexpr int kHelpHideButton = 11560;
constexpr int kHelpWindow = 14351;
constexpr int kHelpTopicList = 22578;
constexpr int kTopicLevel = 1;
constexpr int16_t kTopicWidth = 82;
constexpr int16_t kTopicHeight = 16;
constexpr int kHelpPageLimit = 68;
constexpr int kTKLineSize = 256;

// Taking the array by reference lets the compiler supply the field's size, so a plain pointer does
// not compile here. A text that fills its field loses its last character.
template <size_t N>
void Terminate(char (&szText)[N]) {
    szText[N - 1] = '\0';
}

// Reads up to `nSize` bytes; the count read.
size_t ReadBlock(std::FILE* file, void* pOut, size_t nSize) {
    // With an element size of 1 the result counts bytes, so callers can tell how much of a short
    // block arrived.
    return std::fread(pOut, 1, nSize, file);
}

}  // namespace

// Keeps one record in memory and answers 1 at once when it is asked for again. An index out of
// range, an invalid key or a file that does not open gives 0 and leaves a zeroed record with index
// -1, so the next call tries afresh.
int JFieldSceneAB::LoadDialogRecord(uint32_t nIndex) {
    // The sign test comes first because -1, the mark for no record, would become 0xFFFFFFFF in the
    // cast and match a request for that index.
    if (m_nDialogIndex >= 0 && nIndex == static_cast<uint32_t>(m_nDialogIndex)) return 1;
    std::memset(&m_DialogRecord, 0, sizeof(m_DialogRecord));
    m_nDialogIndex = -1;
    if (nIndex >= static_cast<uint32_t>(kDialogRecordCount)) return 0;
    const KeyText key = TableKey();
    if (!key.Valid()) return 0;
    std::FILE* file = platform::fs::OpenFile("UI\\Dialog.bin", "rb");
    if (file == nullptr) return 0;
    // Records lie back to back, so record 3 starts at three record sizes. The same offset goes to
    // the descrambler as the record's place in the file.
    const long offset = static_cast<long>(nIndex) * static_cast<long>(sizeof(DialogRecord));
    size_t read = 0;
    if (std::fseek(file, offset, SEEK_SET) == 0)
        read = ReadBlock(file, &m_DialogRecord, sizeof(m_DialogRecord));
    std::fclose(file);
    // Only the bytes the file held are descrambled: the rest of a record cut short stays zero.
    table_scramble::UnscrambleKeyed(std::span(reinterpret_cast<uint8_t*>(&m_DialogRecord), read), key.Bytes(),
                                    static_cast<size_t>(offset));
    // Terminators go in after the descrambling; a zero written earlier would itself be descrambled
    // into some other byte.
    Terminate(m_DialogRecord.szTitle);
    for (DialogLine& line : m_DialogRecord.Line) Terminate(line.szText);
    // Stored only now, when the record is ready, because the test at the top trusts this index to
    // describe the buffer.
    m_nDialogIndex = static_cast<int16_t>(nIndex);
    return 1;
}

void JFieldSceneB::LoadActionText() {
    m_nActionTextStep = 0;
    std::memset(m_ActionTextHeader, 0, sizeof(m_ActionTextHeader));
    std::memset(m_ActionText, 0, sizeof(m_ActionText));
    std::FILE* file = platform::fs::OpenFile("UI\\ActionText.bin", "rb");
    if (file == nullptr) return;
    ReadBlock(file, m_ActionTextHeader, sizeof(m_ActionTextHeader));
    const size_t read = ReadBlock(file, m_ActionText, sizeof(m_ActionText));
    std::fclose(file);
    const KeyText key = TableKey();
    if (!key.Valid()) {
        std::memset(m_ActionText, 0, sizeof(m_ActionText));
        return;
    }
    table_scramble::UnscrambleKeyed(std::span(reinterpret_cast<uint8_t*>(m_ActionText), read), key.Bytes());
    for (auto& group : m_ActionText) {
        for (ActionCaption& caption : group) Terminate(caption.szText);
    }
}

// Without the file the function returns early: the page count, the two buttons and the help window
// keep their state, and no page is shown.
void JFieldSceneAB::LoadHelp() {
    std::memset(m_HelpPages, 0, sizeof(m_HelpPages));
    std::FILE* file = platform::fs::OpenFile("UI\\Help.bin", "rb");
    if (file == nullptr) return;
    ReadBlock(file, m_HelpPages, sizeof(m_HelpPages));
    std::fclose(file);
    for (HelpPage& help : m_HelpPages) {
        Terminate(help.szTitle);
        Terminate(help.szBody);
    }
    m_nHelpPageCount = kHelpPageCount;
    // The first page without a title ends the help: with titles on pages 0 to 11 and none on page
    // 12 the count becomes 12, and titled pages after the gap are not counted.
    for (int page = 0; page < kHelpPageCount; ++page) {
        const HelpPage& help = m_HelpPages[page];
        if (page == kHelpPageLimit) {
            m_nHelpPageCount = kHelpPageLimit - 1;
            break;
        }
        if (help.szTitle[0] == '\0') {
            m_nHelpPageCount = page;
            break;
        }
    }

    SControlContainer* container = m_pControlContainer;
    if (container != nullptr) {
        // One option drives three controls: the show and hide buttons are selected as opposites,
        // and the window is visible exactly when the option is 0.
        const bool hidden = g_Options.HideHelp != 0;
        if (auto* show = dynamic_cast<SButton*>(container->FindControl(kHelpShowButton)))
            show->SetSelected(!hidden);
        if (auto* hide = dynamic_cast<SButton*>(container->FindControl(kHelpHideButton)))
            hide->SetSelected(hidden);
        if (SControl* window = container->FindControl(kHelpWindow)) window->Show(hidden ? 0 : 1);
    }
    ShowHelpPage(0);
}

// The entries are loaded and terminated even when the topic list does not exist; only the filling
// of the list depends on it.
void JFieldSceneAB::LoadNH() {
    std::memset(m_NHEntries, 0, sizeof(m_NHEntries));
    std::FILE* file = platform::fs::OpenFile("UI\\NH.bin", "rb");
    if (file == nullptr) return;
    ReadBlock(file, m_NHEntries, sizeof(m_NHEntries));
    std::fclose(file);
    for (NHEntry& entry : m_NHEntries) {
        Terminate(entry.szTitle);
        for (auto& name : entry.szNames) Terminate(name);
        for (auto& lines : entry.szLines) {
            for (auto& line : lines) Terminate(line);
        }
    }
    // Every titled entry is a topic of the help window's list, collapsed.
    auto* topics = dynamic_cast<SListBox*>(ControlById(kHelpTopicList));
    if (topics == nullptr) return;
    for (int e = 0; e < kNHEntryCount; ++e) {
        // Untitled entries are skipped, but each item carries its entry's own index: with entries
        // 0 and 2 titled the items hold 0 and 2, not 0 and 1.
        if (m_NHEntries[e].szTitle[0] == '\0') continue;
        topics->AddItem(
            new SListBoxTreeItem(m_NHEntries[e].szTitle, e, kTopicLevel, 0, 0, kTopicWidth, kTopicHeight));
    }
}

void JFieldSceneAB::LoadCompanionHair() {
    std::memset(m_PranHairTable, 0, sizeof(m_PranHairTable));
    ObjectManagerState* manager = g_pObjectManager;
    if (manager != nullptr) std::memset(manager->m_PranHairItems, 0, sizeof(manager->m_PranHairItems));
    std::FILE* file = platform::fs::OpenFile("UI\\PranHair.bin", "rb");
    if (file == nullptr) return;
    ReadBlock(file, m_PranHairTable, sizeof(m_PranHairTable));
    std::fclose(file);
    for (int row = 0; row < kPranHairRows; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (manager != nullptr)
                manager->m_PranHairItems[3 * row + column].wItemId =
                    static_cast<uint16_t>(m_PranHairTable[row][column]);
        }
        if (m_PranHairTable[row][2] != 0) m_nPranHairLastRow = row;
    }
    RefreshPranHairList();
}

void JFieldSceneAB::LoadCompanionSound() {
    std::memset(m_PranSoundTable, 0, sizeof(m_PranSoundTable));
    std::FILE* file = platform::fs::OpenFile("UI\\PranSound.bin", "rb");
    if (file == nullptr) return;
    ReadBlock(file, m_PranSoundTable, sizeof(m_PranSoundTable));
    std::fclose(file);
}

// Unlike the other loaders this one clears nothing first, since the members already hold defaults.
// The three blocks are read in file order, so once one comes up short the later ones find no data
// and keep their values too.
void JFieldSceneAB::LoadCompanionTouch() {
    std::FILE* file = platform::fs::OpenFile("UI\\PranTouch.bin", "rb");
    if (file == nullptr) return;
    // A block the file does not hold whole keeps its values.
    int32_t ranges[kPranTouchRangeCount];
    // Reading into locals first keeps a short block from overwriting part of a member.
    int32_t values[kPranTouchValueCount];
    PranTouchRecord records[kPranTouchRecordCount];
    if (ReadBlock(file, ranges, sizeof(ranges)) == sizeof(ranges))
        std::memcpy(m_PranTouchRanges, ranges, sizeof(ranges));
    if (ReadBlock(file, values, sizeof(values)) == sizeof(values))
        std::memcpy(m_PranTouchValues, values, sizeof(values));
    if (ReadBlock(file, records, sizeof(records)) == sizeof(records))
        std::memcpy(m_PranTouchRecords, records, sizeof(records));
    std::fclose(file);
    InitPranTouchPath();
}

// Stores the path's points together with the running length at the end of each segment, so a
// distance along the path can be matched to a segment.
void JFieldSceneAB::InitPranTouchPath() {
    static constexpr float kPoints[kPranTouchPathPoints][2] = {
        {47, 60},  {41, 79},  {54, 91},  {73, 100},  {78, 105}, {88, 118}, {86, 154}, {61, 160},
        {45, 138}, {54, 115}, {78, 104}, {103, 104}, {122, 91}, {128, 76}, {115, 65}};
    static constexpr int32_t kMarks[5] = {115, 155, 192, 231, 269};
    // The copies take their size from the members, so the tables above must have the same shape as
    // m_PranTouchPath and m_PranTouchMarks.
    std::memcpy(m_PranTouchPath, kPoints, sizeof(m_PranTouchPath));
    std::memcpy(m_PranTouchMarks, kMarks, sizeof(m_PranTouchMarks));
    float total = 0;
    // Entry i is the length from the start to point i + 1. The first segment, (47,60) to (41,79),
    // is about 19.92 long and the second about 17.69, so entries 0 and 1 hold 19.92 and 37.62.
    for (int i = 0; i + 1 < kPranTouchPathPoints; ++i) {
        const float dx = kPoints[i + 1][0] - kPoints[i][0];
        const float dz = kPoints[i + 1][1] - kPoints[i][1];
        total += std::sqrt(dx * dx + dz * dz);
        m_PranTouchPathLength[i] = total;
    }
    m_PranTouchPathTotal = total;
}

// Line n of the text file fills entry n, and reading stops at the end of the file or of the table.
// A blank line still uses up an entry and leaves it zero.
void JFieldSceneAB::LoadTK() {
    std::memset(m_CodeKinds, 0, sizeof(m_CodeKinds));
    std::FILE* file = platform::fs::OpenFile("UI\\TK.dat", "r");
    if (file == nullptr) return;
    char line[kTKLineSize];
    for (CodeKind& kind : m_CodeKinds) {
        if (std::fgets(line, sizeof(line), file) == nullptr) break;
        int number = 0;
        // Declared inside the loop so that it starts empty for each line; a line with a number but
        // no word then gets an empty word, not the previous one.
        char word[sizeof(kind.szWord)] = {};
        // The line "12 abc" gives number 12 and word "abc". The width of 127 plus the terminator
        // requires szWord to hold at least 128 bytes.
        if (std::sscanf(line, "%d %127s", &number, word) >= 1) kind.nNumber = number;
        std::memcpy(kind.szWord, word, sizeof(kind.szWord));
        Terminate(kind.szWord);
    }
    std::fclose(file);
}

// The table is a raw image of the file; entries beyond the end of a shorter file stay zero.
void JFieldSceneB::LoadPartyMatchData() {
    std::memset(m_PartyMatchTable, 0, sizeof(m_PartyMatchTable));
    std::FILE* file = platform::fs::OpenFile("UI\\PM.bin", "rb");
    if (file == nullptr) return;
    ReadBlock(file, m_PartyMatchTable, sizeof(m_PartyMatchTable));
    std::fclose(file);
    for (PartyMatchEntry& entry : m_PartyMatchTable) Terminate(entry.szName);
}
