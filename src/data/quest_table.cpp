/*
 * Finds the first entry of kind 0 in one list of a quest record. Each wrapper passes a pointer to
 * its list member, and one shared template does the scan.
 */
#include "data/quest_table.h"

#include "data/quest_record.h"

namespace {

template <size_t N>
int FirstFreeEntry(int quest, QuestEntry (QuestRecord::*list)[N]) {
    if (g_pQuestTable == nullptr || quest < 0 || quest >= kQuestRecordCount) return static_cast<int>(N);
    // Binding the array by reference keeps the size N deduced from the member pointer, so the loop
    // bound follows the list's own declaration.
    const QuestEntry(&entries)[N] = g_pQuestTable[quest].*list;
    for (size_t i = 0; i < N; ++i)
        if (entries[i].nKind == 0) return static_cast<int>(i);
    return static_cast<int>(N);
}

}  // namespace

int BASE_CountQuestCases(int quest) {
    return FirstFreeEntry(quest, &QuestRecord::Case);
}
int BASE_CountQuestClears(int quest) {
    return FirstFreeEntry(quest, &QuestRecord::Clear);
}
int BASE_CountQuestRewards(int quest) {
    return FirstFreeEntry(quest, &QuestRecord::Reward);
}
int BASE_CountQuestRecalls(int quest) {
    return FirstFreeEntry(quest, &QuestRecord::Recall);
}
int BASE_CountQuestTrans(int quest) {
    return FirstFreeEntry(quest, &QuestRecord::Trans);
}
int BASE_CountQuestDrops(int quest) {
    return FirstFreeEntry(quest, &QuestRecord::Drop);
}
