// The real client where its start cannot go on: with no display at all, and in a sample program
// folder that lacks a file of each kind it needs (or holds a damaged one). Each start ends by
// itself with a non-zero exit code, and says why on standard error and, once the log is open, in
// VeylClient.log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

using namespace std::chrono_literals;

namespace {

struct StartFailure {
    const char* name;
    // Spoils the sample folder (a file removed or damaged); none for the display case.
    std::function<void(const test_support::TempProgramFolder&)> spoil;
    std::vector<std::string> unset;  // names taken out of the client's environment
    const char* says;                // the line on standard error and in the log
    bool logged;                     // false: the start ends before the log opens
};

void Remove(const test_support::TempProgramFolder& folder, const char* relative) {
    std::filesystem::remove_all(folder.Path() / relative);
}

const StartFailure kCases[] = {
    {"NoDisplay",
     nullptr,
     {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
     "No window can be made: no display was found",
     true},
    {"ServerList", [](const auto& f) { Remove(f, "SL.bin"); }, {}, "SL.bin: missing", false},
    {"StartTable",
     [](const auto& f) { Remove(f, "ItemList0.bin"); },
     {},
     "ItemList0.bin: missing, BASE_ReadItemList failed and the start ends",
     true},
    {"InterfaceFolder", [](const auto& f) { Remove(f, "UI"); }, {}, "UI/loadtext.bin: missing", true},
    {"DamagedTable",
     [](const auto& f) { f.WriteText("UI/NM.bin", "garbage"); },
     {},
     "UI\\NM.bin: its content was refused, BASE_LoadNM failed and the start ends",
     true},
    {"DamagedShader",
     [](const auto& f) {
         f.Write("Shader/skinmesh5.bin", std::vector<uint8_t>{0x01, 0x01, 0xFE, 0xFF, 0, 0, 0, 0});
     },
     {},
     "Shader\\skinmesh5.bin: token 2: no end token",
     true},
    {"TextureList",
     [](const auto& f) { Remove(f, "Texture/MeshTextureList.bin"); },
     {},
     "Texture\\MeshTextureList.bin: missing, the model texture list failed",
     true},
    {"AnimationList",
     [](const auto& f) { Remove(f, "Ani/BoneAniList.bin"); },
     {},
     "Ani\\BoneAniList.bin: missing, the animation list failed and the loading ends",
     true},
    {"SoundList",
     [](const auto& f) { Remove(f, "Sound/EnvIndex.bin"); },
     {},
     "Sound\\EnvIndex.bin: missing, the sound lists failed",
     true},
    {"ZoneChecksums",
     [](const auto& f) { Remove(f, "Env/CData.bin"); },
     {},
     "Env\\CData.bin: the zone checksum table failed",
     true},
    {"LoginLayout",
     [](const auto& f) { Remove(f, "UI/LoginScene0.bin"); },
     {},
     "UI/LoginScene0.bin: missing, the login layout",
     true},
};

class ClientStartFailure : public ::testing::TestWithParam<StartFailure> {};

TEST_P(ClientStartFailure, EndsNonZeroAndSaysWhy) {
    const StartFailure& c = GetParam();
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    if (c.spoil) c.spoil(folder);

    const std::filesystem::path errors = folder.Path() / "stderr.txt";
    test_support::ChildSetup setup;
    // Its own runtime folder, so a client of another test run is no second instance of this one.
    setup.env = {"XDG_RUNTIME_DIR=" + folder.Path().string()};
    setup.unset = c.unset;
    setup.stderr_file = errors;
    test_support::ChildProcess client(VEYL_CLIENT_EXE, {}, folder.Path(), setup);
    ASSERT_TRUE(client.Started());
    // It ends by itself: a client that stays on (unseen, or at a dead end) fails here.
    auto code = client.WaitFor(90s);
    if (!code) client.Kill();
    ASSERT_TRUE(code.has_value()) << "the client did not end";
    EXPECT_NE(*code, 0);

    const std::string said = folder.ReadText("stderr.txt");
    EXPECT_NE(said.find(std::string("VeylClient: ") + c.says), std::string::npos) << said;
    if (c.logged) {
        const std::string log = folder.ReadText("VeylClient.log");
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
    } else {
        EXPECT_FALSE(folder.Exists("VeylClient.log"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClientStartFailure, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
