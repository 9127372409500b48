// The auto-hunting settings file and its help texts are outside input, and so are the server's
// hunting-state answers: the world scene runs headless with the hunting window's controls. The
// first byte picks whether the settings file is cut one byte short and whether no-attack mode is
// forced; the next 180 bytes are the settings file, the next 3840 the help file "UI\AHTT.bin";
// the rest is a run of 16-byte answer bodies, each delivered as a 0x3097 message of 28 bytes (or
// of another size when the body's first byte says so). Between them the window is read, saved,
// reset and paged, and frames run the hunt.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "base/login_state.h"
#include "data/text_tables.h"
#include "field/core/field_scene.h"
#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "navigation/auto_hunt_settings.h"
#include "navigation/auto_hunting.h"
#include "platform/fs/path_resolver.h"
#include "support/writers/headless_world.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

using World = test_support::HeadlessWorld;

constexpr size_t kFileSize = sizeof(AutoHuntSettings);
constexpr size_t kHelpSize = kHuntHelpTexts * kHuntHelpTextSize;
constexpr size_t kBodySize = 16;
constexpr const char* kFile = "UI\\AHI-001000000000100.bin";

template <typename T>
void Add(JFieldScene& scene, T* control, int id) {
    control->m_nId = id;
    scene.m_pControlContainer->AddControl(control);
}

void BuildHuntingControls(JFieldScene& scene) {
    for (int id : {24960, 25456, 24966, 24967, 24968, 25023, 25083})
        Add(scene, new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), id);
    for (int id : {24963, 24964, 24965, 24970, 25461, 24973, 25002})
        Add(scene, new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), id);
    std::vector<int> edits = {25011, 25012, 25243, 25244, 25030, 25035,
                              25275, 25276, 25277, 25292, 25293, 25294};
    for (int id = 25073; id <= 25082; ++id) edits.push_back(id);
    for (int id = 25168; id <= 25172; ++id) edits.push_back(id);
    for (int id : edits)
        Add(scene, new SEditableText(-1, "", 32, 0, 0xFFFFFFFF, 0, 0, 50, 14, 0, 0, 0, 0), id);
    std::vector<int> grids = {25245, 25246, 24987, 25269, 25270, 25271, 25286, 25287, 25288};
    for (int id = 25013; id <= 25018; ++id) grids.push_back(id);
    for (int id = 25057; id <= 25066; ++id) grids.push_back(id);
    for (int id = 25152; id <= 25156; ++id) grids.push_back(id);
    for (int id : grids) Add(scene, new SGridBox(1, 1, 0, 0, 47, 47), id);
    for (int id : {25027, 25084, 25037, 8224})
        Add(scene, new SListBox(-1, 64, 7, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1), id);
    for (int id : {24989, 24991, 25026})
        Add(scene, new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id);
}

World& TheWorld() {
    static World* world = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        std::snprintf(g_szMonsterName[1], sizeof(g_szMonsterName[1]), "Wolf");
        std::snprintf(g_szMonsterName[4095], sizeof(g_szMonsterName[4095]), "Last wolf");
        auto* made = new World(fuzz_support::RecordingDevice());
        BuildHuntingControls(made->Scene());
        return made;
    }();
    return *world;
}

std::vector<uint8_t> StateAnswer(std::span<const uint8_t> body) {
    std::vector<uint8_t> message(28, 0);
    const uint16_t size = body.empty() || body[0] != 0xFF ? 28 : 27;
    const uint16_t type = 0x3097;
    std::memcpy(message.data(), &size, sizeof(size));
    std::memcpy(message.data() + 6, &type, sizeof(type));
    std::memcpy(message.data() + 12, body.data(), std::min(body.size(), kBodySize));
    return message;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    AutoHuntSettings settings;
    ClearAutoHuntSettings(&settings);
    settings.byHpThreshold = 70;
    settings.byMpThreshold = 70;
    settings.byHalfSize = 20;
    settings.sExcludedNames[0] = 1;
    settings.sSkills[0] = 689;
    settings.sSkillIntervals[0] = 3;
    settings.sStopItem = 4521;
    std::vector<uint8_t> file(kFileSize);
    std::memcpy(file.data(), &settings, kFileSize);
    std::vector<uint8_t> help(kHelpSize, 'a');
    const int32_t answers[2][4] = {{1, 600, 60, 0}, {0, 0, 0, 82800}};
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t head : {0, 1, 2}) {
        std::vector<uint8_t> seed{head};
        seed.insert(seed.end(), file.begin(), file.end());
        seed.insert(seed.end(), help.begin(), help.end());
        const auto* bytes = reinterpret_cast<const uint8_t*>(answers);
        seed.insert(seed.end(), bytes, bytes + sizeof(answers));
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::RecordingRun recording_run;
    if (size == 0) return 0;
    World& world = TheWorld();
    JFieldScene& scene = world.Scene();
    const std::span<const uint8_t> input(data + 1, size - 1);
    const size_t file = std::min(input.size(), kFileSize - (data[0] & 1 ? 1 : 0));
    platform::fs::WriteFile(kFile, input.first(file));
    const size_t help = std::min(input.size() - file, kHelpSize);
    platform::fs::WriteFile("UI\\AHTT.bin", input.subspan(file, help));
    g_nAccountNumber = 1;
    g_nSelectedSlot = 0;
    g_nServerGroup = 0;
    // A fresh object reads the file at its first opening.
    delete scene.m_pAutoHunting;
    auto* hunting = new AutoHunting(&scene);
    scene.m_pAutoHunting = hunting;
    hunting->Show(1);
    if (data[0] & 2) hunting->m_Settings.byFlags |= kHuntNoAttack;
    for (size_t at = file + help; at < input.size(); at += kBodySize) {
        const std::span<const uint8_t> body = input.subspan(at, std::min(kBodySize, input.size() - at));
        world.Deliver(StateAnswer(body));
        world.Step(160);
        hunting->OnEvent(25298 + body.back() % 16, 0);
        hunting->SelectPage(body.back() % 3);
    }
    world.Step(7000);
    hunting->ReadWindow(1);
    hunting->SaveSettings();
    hunting->ResetSettings(data[0] >> 2 & 1);
    hunting->Show(0);
    return 0;
}
