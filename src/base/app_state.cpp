// The application's globals; the application object fills them.
#include "base/app_state.h"

AppState* g_pApp = nullptr;
HCURSOR g_hCursors[kCursorCount] = {};
HWND g_hWnd = nullptr;
HINSTANCE g_hInstance = nullptr;
DWORD g_dwBannerTime = 0;
const char* g_pBannerText = nullptr;
