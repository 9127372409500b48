// Controllable stand-ins for the platform's clocks, generator and message boxes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/window/message_box.h"

namespace test_support {

// Replaces the tick and wall clocks while alive; both start where the test says.
class FakeClock {
public:
    explicit FakeClock(uint32_t tick_ms = 1000, int64_t wall_seconds = 1700000000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void SetTick(uint32_t ms) { tick_ = ms; }
    void Advance(uint32_t ms) {
        tick_ += ms;
        wall_ += ms / 1000;
    }
    void SetWall(int64_t seconds) { wall_ = seconds; }
    uint32_t Tick() const { return tick_; }

private:
    uint32_t tick_;
    int64_t wall_;
};

// Replaces the generator while alive: returns the scripted values in order, then repeats the last
// (or 0 when none was given).
class ScriptedRand {
public:
    explicit ScriptedRand(std::vector<int> values = {});
    ~ScriptedRand();
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;
    void Push(int value) { values_.push_back(value); }

private:
    std::deque<int> values_;
    int last_ = 0;
};

// Answers every message box with `answer` and remembers them; installed while alive.
class RecordingMessageBox : public platform::MessageBoxHandler {
public:
    struct Shown {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };
    explicit RecordingMessageBox(int answer = IDOK);
    ~RecordingMessageBox() override;
    int Show(HWND owner, std::string_view text, std::string_view caption, UINT type) override;

    std::vector<Shown> shown;
    int answer;
};

// Remembers opened addresses instead of starting a browser; installed while alive.
class RecordingUrlOpener : public platform::UrlOpener {
public:
    RecordingUrlOpener();
    ~RecordingUrlOpener() override;
    bool Open(std::string_view url) override;
    std::vector<std::string> opened;
};

}  // namespace test_support
