// Data files the login and selection scenes cannot use as written (an empty or cut layout, a
// layout record of an unknown type, short slot places, a camera path that goes back in time or
// counts more keys than it holds) are named in the log; where the scene cannot go on, the start
// ends with the file named on standard error too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/log.h"
#include "scene/login_scene.h"
#include "scene/sel_char_scene.h"
#include "scene_fixture.h"
#include "support/log_capture.h"
#include "support/writers/layout_writers.h"

namespace scene_test {
namespace {

using test_support::LayoutRect;
using test_support::LayoutWriter;

// The sign-in button must stay the last record: the flipped-type case finds its target by
// measuring back from the end of these bytes.
std::vector<uint8_t> LoginLayout() {
    LayoutWriter w;
    w.Panel(kLoginForm, 0, -1, LayoutRect{0, 0, 300, 200}, 0xFFFFFFFF)
        .Edit(kLoginAccount, kLoginForm, LayoutRect{10, 10, 200, 20}, 40)
        .Edit(kLoginPassword, kLoginForm, LayoutRect{10, 40, 200, 20}, 40, {}, 1)
        .Button(kLoginSignIn, kLoginForm, -1, LayoutRect{10, 70, 80, 20}, 0xFFFFFFFF, "Sign in");
    return w.Bytes();
}

std::vector<uint8_t> SelectionLayout() {
    LayoutWriter w;
    w.Panel(kSelSelectionView, 0, -1, LayoutRect{0, 0, 1024, 768}, 0)
        .Button(kSelStart, 0, -1, LayoutRect{0, 0, 40, 20}, 0xFFFFFFFF, "Start");
    return w.Bytes();
}

// The layout with the type of its last record turned into one no layout knows.
std::vector<uint8_t> LastRecordFlipped(std::vector<uint8_t> layout, size_t last_record_at) {
    // One bit of the record's fourth byte changes. The length stays the same and the records
    // before it are untouched, so only the last one can be the cause of a refusal.
    layout[last_record_at + 3] ^= 0x40;
    return layout;
}

// A camera path of `times.size()` keys at these times, counting `count` keys.
std::vector<uint8_t> CameraPath(int32_t count, const std::vector<uint32_t>& times) {
    test_support::ByteWriter w;
    // The count is written as given, whatever number of keys follows. A key takes 32 bytes, 4 of
    // time and 28 of zeros, so CameraPath(4, {0, 1000}) promises four keys and holds 64 bytes of
    // them.
    w.I32(count);
    for (uint32_t t : times) {
        w.U32(t);
        w.Zeros(28);
    }
    return w.Data();
}

class UnusableFiles : public SceneFixture {
protected:
    // A case that stops early can leave a fatal report set; it is cleared before the fixture's own
    // teardown runs.
    void TearDown() override {
        ClearFatalReport();
        SceneFixture::TearDown();
    }
};

TEST_F(UnusableFiles, AreNamedInTheLogAndOnStandardErrorWhereTheStartEnds) {
    // The offset of the last record is the whole size less the size of a layout holding just that
    // button. The button's arguments must match those in LoginLayout, or the difference may miss
    // the record's start.
    const size_t login_last =
        LoginLayout().size() -
        LayoutWriter{}
            .Button(kLoginSignIn, kLoginForm, -1, LayoutRect{10, 70, 80, 20}, 0xFFFFFFFF, "Sign in")
            .Bytes()
            .size();
    const size_t selection_last =
        SelectionLayout().size() -
        LayoutWriter{}.Button(kSelStart, 0, -1, LayoutRect{0, 0, 40, 20}, 0xFFFFFFFF, "Start").Bytes().size();
    std::vector<uint8_t> cut_selection = SelectionLayout();
    // Seven bytes fewer leaves the cut inside the button record, not on a border between two
    // records.
    cut_selection.resize(cut_selection.size() - 7);
    // Each run builds its own scene and turns the result into "the start went on": true for any
    // non-zero return.
    const auto login = [] {
        JLoginScene scene;
        return scene.InitializeScene() != 0;
    };
    const auto selection = [] {
        JSelCharScene scene;
        return scene.InitializeScene() != 0;
    };
    // The loader's result is not looked at, so this run reports that it went on; the log line is
    // what the case proves.
    const auto slot_places = [] {
        JSelCharScene scene;
        scene.LoadSlotPositions();
        return true;
    };
    // The path is passed without its extension, while the case writes and expects
    // UI/SelCamAction.bin.
    const auto camera_path = [this] {
        scene().LoadCameraPath("UI/SelCamAction");
        return true;
    };
    struct Case {
        const char* name;
        const char* file;
        std::vector<uint8_t> bytes;
        std::function<bool()> run;
        bool ends;  // the start ends
        // Searched for as a part of the log, so it may stop before the reason. It spells the path
        // as the log does, which for the slot places means a backslash, unlike `file`.
        const char* named;
    } cases[] = {
        {"empty login layout",
         "UI/LoginScene0.bin",
         {},
         login,
         true,
         "UI/LoginScene0.bin: its content was refused"},
        {"login layout with a flipped record type", "UI/LoginScene0.bin",
         LastRecordFlipped(LoginLayout(), login_last), login, true,
         "UI/LoginScene0.bin: its content was refused, it holds a record of an unknown type"},
        {"empty selection layout",
         "UI/SelCharScene0.bin",
         {},
         selection,
         true,
         "UI/SelCharScene0.bin: its content was refused"},
        {"selection layout cut short", "UI/SelCharScene0.bin", cut_selection, selection, true,
         "UI/SelCharScene0.bin: its content was refused, it ends inside a record"},
        {"selection layout with a flipped record type", "UI/SelCharScene0.bin",
         LastRecordFlipped(SelectionLayout(), selection_last), selection, true,
         "UI/SelCharScene0.bin: its content was refused"},
        {"slot places cut short", "UI/SelPos.bin", std::vector<uint8_t>(50, 0), slot_places, false,
         "UI\\SelPos.bin: its content was refused, it holds 50 of 108 bytes"},
        {"camera path going back in time", "UI/SelCamAction.bin", CameraPath(3, {0, 5000, 1000}), camera_path,
         false, "UI/SelCamAction.bin: its content was refused, it has keys that go back in time"},
        {"camera path counting more keys than it holds", "UI/SelCamAction.bin", CameraPath(4, {0, 1000}),
         camera_path, false,
         "UI/SelCamAction.bin: its content was refused, it holds fewer keys than it counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report outlives a scene, so without this a case that ends the start would also mark
        // the next one.
        ClearFatalReport();
        ASSERT_TRUE(Write(c.file, c.bytes));
        test_support::LogCapture log;
        testing::internal::CaptureStderr();
        const bool went_on = c.run();
        // Fetching the text also ends the capture, which has to happen before the next round
        // starts a new one.
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.Lines().find(c.named), std::string::npos) << log.Lines();
        EXPECT_EQ(FatalReported(), c.ends);
        EXPECT_EQ(!went_on, c.ends);
        if (c.ends) {
            EXPECT_NE(errors.find(c.file), std::string::npos) << errors;
        }
        // Cases share the folder; a refused file left behind would still be there for the cases
        // after it.
        std::filesystem::remove(folder.Path() / c.file);
    }
}

}  // namespace
}  // namespace scene_test
