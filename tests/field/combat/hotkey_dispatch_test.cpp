// The hot-key dispatch: which entry a key press reaches (the table's order, the keypad keys), what
// holds keys off, the key capture of the key-settings window, and the observer camera keys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat_fixture.h"
#include "data/battle_tables.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "scene/cmsgbox.h"
#include "ui/seditable_text.h"

namespace field_combat_test {
namespace {

// Records what the keys reach.
class HotKeyScene : public JFieldScene {
public:
    // The overrides replace the real actions with a line of text, so a test can compare which
    // action ran, with which number and in which order. Those that return a value return 1 through
    // Note.
    int ActivateQuickSlot(int nSlot) override { return Note("slot " + std::to_string(nSlot)); }
    int ToggleInventoryWindow() override { return Note("inventory"); }
    int ToggleCharacterWindow() override { return Note("character"); }
    void ToggleHudButton8242() override { Note("8242"); }
    int MarkPartyTarget(int nMark) override { return Note("mark " + std::to_string(nMark)); }
    void SelectPartyMemberRow(int nRow) override { Note("row " + std::to_string(nRow)); }
    void UpdateHotKeyCaption(int nEntry) override { Note("caption " + std::to_string(nEntry)); }
    int SetKeyBindingRow(int nRow, uint16_t wCode) override {
        return Note("row " + std::to_string(nRow) + " = " + std::to_string(wCode));
    }
    int Note(const std::string& line) {
        calls.push_back(line);
        return 1;
    }
    std::vector<std::string> calls;
};

// Gives each test an empty key table and a scene that records its calls. A test binds entries,
// presses keys and then takes the recorded calls.
class HotKeyTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        translator = std::make_unique<EventTranslator>();
        // Clears the bindings so that a key reaches only the entries a test binds itself, apart
        // from the keypad keys, which work unbound.
        std::memset(translator->m_HotKey, 0, sizeof(translator->m_HotKey));
        keys = ReplaceScene(new HotKeyScene);
    }
    void TearDown() override {
        translator.reset();
        // Both globals change how keys are handled, so they go back to 0 before the next test.
        g_bObserverMode = 0;
        g_nEdition = 0;
        CombatTest::TearDown();
    }
    void Bind(int entry, int key, int modifier = kModifierNone) {
        translator->m_HotKey[entry].byKey = static_cast<uint8_t>(key);
        translator->m_HotKey[entry].byModifier = static_cast<uint8_t>(modifier);
    }
    // ProcessHotKey is given the key alone and takes the modifier from the translator, so the
    // modifier has to be set first.
    int Press(int key, int modifier = kModifierNone) {
        translator->m_nModifier = modifier;
        return keys->ProcessHotKey(key);
    }
    // Hands over the calls and leaves the list empty, so each check sees only what happened since
    // the previous one.
    std::vector<std::string> Calls() { return std::exchange(keys->calls, {}); }

    std::unique_ptr<EventTranslator> translator;
    HotKeyScene* keys = nullptr;
};

using Lines = std::vector<std::string>;

// An entry answers only if both key and modifier match. Table order is not the order of the entry
// numbers: with 65 and 67 on the same key, 67 wins. Numbers passed on are offsets in a group:
// entry 58 is quick slot 58 - 27 = 31. Entry 8, and the mount entry 6 on foot, let the search go
// on to a later entry with the same key.
TEST_F(HotKeyTest, AKeyReachesTheFirstEntryInTableOrderAndTheKeypadWorksUnbound) {
    struct Binding {
        int entry, key, modifier;
    };
    const struct {
        const char* name;
        std::vector<Binding> bindings;
        int key, modifier, result;
        Lines calls;
    } cases[] = {
        {"one entry", {{67, 'I', kModifierCtrl}}, 'I', kModifierCtrl, 1, {"inventory"}},
        {"another modifier", {{67, 'I', kModifierCtrl}}, 'I', kModifierShift, 0, {}},
        {"the earlier of two", {{65, 'I', 1}, {67, 'I', 1}}, 'I', 1, 1, {"inventory"}},
        {"entry 8 goes on", {{8, 'R', 1}, {65, 'R', 1}}, 'R', 1, 1, {"8242", "character"}},
        {"a party row", {{15, 'P', 1}}, 'P', 1, 1, {"row 1"}},
        {"quick slot 31", {{58, 'Z', 1}}, 'Z', 1, 1, {"slot 31"}},
        {"party mark 7", {{26, 'M', 1}}, 'M', 1, 1, {"mark 7"}},
        {"keypad 3 unbound", {}, 99, 1, 1, {"slot 2"}},
        {"keypad 3 with Alt", {}, 99, kModifierAlt, 0, {}},
        {"keypad 3 bound elsewhere wins", {{65, 99, 1}}, 99, 1, 1, {"character"}},
        {"movement keys are not dispatched", {{0, 'W', 1}}, 'W', 1, 0, {}},
        {"the mount key on foot goes on", {{6, ' ', 1}, {27, ' ', 1}}, ' ', 1, 1, {"slot 0"}},
        {"the mount key on foot alone", {{6, ' ', 1}}, ' ', 1, 0, {}},
    };
    for (const auto& c : cases) {
        std::memset(translator->m_HotKey, 0, sizeof(translator->m_HotKey));
        // Entry 8 has a time limit; clearing it keeps an earlier press from holding this case off.
        keys->m_dwHotKey8NextTime = 0;
        for (const Binding& b : c.bindings) Bind(b.entry, b.key, b.modifier);
        EXPECT_EQ(Press(c.key, c.modifier), c.result) << c.name;
        EXPECT_EQ(Calls(), c.calls) << c.name;
    }
}

// A held-off key still returns 1, the same as a dispatched one, so the return value cannot tell
// the two apart. The list of calls does.
TEST_F(HotKeyTest, KeysAreHeldOffWhileTypingWaitingOrTalking) {
    Bind(27, '1');
    auto* edit = AddControl(new SEditableText(-1, "", 32, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 8195);
    keys->m_pControlContainer->SetFocus(edit);
    EXPECT_EQ(Press('1'), 1);
    keys->m_pControlContainer->SetFocus(nullptr);
    keys->m_bEntryWait = 1;
    EXPECT_EQ(Press('1'), 1);
    keys->m_bEntryWait = 0;
    g_bCinematic = 1;
    EXPECT_EQ(Press('1'), 1);
    g_bCinematic = 0;
    // Covers the three presses above together; the next press shows that the key works once
    // nothing holds it off.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Press('1'), 1);
    EXPECT_EQ(Calls(), Lines{"slot 0"});
}

// Measured from the first press, a second one at 999 ms is dropped. The next accepted press comes
// at exactly 1000 ms, or at 2000 ms in edition 5, so the end of the interval already counts as
// free.
TEST_F(HotKeyTest, TheAutoRunEntryTogglesOncePerSecondAndEveryTwoSecondsInEdition5) {
    Bind(8, 'R');
    for (const int edition : {0, 5}) {
        g_nEdition = edition;
        keys->m_dwHotKey8NextTime = 0;
        Press('R');
        Advance(999);
        Press('R');
        EXPECT_EQ(Calls(), Lines{"8242"}) << edition;
        // The 999 ms already passed are part of the wait: 999 + 1 = 1000, and 999 + 1001 = 2000.
        Advance(edition == 5 ? 1001 : 1);
        Press('R');
        EXPECT_EQ(Calls(), Lines{"8242"}) << edition;
        // One millisecond short of the interval, now counted from the second accepted press.
        Advance(edition == 5 ? 1999 : 999);
        Press('R');
        EXPECT_TRUE(Calls().empty()) << edition;
        Advance(5000);
    }
}

// m_sHotKeyCaptureMarks[0] holds the entry waiting for a key and [1] the entry already using the
// chosen key, with -1 for none. A refused key leaves the capture open, a free key ends it, and a
// key in use fills the second mark.
TEST_F(HotKeyTest, TheCaptureRefusesModifiedMoveKeysAndNamelessKeysAndAsksBeforeASwap) {
    auto start = [&](int entry) {
        keys->m_sHotKeyCaptureMarks[0] = static_cast<int16_t>(entry);
        keys->m_sHotKeyCaptureMarks[1] = -1;
    };
    // No capture, or the input method's placeholder key: the translator goes on.
    EXPECT_EQ(keys->OnHotKeyCapture('W', kModifierNone), 0);
    // Entry 2 is one of the movement entries, which take no modifier: W with Ctrl is refused
    // below.
    start(2);
    EXPECT_EQ(keys->OnHotKeyCapture(229, kModifierNone), 0);

    EXPECT_EQ(keys->OnHotKeyCapture('W', kModifierCtrl), 1);
    EXPECT_EQ(Notice(), "T1374");
    EXPECT_EQ(keys->m_sHotKeyCaptureMarks[0], 2);
    ForgetNotice();
    EXPECT_EQ(keys->OnHotKeyCapture(0xFF, kModifierNone), 1);
    EXPECT_EQ(Notice(), "T1373");

    // A free key is written into the row and the table at once.
    start(30);
    ASSERT_EQ(keys->OnHotKeyCapture('K', kModifierAlt), 1);
    EXPECT_EQ(translator->m_HotKey[30].byKey, 'K');
    EXPECT_EQ(translator->m_HotKey[30].byModifier, kModifierAlt);
    // The row is the entry number less 27, so entry 30 is row 3. The code passed on holds the key
    // in the low byte and the modifier in the byte above; the shift binds tighter than the OR.
    EXPECT_EQ(Calls(), (Lines{"row 3 = " + std::to_string('K' | kModifierAlt << 8), "caption 30"}));
    EXPECT_EQ(keys->m_sHotKeyCaptureMarks[0], -1);

    // A key another entry holds: nothing changes until the swap box is answered.
    Bind(67, 'I');
    start(30);
    ASSERT_EQ(keys->OnHotKeyCapture('I', kModifierNone), 1);
    EXPECT_EQ(keys->m_sHotKeyCaptureMarks[1], 67);
    EXPECT_EQ(translator->m_HotKey[30].byKey, 'K');
    EXPECT_EQ(translator->m_HotKey[67].byKey, 'I');
    // The two entries of the pending swap are kept here while both bindings stay as they were.
    EXPECT_EQ(keys->m_RequestInputs.nHotKeyTarget, 30);
    EXPECT_EQ(keys->m_RequestInputs.nHotKeySource, 67);
    // While the question is open the capture takes no other key.
    EXPECT_EQ(keys->OnHotKeyCapture('J', kModifierNone), 0);
}

// The preset is found in two steps. The battle room kind picks the g_Battlefield record with that
// nNumber, or record 0 if none has it. The observer slot then indexes nField36, whose value is
// looked up among the camera records by byMapKey. The presets stand at places 2 and 9 under the
// keys 3 and 5, so using the key as an index would fail.
TEST_F(HotKeyTest, ObserverKeysPlaceTheCameraAtTheBattlefieldsPreset) {
    JCamera* camera = g_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    std::memset(g_Battlefield, 0, sizeof(g_Battlefield));
    g_Battlefield[0].nNumber = 7;
    g_Battlefield[0].nField36[0] = 3;  // record 0, slot 0: preset 3
    g_Battlefield[1].nNumber = 9;
    g_Battlefield[1].nField36[1] = 5;
    BFCamRecord& three = keys->m_BFCamRecords[2];
    three.byMapKey = 3;
    // The point that the key c selects: a position followed by the angles, the first of which
    // becomes the yaw.
    three.Points[2] = {{10, 20, 30}, {0.5f, 0.25f}};
    three.fDefaultPoint[0] = 1;
    // This is the bit pattern of 1.0f; a numeric conversion from the integer would give a very
    // different float in m_fFreeBox.
    three.nCameraValues[0] = 0x3F800000;  // copied bit for bit
    BFCamRecord& five = keys->m_BFCamRecords[9];
    five.byMapKey = 5;
    five.fDefaultPoint[0] = 55;

    EXPECT_EQ(keys->OnObserverKey(-1), 0) << "only in observer mode";
    g_bObserverMode = 1;
    keys->m_nBattleRoomKind = 42;  // no record of that kind: record 0
    keys->m_nObserverSlot = 0;
    EXPECT_EQ(keys->OnObserverKey('c'), 1);
    EXPECT_EQ(camera->m_vEye.x, 10);
    EXPECT_EQ(camera->m_vEye.z, 30);
    EXPECT_EQ(camera->m_fYaw, 0.5f);
    EXPECT_EQ(camera->m_bFreeMode, 1);
    EXPECT_EQ(camera->m_fFreeBox[0], 1.0f);
    // The code -1 asks for the preset's default point, whose x is 1 here.
    EXPECT_EQ(keys->OnObserverKey(-1), 1);
    EXPECT_EQ(camera->m_vEye.x, 1);
    EXPECT_EQ(keys->OnObserverKey('z'), 1) << "no position, the camera stays";
    EXPECT_EQ(camera->m_vEye.x, 1);

    // Kind 9 matches record 1, where slot 1 names preset 5 and so the default x of 55.
    keys->m_nBattleRoomKind = 9;
    keys->m_nObserverSlot = 1;
    EXPECT_EQ(keys->OnObserverKey(-1), 1);
    EXPECT_EQ(camera->m_vEye.x, 55);
    g_Battlefield[1].nField36[2] = 99;
    keys->m_nObserverSlot = 2;
    EXPECT_EQ(keys->OnObserverKey(-1), 0) << "no preset 99 in the file";
    // A slot far outside nField36 must be refused before it is used as an index.
    keys->m_nObserverSlot = 1000;
    EXPECT_EQ(keys->OnObserverKey(-1), 0);
    // In observer mode the dispatcher hands every key to the camera and passes it on.
    Bind(27, 'c');
    EXPECT_EQ(Press('c'), 0);
    EXPECT_TRUE(Calls().empty());
    // The battlefield table is global, unlike the camera records, which belong to the scene.
    std::memset(g_Battlefield, 0, sizeof(g_Battlefield));
}

}  // namespace
}  // namespace field_combat_test
