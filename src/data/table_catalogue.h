// The table catalogue: which readers run at each loading place, in their fixed order, and what
// their failure does. The program entry calls the three start-up readers itself
// (data/startup_tables.h); `VeylApp::Create` runs the rows of CreateTableRows and the scene manager's
// constructor those of ObjectManagerTableRows.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class ObjectManagerTables;

// Fatal: a failed reader stops the loading place at once. Ignored: its result is not looked at.
enum class TableFailure : uint8_t { kIgnored, kFatal };

struct TableRow {
    int nRow;                // number in its list, from 1
    const char* szReader;    // the reader's name
    const char* szFiles[2];  // the files it reads, as written ("%d" takes the edition code)
    TableFailure failure;
    int (*Read)(ObjectManagerTables* tables);  // tables: the scene manager's, for its member rows
};

// The 69 rows of `VeylApp::Create`.
std::span<const TableRow> CreateTableRows();
// The 17 rows of the `ObjectManager` constructor; row 17 ("UI\EventOrder.bin") is read last, after
// the login scene is entered and the loader threads run.
std::span<const TableRow> ObjectManagerTableRows();

// Called after each row that ran, with its reader's result (1 for readers without one).
using TableRowObserver = std::function<void(const TableRow& row, int result)>;

// Runs the rows in order. A fatal row that fails ends the run: 0, and no later row runs, with a line
// in the log naming its files and whether one was missing. Else 1.
int RunTableRows(std::span<const TableRow> rows, ObjectManagerTables* tables,
                 const TableRowObserver& observer = {});

// `VeylApp::Create`'s tables from row `first_row` on: it reads row 1 ("UI/ItemEffect.bin"), deletes
// its stale model files and then the rest (first_row 2). 0 when a fatal row failed.
int LoadCreateTables(int first_row = 1, const TableRowObserver& observer = {});

// The scene manager constructor's rows 1 to 16; no failure stops them. Returns the zone checksum
// table's result, the flag after which the application closes its window when 0.
int ReadObjectManagerTables(ObjectManagerTables& tables, const TableRowObserver& observer = {});

// A row's file name for the running edition.
std::string TableRowFileName(const char* pattern);
