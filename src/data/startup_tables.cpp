#include "data/startup_tables.h"

#include <cstring>

#include "base/edition.h"
#include "base/log.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/table_file.h"
#include "data/table_scramble.h"

using table_io::BytesOf;
using table_io::Clear;

ServerEntry g_ServerTable[kServerGroupCount][kServerChannelCount];
TCCSettings g_TCC;

int BASE_LoadStrDef() {
    std::string name = table_io::EditionFileName("UI/strdef%d.bin", g_nEdition);
    // The global array starts zeroed, so skipping the clear still leaves empty texts when the
    // first read finds no file.
    int result = table_io::ReadTable(name, StrDefTable, Clear::kNo);
    // A full 128-byte text would run into the next one: each text ends inside its slot.
    table_io::TerminateTexts(BytesOf(StrDefTable), kStrDefLength);
    return result;
}

int BASE_ReadSL() {
    table_io::TableFile file(kServerListFile);
    if (!file.IsOpen()) {
        DebugTrace("Read SL.bin : Failed\r\n");
        return 0;
    }
    file.Read(g_ServerTable, sizeof(g_ServerTable));
    table_scramble::UnscrambleFive(BytesOf(g_ServerTable));
    // The terminators go in after the descrambling, which works over the same bytes and could
    // otherwise change them.
    for (auto& group : g_ServerTable) {
        for (ServerEntry& entry : group) {
            entry.szAddress[sizeof(entry.szAddress) - 1] = 0;
            entry.szName[sizeof(entry.szName) - 1] = 0;
        }
    }
    DebugTrace("Read SL.bin : ok\r\n");
    return 1;
}

int BASE_LoadTCC() {
    return table_io::ReadTable("UI/TCC.bin", g_TCC, Clear::kYes);
}
