// Windows-shaped names the game code is written against. Values are the ones the game stores in
// files, sends over its message layer or compares against; nothing here comes from a system header.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using BOOL = int32_t;
using LONG = int32_t;
using SHORT = int16_t;
using INT = int32_t;
using ULONG = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Never completed in this header, so a handle can be passed and compared but not looked into. Each
// handle kind has its own tag type, so the compiler rejects an HWND where an HCURSOR is wanted.
struct HWND__;
using HWND = HWND__*;
// The full definition is in cursor.cpp, at global scope because it must be the same type as this
// one.
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct POINT {
    LONG x;
    LONG y;
};

// By the Windows convention right and bottom lie just outside the area, so the width is right -
// left: 10 and 110 span 100 pixels.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// wParam and lParam are pointer-sized, so the size and layout of this struct differ between 32-bit
// and 64-bit builds.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// The result is unsigned. A half that carries a signed number needs a cast to SHORT: 0xFFFF reads
// as 65535 here and as -1 after the cast.
inline constexpr WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
// The mask after the shift drops bits 32 and up of a 64-bit value, so 0x00012345 gives 1 in either
// kind of build.
inline constexpr WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
// Both halves are widened to uint32_t first: a WORD would promote to signed int, and shifting
// 0x8000 left by 16 would not fit it. Low 5 and high 1 give 0x00010005.
inline constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
// Going through uint32_t means a 64-bit build fills the upper half with zeros, even when hi has
// its top bit set. LOWORD and HIWORD give back the two inputs.
inline constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// An accelerator match carries 1 in the high word, so the id must be taken with LOWORD: command 5
// arrives as 0x00010005.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// On Windows the MK_ flags of this message fill only the low word of wParam; the high word is the
// signed wheel movement.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_POWERBROADCAST = 0x0218;
inline constexpr UINT WM_IME_SETCONTEXT = 0x0281;
inline constexpr UINT WM_IME_NOTIFY = 0x0282;
inline constexpr UINT WM_IME_CHAR = 0x0286;
inline constexpr UINT WM_PASTE = 0x0302;
// Private messages start here; the WM_ values above all lie below it, so WM_USER + n cannot
// collide with them.
inline constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE wParam.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND wParam.
inline constexpr WPARAM SC_CLOSE = 0xF060;
// On Windows the low four bits of this wParam belong to the system, so it is masked with 0xFFF0
// before it is compared with an SC_ code.
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_SCREENSAVE = 0xF140;

// WM_POWERBROADCAST.
inline constexpr WPARAM PBT_APMQUERYSUSPEND = 0x0000;
inline constexpr WPARAM PBT_APMSUSPEND = 0x0004;
// An LRESULT because it is what a handler returns to refuse PBT_APMQUERYSUSPEND, not a value found
// in wParam.
inline constexpr LRESULT BROADCAST_QUERY_DENY = 0x424D5144;

// WM_IME_NOTIFY wParam and WM_IME_COMPOSITION lParam flags.
inline constexpr WPARAM IMN_SETCONVERSIONMODE = 0x0006;
inline constexpr WPARAM IMN_SETSENTENCEMODE = 0x0007;
inline constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;
// The GCS_ values are bits and one message may carry both (0x0808), so they are tested with & and
// not with ==.
inline constexpr LPARAM GCS_COMPSTR = 0x0008;
inline constexpr LPARAM GCS_RESULTSTR = 0x0800;

// WM_SETCURSOR: hit-test code in the low word of lParam.
inline constexpr WORD HTCLIENT = 1;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
// This covers two bits, so a test needs (style & WS_CAPTION) == WS_CAPTION; a non-zero test would
// also accept 0x00800000 alone.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Mouse key-state flags (wParam of mouse messages).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Message box styles and answers.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
// The icon is a number and not a set of bits: 0x30 equals 0x10 | 0x20. It has to be cut out with &
// 0xF0 and compared whole.
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
// The four answers here are all non-zero, so a plain truth test cannot tell No from Yes.
inline constexpr int IDNO = 7;

// Socket notification events (low word of lParam of an async-select message).
inline constexpr UINT FD_READ = 0x01;
// The events are single bits so that a request can combine them, as FD_READ | FD_CLOSE = 0x21.
inline constexpr UINT FD_WRITE = 0x02;
inline constexpr UINT FD_OOB = 0x04;
inline constexpr UINT FD_ACCEPT = 0x08;
inline constexpr UINT FD_CONNECT = 0x10;
inline constexpr UINT FD_CLOSE = 0x20;

// Socket error numbers as the game reads them from WSAGetLastError and the high word of a
// notification's lParam.
inline constexpr int WSAEINTR = 10004;
// These are the classic BSD numbers plus 10000, so a host errno cannot be compared with them
// directly.
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
// On a non-blocking socket this means "not yet" and is no reason to drop the connection.
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEDESTADDRREQ = 10039;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEPROTOTYPE = 10041;
inline constexpr int WSAENOPROTOOPT = 10042;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAESOCKTNOSUPPORT = 10044;
inline constexpr int WSAEOPNOTSUPP = 10045;
inline constexpr int WSAEPFNOSUPPORT = 10046;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETOOMANYREFS = 10059;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAELOOP = 10062;
inline constexpr int WSAENAMETOOLONG = 10063;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;

// The bytes promote to int, where hi << 8 is at most 0xFF00 and fits. Low 2 and high 1 give
// 0x0102.
inline constexpr WORD MAKEWORD(BYTE lo, BYTE hi) {
    return static_cast<WORD>(lo | (hi << 8));
}
inline constexpr BYTE LOBYTE(uintptr_t v) {
    return static_cast<BYTE>(v & 0xFF);
}
// Reads bits 8 to 15 only, so 0x12345678 gives 0x56.
inline constexpr BYTE HIBYTE(uintptr_t v) {
    return static_cast<BYTE>((v >> 8) & 0xFF);
}
// The lParam of a socket notification: the event in the low word, the error in the high word.
inline constexpr LPARAM WSAMAKESELECTREPLY(WORD event, WORD error) {
    // A refused connect packs FD_CONNECT (0x10) and WSAECONNREFUSED (0x274D) into 0x274D0010.
    return MAKELPARAM(event, error);
}
inline constexpr WORD WSAGETSELECTEVENT(LPARAM l) {
    return LOWORD(static_cast<uintptr_t>(l));
}
// The error is 0 when the event succeeded, so it is checked before the event is acted on.
inline constexpr WORD WSAGETSELECTERROR(LPARAM l) {
    return HIWORD(static_cast<uintptr_t>(l));
}

// GDI font description values (the text styles' fonts and the D3DX fonts are described with them).
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// DrawText format flags.
inline constexpr DWORD DT_TOP = 0x00000000;
// Left and top are zero, the absence of the other alignment flags, so they cannot be tested with
// &.
inline constexpr DWORD DT_LEFT = 0x00000000;
inline constexpr DWORD DT_CENTER = 0x00000001;
inline constexpr DWORD DT_RIGHT = 0x00000002;
// On Windows this takes effect only together with DT_SINGLELINE.
inline constexpr DWORD DT_VCENTER = 0x00000004;
inline constexpr DWORD DT_BOTTOM = 0x00000008;
inline constexpr DWORD DT_WORDBREAK = 0x00000010;
inline constexpr DWORD DT_SINGLELINE = 0x00000020;
inline constexpr DWORD DT_NOCLIP = 0x00000100;
// Measures instead of drawing: the caller's rectangle is resized to fit the text and nothing is
// painted.
inline constexpr DWORD DT_CALCRECT = 0x00000400;
