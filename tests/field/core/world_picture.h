// Reading back what the world scene drew, for the tests that play in the sample world: the blur's
// last frame step hands the picture over (its frame steps are virtual for the frame's tests), and a
// picture knows the camera it was drawn with, so a test probes where a world point lands.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "effect/jblur.h"
#include "support/screen_picture.h"

namespace field_core_test {

using Picture = test_support::ScreenPicture;
using test_support::Distance;
using test_support::ReadBackBuffer;
using test_support::Rgb;

class ProbingBlur : public JBlur {
public:
    std::function<void()> drawn;
    void Render() override {
        JBlur::Render();
        if (drawn) drawn();
    }
};

// Sets one "[key] value" line of a config.txt text.
inline void SetOption(std::string& config, const std::string& key, int value) {
    const size_t at = config.find("[" + key + "] ");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = config.find('\n', at);
    config.replace(at, end - at, "[" + key + "] " + std::to_string(value));
}

}  // namespace field_core_test
