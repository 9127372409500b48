// Reading back what the world scene drew, for the tests that play in the sample world: the blur's
// last frame step hands the picture over (its frame steps are virtual for the frame's tests), and a
// picture knows the camera it was drawn with, so a test probes where a world point lands.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "effect/jblur.h"
#include "support/screen_picture.h"

namespace field_core_test {

using Picture = test_support::ScreenPicture;
using test_support::Distance;
using test_support::ReadBackPicture;
using test_support::Rgb;

class ProbingBlur : public JBlur {
public:
    std::function<void()> drawn;
    void Render() override {
        JBlur::Render();
        if (drawn) drawn();
    }
};

}  // namespace field_core_test
