#include "data/object_manager_tables.h"

#include "base/log.h"
#include "data/table_file.h"

using table_io::Clear;
using table_io::ReadTable;

void ObjectManagerTables::LoadCG() {
    ReadTable("UI\\CG.bin", m_CG, Clear::kYes);
}

void ObjectManagerTables::LoadScrambleTowerPos() {
    ReadTable("UI\\ScrambleTowerPos.bin", m_ScrambleTowerPos, Clear::kYes);
}

void ObjectManagerTables::LoadRC() {
    ReadTable("UI\\RC.bin", m_LayoutResource, Clear::kYes);
    // A name filling all 48 bytes would have no end and run on into nId, so the last byte is set
    // to 0 at the cost of a 48th character.
    for (LayoutResourceEntry& entry : m_LayoutResource) entry.szName[sizeof(entry.szName) - 1] = 0;
}

void ObjectManagerTables::LoadObjEffect() {
    ReadTable("Effect\\ObjEffect.bin", m_ObjEffect, Clear::kYes);
}

void ObjectManagerTables::LoadEmotion() {
    ReadTable("UI\\emotion.bin", m_Emotion, Clear::kYes);
    for (EmotionRecord& record : m_Emotion) record.szKeyword[sizeof(record.szKeyword) - 1] = 0;
}

int ObjectManagerTables::InitEventOrder() {
    if (ReadTable("UI\\EventOrder.bin", m_EventOrder, Clear::kYes)) return 1;
    DebugTrace("Error InitEventOrder\r\n");
    return 0;
}
