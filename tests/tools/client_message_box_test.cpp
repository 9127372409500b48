// The real client on a plain X server (Xvfb: no window manager, no X core fonts): a start whose
// loading fails shows its box on the screen, its text set in the client's own font, and closing
// the client closes the box and ends the client. The screen is read from the server's own frame
// buffer file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "support/process.h"
#include "support/temp_folder.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr uint32_t kBoxBackground = 0xF0F0F0;

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t word) {
    const size_t at = word * 4;
    return static_cast<uint32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
}

struct Screen {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

// The X server's screen as its frame buffer file (an XWD image of 32-bit pixels) holds it now.
std::optional<Screen> ReadScreen(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100) return std::nullopt;
    const uint32_t header = BigEndian(bytes, 0);
    Screen screen;
    screen.width = static_cast<int>(BigEndian(bytes, 4));
    screen.height = static_cast<int>(BigEndian(bytes, 5));
    const uint32_t bits = BigEndian(bytes, 11);
    const uint32_t line = BigEndian(bytes, 12);
    const uint32_t colours = BigEndian(bytes, 19);
    const size_t start = header + static_cast<size_t>(colours) * 12;
    if (bits != 32 || start + static_cast<size_t>(line) * static_cast<size_t>(screen.height) > bytes.size())
        return std::nullopt;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const uint8_t* p =
                bytes.data() + start + static_cast<size_t>(y) * line + static_cast<size_t>(x) * 4;
            screen.pixels.push_back(static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]));
        }
    }
    return screen;
}

// Where the box's plain background covers a box-sized area, the number of dark (text) pixels in it.
int BoxTextPixels(const Screen& screen) {
    int left = screen.width, top = screen.height, right = -1, bottom = -1, plain = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.pixels[static_cast<size_t>(y * screen.width + x)] != kBoxBackground) continue;
            ++plain;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (plain < 200 * 60) return 0;
    int dark = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const uint32_t p = screen.pixels[static_cast<size_t>(y * screen.width + x)];
            if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark;
        }
    }
    return dark;
}

// An X server of its own on a display number nobody uses.
class PlainXServer {
public:
    explicit PlainXServer(const std::filesystem::path& frame_buffers) {
        std::filesystem::create_directories(frame_buffers);
        for (int attempt = 0; attempt < 8 && display_.empty(); ++attempt) {
            const int number = 200 + static_cast<int>((getpid() * 7 + attempt * 13) % 700);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            server_.emplace(
                kXvfb,
                std::vector<std::string>{":" + std::to_string(number), "-screen", "0", "1024x768x24",
                                         "-fbdir", frame_buffers.string(), "-nolisten", "tcp"},
                frame_buffers);
            for (int wait = 0; wait < 200 && !server_->WaitFor(0ms); ++wait) {
                if (std::filesystem::exists(socket)) {
                    display_ = ":" + std::to_string(number);
                    break;
                }
                std::this_thread::sleep_for(50ms);
            }
            if (display_.empty()) server_.reset();
        }
    }
    ~PlainXServer() {
        if (server_) {
            server_->Terminate();
            server_->WaitFor(10s);
        }
    }
    const std::string& Display() const { return display_; }

private:
    std::optional<test_support::ChildProcess> server_;
    std::string display_;
};

TEST(ClientMessageBox, IsSeenOnAPlainXServerAndClosesWithTheClient) {
    ASSERT_TRUE(std::filesystem::exists(kXvfb)) << "Xvfb is missing: scripts/setup-deps.sh installs it";
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    std::filesystem::remove_all(folder.Path() / "Ani");
    PlainXServer x(folder.Path() / "x");
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";

    test_support::ChildSetup setup;
    setup.env = {"XDG_RUNTIME_DIR=" + folder.Path().string(), "DISPLAY=" + x.Display()};
    setup.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    setup.stderr_file = folder.Path() / "stderr.txt";
    test_support::ChildProcess client(VEYL_CLIENT_EXE, {}, folder.Path(), setup);
    ASSERT_TRUE(client.Started());

    // The box waits for the player: its text shows on the screen until then.
    int text = 0;
    for (int wait = 0; wait < 1200 && text == 0 && !client.WaitFor(0ms); ++wait) {
        std::this_thread::sleep_for(50ms);
        if (auto screen = ReadScreen(folder.Path() / "x" / "Xvfb_screen0")) text = BoxTextPixels(*screen);
    }
    EXPECT_GT(text, 50) << folder.ReadText("stderr.txt");

    client.Terminate();
    auto code = client.WaitFor(60s);
    if (!code) client.Kill();
    ASSERT_TRUE(code.has_value()) << "the box kept the client from closing";
    EXPECT_EQ(*code, 1);
    const std::string log = folder.ReadText("VeylClient.log");
    EXPECT_NE(log.find("Message box \"Data Crashed\": Please Reinstall Client\r\n"), std::string::npos)
        << log;
}

}  // namespace
