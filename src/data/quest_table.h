// Free-entry counters of the quest table's six entry lists. Each takes a quest number and returns
// the index of the first entry whose kind is 0, or the list's size when the list is full, the
// quest number lies outside 0..7167 or the table is not read.
#pragma once

int BASE_CountQuestCases(int quest);    // 5 entries
int BASE_CountQuestClears(int quest);   // 5
int BASE_CountQuestRewards(int quest);  // 8
int BASE_CountQuestRecalls(int quest);  // 5
int BASE_CountQuestTrans(int quest);    // 3
int BASE_CountQuestDrops(int quest);    // 4
