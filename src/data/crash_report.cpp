#include "data/crash_report.h"

#include <cstdarg>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "data/character_record.h"
#include "data/web_requests.h"
#include "platform/fs/path_resolver.h"
#include "platform/http/http_client.h"
#include "platform/http/prepared_post.h"
#include "platform/system/crash_signals.h"
#include "platform/system/stack_trace.h"
#include "platform/system/system.h"

char LoginAccountId[kLoginAccountIdLength + 1] = {};
CrashLoggerState g_CrashLogger;

namespace {

constexpr int kCrashReplySize = 256;
constexpr size_t kMaxTraceFrames = 256;
constexpr unsigned long kErrorModNotFound = 126;
constexpr int kSymTypeNone = 0;
constexpr int kSymTypeExport = 4;

constexpr size_t kCrashFormSize = 1024;

// The native path of "Error.log", prepared before a crash so the signal path need not allocate.
char g_error_log_path[4096] = {};
// The report host of the deployment settings and, in edition 3, server group 0's web host, both
// looked up when the filter is installed.
platform::http::PreparedPost g_setting_report;
platform::http::PreparedPost g_group_report;
std::mutex g_trace_mutex;

void PrepareErrorLogPath() {
    std::optional<std::filesystem::path> path = platform::fs::Resolve(kCrashLogFile);
    std::string text = path ? path->string() : std::string();
    if (text.size() >= sizeof(g_error_log_path)) text.clear();
    std::memcpy(g_error_log_path, text.c_str(), text.size() + 1);
}

// Hexadecimal with at least `digits` digits (more when the value needs them), as "%8.8x" prints.
size_t AppendHex(char* out, size_t at, size_t size, uint64_t value, int digits, bool upper) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[16];
    int n = 0;
    do {
        reversed[n++] = alphabet[value & 0xF];
        value >>= 4;
    } while (value != 0 && n < 16);
    while (n < digits) reversed[n++] = '0';
    if (at + static_cast<size_t>(n) > size) return size + 1;
    while (n > 0) out[at++] = reversed[--n];
    return at;
}

size_t AppendText(char* out, size_t at, size_t size, const char* text) {
    size_t length = std::strlen(text);
    if (at > size || length > size - at) return size + 1;
    std::memcpy(out + at, text, length);
    return at + length;
}

size_t AppendDecimal(char* out, size_t at, size_t size, unsigned value) {
    char reversed[12];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (at > size || static_cast<size_t>(n) > size - at) return size + 1;
    while (n > 0) out[at++] = reversed[--n];
    return at;
}

size_t AppendFormEncoded(char* out, size_t at, size_t size, const char* text) {
    if (at > size) return size + 1;
    const size_t n = platform::http::FormEncodeInto(text != nullptr ? text : "", out + at, size - at);
    return n > size - at ? size + 1 : at + n;
}

// Server group 0's own web host, cut at 24 characters; empty when there is none.
std::string GroupZeroHost() {
    const char* group_host = g_pWebLoginData != nullptr ? g_pWebLoginData->ServerWebHost(0) : nullptr;
    return group_host != nullptr ? std::string(group_host, strnlen(group_host, 24)) : std::string();
}

bool GroupZeroPlayed() {
    return g_pWebLoginData != nullptr && g_pWebLoginData->CurrentServerIndex() == 0;
}

std::string SettingHost(int edition) {
    const std::string* host = DeploySettings().Get("web.crash_host." + std::to_string(edition));
    return host != nullptr ? *host : std::string();
}

void PrepareReportHosts() {
    g_setting_report.Clear();
    g_group_report.Clear();
    const int port = CrashReportPort(g_nEdition);
    if (port == 0) return;
    g_setting_report.Prepare(SettingHost(g_nEdition).c_str(), port, kCrashReportObject);
    if (g_nEdition == 3) g_group_report.Prepare(GroupZeroHost().c_str(), port, kCrashReportObject);
}

// The host a report goes to now, of those prepared: CrashReportHost's choice.
const platform::http::PreparedPost& ReportDestination() {
    const bool group = g_nEdition == 3 && g_group_report.Ready() && GroupZeroPlayed();
    return group ? g_group_report : g_setting_report;
}

void OnFatalSignal(const platform::CrashContext& context) {
    CrashFilter(&context);
}

void InstallFilter() {
    if (g_CrashLogger.bFilterInstalled) return;
    PrepareErrorLogPath();
    PrepareReportHosts();
    if (platform::InstallCrashHandler(OnFatalSignal)) g_CrashLogger.bFilterInstalled = 1;
}

void BuildFileNames(int nMode) {
    std::string program = platform::ProgramFileName();
    if (program.empty()) {
        g_CrashLogger.strLeakLog = nMode == 2 ? "\\mem-leaks.xml-leaks" : "\\mem-leaks.log";
        return;
    }
    // Beside the program in its folder, where the resolver lets the logs be written.
    g_CrashLogger.strExceptionLog = program + (nMode == 2 ? ".exp.xml" : ".exp.log");
    g_CrashLogger.strLeakLog = program + (nMode == 2 ? ".mem.xml-leaks" : ".mem.log");
}

int InitLogger(int nMode, const char* szLeakLog, int nLevel) {
    if (g_CrashLogger.bInitialized) return 2;
    g_CrashLogger.nLevel = nLevel < 4 ? nLevel : 0;
    g_CrashLogger.strLeakLog = szLeakLog != nullptr ? szLeakLog : "";
    g_CrashLogger.nMode = nMode;
    if (!platform::LoadSymbolLibrary()) {
        std::printf("LoadLibrary( \"dbghelp.dll\" ): GetLastError = %lu\n", kErrorModNotFound);
        return 1;
    }
    g_CrashLogger.bInitialized = 1;
    return 0;
}

void Print(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Print(FILE* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
}

const char* SymTypeName(int type, char* buffer, size_t size) {
    static const char* const kNames[] = {"-nosymbols-", "COFF",       "CV",  "PDB",
                                         "-exported-",  "-deferred-", "SYM", "DIA"};
    if (type >= 0 && type < 8) return kNames[type];
    std::snprintf(buffer, size, "symtype=%ld", static_cast<long>(type));
    return buffer;
}

}  // namespace

CrashSnapshot TakeCrashSnapshot(const platform::CrashContext& context) {
    CrashSnapshot snapshot;
    snapshot.code = context.exception_code;
    snapshot.address = context.instruction_pointer;
    snapshot.frame_pointer = context.frame_pointer;
    uintptr_t record[2] = {0, 0};
    size_t got = platform::ReadMemoryNoFault(context.frame_pointer, record, sizeof(record));
    if (got >= sizeof(uintptr_t)) snapshot.saved_frame = record[0];
    if (got == sizeof(record)) snapshot.call = record[1];
    // Words past the readable part of the stack stay 0.
    platform::ReadMemoryNoFault(snapshot.saved_frame, snapshot.stack, sizeof(snapshot.stack));
    return snapshot;
}

size_t FormatErrorLog(const CrashSnapshot& snapshot, char* out, size_t size) {
    size_t at = 0;
    at = AppendText(out, at, size, "Time: ");
    at = AppendText(out, at, size, kCrashLogTime);
    at = AppendText(out, at, size, "\r\nCode: ");
    at = AppendHex(out, at, size, snapshot.code, 8, false);
    at = AppendText(out, at, size, "\r\nAddr: ");
    at = AppendHex(out, at, size, snapshot.address, 8, false);
    at = AppendText(out, at, size, " (");
    at = AppendHex(out, at, size, snapshot.frame_pointer, 8, false);
    at = AppendText(out, at, size, ")\r\nCall: ");
    at = AppendHex(out, at, size, snapshot.call, 8, false);
    at = AppendText(out, at, size, "\r\n\r\nStack dump: \r\n");
    for (int i = 0; i < kCrashLogStackWords; ++i) {
        at = AppendHex(out, at, size, snapshot.stack[i], 8, false);
        at = AppendText(out, at, size, " ");
        if (i % 8 == 7) at = AppendText(out, at, size, "\r\n");
    }
    return at <= size ? at : 0;
}

size_t FormatCrashForm(const CrashSnapshot& snapshot, const char* account_id, const char* char_name,
                       char* out, size_t size) {
    size_t at = 0;
    at = AppendText(out, at, size, "EC=0x");
    at = AppendHex(out, at, size, snapshot.code, 8, true);
    at = AppendText(out, at, size, "&EA=0x");
    at = AppendHex(out, at, size, snapshot.address, 8, true);
    at = AppendText(out, at, size, "-");
    at = AppendHex(out, at, size, snapshot.frame_pointer, 8, false);
    at = AppendText(out, at, size, "&BT=");
    at = AppendText(out, at, size, kCrashBuildTime);
    at = AppendText(out, at, size, "&Ver=");
    at = AppendDecimal(out, at, size, kCrashVersion);
    at = AppendText(out, at, size, "&ET=");
    for (int i = 0; i < kCrashFormStackWords; ++i) {
        at = AppendHex(out, at, size, snapshot.stack[i], 8, false);
        at = AppendText(out, at, size, "-");
    }
    // A '&' or '=' in a name would split the form; encoded, the service reads the same bytes.
    at = AppendFormEncoded(out, at, size, account_id);
    at = AppendText(out, at, size, "-");
    at = AppendFormEncoded(out, at, size, char_name);
    return at <= size ? at : 0;
}

int CrashReportPort(int edition) {
    switch (edition) {
        case 3:
        case 9:
        case 10:
        case 11:
            return 8090;
        case 5:
        case 7:
            return 8091;
        default:
            return 0;
    }
}

std::string CrashReportHost(int edition) {
    if (edition == 3 && GroupZeroPlayed()) {
        std::string host = GroupZeroHost();
        if (!host.empty()) return host;
    }
    return SettingHost(edition);
}

int CrashFilter(const platform::CrashContext* pException) {
    // The reserved stack of the stack-overflow case is the signal stack the handler already runs on.
    return SendCrashReport(pException, 1, g_CrashLogger.strExceptionLog.c_str());
}

int SendCrashReport(const platform::CrashContext* pException, int nResult, const char* /*szLogName*/) {
    if (pException == nullptr) return nResult;
    const CrashSnapshot snapshot = TakeCrashSnapshot(*pException);
    if (CrashReportPort(g_nEdition) != 0) {
        char name[sizeof(CharacterRecord::szName) + 1] = {};
        if (g_pCharacterRecord != nullptr) {
            std::memcpy(name, g_pCharacterRecord->szName, sizeof(g_pCharacterRecord->szName));
        }
        char account[kLoginAccountIdLength + 1] = {};
        std::memcpy(account, LoginAccountId, kLoginAccountIdLength);
        char form[kCrashFormSize];
        const size_t length = FormatCrashForm(snapshot, account, name, form, sizeof(form));
        char reply[kCrashReplySize];
        if (length > 0) ReportDestination().Send(form, length, reply, sizeof(reply));
    } else {
        char text[4096];
        size_t length = FormatErrorLog(snapshot, text, sizeof(text));
        int fd = platform::CreateCrashFile(g_error_log_path);
        if (fd >= 0) {
            platform::WriteCrashFile(fd, text, length);
            platform::CloseCrashFile(fd);
        }
    }
    // The desktop's display mode is not put back here: changing it goes through the window
    // system's library, which allocates and takes locks, and a crash may have left either broken.
    return nResult;
}

int InstallCrashLogger(int nMode, int bInstallFilter, int nLevel) {
    BuildFileNames(nMode);
    if (bInstallFilter) InstallFilter();
    return InitLogger(nMode, g_CrashLogger.strLeakLog.c_str(), nLevel);
}

int InitCrashLoggerNamed(int nMode, const char* szLeakLog, int nLevel) {
    return InitLogger(nMode, szLeakLog, nLevel);
}

int InstallCrashFilterOnly(int nMode) {
    if (g_CrashLogger.bFilterInstalled) return 0;
    BuildFileNames(nMode);
    InstallFilter();
    return 0;
}

int RemoveCrashLogger() {
    if (g_CrashLogger.bInitialized) platform::UnloadSymbolLibrary();
    g_CrashLogger.bInitialized = 0;
    g_CrashLogger.bSymbolsReady = 0;
    g_CrashLogger.strLeakLog.clear();
    if (g_CrashLogger.bFilterInstalled) {
        platform::RemoveCrashHandler();
        g_setting_report.Clear();
        g_group_report.Clear();
        g_CrashLogger.bFilterInstalled = 0;
    }
    return 0;
}

std::string XmlEscape(const char* szText) {
    std::string out;
    if (szText == nullptr) return out;
    for (const char* p = szText; *p != '\0'; ++p) {
        switch (*p) {
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += *p;
                break;
        }
    }
    return out;
}

void WriteDateTime(FILE* pFile, bool bXml) {
    std::tm now = platform::ToLocalTime(platform::GetWallClockSeconds());
    char date[16];
    char time[16];
    std::snprintf(date, sizeof(date), "%02d/%02d/%02d", (now.tm_mon + 1) % 100, now.tm_mday % 100,
                  (now.tm_year + 1900) % 100);
    std::snprintf(time, sizeof(time), "%02d:%02d:%02d", now.tm_hour % 100, now.tm_min % 100,
                  now.tm_sec % 100);
    if (bXml) {
        Print(pFile, "date=\"%s\" time=\"%s\" ", date, time);
    } else {
        Print(pFile, "%s %s", date, time);
    }
}

void WriteExceptionTrace(void* hThread, const platform::CrashContext* pContext, const char* szFileName) {
    platform::CrashContext own;
    if (pContext == nullptr) {
        own = platform::CaptureCallerContext();
        pContext = &own;
    }
    FILE* file = nullptr;
    if (szFileName != nullptr && szFileName[0] != '\0') {
        file = platform::fs::OpenFile(szFileName, "a");
        if (file != nullptr && platform::fs::FileSize(szFileName) >= kExceptionTraceLimit) {
            std::fclose(file);
            std::string old_name = std::string(szFileName) + ".old";
            platform::fs::RemoveFile(old_name);
            platform::fs::RenameFile(szFileName, old_name);
            file = platform::fs::OpenFile(szFileName, "a");
        }
    }
    if (file == nullptr) {
        WriteStackTraceTo(hThread, pContext, stdout);
        std::fflush(stdout);
        return;
    }
    WriteStackTraceTo(hThread, pContext, file);
    std::fclose(file);
}

void WriteStackTraceTo(void* /*hThread*/, const platform::CrashContext* pContext, FILE* pFile) {
    if (pFile == nullptr) return;
    platform::CrashContext own;
    if (pContext == nullptr) {
        own = platform::CaptureCallerContext();
        pContext = &own;
    }
    if (!g_CrashLogger.bInitialized &&
        InitLogger(g_CrashLogger.nMode, g_CrashLogger.strLeakLog.c_str(), g_CrashLogger.nLevel) == 1) {
        Print(pFile, "%lu: ErrorLog not initialized (or was not able to initialize)!\n",
              g_CrashLogger.nCounter);
        return;
    }
    std::lock_guard<std::mutex> lock(g_trace_mutex);
    const int mode = g_CrashLogger.nMode;
    const unsigned long counter = ++g_CrashLogger.nCounter;
    if (mode != 2) {
        Print(pFile, "%lu: ", counter);
        WriteDateTime(pFile, false);
        Print(pFile, "\n");
    }
    if (!g_CrashLogger.bSymbolsReady) {
        // The loader already knows every module and its symbols; listing them is the set-up.
        platform::ListLoadedModules();
        g_CrashLogger.bSymbolsReady = 1;
    }

    std::vector<uintptr_t> frames =
        platform::WalkStack(pContext->instruction_pointer, pContext->frame_pointer, kMaxTraceFrames);
    for (size_t n = 0; n < frames.size(); ++n) {
        const uintptr_t pc = frames[n];
        const int number = static_cast<int>(n);
        if (mode == 1) Print(pFile, "\n%lu: %3d", counter, number);
        if (pc == 0) {
            if (mode == 0) Print(pFile, "%lu: (-nosymbols- PC == 0)\n", counter);
            if (mode == 1) Print(pFile, "   (-nosymbols- PC == 0)\n");
            if (mode == 2) Print(pFile, "<STACKENTRY decl=\"(-nosymbols- PC == 0)\"/>\n");
            continue;
        }
        platform::SymbolInfo symbol;
        bool has_symbol = platform::LookupSymbol(pc, symbol);
        if (mode == 1) {
            if (has_symbol) {
                if (symbol.name.empty()) {
                    Print(pFile, "     Sig:  %s %+ld bytes\n", symbol.raw_name.c_str(), symbol.displacement);
                } else {
                    Print(pFile, "     %s %+ld bytes\n", symbol.name.c_str(), symbol.displacement);
                }
                Print(pFile, "%lu:     Decl: %s\n", counter, symbol.declaration.c_str());
            } else {
                // No exported symbol covers the address: the "invalid address" answer.
                Print(pFile, "\n");
            }
        }
        // No line tables are read here, so every line lookup answers "invalid address", which
        // the trace passes over silently.
        bool entry_open = false;
        if (mode == 1 || mode == 2) {
            platform::LoadedModule module;
            if (platform::FindModule(pc, module)) {
                int type = has_symbol ? kSymTypeExport : kSymTypeNone;
                char type_buffer[32];
                const char* type_name = SymTypeName(type, type_buffer, sizeof(type_buffer));
                if (mode == 1) {
                    Print(pFile, "%lu:     Mod:  %s, base: %08lxh\n", counter, module.module_name.c_str(),
                          static_cast<unsigned long>(module.base));
                    if (type == kSymTypeNone) {
                        Print(pFile, "%lu:     Offset: 0x%8.8lx\n", counter,
                              static_cast<unsigned long>(pc - module.base));
                        Print(pFile, "%lu:     Sym:  type: %s, file: %s\n", counter, type_name,
                              module.image_path.c_str());
                    }
                } else {
                    if (!entry_open) {
                        Print(pFile, "<STACKENTRY decl=\"%s\" decl_offset=\"%+ld\" srcfile=\"\" ",
                              XmlEscape(symbol.declaration.c_str()).c_str(), symbol.displacement);
                        entry_open = true;
                    }
                    Print(pFile, "module=\"%s\" base=\"%08lx\" ",
                          XmlEscape(module.module_name.c_str()).c_str(),
                          static_cast<unsigned long>(module.base));
                    (void)type_name;
                }
            } else if (mode == 1) {
                Print(pFile, "%lu: SymGetModuleInfo): GetLastError = %lu\n", counter, kErrorModNotFound);
            }
            if (mode == 2) {
                if (!entry_open) {
                    Print(pFile, "<STACKENTRY decl=\"%s\" decl_offset=\"%+ld\" srcfile=\"\" ",
                          XmlEscape(symbol.declaration.c_str()).c_str(), symbol.displacement);
                }
                Print(pFile, "/>\n");
            }
        }
    }
    Print(pFile, "\n\n");
    if (counter % 1000 != 0) std::fflush(pFile);
}
