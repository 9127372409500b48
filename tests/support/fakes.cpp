/*
 * Each fake installs itself in the platform layer when constructed and puts back an empty source
 * or null handler when destroyed. The previous hook is not restored, so fakes of one kind should
 * not overlap in lifetime.
 */
#include "support/fakes.h"

#include "platform/system/system.h"

namespace test_support {

FakeClock::FakeClock(uint32_t tick_ms, int64_t wall_seconds) : tick_(tick_ms), wall_(wall_seconds) {
    // The lambdas read the members through this at each query, so SetTick and Advance take effect
    // at once.
    platform::SetTickSource([this] { return tick_; });
    platform::SetWallClockSource([this] { return wall_; });
}

FakeClock::~FakeClock() {
    platform::SetTickSource({});
    platform::SetWallClockSource({});
}

ScriptedRand::ScriptedRand(std::vector<int> values) : values_(values.begin(), values.end()) {
    platform::SetRandSource([this] {
        // With {3, 7} the calls give 3, 7, 7; a later Push(5) makes the next ones 5, 5.
        if (!values_.empty()) {
            last_ = values_.front();
            values_.pop_front();
        }
        return last_;
    });
}

ScriptedRand::~ScriptedRand() {
    platform::SetRandSource({});
}

RecordingMessageBox::RecordingMessageBox(int answer) : answer(answer) {
    platform::SetMessageBoxHandler(this);
}
RecordingMessageBox::~RecordingMessageBox() {
    platform::SetMessageBoxHandler(nullptr);
}

int RecordingMessageBox::Show(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    shown.push_back({owner, std::string(text), std::string(caption), type});
    return answer;
}

RecordingUrlOpener::RecordingUrlOpener() {
    platform::SetUrlOpener(this);
}
RecordingUrlOpener::~RecordingUrlOpener() {
    platform::SetUrlOpener(nullptr);
}

bool RecordingUrlOpener::Open(std::string_view url) {
    opened.emplace_back(url);
    return true;
}

}  // namespace test_support
