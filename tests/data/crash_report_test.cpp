#include "data/crash_report.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "data/web_requests.h"
#include "platform/system/stack_trace.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
    return lines;
}

class CrashReportTest : public testing::Test {
protected:
    void TearDown() override {
        RemoveCrashLogger();
        platform::SetSymbolLibraryAvailable(true);
        g_CrashLogger = CrashLoggerState();
        g_nEdition = 0;
        g_pWebLoginData = nullptr;
        DeploySettings() = platform::SettingsFile();
        std::memset(LoginAccountId, 0, sizeof(LoginAccountId));
    }

    test_support::TempProgramFolder folder;
};

// --- The report a crash leaves ------------------------------------------------------------------

struct CrashCase {
    const char* name;
    void (*crash)();
    int signal_number;
    const char* code;  // the "Code:" line
};

// A page that is mapped but never readable: the read faults in the processor, not in a check.
volatile int* UnreadablePage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? nullptr : static_cast<volatile int*>(page);
}
void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

volatile int g_depth_sink = 0;

__attribute__((noinline)) int Recurse(int depth) {
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    // The sink is never negative; the test only reads it to keep the recursion unbounded.
    if (g_depth_sink < 0) return pad[0];
    return Recurse(depth + 1) + pad[0] + g_depth_sink;
}

const CrashCase kCrashCases[] = {
    {"Abort", [] { raise(SIGABRT); }, SIGABRT, "Code: 40000015"},
    {"RaisedFpe", [] { raise(SIGFPE); }, SIGFPE, "Code: c0000094"},
    {"RaisedIll", [] { raise(SIGILL); }, SIGILL, "Code: c000001d"},
    {"BadRead", [] { g_depth_sink = *UnreadablePage(); }, SIGSEGV, "Code: c0000005"},
    // The thread's own stack is used up; the handler still runs on its reserved stack.
    {"StackOverflow", [] { g_depth_sink = Recurse(0); }, SIGSEGV, "Code: c00000fd"},
};

class CrashDeathTest : public CrashReportTest, public testing::WithParamInterface<CrashCase> {};

TEST_P(CrashDeathTest, EditionZeroWritesErrorLogAndEndsWithTheSignal) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const CrashCase& c = GetParam();
    EXPECT_EXIT(
        {
            InstallCrashFilterOnly(0);
            c.crash();
        },
        testing::KilledBySignal(c.signal_number), "");

    ASSERT_TRUE(folder.Exists(kCrashLogFile));
    std::vector<std::string> lines = Lines(folder.ReadText(kCrashLogFile));
    ASSERT_EQ(lines.size(), 6u + 16u);
    EXPECT_EQ(lines[0], "Time: Thu Mar 15 13:58:36 2018");
    EXPECT_EQ(lines[1], c.code);
    EXPECT_TRUE(lines[2].starts_with("Addr: ")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("Call: ")) << lines[3];
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "Stack dump: ");
    for (size_t i = 6; i < lines.size(); ++i) {
        // Eight words of at least eight hex digits, each followed by a blank.
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ' '), 8) << lines[i];
        EXPECT_TRUE(lines[i].ends_with(" ")) << lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashDeathTest, testing::ValuesIn(kCrashCases),
                         [](const testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

TEST_F(CrashReportTest, RemovedFilterLeavesNoReport) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            InstallCrashFilterOnly(0);
            RemoveCrashLogger();
            raise(SIGABRT);
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(folder.Exists(kCrashLogFile));
}

// Listens on the report port of loopback and keeps the first request, answering it with an empty
// page; not listening when the port is taken.
class ReportService {
public:
    explicit ReportService(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd_, 4) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~ReportService() {
        if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool Listening() const { return fd_ >= 0; }
    std::string Request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    void Serve() {
        pollfd waiting{fd_, POLLIN, 0};
        if (poll(&waiting, 1, 20000) <= 0) return;
        int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[4096];
        // The request is complete once the body announced by its header has arrived.
        for (;;) {
            ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            request_.append(buffer, static_cast<size_t>(n));
            size_t head = request_.find("\r\n\r\n");
            size_t length_at = request_.find("Content-Length: ");
            if (head != std::string::npos && length_at != std::string::npos &&
                request_.size() >= head + 4 + std::stoul(request_.substr(length_at + 16))) {
                break;
            }
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        send(client, reply, sizeof(reply) - 1, MSG_NOSIGNAL);
        close(client);
    }

    int fd_ = -1;
    std::thread thread_;
    std::string request_;
};

TEST_F(CrashReportTest, PostEditionsSendTheFormInsteadOfWritingErrorLog) {
    GTEST_FLAG_SET(death_test_style, "fast");
    ReportService service(8090);
    if (!service.Listening()) GTEST_SKIP() << "the report port of loopback is taken";
    DeploySettings().Set("web.crash_host.9", "127.0.0.1");
    std::memcpy(LoginAccountId, "player01", 8);
    EXPECT_EXIT(
        {
            g_nEdition = 9;
            InstallCrashFilterOnly(0);
            raise(SIGABRT);
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(folder.Exists(kCrashLogFile));

    std::string request = service.Request();
    EXPECT_TRUE(request.starts_with("POST /crash/crash.asp HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    size_t body = request.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    std::string form = request.substr(body + 4);
    EXPECT_TRUE(form.starts_with("EC=0x40000015&EA=0x")) << form;
    EXPECT_NE(form.find("&BT=14:42:59&Ver=308&ET="), std::string::npos) << form;
    // No character was chosen: the name after the account id is empty.
    EXPECT_TRUE(form.ends_with("-player01-")) << form;
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

// Allocations of the calling thread while counting is on.
thread_local bool t_counting = false;
thread_local int t_allocations = 0;

void CountAllocation(const volatile void*, size_t) {
    if (t_counting) ++t_allocations;
}
void CountFree(const volatile void*) {
    if (t_counting) ++t_allocations;
}
#endif

// The report runs inside the signal handler: a crash inside the allocator would leave its lock
// held, so writing or sending the report must not allocate or free, in any edition.
TEST_F(CrashReportTest, TheReportNeitherAllocatesNorFrees) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "counting allocations needs the sanitizer's allocator hooks";
#else
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, CountFree) != 0;
    ASSERT_TRUE(hooked);
    ReportService service(8091);
    DeploySettings().Set("web.crash_host.5", "127.0.0.1");
    std::memcpy(LoginAccountId, "player&01", 9);
    uint32_t stack[kCrashLogStackWords] = {};
    uintptr_t frame[2] = {reinterpret_cast<uintptr_t>(stack), 0x401234};
    platform::CrashContext context;
    context.exception_code = platform::kExceptionAccessViolation;
    context.frame_pointer = reinterpret_cast<uintptr_t>(frame);
    for (int edition : {0, 5}) {
        SCOPED_TRACE(edition);
        g_nEdition = edition;
        InstallCrashFilterOnly(0);
        t_allocations = 0;
        t_counting = true;
        EXPECT_EQ(SendCrashReport(&context, 1, nullptr), 1);
        t_counting = false;
        EXPECT_EQ(t_allocations, 0);
        RemoveCrashLogger();
    }
    EXPECT_TRUE(folder.Exists(kCrashLogFile));
    if (service.Listening()) {
        EXPECT_NE(service.Request().find("&ET=00000000-"), std::string::npos);
        EXPECT_NE(service.Request().find("-player%2601-"), std::string::npos) << service.Request();
    }
#endif
}

// --- What the report reads of the stack -----------------------------------------------------------

TEST_F(CrashReportTest, SnapshotFollowsTheSavedFramePointer) {
    uint32_t caller_stack[kCrashLogStackWords];
    for (int i = 0; i < kCrashLogStackWords; ++i) caller_stack[i] = 0x1000u + static_cast<uint32_t>(i);
    uintptr_t frame[2] = {reinterpret_cast<uintptr_t>(caller_stack), 0x401234};
    platform::CrashContext context;
    context.exception_code = platform::kExceptionAccessViolation;
    context.instruction_pointer = 0x400abc;
    context.frame_pointer = reinterpret_cast<uintptr_t>(frame);

    CrashSnapshot snapshot = TakeCrashSnapshot(context);
    EXPECT_EQ(snapshot.saved_frame, reinterpret_cast<uintptr_t>(caller_stack));
    EXPECT_EQ(snapshot.call, 0x401234u);
    EXPECT_EQ(snapshot.stack[0], 0x1000u);
    EXPECT_EQ(snapshot.stack[127], 0x107Fu);
}

TEST_F(CrashReportTest, UnreadableFramesGiveZerosInsteadOfFaulting) {
    const size_t page = 4096;
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* base = static_cast<char*>(pages);
    ASSERT_EQ(munmap(base + page, page), 0);

    // The saved frame points at the last 8 readable bytes before an unmapped page.
    auto* words = reinterpret_cast<uint32_t*>(base + page - 8);
    words[0] = 0xAAAA0001;
    words[1] = 0xAAAA0002;
    uintptr_t frame[2] = {reinterpret_cast<uintptr_t>(words), 7};
    platform::CrashContext context;
    context.frame_pointer = reinterpret_cast<uintptr_t>(frame);
    CrashSnapshot snapshot = TakeCrashSnapshot(context);
    EXPECT_EQ(snapshot.stack[0], 0xAAAA0001u);
    EXPECT_EQ(snapshot.stack[1], 0xAAAA0002u);
    EXPECT_EQ(snapshot.stack[2], 0u);
    EXPECT_EQ(snapshot.stack[127], 0u);

    // A frame pointer into nothing at all.
    context.frame_pointer = reinterpret_cast<uintptr_t>(base + page);
    snapshot = TakeCrashSnapshot(context);
    EXPECT_EQ(snapshot.saved_frame, 0u);
    EXPECT_EQ(snapshot.call, 0u);
    context.frame_pointer = 0x10;
    EXPECT_EQ(TakeCrashSnapshot(context).call, 0u);
    munmap(base, page);
}

CrashSnapshot SampleSnapshot() {
    CrashSnapshot snapshot;
    snapshot.code = 0xC0000005;
    snapshot.address = 0x4012ab;
    snapshot.frame_pointer = 0x7ffc1234abcd;
    snapshot.call = 0xbeef;
    for (int i = 0; i < kCrashLogStackWords; ++i) snapshot.stack[i] = static_cast<uint32_t>(i);
    return snapshot;
}

TEST_F(CrashReportTest, ErrorLogText) {
    char text[4096];
    size_t length = FormatErrorLog(SampleSnapshot(), text, sizeof(text));
    std::vector<std::string> lines = Lines(std::string(text, length));
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[1], "Code: c0000005");
    // Addresses wider than 32 bits are written whole.
    EXPECT_EQ(lines[2], "Addr: 004012ab (7ffc1234abcd)");
    EXPECT_EQ(lines[3], "Call: 0000beef");
    EXPECT_EQ(lines[6], "00000000 00000001 00000002 00000003 00000004 00000005 00000006 00000007 ");
    EXPECT_EQ(lines[21], "00000078 00000079 0000007a 0000007b 0000007c 0000007d 0000007e 0000007f ");

    // A buffer too small gets nothing rather than a cut report.
    EXPECT_EQ(FormatErrorLog(SampleSnapshot(), text, 100), 0u);
}

std::string CrashForm(const char* account_id, const char* char_name, size_t size = 1024) {
    std::vector<char> out(size);
    size_t length = FormatCrashForm(SampleSnapshot(), account_id, char_name, out.data(), out.size());
    return std::string(out.data(), length);
}

TEST_F(CrashReportTest, CrashFormText) {
    const std::string form = CrashForm("player01", "Hero&Co");
    EXPECT_EQ(form,
              "EC=0xC0000005&EA=0x004012AB-7ffc1234abcd&BT=14:42:59&Ver=308&ET="
              "00000000-00000001-00000002-00000003-00000004-00000005-00000006-00000007-"
              "00000008-00000009-0000000a-0000000b-0000000c-0000000d-0000000e-0000000f-"
              "player01-Hero%26Co");
    EXPECT_TRUE(CrashForm("", "").ends_with("0000000f--"));
    // A buffer too small gets nothing rather than a cut form.
    EXPECT_EQ(CrashForm("player01", "Hero&Co", form.size()), form);
    EXPECT_EQ(CrashForm("player01", "Hero&Co", form.size() - 1), "");
}

class FakeLoginData : public WebLoginData {
public:
    const char* ServerWebHost(int index) const override { return index == 0 ? group0 : "other.example"; }
    int CurrentServerIndex() const override { return current; }
    int WebPort() const override { return 80; }
    const char* DomainPrefix() const override { return ""; }
    const char* TypedAccountId() const override { return ""; }
    const char* group0 = "";
    int current = 0;
};

TEST_F(CrashReportTest, ReportDestinationByEdition) {
    const struct {
        int edition;
        int port;
    } ports[] = {{0, 0}, {1, 0}, {3, 8090}, {9, 8090}, {10, 8090}, {11, 8090}, {5, 8091}, {7, 8091}, {6, 0}};
    for (const auto& c : ports) EXPECT_EQ(CrashReportPort(c.edition), c.port) << c.edition;

    DeploySettings().Set("web.crash_host.3", "crash3.example");
    DeploySettings().Set("web.crash_host.5", "crash5.example");
    EXPECT_EQ(CrashReportHost(5), "crash5.example");
    EXPECT_EQ(CrashReportHost(9), "");
    EXPECT_EQ(CrashReportHost(3), "crash3.example");

    // Edition 3 takes group 0's own web host while that group is played, cut at 24 characters.
    FakeLoginData login;
    g_pWebLoginData = &login;
    EXPECT_EQ(CrashReportHost(3), "crash3.example");
    login.group0 = "group0.web.example.com.with-a-long-tail";
    EXPECT_EQ(CrashReportHost(3), "group0.web.example.com.w");
    EXPECT_EQ(CrashReportHost(5), "crash5.example");
    login.current = 1;
    EXPECT_EQ(CrashReportHost(3), "crash3.example");
}

TEST_F(CrashReportTest, SendCrashReportReturnsItsResult) {
    InstallCrashFilterOnly(0);
    platform::CrashContext context;
    EXPECT_EQ(SendCrashReport(&context, 7, "x"), 7);
    EXPECT_TRUE(folder.Exists(kCrashLogFile));
    EXPECT_EQ(SendCrashReport(nullptr, 3, nullptr), 3);
}

// --- The logger ---------------------------------------------------------------------------------

TEST_F(CrashReportTest, InstallNamesTheLogsAfterTheProgram) {
    std::string program = platform::ProgramFileName();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(g_CrashLogger.strExceptionLog, "\\exceptions.log");

    EXPECT_EQ(InstallCrashLogger(1, 0, 3), 0);
    EXPECT_EQ(g_CrashLogger.strExceptionLog, program + ".exp.log");
    EXPECT_EQ(g_CrashLogger.strLeakLog, program + ".mem.log");
    EXPECT_EQ(g_CrashLogger.nLevel, 3);
    EXPECT_EQ(g_CrashLogger.bFilterInstalled, 0);
    EXPECT_EQ(InstallCrashLogger(2, 1, 1), 2);
    EXPECT_EQ(g_CrashLogger.strExceptionLog, program + ".exp.xml");
    EXPECT_EQ(g_CrashLogger.bFilterInstalled, 1);
    EXPECT_EQ(g_CrashLogger.nLevel, 3);  // kept from the first installation

    EXPECT_EQ(RemoveCrashLogger(), 0);
    EXPECT_EQ(g_CrashLogger.bInitialized, 0);
    EXPECT_EQ(g_CrashLogger.bFilterInstalled, 0);
    EXPECT_EQ(InitCrashLoggerNamed(0, "leaks.log", 9), 0);
    EXPECT_EQ(g_CrashLogger.nLevel, 0);  // out of range
    EXPECT_EQ(g_CrashLogger.strLeakLog, "leaks.log");
}

TEST_F(CrashReportTest, MissingSymbolLibraryLeavesTheLoggerUninitialised) {
    platform::SetSymbolLibraryAvailable(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(InstallCrashLogger(0, 0, 0), 1);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(said.starts_with("LoadLibrary( \"dbghelp.dll\" ): GetLastError = ")) << said;
    EXPECT_EQ(g_CrashLogger.bInitialized, 0);

    char text[256] = {};
    FILE* file = fmemopen(text, sizeof(text), "w");
    testing::internal::CaptureStdout();
    WriteStackTraceTo(nullptr, nullptr, file);
    testing::internal::GetCapturedStdout();
    std::fclose(file);
    EXPECT_STREQ(text, "0: ErrorLog not initialized (or was not able to initialize)!\n");
}

// Kept out of line so that the trace, in an optimised build too, has this frame to name.
__attribute__((noinline)) std::string TraceText(int mode) {
    g_CrashLogger.nMode = mode;
    char* text = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&text, &size);
    WriteStackTraceTo(nullptr, nullptr, file);
    std::fclose(file);
    std::string result(text, size);
    std::free(text);
    return result;
}

TEST_F(CrashReportTest, TraceModes) {
    test_support::FakeClock clock(1000, 1700000000);  // 11/14/23 22:13:20 UTC
    ASSERT_EQ(InstallCrashLogger(0, 0, 0), 0);

    std::string plain = TraceText(0);
    EXPECT_TRUE(plain.starts_with("1: 11/14/23 22:13:20\n")) << plain;
    EXPECT_TRUE(plain.ends_with("\n\n"));

    std::string detailed = TraceText(1);
    EXPECT_TRUE(detailed.starts_with("2: 11/14/23 22:13:20\n\n2:   0")) << detailed;
    EXPECT_NE(detailed.find("2:     Mod:  "), std::string::npos) << detailed;
    // The walk reaches this test through the helper, named from the program's own symbols.
    EXPECT_NE(detailed.find("2:     Decl: (anonymous namespace)::TraceText(int)\n"), std::string::npos)
        << detailed;

    std::string xml = TraceText(2);
    EXPECT_TRUE(xml.starts_with("<STACKENTRY decl=\"")) << xml;
    EXPECT_NE(xml.find(" module=\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("decl=\"(anonymous namespace)::TraceText(int)\" decl_offset=\"+"), std::string::npos);
    EXPECT_NE(xml.find("/>\n"), std::string::npos);
    EXPECT_EQ(g_CrashLogger.nCounter, 3u);
}

TEST_F(CrashReportTest, TraceFileMovesAsideAtOneMebibyte) {
    ASSERT_EQ(InstallCrashLogger(0, 0, 0), 0);
    const struct {
        size_t size;
        bool moved;
    } cases[] = {{1048575, false}, {1048576, true}};
    for (const auto& c : cases) {
        folder.WriteText("trace.log", std::string(c.size, 'x'));
        std::filesystem::remove(folder.Path() / "trace.log.old");
        WriteExceptionTrace(nullptr, nullptr, "trace.log");
        EXPECT_EQ(folder.Exists("trace.log.old"), c.moved) << c.size;
        std::string trace = folder.ReadText("trace.log");
        if (c.moved) {
            EXPECT_EQ(std::filesystem::file_size(folder.Path() / "trace.log.old"), c.size);
            EXPECT_NE(trace[0], 'x');
        } else {
            EXPECT_GT(trace.size(), c.size);
        }
    }
}

TEST_F(CrashReportTest, XmlEscapeAndDateTime) {
    EXPECT_EQ(XmlEscape("a<b & \"c\""), "a&lt;b &amp; &quot;c&quot;");
    EXPECT_EQ(XmlEscape("it's > 0"), "it&apos;s &gt; 0");
    EXPECT_EQ(XmlEscape(nullptr), "");

    test_support::FakeClock clock(1000, 946684799);  // 12/31/99 23:59:59 UTC
    char text[64] = {};
    FILE* file = fmemopen(text, sizeof(text), "w");
    WriteDateTime(file, true);
    WriteDateTime(file, false);
    std::fclose(file);
    EXPECT_STREQ(text, "date=\"12/31/99\" time=\"23:59:59\" 12/31/99 23:59:59");
}

}  // namespace
