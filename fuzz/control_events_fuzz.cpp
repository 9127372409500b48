// What the player types into the world scene's windows is outside input, and so is any event code a
// list or grid reports for it: the input is a script of steps, each a control (one of the ids whose
// rows read typed text, rows or cells), a 32-bit event code and a text put into one of the inputs,
// run through the scene's whole control-event road. The own money, the windows' counters and the
// purposes the amount dialog and the message box hold come from the script too, so the amount
// checks meet the edges of their ranges.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/window/message_box.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

// The controls whose rows read what the script gives them.
constexpr int kControls[] = {
    10032, 10642, 10643, 10644, 9828,  10772, 10811, 10812, 10844, 11142, 11144, 11145, 11158, 11164, 17221,
    17223, 17224, 17269, 17303, 17311, 17312, 17317, 17319, 17359, 17943, 17944, 17945, 17963, 17968, 17998,
    18053, 18062, 18063, 18215, 18216, 18299, 18354, 18619, 18637, 18804, 18826, 18962, 19015, 19017, 19019,
    19020, 19048, 19235, 20480, 20484, 20487, 20490, 22452, 22453, 25861, 27029, 28697, 28849, 29021, 29049,
    29114, 29137, 29523, 29529, 29531, 29532, 29533, 29636, 9732,  24677, 24728, 1,     8324,  8336,  17243};
constexpr int kControlCount = static_cast<int>(sizeof(kControls) / sizeof(kControls[0]));
// The inputs a step's text goes into.
constexpr int kInputs[] = {10642, 17358, 17966, 18803, 19075, 20484, 17943, 8324, 17243};
constexpr int kInputCount = static_cast<int>(sizeof(kInputs) / sizeof(kInputs[0]));
constexpr int kLists[] = {10777, 11142, 17221, 17256, 17303, 18826, 19017, 19048, 25859, 29523, 29634, 17320};
constexpr int kGrids[] = {9828, 9732, 18619};
// The amount dialog's and the message box's purposes the head byte chooses from.
constexpr int kAmountPurposes[] = {12307, 8220,  29592, 9226,  10820, 12339, 13182, 18031, 12402, 12353,
                                   10768, 10819, 10822, 10824, 14858, 15921, 9743,  9812,  1};
constexpr int kBoxPurposes[] = {12307, 12317, 12353, 29605, 17356, 17362, 14165, 15756, 17328, 20192,
                                4142,  12546, 9738,  9844,  19016, 19046, 14942, 13182, 19736};

// No browser opens while fuzzing.
class NoBrowser : public platform::UrlOpener {
public:
    bool Open(std::string_view) override { return true; }
};

std::vector<std::vector<uint8_t>> Seeds() {
    auto step = [](int control, int32_t code, const std::string& text) {
        std::string s(1, static_cast<char>(control));
        s.append(reinterpret_cast<const char*>(&code), sizeof(code));
        s += static_cast<char>(text.size());
        s += text;
        return s;
    };
    const std::string scripts[] = {
        std::string(9, '\0') + step(0, 0, "1000") + step(2, 0, "") + step(1, 0, "-5"),
        std::string("\x40\x42\x0F\0\0\0\0\0\x03", 9) + step(23, 0, "1,000,000") + step(4, 3, "") +
            step(4, -1, "") + step(40, 200, "99999999999999999999"),
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F\x18", 9) + step(17, 0, "") + step(27, 0, "2147483648") +
            step(63, 0, "") + step(60, 0, ""),
    };
    return fuzz_support::SeedsFromTexts(scripts);
}

JFieldScene& World() {
    static JFieldScene* world = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        static NoBrowser browser;
        platform::SetUrlOpener(&browser);
        OwnCharacterId = 5;
        auto* manager = new ObjectManager;
        std::atexit([] { delete g_pObjectManager; });
        manager->SetCurrentState(kSceneField, 0, 0);
        auto* scene = dynamic_cast<JFieldScene*>(g_pCurrentScene.load());
        if (scene == nullptr) std::abort();
        static EventTranslator translator;
        SControlContainer* container = scene->m_pControlContainer;
        auto add = [container](SControl* control, int id) {
            control->m_nId = id;
            container->AddControl(control);
        };
        for (int id : kInputs)
            add(new SEditableText(-1, "", 32, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id);
        for (int id : kLists) {
            auto* list = new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1);
            for (int row = 0; row < 3; ++row)
                list->AddItem(new SListBoxItem("row", 0xFFFFFFFF, 0, 0, 0, 100, 16, 0, 0, 0));
            add(list, id);
        }
        for (int id : kGrids) add(new SGridBox(5, 2, 0, 0, 100, 40), id);
        for (int id : {10641, 10810, 18823, 11152, 18800, 24676, 24725, 29525, 17345, 17297})
            add(new SPanel(0, 0, 0, 40, 40, 0xFFFFFFFF, 6, 0, 0), id);
        for (int id : {17350, 17352, 11143, 29527, 17474})
            add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id);
        return scene;
    }();
    return *world;
}

template <typename T>
T Read(const uint8_t* data) {
    T value;
    std::memcpy(&value, data, sizeof(value));
    return value;
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The head: the own money (64-bit) and a byte that fills the windows' counters.
    if (size < 9) return 0;
    JFieldScene& world = World();
    world.OwnRecord().llMoney = Read<int64_t>(data);
    const uint8_t fill = data[8];
    world.m_llAuctionMoney = static_cast<int64_t>(fill) * 100000000 - 1;
    world.m_nSaleTotal = fill * 7;
    world.m_nSalePage = fill % 5;
    world.m_nPuzzleExchangeMax = fill;
    world.m_nPuzzleExchangeMode = fill % 3;
    world.m_sCountChoice = static_cast<int16_t>(fill % 8);
    world.m_nPreviewBagSlot = fill % 100 - 10;
    world.m_nConvertCoreSlots[0] = fill % 2 == 0 ? 1 : -1;
    world.m_ConvertCoreResult.byRefine = fill;
    world.m_nPuzzleCouponCounts[fill % 24] = fill;
    world.m_AmountDialog.nPurpose = kAmountPurposes[fill % std::size(kAmountPurposes)];
    world.m_AmountDialog.nArg1 = fill % 100 - 10;
    world.m_AmountDialog.nArg2 = fill % 8;
    world.m_AmountDialog.nMaximum = fill % 30 - 5;
    world.m_nKeptFriendEntry = fill % 60 - 5;
    world.m_nItemUseSlot = fill % 100 - 10;
    if (world.m_pMessageBox != nullptr) {
        world.m_pMessageBox->SetPurpose(kBoxPurposes[fill % std::size(kBoxPurposes)]);
        world.m_pMessageBox->m_nValue = fill % 100 - 10;
        world.m_nMessageBoxValue2 = fill % 90 - 5;
    }
    for (int id : kGrids) {
        if (auto* grid = dynamic_cast<SGridBox*>(world.ControlById(id))) grid->m_nLastAction = fill % 6;
    }
    for (int id : kLists) {
        if (auto* list = dynamic_cast<SListBox*>(world.ControlById(id))) {
            list->m_nButtonState = fill % 7;
            list->m_nSelection = fill % 5 - 1;
        }
    }
    // The steps: a control, an event code and a text for one of the inputs.
    size_t at = 9;
    while (at + 6 <= size) {
        const int control = kControls[data[at] % kControlCount];
        const int32_t code = Read<int32_t>(data + at + 1);
        const size_t length = data[at + 5];
        at += 6;
        const size_t taken = length < size - at ? length : size - at;
        std::string text(reinterpret_cast<const char*>(data + at), taken);
        at += taken;
        if (auto* input = dynamic_cast<SText*>(world.ControlById(kInputs[control % kInputCount])))
            input->SetText(text.c_str());
        world.OnControlEvent(control, code);
    }
    return 0;
}
