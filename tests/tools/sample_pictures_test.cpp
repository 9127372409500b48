// The built client against the sample server on a real window: a virtual X display (Xvfb, started
// here; the test is skipped only where it cannot start), Mesa's software GL, the sample program
// folder and veyl-sample-server on a loopback address of its own. The test plays as a person would,
// with the pointer, looking at the screen: the login screen, the selection, the creation view, a
// second start of the client, a chosen character, the PIN question, the world after a walk and a
// fight with a monster.
// Each picture is kept in the build folder (tests/pictures/), and each is checked where a player
// would look.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/writers/interface_skin_writers.h"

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

// How many things `is` finds side by side between rows y0 and y1 in the middle of the picture (a
// tenth of it left out on each side): runs of columns holding at least `least` such pixels, apart
// by gaps of some columns.
int SideBySide(const ScreenShot& shot, const std::function<bool(uint32_t)>& is, int y0, int y1, int least) {
    int found = 0, gap = 1000;
    for (int x = shot.width / 10; x < shot.width * 9 / 10; ++x) {
        int n = 0;
        for (int y = y0; y < y1; ++y) n += is(shot.At(x, y)) ? 1 : 0;
        if (n >= least) {
            if (gap >= 20) ++found;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return found;
}

// Colours (in eighths of each channel) that the picture's rows [y0, y1) hardly hold: what stands
// out from a textured ground or sky.
std::function<bool(uint32_t)> RareIn(const ScreenShot& shot,
                                     std::initializer_list<std::pair<int, int>> rows) {
    auto counts = std::make_shared<std::vector<int>>(512, 0);
    const auto bin = [](uint32_t c) {
        return (Channel(c, 16) >> 5) << 6 | (Channel(c, 8) >> 5) << 3 | Channel(c, 0) >> 5;
    };
    int all = 0;
    for (const auto& [y0, y1] : rows)
        for (int y = y0; y < y1; y += 2)
            for (int x = 0; x < shot.width; x += 2, ++all) ++(*counts)[bin(shot.At(x, y))];
    const int least = all / 2000 + 1;
    return [counts, bin, least](uint32_t c) { return (*counts)[bin(c)] < least; };
}

// ---- What the sample folder shows, where a player finds it (800 x 600) ----
struct Point {
    int x, y;
};
// The selection's button to the creation view, on its bottom bar.
constexpr Point kCreateButton{48, 583};
constexpr Point kStartButton{397, 583};
// A body drawn on the screen has at least this many pixels.
constexpr int kLeastBody = 150;

// The first character's (and the own character's) red tunic, lit.
bool IsCharacter(uint32_t c) {
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return r > 45 && 2 * r > 5 * g && 2 * r > 5 * b;
}

// The sample monster's red-brown fur, lit: redder than the path and the dirt, less red than the
// tunic.
bool IsMonster(uint32_t c) {
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return r > 60 && 10 * r > 16 * g && 10 * r < 28 * g && 10 * g > 17 * b;
}

// The largest region of `is` within a box (what lies outside it does not count).
Region LargestRegionIn(const ScreenShot& shot, const std::function<bool(uint32_t)>& is, int x0, int y0,
                       int x1, int y1) {
    ScreenShot part = shot;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            if (x < x0 || x > x1 || y < y0 || y > y1)
                part.pixels[static_cast<size_t>(y) * part.width + x] = 0;
    return LargestRegion(part, is);
}

// The message box (centred, 160 / 768 of the height down): its frame line, its text above its two
// buttons, and the second button (the answer that goes on without a PIN).
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kMessageBox{265, 126, 549, 264};
constexpr Box kMessageBoxText{277, 160, 537, 225};
constexpr Point kNoButton{462, 242};
constexpr uint32_t kFrameColour = test_support::kSkinFrameColour & 0xFFFFFF;
constexpr Box kHpGauge{13, 40, 138, 52};
// The head-up display's texts: the own name over the gauges, the hit points beside their gauge.
constexpr Box kOwnNameText{14, 16, 90, 34};
constexpr Box kHpText{148, 36, 204, 52};
constexpr uint32_t kHpFill = test_support::kSkinHpColour & 0xFFFFFF;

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
        return StartClient(why);
    }

    bool StartClient(std::string& why) {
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

    // The player closes the client (as the window's close does) and starts it again.
    bool RestartClient(std::string& why) {
        client_->Terminate();
        if (!client_->WaitFor(60s)) {
            why = "the client did not end when asked";
            return false;
        }
        client_.reset();
        return StartClient(why);
    }

    // The way to the selection: the server list's one server signs in with the hand-off, and the
    // channel group's one channel is entered at once; the selection's picture once the first
    // character stands in it.
    ScreenShot SignIn(std::string& why) {
        const size_t listed = Count("listed-characters");
        if (ClickUntil(397, 378, false, "signed-in account=player", why).pixels.empty()) return {};
        if (ClickUntil(396, 128, true, "listed-characters", why, listed).pixels.empty()) return {};
        return Settled([](const ScreenShot& s) { return LargestRegion(s, IsCharacter).count > kLeastBody; },
                       why, "the selection");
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

    // The first picture that shows what `ready` looks for, however much else moves in it (what it
    // waits for may not hold for long); empty when none did.
    ScreenShot Shown(const std::function<bool(const ScreenShot&)>& ready, std::string& why,
                     const char* what) {
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        ScreenShot last;
        while (std::chrono::steady_clock::now() < deadline) {
            last = display_.Capture();
            if (ready(last)) return last;
            if (client_ && client_->WaitFor(0ms)) break;
            std::this_thread::sleep_for(100ms);
        }
        last.SavePng(pictures_ / (std::string("failed-") + what + ".png"));
        why = std::string("the screen never showed ") + what;
        return {};
    }

    // Clicks (x, y) as a player does until the server's log says `what`, as a player clicks again
    // when nothing happened (a screen still loading takes no click); the picture the click that
    // did it was made on, empty when it never came.
    ScreenShot ClickUntil(int x, int y, bool double_click, const std::string& what, std::string& why,
                          std::optional<size_t> after = std::nullopt) {
        const size_t before = after.value_or(Count(what));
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

    // Clicks where `aim` points in the picture until a picture shows what `done` looks for; that
    // picture, empty when it never came.
    ScreenShot ClickUntilShown(const std::function<Point(const ScreenShot&)>& aim,
                               const std::function<bool(const ScreenShot&)>& done, const char* what,
                               std::string& why) {
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            ScreenShot shot = display_.Capture();
            if (done(shot)) return shot;
            const Point at = aim(shot);
            display_.Click(at.x, at.y);
            std::this_thread::sleep_for(2500ms);
            if (client_ && client_->WaitFor(0ms)) break;
        }
        display_.Capture().SavePng(pictures_ / (std::string("failed-") + what + ".png"));
        why = std::string("the clicks never showed ") + what;
        return {};
    }

    // The player clicks on the monster `aim` finds until a swing hits it (the first click chooses
    // it, the next attacks), then watches without clicking: the attack goes on by itself while the
    // monster bites back, until the server's log says it died. `aim` is told whether the fight has
    // begun. The last picture made in the fight while the monster lived and where it stood in it;
    // an empty picture when it never died.
    ScreenShot FightUntilDead(const std::function<Region(const ScreenShot&, bool)>& aim, Region& target,
                              std::string& why) {
        const size_t hits = Count("monster-hit"), deaths = Count("monster-died");
        ScreenShot alive;
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Count("monster-died") > deaths) return alive;
            const bool fighting = Count("monster-hit") > hits;
            ScreenShot shot = display_.Capture();
            // A few pixels of fur are not the monster.
            const Region found = aim(shot, fighting);
            if (found.count > kLeastBody / 2) {
                if (fighting) alive = std::move(shot);
                target = found;
            }
            if (!fighting && found.count > kLeastBody / 2) {
                display_.Click(static_cast<int>(found.cx), static_cast<int>(found.cy));
                for (int i = 0; i < 25 && Count("monster-hit") == hits; ++i)
                    std::this_thread::sleep_for(100ms);
            } else {
                std::this_thread::sleep_for(200ms);
            }
            if (client_ && client_->WaitFor(0ms)) break;
        }
        display_.Capture().SavePng(pictures_ / "failed-monster-died.png");
        why = "the fight never made the server say \"monster-died\" (it said \"monster-hit\" " +
              std::to_string(Count("monster-hit") - hits) + " times; the monster was last seen at " +
              std::to_string(static_cast<int>(target.cx)) + ", " +
              std::to_string(static_cast<int>(target.cy)) + ")";
        return {};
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

TEST(SamplePictures, TheLoginTheSelectionTheCreationViewAndTheWorldAreDrawnWhereAPlayerLooks) {
    SamplePlay play;
    if (!play.Display().Ok())
        GTEST_SKIP() << "no virtual display for the picture test: " << play.Display().error;
    std::string why;
    ASSERT_TRUE(play.Start(why)) << why;
    test_support::VirtualDisplay& screen = play.Display();

    // 1. The login screen with its server list.
    const ScreenShot login =
        play.Settled([](const ScreenShot& s) { return DistinctColours(s, 297, 340, 497, 400) > 4; }, why,
                     "the server list");
    ASSERT_FALSE(login.pixels.empty()) << why << "\n" << play.ClientLog();
    play.Keep(login, "login");

    // 2. The selection: the account's three characters stand in it. The creation view shows the
    // six class models; the player then closes the client and starts it again.
    const ScreenShot selection = play.SignIn(why);
    ASSERT_FALSE(selection.pixels.empty()) << why;
    play.Keep(selection, "selection");
    screen.Click(kCreateButton.x, kCreateButton.y);
    // The six stand in a row on the meadow: colours its grass, its path and the sky do not hold,
    // in six places side by side. They fade in as they load: the picture is the one that shows
    // them all.
    const auto models = [](const ScreenShot& s) {
        return SideBySide(s, RareIn(s, {{55, 90}, {380, 540}}), 255, 330, 15);
    };
    const ScreenShot creation =
        play.Settled([&](const ScreenShot& s) { return ChangedShare(s, selection) > 0.03 && models(s) >= 6; },
                     why, "the creation view");
    ASSERT_FALSE(creation.pixels.empty())
        << why << " (the last picture shows " << models(play.Display().Capture()) << " class models)";
    play.Keep(creation, "creation");
    EXPECT_EQ(models(creation), 6) << "the creation view does not show the six class models";
    ASSERT_TRUE(play.RestartClient(why)) << why;

    // 3. A click on a character's model chooses it, and the camera goes to it: it stands, whole,
    // where the camera looks.
    const ScreenShot again = play.SignIn(why);
    ASSERT_FALSE(again.pixels.empty()) << why;
    const auto model_centre = [](const ScreenShot& s) {
        const Region r = LargestRegion(s, IsCharacter);
        return Point{static_cast<int>(r.cx), static_cast<int>(r.cy)};
    };
    const auto centred = [](const ScreenShot& s) {
        const Region r = LargestRegion(s, IsCharacter);
        return r.count > kLeastBody && std::abs(r.cx - kWidth / 2) < kWidth / 8;
    };
    const ScreenShot chosen = play.ClickUntilShown(model_centre, centred, "the chosen character", why);
    ASSERT_FALSE(chosen.pixels.empty()) << why;
    play.Keep(chosen, "selection-chosen");
    const Region model = LargestRegion(chosen, IsCharacter);
    EXPECT_GT(model.y0, 60);
    EXPECT_LT(model.y1, kHeight - 60);

    // 4. "Start" starts it: without a PIN the client asks whether to choose one, in a message box
    // with its frame and its text; "No" enters the world.
    const ScreenShot question = play.ClickUntilShown(
        [](const ScreenShot&) { return kStartButton; },
        [](const ScreenShot& s) { return FrameDrawn(s, kMessageBox); }, "the PIN question", why);
    ASSERT_FALSE(question.pixels.empty()) << why;
    play.Keep(question, "message-box");
    EXPECT_GT(TextPixels(question, kMessageBoxText), 40) << "the question's text is not drawn";
    ASSERT_FALSE(play.ClickUntil(kNoButton.x, kNoButton.y, false, "in-world", why).pixels.empty()) << why;

    // 5. The world: a click on the ground walks there; the own model stands where the camera
    // looks, on textured ground.
    const ScreenShot entered =
        play.Settled([](const ScreenShot& s) { return LargestRegion(s, IsCharacter).count > kLeastBody; },
                     why, "the world");
    ASSERT_FALSE(entered.pixels.empty()) << why;
    play.Keep(entered, "world-entered");
    ASSERT_FALSE(play.ClickUntil(kWidth / 3, kHeight * 3 / 4, false, "own-moved", why).pixels.empty()) << why;
    const ScreenShot world =
        play.Settled([](const ScreenShot&) { return true; }, why, "the world after the walk");
    ASSERT_FALSE(world.pixels.empty()) << why;
    play.Keep(world, "world");
    const Region own = LargestRegion(world, IsCharacter);
    EXPECT_GT(own.count, kLeastBody);
    EXPECT_LT(std::abs(own.cx - kWidth / 2), kWidth / 8) << "the own model is not where the camera looks";
    // The ground below the horizon, beside the own character: many colours, not one.
    EXPECT_GT(DistinctColours(world, 0, kHeight * 2 / 3, kWidth / 3, kHeight - 60), 12)
        << "the terrain is one colour";

    // 6. The hit-point gauge's fill is the share of the own hit points the server last gave.
    const std::optional<int> hp = play.LastValue("own-hp", "hp");
    ASSERT_TRUE(hp.has_value());
    const ScreenShot hud = play.Settled([](const ScreenShot&) { return true; }, why, "the gauge");
    const double filled = GaugeFill(hud, kHpGauge);
    const std::optional<int> max_hp = play.LastValue("own-hp", "max");
    ASSERT_TRUE(max_hp.has_value() && *max_hp > 0);
    EXPECT_NEAR(filled, static_cast<double>(*hp) / *max_hp, 0.06)
        << "hit points " << *hp << " of " << *max_hp;
    // Its texts are drawn: the own name and the hit points in figures.
    EXPECT_GT(TextPixels(hud, kOwnNameText), 15) << "the own name is not drawn on the head-up display";
    EXPECT_GT(TextPixels(hud, kHpText), 15) << "the hit points are not drawn beside their gauge";

    // 7. A fight: the player clicks on a monster until a swing hits it, and the attack goes on
    // until it dies (it bites back and comes up to the own character). Its body is drawn while it
    // lives, and falls once the server says it died: where it stood, flatter and lower.
    const auto aim = [](const ScreenShot& s, bool fighting) {
        // Before the fight, the largest in the scene between the head-up display's top and its
        // quick-slot bar; in the fight, the one beside the own character (the camera follows it,
        // and the monster comes up to it), below its head: what floats over it (its name, a hit's
        // flash) is not the monster.
        if (!fighting) return LargestRegionIn(s, IsMonster, 0, 90, kWidth - 1, kHeight - 70);
        const Region own = LargestRegion(s, IsCharacter);
        const int h = own.Height();
        // (The red of the own character is its tunic: its legs and the monster's reach lower.)
        const Region r = LargestRegionIn(s, IsMonster, own.x0 - h, own.y0 + h / 4, own.x1 + h,
                                         std::min(own.y1 + 2 * h, kHeight - 70));
        return r.Height() >= 10 ? r : Region{};
    };
    Region target;
    const ScreenShot standing = play.FightUntilDead(aim, target, why);
    ASSERT_FALSE(standing.pixels.empty()) << why;
    play.Keep(standing, "fight");
    EXPECT_GT(target.count, kLeastBody) << "no monster's body is drawn";
    const Region alive = target;
    // A body lies about as long as it stood tall, whichever way it fell.
    const auto lying = [&alive](const ScreenShot& s) {
        const int reach = std::max(alive.Width(), alive.Height());
        return LargestRegionIn(s, IsMonster, alive.x0 - reach, alive.y0 - alive.Height() / 2,
                               alive.x1 + reach, alive.y1 + reach);
    };
    const ScreenShot fallen = play.Shown(
        [&](const ScreenShot& s) {
            // Flatter: its width for its height half as large again as when it stood; lower: its
            // top a quarter of its standing height below where it was.
            const Region r = lying(s);
            return r.count > kLeastBody / 3 &&
                   r.Width() * alive.Height() * 2 > r.Height() * alive.Width() * 3 &&
                   r.y0 > alive.y0 + alive.Height() / 4;
        },
        why, "the fallen monster");
    ASSERT_FALSE(fallen.pixels.empty()) << why << " (it stood " << alive.Width() << " x " << alive.Height()
                                        << " pixels at " << alive.cx << ", " << alive.cy << ")";
    play.Keep(fallen, "fallen");

    // 8. The bites took hit points, and the gauge shows what they left.
    const ScreenShot bitten = play.Settled(
        [&](const ScreenShot& s) {
            const std::optional<int> left = play.LastValue("own-hp", "hp");
            return left.has_value() && *left < *max_hp &&
                   std::abs(GaugeFill(s, kHpGauge) - static_cast<double>(*left) / *max_hp) < 0.06;
        },
        why, "the gauge after the fight");
    ASSERT_FALSE(bitten.pixels.empty())
        << why << ": hit points " << play.LastValue("own-hp", "hp").value_or(-1) << " of " << *max_hp
        << ", the gauge filled " << GaugeFill(play.Display().Capture(), kHpGauge);
    play.Keep(bitten, "gauge-bitten");
}

}  // namespace
