// The built client against the sample server on a real window: a virtual X display (Xvfb, started
// here; the test is skipped only where it cannot start), Mesa's software GL, the sample program
// folder and veyl-sample-server on a loopback address of its own. The test plays as a person would,
// with the pointer and the keys, looking at the screen: the login screen, the selection, the
// creation view, the PIN question, the world after a walk and a fight. Each picture is kept in the
// build folder (tests/pictures/), and each is checked where a player would look.
//
// docs/world.png, the picture in the README, is this test's tests/pictures/world.png: after a
// change to what the world shows, copy it from the build folder (build/ci/tests/pictures/world.png).
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ScreenShot;

// The client's window in the sample folder's settings: 800 x 600.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// How long one step may wait for what it waits on (a guard against hanging on a loaded machine,
// never a measurement).
constexpr auto kStepLimit = 180s;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Channel(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

int ColourDistance(uint32_t a, uint32_t b) {
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
}

// The share of pixels that differ between two pictures of one size.
double ChangedShare(const ScreenShot& a, const ScreenShot& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1;
    size_t changed = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (ColourDistance(a.pixels[i], b.pixels[i]) > 24) ++changed;
    return static_cast<double>(changed) / static_cast<double>(a.pixels.size());
}

// The colours of a rectangle, counted apart when they differ by more than a little.
int DistinctColours(const ScreenShot& shot, int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> seen;
    for (int y = std::max(y0, 0); y < std::min(y1, shot.height); y += 2)
        for (int x = std::max(x0, 0); x < std::min(x1, shot.width); x += 2) {
            const uint32_t c = shot.At(x, y) & 0xF0F0F0;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    return static_cast<int>(seen.size());
}

// The pixels of a picture that pass a test, as one region: how many, where they lie.
struct Region {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    double cx = 0, cy = 0;
    int Height() const { return count > 0 ? y1 - y0 + 1 : 0; }
    int Width() const { return count > 0 ? x1 - x0 + 1 : 0; }
};

// The largest connected region of the pixels for which `is` holds (4-neighbours).
Region LargestRegion(const ScreenShot& shot, const std::function<bool(uint32_t)>& is) {
    std::vector<uint8_t> mark(shot.pixels.size(), 0);
    for (size_t i = 0; i < shot.pixels.size(); ++i) mark[i] = is(shot.pixels[i]) ? 1 : 0;
    Region best;
    std::vector<size_t> stack;
    for (size_t start = 0; start < mark.size(); ++start) {
        if (mark[start] != 1) continue;
        Region r;
        double sx = 0, sy = 0;
        stack.push_back(start);
        mark[start] = 2;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(i % shot.width), y = static_cast<int>(i / shot.width);
            ++r.count;
            sx += x;
            sy += y;
            r.x0 = std::min(r.x0, x);
            r.x1 = std::max(r.x1, x);
            r.y0 = std::min(r.y0, y);
            r.y1 = std::max(r.y1, y);
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= shot.width || ny[k] >= shot.height) continue;
                const size_t j = static_cast<size_t>(ny[k]) * shot.width + nx[k];
                if (mark[j] == 1) {
                    mark[j] = 2;
                    stack.push_back(j);
                }
            }
        }
        r.cx = sx / r.count;
        r.cy = sy / r.count;
        if (r.count > best.count) best = r;
    }
    return best;
}

// The largest region for which `is` holds within `around` grown by half its size on each side.
Region RegionNear(const ScreenShot& shot, const std::function<bool(uint32_t)>& is, const Region& around) {
    const int gx = around.Width() / 2 + 10, gy = around.Height() / 2 + 10;
    const int x0 = around.x0 - gx, x1 = around.x1 + gx, y0 = around.y0 - gy, y1 = around.y1 + gy;
    ScreenShot part = shot;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (x < x0 || x > x1 || y < y0 || y > y1) part.pixels[static_cast<size_t>(y) * shot.width + x] = 0;
    return LargestRegion(part, is);
}

// ---- What the sample folder shows, where a player finds it (800 x 600) ----
struct Point {
    int x, y;
};
struct Box {
    int x0, y0, x1, y1;
};
// The selection's buttons on its bottom bar.
constexpr Point kCreateButton{48, 583};
constexpr Point kStartButton{400, 583};
constexpr Point kLeaveCreationButton{757, 583};
// A body drawn on the screen has at least this many pixels.
constexpr int kLeastBody = 150;
// The message box and its answers.
constexpr Box kMessageBox{250, 220, 550, 380};
constexpr Box kMessageBoxText{270, 240, 530, 330};
constexpr Point kNoButton{460, 355};
constexpr uint32_t kFrameColour = 0xC8B070;
// The hit-point gauge of the head-up display and its fill.
constexpr Box kHpGauge{10, 10, 110, 20};
constexpr uint32_t kHpFill = 0xC02020;

bool IsCharacter(uint32_t c) {
    return ColourDistance(c, 0x3050B0) < 60;
}
bool IsMonster(uint32_t c) {
    return ColourDistance(c, 0x705030) < 60;
}

// The box's frame: most pixels of its four edges are of the frame's colour.
bool FrameDrawn(const ScreenShot& shot, Box box) {
    int on = 0, all = 0;
    for (int x = box.x0; x <= box.x1; ++x)
        for (int y : {box.y0, box.y1}) {
            ++all;
            if (ColourDistance(shot.At(x, y), kFrameColour) < 90) ++on;
        }
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x : {box.x0, box.x1}) {
            ++all;
            if (ColourDistance(shot.At(x, y), kFrameColour) < 90) ++on;
        }
    return on * 10 > all * 6;
}

// Pixels of the box much brighter than the box's own colour: text.
int TextPixels(const ScreenShot& shot, Box box) {
    int bright = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const uint32_t c = shot.At(x, y);
            if (Channel(c, 16) + Channel(c, 8) + Channel(c, 0) > 560) ++bright;
        }
    return bright;
}

// The share of the gauge's middle row drawn in the fill's colour.
double GaugeFill(const ScreenShot& shot, Box gauge) {
    const int y = (gauge.y0 + gauge.y1) / 2;
    int filled = 0;
    for (int x = gauge.x0; x <= gauge.x1; ++x)
        if (ColourDistance(shot.At(x, y), kHpFill) < 90) ++filled;
    return static_cast<double>(filled) / (gauge.x1 - gauge.x0 + 1);
}

class SamplePlay {
public:
    SamplePlay() : pictures_(test_support::BuiltProgram("tests/pictures")), display_(kWidth, kHeight) {
        std::error_code ec;
        fs::create_directories(pictures_, ec);
    }
    ~SamplePlay() {
        if (client_) {
            client_->Terminate();
            if (!client_->WaitFor(30s)) client_->Kill();
        }
        if (server_) {
            server_->Terminate();
            if (!server_->WaitFor(30s)) server_->Kill();
        }
    }

    test_support::VirtualDisplay& Display() { return display_; }

    // The sample folder for a server on an address of this process's own, the server, the client.
    bool Start(std::string& why) {
        // 127.<pid> keeps test runs beside each other (and run.sh's server on 127.0.0.1) apart.
        const unsigned pid = static_cast<unsigned>(::getpid());
        address_ = "127." + std::to_string((pid >> 8) & 0xFF) + "." + std::to_string(pid & 0xFF) + ".7";
        if (test_support::RunProgram(VEYL_SAMPLE_DATA_EXE,
                                     {"--edition", "6", "--server", address_, folder_.Path().string()},
                                     folder_.Path()) != 0) {
            why = "the sample-data maker failed";
            return false;
        }
        log_ = folder_.Path() / "sample-server.log";
        server_.emplace(test_support::BuiltProgram("tools/veyl-sample-server"),
                        std::vector<std::string>{"--address", address_, "--log", log_.string(), "--still",
                                                 folder_.Path().string()},
                        folder_.Path());
        if (!server_->Started() || !WaitForLog("listening", why)) {
            why = "the sample server did not start: " + why;
            return false;
        }
        // LeakSanitizer stays out of the client: the X and D-Bus libraries keep what they allocate
        // until the process ends.
        client_.emplace(VEYL_CLIENT_EXE, std::vector<std::string>{"player", "sample"}, folder_.Path(),
                        std::vector<std::string>{"DISPLAY=" + display_.Name(), "SDL_VIDEODRIVER=x11",
                                                 "XDG_RUNTIME_DIR=" + folder_.Path().string(),
                                                 "ASAN_OPTIONS=detect_leaks=0"});
        if (!client_->Started()) {
            why = "the client did not start";
            return false;
        }
        return true;
    }

    // The server's log holds a line with `what` (after `after` lines with it).
    bool WaitForLog(const std::string& what, std::string& why, size_t after = 0) {
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Count(what) > after) return true;
            if (client_ && client_->WaitFor(0ms)) {
                why = "the client ended while waiting for \"" + what + "\"";
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        why = "the server's log never said \"" + what + "\"";
        return false;
    }
    size_t Count(const std::string& what) const {
        const std::string text = ReadAll(log_);
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // The last value of `key=` on a log line with `what`.
    std::optional<int> LastValue(const std::string& what, const std::string& key) const {
        const std::string text = ReadAll(log_);
        std::optional<int> value;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(what) == std::string::npos) continue;
            const size_t at = line.find(" " + key + "=");
            if (at != std::string::npos) value = std::atoi(line.c_str() + at + key.size() + 2);
        }
        return value;
    }

    // A picture once the screen holds still (two captures a little apart nearly the same) and
    // `ready` holds for it; empty when that did not come.
    ScreenShot Settled(const std::function<bool(const ScreenShot&)>& ready, std::string& why,
                       const char* what) {
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        ScreenShot last = display_.Capture();
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(700ms);
            ScreenShot now = display_.Capture();
            if (ChangedShare(last, now) < 0.02 && ready(now)) return now;
            last = std::move(now);
        }
        last.SavePng(pictures_ / (std::string("failed-") + what + ".png"));
        why = std::string("the screen never showed ") + what;
        return {};
    }

    // Clicks (x, y) as a player does until the server's log says `what`, as a player clicks again
    // when nothing happened (a screen still loading takes no click); the picture the click that
    // did it was made on, empty when it never came.
    ScreenShot ClickUntil(int x, int y, bool double_click, const std::string& what, std::string& why) {
        const size_t before = Count(what);
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            ScreenShot shot = display_.Capture();
            display_.Click(x, y, double_click);
            for (int i = 0; i < 30; ++i) {
                if (Count(what) > before) return shot;
                std::this_thread::sleep_for(100ms);
            }
            if (client_ && client_->WaitFor(0ms)) break;
        }
        display_.Capture().SavePng(pictures_ / ("failed-" + what + ".png"));
        why = "a click at " + std::to_string(x) + ", " + std::to_string(y) + " never made the server say \"" +
              what + "\"";
        return {};
    }

    // Clicks on what `aim` finds in the picture (a monster) until the server's log says `what`; a
    // first click chooses, the next ones attack, and the target moves as it fights back.
    bool AttackUntil(const std::function<Region(const ScreenShot&)>& aim, const std::string& what,
                     std::string& why) {
        const size_t before = Count(what);
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            const Region target = aim(display_.Capture());
            if (target.count > 0) display_.Click(static_cast<int>(target.cx), static_cast<int>(target.cy));
            for (int i = 0; i < 15; ++i) {
                if (Count(what) > before) return true;
                std::this_thread::sleep_for(100ms);
            }
            if (client_ && client_->WaitFor(0ms)) break;
        }
        display_.Capture().SavePng(pictures_ / ("failed-" + what + ".png"));
        why = "the attacks never made the server say \"" + what + "\"";
        return false;
    }

    void Keep(const ScreenShot& shot, const char* name) {
        shot.SavePng(pictures_ / (std::string(name) + ".png"));
    }

    std::string ClientLog() const { return ReadAll(folder_.Path() / "VeylClient.log"); }
    std::string ServerLog() const { return ReadAll(log_); }

private:
    fs::path pictures_;
    test_support::VirtualDisplay display_;
    test_support::TempProgramFolder folder_;
    std::string address_;
    fs::path log_;
    std::optional<test_support::ChildProcess> server_;
    std::optional<test_support::ChildProcess> client_;
};

TEST(SamplePictures, APlayerSignsInChoosesWalksAndFightsAndSeesItAll) {
    SamplePlay play;
    if (!play.Display().Ok())
        GTEST_SKIP() << "no virtual display for the picture test: " << play.Display().error;
    std::string why;
    ASSERT_TRUE(play.Start(why)) << why;
    test_support::VirtualDisplay& screen = play.Display();

    // 1. The login screen with its server list; a click on the server signs in with the hand-off.
    const ScreenShot login = play.ClickUntil(397, 378, false, "signed-in account=player", why);
    ASSERT_FALSE(login.pixels.empty()) << why << "\n" << play.ClientLog();
    play.Keep(login, "login");
    EXPECT_GT(DistinctColours(login, 297, 340, 497, 400), 4) << "the server list shows no row";

    // 2. The channel group's one channel is entered at once: the game server lists the characters.
    ASSERT_FALSE(play.ClickUntil(396, 128, true, "listed-characters", why).pixels.empty()) << why;

    // 3. The selection: the account's three characters; a click on one's model chooses it and the
    // camera goes to it, so that the chosen model stands where the camera looks.
    const ScreenShot selection = play.Settled(
        [](const ScreenShot& s) { return LargestRegion(s, IsCharacter).count > kLeastBody; }, why, "selection");
    ASSERT_FALSE(selection.pixels.empty()) << why;
    play.Keep(selection, "selection");
    const Region first = LargestRegion(selection, IsCharacter);
    screen.Click(static_cast<int>(first.cx), static_cast<int>(first.cy));
    const ScreenShot chosen = play.Settled(
        [](const ScreenShot& s) {
            const Region r = LargestRegion(s, IsCharacter);
            return r.count > kLeastBody && std::abs(r.cx - kWidth / 2) < kWidth / 8;
        },
        why, "the chosen model where the camera looks");
    ASSERT_FALSE(chosen.pixels.empty()) << why;
    play.Keep(chosen, "selection-chosen");

    // 4. The creation view shows the class models; its back button returns to the selection.
    screen.Click(kCreateButton.x, kCreateButton.y);
    const ScreenShot creation = play.Settled(
        [&](const ScreenShot& s) { return ChangedShare(s, chosen) > 0.2 && LargestRegion(s, IsCharacter).count > kLeastBody; },
        why, "the creation view");
    ASSERT_FALSE(creation.pixels.empty()) << why;
    play.Keep(creation, "creation");
    screen.Click(kLeaveCreationButton.x, kLeaveCreationButton.y);
    const ScreenShot back = play.Settled(
        [&](const ScreenShot& s) { return ChangedShare(s, creation) > 0.2; }, why, "the selection again");
    ASSERT_FALSE(back.pixels.empty()) << why;

    // 5. The chosen character starts: without a PIN the client asks whether to choose one, in a
    // message box with its frame and its text; "No" enters the world.
    const Region again = LargestRegion(back, IsCharacter);
    screen.Click(static_cast<int>(again.cx), static_cast<int>(again.cy));
    std::this_thread::sleep_for(1500ms);
    screen.Click(kStartButton.x, kStartButton.y);
    const ScreenShot question = play.Settled(
        [](const ScreenShot& s) { return FrameDrawn(s, kMessageBox); }, why, "the PIN question");
    ASSERT_FALSE(question.pixels.empty()) << why;
    play.Keep(question, "message-box");
    EXPECT_TRUE(FrameDrawn(question, kMessageBox));
    EXPECT_GT(TextPixels(question, kMessageBoxText), 40) << "the question's text is not drawn";
    ASSERT_FALSE(play.ClickUntil(kNoButton.x, kNoButton.y, false, "in-world", why).pixels.empty()) << why;

    // 6. The world: a walk ahead with the W key; the own model stands where the camera looks, on
    // textured ground.
    const ScreenShot entered = play.Settled(
        [](const ScreenShot& s) { return LargestRegion(s, IsCharacter).count > kLeastBody; }, why, "the world");
    ASSERT_FALSE(entered.pixels.empty()) << why;
    const size_t steps = play.Count("own-moved");
    screen.Key(XK_w, true);
    std::this_thread::sleep_for(1500ms);
    screen.Key(XK_w, false);
    ASSERT_TRUE(play.WaitForLog("own-moved", why, steps)) << why;
    const ScreenShot world = play.Settled([](const ScreenShot&) { return true; }, why, "the world after the walk");
    ASSERT_FALSE(world.pixels.empty()) << why;
    play.Keep(world, "world");
    const Region own = LargestRegion(world, IsCharacter);
    EXPECT_GT(own.count, kLeastBody);
    EXPECT_LT(std::abs(own.cx - kWidth / 2), kWidth / 8) << "the own model is not where the camera looks";
    // The ground below the horizon, beside the own character: many colours, not one.
    EXPECT_GT(DistinctColours(world, 0, kHeight * 2 / 3, kWidth / 3, kHeight - 60), 12) << "the terrain is one colour";

    // 7. A fight: a click on a monster chooses it, the next ones attack it; it fights back and
    // falls. Its body is drawn standing and lies lower once it has fallen.
    ScreenShot standing;
    Region alive;
    const auto aim = [&](const ScreenShot& s) {
        alive = LargestRegion(s, IsMonster);
        standing = s;
        return alive;
    };
    ASSERT_TRUE(play.AttackUntil(aim, "monster-died", why)) << why;
    play.Keep(standing, "fight");
    EXPECT_GT(alive.count, kLeastBody) << "no monster's body is drawn";
    std::this_thread::sleep_for(3000ms);
    const ScreenShot fallen = play.Display().Capture();
    play.Keep(fallen, "fallen");
    const Region lying = RegionNear(fallen, IsMonster, alive);
    EXPECT_GT(lying.count, 0) << "the fallen monster is gone at once";
    EXPECT_LT(lying.Height(), alive.Height() * 3 / 4) << "the monster does not fall (" << alive.Height() << " -> "
                                                       << lying.Height() << " pixels high)";

    // 8. The hit-point gauge's fill is the share of the own hit points the server last gave.
    const std::optional<int> hp = play.LastValue("own-hp", "hp");
    ASSERT_TRUE(hp.has_value());
    const ScreenShot hud = play.Settled([](const ScreenShot&) { return true; }, why, "the gauge");
    const double filled = GaugeFill(hud, kHpGauge);
    const std::optional<int> max_hp = play.LastValue("own-hp", "max");
    ASSERT_TRUE(max_hp.has_value() && *max_hp > 0);
    EXPECT_NEAR(filled, static_cast<double>(*hp) / *max_hp, 0.06) << "hit points " << *hp << " of " << *max_hp;

    // EXPLORE-BEGIN
    if (const char* steps = std::getenv("EXPLORE_STEPS")) {
        std::istringstream in(steps);
        std::string word;
        int n = 0;
        while (in >> word) {
            if (word[0] == 'w')
                std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(word.substr(1))));
            if (word[0] == 'c' || word[0] == 'd') {
                int x = 0, y = 0;
                std::sscanf(word.c_str() + 1, "%d,%d", &x, &y);
                play.Display().Click(x, y, word[0] == 'd');
            }
            if (word[0] == 's')
                play.Keep(play.Display().Capture(), ("explore-" + std::to_string(n++)).c_str());
            if (word[0] == 'h') {
                play.Display().Key(XK_w, true);
                std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(word.substr(1))));
                play.Display().Key(XK_w, false);
            }
        }
    }
    // EXPLORE-END
    std::printf("%s\n", play.ServerLog().c_str());
}

}  // namespace
