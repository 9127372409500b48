#include "data/object_manager_tables.h"

#include "data/table_file.h"
#include "frame/log.h"

using table_io::Clear;
using table_io::ReadTable;

int LoadCG(ObjectManagerTables& tables) {
    return ReadTable("UI\\CG.bin", tables.CG, Clear::kYes);
}

int LoadScrambleTowerPos(ObjectManagerTables& tables) {
    return ReadTable("UI\\ScrambleTowerPos.bin", tables.ScrambleTowerPos, Clear::kYes);
}

int LoadRC(ObjectManagerTables& tables) {
    int result = ReadTable("UI\\RC.bin", tables.LayoutResource, Clear::kYes);
    for (LayoutResourceEntry& entry : tables.LayoutResource) entry.szName[sizeof(entry.szName) - 1] = 0;
    return result;
}

int LoadObjEffect(ObjectManagerTables& tables) {
    return ReadTable("Effect\\ObjEffect.bin", tables.ObjEffect, Clear::kYes);
}

int LoadEmotion(ObjectManagerTables& tables) {
    int result = ReadTable("UI\\emotion.bin", tables.Emotion, Clear::kYes);
    for (EmotionRecord& record : tables.Emotion) record.szKeyword[sizeof(record.szKeyword) - 1] = 0;
    return result;
}

int InitEventOrder(ObjectManagerTables& tables) {
    if (ReadTable("UI\\EventOrder.bin", tables.EventOrder, Clear::kYes)) return 1;
    DebugTrace("Error InitEventOrder\r\n");
    return 0;
}
