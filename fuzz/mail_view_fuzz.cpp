// The mail view message is outside input: the world scene runs headless with the mailbox and the
// reading window, and each input is the 693-byte mail record of a 0x3F18 view (shorter inputs end
// in zeros). The first byte picks a single-byte or a double-byte code page for the body's cut.
// After the view the reading window's attachments, the money and the delete are asked for.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "field/core/field_scene.h"
#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/text/code_page.h"
#include "support/writers/headless_world.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

using World = test_support::HeadlessWorld;

constexpr size_t kRecordSize = 693;
constexpr size_t kViewHead = 32;

template <typename T>
void Add(JFieldScene& scene, T* control, int id) {
    control->m_nId = id;
    scene.m_pControlContainer->AddControl(control);
}

void BuildMailControls(JFieldScene& scene) {
    for (int id : {17297, 17345, 17362}) Add(scene, new SPanel(0, 0, 0, 200, 200, 0xFFFFFFFF, 6, 0, 0), id);
    for (int id : {17350, 17352, 17354, 17358})
        Add(scene, new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id);
    Add(scene, new SListBox(-1, 16, 5, 0, 0, 300, 200, 0, 6, 1, 0, 0, -1, -1), 17355);
    Add(scene, new SGridBox(5, 1, 0, 0, 180, 36), 17356);
    auto* box = new SMessageBox(1, "", kBoxYesNo, 0, 0);
    Add(scene, box, 1);
    scene.m_pMessageBox = box;
}

World& TheWorld() {
    static World* world = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        auto* made = new World(fuzz_support::RecordingDevice());
        BuildMailControls(made->Scene());
        return made;
    }();
    return *world;
}

std::vector<uint8_t> ViewMessage(const uint8_t* pRecord, size_t nSize) {
    std::vector<uint8_t> message(kViewHead + kRecordSize, 0);
    const uint16_t size = static_cast<uint16_t>(message.size());
    const uint16_t type = 0x3F18;
    std::memcpy(message.data(), &size, sizeof(size));
    std::memcpy(message.data() + 6, &type, sizeof(type));
    std::memcpy(message.data() + kViewHead, pRecord, std::min(nSize, kRecordSize));
    return message;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (const char* body : {"first\\nsecond\\nthird", "one\ntwo\nthree\n", "\x81\\n\x82\\"}) {
        std::vector<uint8_t> seed(1 + kRecordSize, 0);
        seed[0] = static_cast<uint8_t>(seeds.size());
        seed[1] = 7;  // the key
        std::memcpy(seed.data() + 1 + 8, "Sender", 6);
        std::memcpy(seed.data() + 1 + 56, body, std::strlen(body));
        const uint16_t item = 30;
        std::memcpy(seed.data() + 1 + 588 + 20, &item, sizeof(item));
        const int32_t money = 1500;
        std::memcpy(seed.data() + 1 + 688, &money, sizeof(money));
        seed[1 + 692] = 1;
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
    platform::text::SetActiveCodePage((data[0] & 1) != 0 ? 932 : 1252);
    world.Deliver(ViewMessage(data + 1, size - 1));
    for (int cell = 0; cell < 5; ++cell) scene.AskTakeMailItem(cell);
    scene.AskTakeMailItem(data[0] >> 1);
    scene.SendMailTakeMoney();
    scene.SendMailDelete(data[0] >> 2);
    scene.OpenMailRow(data[0] % 9);
    platform::text::SetActiveCodePage(1252);
    return 0;
}
