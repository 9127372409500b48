// The start-up step that applies the edition's settings: the level cap, the channel limits, the
// edition switches, and the maintenance question some editions ask before the client goes on.
#pragma once

// Applies the edition's settings and, in editions 6 to 10, asks the maintenance service. 1 to go
// on with start-up, 0 to stop.
int InitEdition();

// The maintenance query InitEdition uses; tests point it at a recorder.
extern int (*g_pfnCheckMaintenance)(const char* path, const char* host, int port);
