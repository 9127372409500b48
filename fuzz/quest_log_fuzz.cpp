// The quest log file and the server's quest progress records are outside input, and the quest
// window, the tracker and the countdowns read them back: the world scene runs headless with the
// quest window's controls and a quest table of every kind of objective. The first byte picks the
// character slot (3 lies outside the file's parts) and whether the file is cut one byte short; the
// next 4756 bytes are the file; the rest is a run of 32-byte progress bodies, each delivered as a
// 0x3031 message. Between them the lists are refreshed in every mode, rows are clicked, frames run
// the countdowns and the log is written back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "base/login_state.h"
#include "data/quest_record.h"
#include "data/text_tables.h"
#include "field/core/field_scene.h"
#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "support/writers/headless_world.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

using World = test_support::HeadlessWorld;

constexpr size_t kFileSize = sizeof(QuestLogFile);
constexpr size_t kBodySize = 32;
constexpr const char* kFile = "UI\\QuestLog0000000001000.bin";

template <typename T>
void Add(JFieldScene& scene, T* control, int id) {
    control->m_nId = id;
    scene.m_pControlContainer->AddControl(control);
}

SListBox* NewList() {
    return new SListBox(-1, 128, 5, 0, 0, 300, 100, 0, 6, 1, 0, 0, -1, -1);
}

void BuildQuestControls(JFieldScene& scene) {
    for (int id : {12294, 12295, 12296, 12305, 8224, 12405}) Add(scene, NewList(), id);
    for (int id : {12297, 12375, 12406}) Add(scene, new SGridBox(6, 1, 0, 0, 282, 47), id);
    for (int id : {12299, 12301, 12408, 12410, 15377, 26625})
        Add(scene, new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id);
    for (int id : {12289, 12304, 12369, 12401, 13393, 15361})
        Add(scene, new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), id);
    auto* box = new SMessageBox(1, "", kBoxYesNo, 0, 0);
    Add(scene, box, 1);
    scene.m_pMessageBox = box;
}

// Quest n: a name, a level of either sign, a list byte, clear kinds 0 to 2 and rewards of kinds 0
// and 13 naming items in and out of the item table.
void FillQuestTable(std::vector<QuestRecord>& table) {
    for (size_t n = 0; n < table.size(); ++n) {
        QuestRecord& quest = table[n];
        std::snprintf(quest.szTitle, sizeof(quest.szTitle), "Quest %zu", n);
        quest.byLevel = static_cast<uint8_t>(n * 7);
        quest.byImportant = static_cast<uint8_t>(n * 3);
        quest.sSpeechAccept = static_cast<int16_t>(n % 5);
        for (int m = 0; m < kQuestClearCount; ++m) quest.Clear[m].nKind = static_cast<int32_t>((n + m) % 3);
        for (int r = 0; r < kQuestRewardCount; ++r) {
            quest.Reward[r].nKind = (n + r) % 2 == 0 ? 13 : 0;
            quest.Reward[r].Item.wItemId = static_cast<uint16_t>(n * 11 + r * 4099);
            quest.Reward[r].Item.dwCount = static_cast<uint32_t>(r * 5);
        }
    }
}

World& TheWorld() {
    static World* world = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        static std::vector<QuestRecord> table(kQuestRecordCount);
        FillQuestTable(table);
        g_pQuestTable = table.data();
        std::snprintf(g_szMonsterName[1], sizeof(g_szMonsterName[1]), "A rather long monster name");
        auto* made = new World(fuzz_support::RecordingDevice());
        BuildQuestControls(made->Scene());
        return made;
    }();
    return *world;
}

std::vector<uint8_t> Progress(std::span<const uint8_t> body) {
    std::vector<uint8_t> message(12 + kBodySize, 0);
    const uint16_t size = static_cast<uint16_t>(message.size());
    const uint16_t type = 0x3031;
    std::memcpy(message.data(), &size, sizeof(size));
    std::memcpy(message.data() + 6, &type, sizeof(type));
    std::memcpy(message.data() + 12, body.data(), std::min(body.size(), kBodySize));
    return message;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<uint8_t> file(kFileSize, 0);
    const int32_t owner = 1;
    std::memcpy(file.data() + 4356, &owner, sizeof(owner));
    const int16_t quest = 12;
    std::memcpy(file.data() + 12, &quest, sizeof(quest));
    const int32_t tracked = 12;
    std::memcpy(file.data() + 4360, &tracked, sizeof(tracked));
    std::vector<uint8_t> body(kBodySize, 0);
    body[0] = 20;  // quest 20
    body[2] = 44;  // a timed first objective
    body[3] = 89;  // two grouped ones
    body[4] = 89;
    body[12] = 5;  // required
    body[13] = 5;
    body[18] = 3;  // 3 seconds
    body[20] = 1;  // monster 1
    body[22] = 1;
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t head : {0, 1, 3}) {
        std::vector<uint8_t> seed{head};
        seed.insert(seed.end(), file.begin(), file.end());
        seed.insert(seed.end(), body.begin(), body.end());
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
    const size_t file = std::min(input.size(), kFileSize - (data[0] & 4 ? 1 : 0));
    platform::fs::WriteFile(kFile, input.first(file));
    g_nAccountNumber = 1;
    g_nServerGroup = 0;
    scene.m_cCharSlot = static_cast<int8_t>(data[0] % 4);
    scene.ReadQuestLog();
    scene.RefreshQuestList(1);
    for (size_t at = file; at < input.size(); at += kBodySize) {
        const std::span<const uint8_t> body = input.subspan(at, std::min(kBodySize, input.size() - at));
        world.Deliver(Progress(body));
        scene.m_nPendingRewardQuest = static_cast<int16_t>(body[0] | body.back() << 8);
        scene.ShowQuestRewardChoice();
        scene.OnRewardChoiceIcon(body.back() % 8);
        scene.FillQuestPreview(static_cast<int16_t>(body[0] | (body.size() > 1 ? body[1] : 0) << 8));
    }
    world.Step(1100);
    for (int mode = 0; mode < 4; ++mode) scene.RefreshQuestList(mode);
    for (int l = 0; l < 2; ++l) {
        if (auto* list = dynamic_cast<SListBox*>(scene.ControlById(12294 + l))) {
            list->m_nButtonState = 2;
            list->m_bClickedLeftEdge = static_cast<uint8_t>(data[0] >> 3 & 1);
        }
        scene.OnQuestListClick(l, data[0] >> 4, 1);
        scene.SelectQuestTab(l);
        scene.OnQuestAbandonButton();
    }
    world.Step(5000);
    scene.ToggleQuestWindow();
    scene.m_bQuestLogDirty = 1;
    scene.SaveQuestLog();
    return 0;
}
