// An audio output kept until the program ends closes after every other static object is gone
// (the client's sound objects are globals): its closing must not touch freed state. The check is
// the sanitizer's at exit, once the test has handed the output to a global.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sound/mixer_output.h"

namespace {

// Made before any test runs, so destroyed after the output's shared state.
std::unique_ptr<platform::sound::MixerOutput> g_kept_to_exit;

TEST(MixerOutputExit, AnOutputHeldByAGlobalClosesAtExitWithoutTouchingFreedState) {
    g_kept_to_exit = platform::sound::MixerOutput::Open(22050, 50, 2);
    ASSERT_NE(g_kept_to_exit, nullptr);
    auto other = platform::sound::MixerOutput::Open(22050, 50, 1);
    ASSERT_NE(other, nullptr);
}

}  // namespace
