#include "data/strdef_table.h"

char StrDefTable[kStrDefCount][kStrDefLength];

const char* StrDef(int n) {
    if (n < 0 || n >= kStrDefCount) return "";
    // A full 128-byte text from the file may lack its terminator; the last byte is kept 0 by the
    // reader, so every text ends inside its slot.
    return StrDefTable[n];
}
