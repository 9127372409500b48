// Requests to the edition's web services.
#pragma once

// Asks the maintenance service at `host` (null: the text table's default host) whether the game is
// open. 1 when open; 0 when under maintenance, after the notice was shown.
int CheckMaintenance(const char* path, const char* host, int port);
