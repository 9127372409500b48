// The character-selection scene: the slot labels, the PIN flows as the server sees them, entering
// the world with the enter-world data, creation, deletion and rename, the story, and the messages
// too short to be read.
#include <cmath>
#include <cstring>

#include "base/timer_manager.h"
#include "data/exp_tables.h"
#include "data/skill_sets.h"
#include "frame/object_manager.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "sel_char_fixture.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"

namespace scene_test {
namespace {

// Offsets count from the start of the frame, so the 12-byte header is included and a message's
// first own field is at 12. memcpy lets the offset be unaligned; the frame must hold at least
// offset + 4 bytes.
int32_t Int32At(const test_support::PeerFrame& frame, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, frame.plain.data() + offset, 4);
    return value;
}

// Takes exactly four characters because the PIN fields carry no terminator: in the enter-world
// request the fields at 20 and 24 touch, and reading to a zero would run from one into the other.
std::string PinAt(const test_support::PeerFrame& frame, size_t offset) {
    return std::string(reinterpret_cast<const char*>(frame.plain.data() + offset), 4);
}

TEST(SelCharRules, LatencyAllowanceAndIdRanges) {
    // The rows pin the floor of 150 (40 and 70), a value in between (80 gives 170) and the ceiling
    // of 200 (120). A negative round trip gives 0 instead of the floor, and INT64_MAX must still
    // end at the ceiling, so the calculation may not overflow on the way.
    const struct {
        int64_t round_trip;
        int32_t allowance;
    } cases[] = {{40, 150}, {120, 200}, {-1, 0}, {70, 150}, {80, 170}, {INT64_MAX, 200}};
    for (const auto& c : cases) EXPECT_EQ(LatencyAllowanceFor(c.round_trip), c.allowance) << c.round_trip;

    // The ids stand on both sides of each limit: 2047 is the last player, 2048 the first monster
    // or NPC, 10239 the last id below the prans and 10240 the first pran.
    JHuman human;
    human.m_nId = 2047;
    EXPECT_TRUE(human.IsPlayer() && !human.IsMonsterOrNpc());
    human.m_nId = 2048;
    EXPECT_TRUE(!human.IsPlayer() && human.IsMonsterOrNpc() && !human.IsPran());
    human.m_nId = 10239;
    EXPECT_TRUE(human.IsMonsterOrNpc() && !human.IsPran());
    human.m_nId = 10240;
    EXPECT_TRUE(human.IsPran());
}

TEST(SelCharRules, HairAndFaceStepsWrap) {
    // Stepping wraps at both ends, 7720 to 7700 and back. The ids have gaps, so a step is not plus
    // one: 7705 is followed by 7709.
    EXPECT_EQ(StepHairStyle(7720, 1), 7700);
    EXPECT_EQ(StepHairStyle(7700, -1), 7720);
    EXPECT_EQ(StepHairStyle(7705, 1), 7709);
    EXPECT_EQ(HairStyleNumber(7723), 6);
    // With 1 as the second argument the faces run from 20 to 24 and wrap both ways, while the
    // number shown to the player counts from 1.
    EXPECT_EQ(StepFace(24, 1, 1), 20);
    EXPECT_EQ(StepFace(20, 1, -1), 24);
    EXPECT_EQ(FaceNumber(20, 1), 1);
    // A placeholder needs both the leading dash and a short name: "-abcd" has the dash but is too
    // long, "ab" is short but has no dash.
    EXPECT_TRUE(IsPlaceholderName("-ab"));
    EXPECT_FALSE(IsPlaceholderName("-abcd"));
    EXPECT_FALSE(IsPlaceholderName("ab"));
}

TEST_F(SelCharTest, SlotLabelsAndTheCreateFrame) {
    // The time is handed to DeletionLabel, so the expected texts do not depend on the day the test
    // runs.
    const int64_t now = 1'800'000'000;
    CharacterListEntry entry{};
    // Row 1201 gets a readable word because the label joins it with the date; the other labels are
    // compared by their row's text, such as T1207.
    std::memset(StrDefTable[1201], 0, kStrDefLength);
    std::snprintf(StrDefTable[1201], kStrDefLength, "Deleted");
    entry.nDeleteTime = static_cast<int32_t>(now - 1);
    EXPECT_STREQ(DeletionLabel(entry, now).szText, "T1207");
    entry.nDeleteTime = static_cast<int32_t>(now + 3600);
    // The tests run with TZ=UTC: 2027-01-15 08:00 + one hour.
    EXPECT_STREQ(DeletionLabel(entry, now).szText, "Deleted : 2027/01/15 9:00");
    // Zero means that no deletion is pending, not a moment long past. If it were compared with now
    // like the value above, the label would be T1207 again and the PIN failures would never show.
    entry.nDeleteTime = 0;
    entry.cPinFailures = 3;
    EXPECT_STREQ(DeletionLabel(entry, now).szText, "T861");
    EXPECT_EQ(DeletionLabel(entry, now).dwColor, 0xFFFF0000u);
    // The edition moves the limit for wrong PINs: three failures already give a label under
    // edition 0, but none under edition 6, where five do, with a text of their own.
    g_nEdition = 6;
    EXPECT_STREQ(DeletionLabel(entry, now).szText, "");
    entry.cPinFailures = 5;
    EXPECT_STREQ(DeletionLabel(entry, now).szText, "T1912");
    // The edition is a global, so it goes back to 0 before the scene below is built.
    g_nEdition = 0;

    JSelCharScene& sel = Enter({{"Anna"}, {"Bert"}, {"Cora"}});
    EXPECT_FALSE(sel.Shown(kSelCreateFrame)) << "three used slots";
    EXPECT_NE(sel.Model(kSlotModel0 + 1)->m_sSkinType, kFreeSkinType);
    EXPECT_EQ(g_nAccountNumber, 77);
    // A new list with slot 1 empty takes its model away and shows the frame.
    ASSERT_EQ(Receive(CharacterList(77, {{"Anna"}, {""}, {"Cora"}})), 1);
    // The slot keeps its model object, and the skin type marks it as free. Code that looks for an
    // empty slot must compare the type and not expect a null pointer.
    EXPECT_EQ(sel.Model(kSlotModel0 + 1)->m_sSkinType, kFreeSkinType);
    EXPECT_TRUE(sel.Shown(kSelCreateFrame));
}

// A slot's character faces the way its place says and stands upright.
TEST_F(SelCharTest, TheSlotModelsFaceTheirPlacesAndStandUpright) {
    // Nine places of three floats each, 108 bytes. Slot n takes row 6 + n, and the third float of
    // the row is the angle it faces. The two angles differ, so swapped rows would be noticed.
    float places[9][3] = {};
    places[6][2] = 1.0f;  // slot 0
    places[7][2] = 2.5f;  // slot 1
    std::vector<uint8_t> bytes(sizeof(places));
    std::memcpy(bytes.data(), places, sizeof(places));
    // The file has to be in place before Enter, which builds the scene that places the models.
    ASSERT_TRUE(Write("UI/SelPos.bin", bytes));
    JSelCharScene& sel = Enter({{"Anna"}, {"Bert"}, {""}});
    for (int slot : {0, 1}) {
        const JHuman* model = sel.Model(kSlotModel0 + slot);
        ASSERT_NE(model, nullptr);
        EXPECT_NEAR(model->Facing(), places[6 + slot][2], 1e-5f) << slot;
        // The facing belongs to another axis: an angle stored in the first component would tilt
        // the model instead of turning it.
        EXPECT_FLOAT_EQ(model->m_vAngle[0], 0.0f) << "slot " << slot << " is not tipped over";
    }
}

// The selected character's panel: its texts, the four attribute texts before the bottom bar's panel.
TEST_F(SelCharTest, TheCharacterPanelShowsTheSelectedEntry) {
    // Class value 21 must be looked up in row 59 + 1 + 3 * 2 = 66; a label of its own in that row
    // shows that the panel reads this one.
    std::snprintf(StrDefTable[59 + 1 + 3 * 2], kStrDefLength, "Class21");
    // MaxLevel is a global, raised here well above the level under test and put back on the last
    // line. The checks in between are EXPECTs, which carry on after a failure; an ASSERT would
    // return early and leave 99 for the following tests.
    const int saved_cap = MaxLevel;
    MaxLevel = 99;
    std::vector<uint8_t> list = CharacterList(77, {{"Anna", 21, 1234567}});
    // The level, money and attributes are written straight into the message bytes, so this test
    // fills CharacterListRecord itself instead of calling Enter. The copy must come before
    // SwitchTo, since the scene takes its entries from that record.
    auto* record = reinterpret_cast<MSG_CharacterList*>(list.data());
    record->Entries[0].sLevel = 41;
    record->Entries[0].llMoney = 9876543;
    // All five attributes get different values, 11 to 15, although the panel shows four. If the
    // fifth were written too, its 15 could turn up in the bottom bar's panel, which is checked
    // last.
    for (int a = 0; a < 5; ++a) record->Entries[0].sAttributes[a] = static_cast<int16_t>(11 + a);
    std::memcpy(CharacterListRecord, list.data(), list.size());
    SwitchTo(kSceneSelChar);
    JSelCharScene& sel = Sel();
    sel.SelectSlot(0);
    auto text = [&sel](int id) { return std::string(dynamic_cast<SText*>(sel.Find(id))->GetText()); };
    EXPECT_EQ(text(kSelInfoName), "Anna");
    EXPECT_EQ(text(kSelInfoClass), "Class21");
    // The stored level counts from zero, so 41 is shown as 42.
    EXPECT_EQ(text(kSelInfoLevel), "42");
    // The space after the number is part of the text the panel builds.
    EXPECT_EQ(text(kSelInfoExperience), "1234567 ");
    EXPECT_EQ(text(kSelInfoMoney), "9,876,543");
    // The attribute texts are two ids apart, so attribute a belongs to kSelInfoAttribute0 + 2 * a.
    for (int a = 0; a < 4; ++a) EXPECT_EQ(text(kSelInfoAttribute0 + 2 * a), std::to_string(11 + a)) << a;
    EXPECT_EQ(text(kSelBottomPanel), "") << "the bar's panel takes no attribute";
    MaxLevel = saved_cap;
}

// Characters leaving the account or locked by too many wrong PINs stand dark, the others as lit.
TEST_F(SelCharTest, LeavingAndLockedCharactersStandDark) {
    EntrySpec leaving{"Bert"};
    leaving.delete_time = 1'900'000'000;
    EntrySpec locked{"Cora"};
    // Three failures are the count that locks a character under edition 0, as in the label test.
    locked.pin_failures = 3;
    JSelCharScene& sel = Enter({{"Anna"}, leaving, locked});
    for (int b = 0; b < 3; ++b) {
        ASSERT_NE(sel.Model(kSlotModel0 + b)->m_pSkinModel, nullptr) << b;
        D3DMATERIAL9& material = sel.Model(kSlotModel0 + b)->m_pSkinModel->m_Material;
        // The materials are set to mid grey after the models exist. Either outcome is then plain
        // to see: 0 where the frame darkened the model, 0.5 where it left it alone.
        material.Diffuse = material.Ambient = material.Emissive = {0.5f, 0.5f, 0.5f, 1.0f};
    }
    // The darkening happens in the scene's frame, so one frame must run between setting the
    // colours and checking them.
    sel.FrameMove(Tick(10));
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const D3DMATERIAL9& m = sel.Model(kSlotModel0 + b)->m_pSkinModel->m_Material;
        const float expected = b == 0 ? 0.5f : 0.0f;
        for (const D3DCOLORVALUE& c : {m.Ambient, m.Emissive}) {
            EXPECT_EQ(c.r, expected);
            EXPECT_EQ(c.g, expected);
            EXPECT_EQ(c.b, expected);
        }
        // Diffuse is checked for the dark slots alone; for the first character the test asks just
        // that ambient and emissive are unchanged.
        if (b > 0) {
            EXPECT_EQ(m.Diffuse.r + m.Diffuse.g + m.Diffuse.b, 0.0f);
        }
        EXPECT_EQ(m.Ambient.a, 1.0f) << "alpha kept";
    }
}

TEST_F(SelCharTest, ACharacterWithoutPinChoosesOneBeforeEntering) {
    JSelCharScene& sel = Enter({{"Anna"}});
    sel.SelectSlot(0);
    // Start does not open the keypad for a character without a PIN. It asks first, and the yes
    // below switches to choosing one.
    Click(kSelStart);
    ASSERT_TRUE(sel.m_pMessageBox->m_bVisible);
    EXPECT_EQ(sel.m_pMessageBox->GetPurpose(), kPurposeChoosePin);
    sel.OnControlEvent(1, kAnswerYes);
    EXPECT_EQ(sel.m_nPinMode, kPinChoose);
    Digits("1111");
    EXPECT_EQ(Notice(), "T1211") << "the login's keypad code is refused";
    EXPECT_EQ(sel.m_nPinMode, kPinChoose);
    Digits("1234");
    EXPECT_EQ(sel.m_nPinMode, kPinRepeat);
    Digits("1235");
    EXPECT_EQ(Notice(), "T866");
    EXPECT_EQ(sel.m_nPinMode, kPinChoose);
    // The mismatch threw away the first entry as well, so the new PIN has to be typed twice again
    // before anything is sent.
    Digits("1234");
    Digits("1234");
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMsgEnterWorld);
    EXPECT_EQ(sent[0].size, 32);
    EXPECT_EQ(Int32At(sent[0], 12), 0);
    // The request holds the slot at 12, the PIN action at 16, the PIN at 20 and the current PIN at
    // 24. A first choice is sent as kPinNone, and the last field stays zero because there is no
    // current PIN to prove.
    EXPECT_EQ(Int32At(sent[0], 16), kPinNone);
    EXPECT_EQ(PinAt(sent[0], 20), "1234");
    EXPECT_EQ(Int32At(sent[0], 24), 0);
    EXPECT_NE(app.m_pObjectManager->m_pPreloadedScene, nullptr) << "the world is built ahead";
}

TEST_F(SelCharTest, APinIsVerifiedAndChanged) {
    // The sixth value marks the entry as protected by a PIN, which is why Start leads straight to
    // the keypad in verify mode.
    JSelCharScene& sel = Enter({{"Anna", 0, 100, 0, 0, 1}});
    sel.SelectSlot(0);
    Click(kSelStart);
    EXPECT_EQ(sel.m_nPinMode, kPinVerifyMode);
    Digits("4321");
    Digits("9");  // the fifth digit: the panel is gone and nothing is sent
    // Sent() hands over the frames since its last call, so each later count in a test covers just
    // the steps after the previous one.
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Int32At(sent[0], 16), kPinVerify);
    EXPECT_EQ(PinAt(sent[0], 20), "4321");

    // The server refuses: the selection is cleared and the PIN asked again.
    MSG_EnterWorld answer{};
    answer.Header.Size = sizeof(answer);
    answer.Header.Type = kMsgEnterWorld;
    answer.nResult = 0;
    Receive(Bytes(answer));
    EXPECT_EQ(SelectedCharacterSlot, -1);
    EXPECT_EQ(Notice(), "T868");

    sel.SelectSlot(0);
    Click(kSelStart);
    Click(kSelPinChange);
    // A change asks for the new PIN, its repetition and then the current PIN. In the request the
    // new one comes first, at 20, and the current one follows at 24.
    EXPECT_EQ(sel.m_nPinMode, kPinChangeNew);
    Digits("5555");
    Digits("5555");
    EXPECT_EQ(sel.m_nPinMode, kPinChangeCurrent);
    Digits("4321");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Int32At(sent[0], 16), kPinChange);
    EXPECT_EQ(PinAt(sent[0], 20), "5555");
    EXPECT_EQ(PinAt(sent[0], 24), "4321");
}

// Only an accepted entry is followed by the world's data: a refusal gives up the world built ahead,
// with its black fade, so the keypad asked again can be seen and used.
TEST_F(SelCharTest, ARefusedEntryGivesUpTheWorldBuiltAhead) {
    // 1 is the accepted result and the others are refusals. It stands last, so the world and the
    // switching flag it leaves in place are not carried into another round.
    for (int32_t result : {0, -1, 2, 3, 1}) {
        SCOPED_TRACE(result);
        const std::vector<uint8_t> list = CharacterList(77, {{"Anna", 0, 100, 0, 0, 1}});
        std::memcpy(CharacterListRecord, list.data(), list.size());
        // Each round needs a fresh scene although the state stays the same, and the list must be
        // in CharacterListRecord before it is built.
        Renew(kSceneSelChar);
        JSelCharScene& sel = Sel();
        sel.SelectSlot(0);
        Click(kSelStart);
        Digits("4321");
        ASSERT_EQ(Sent().size(), 1u);
        ObjectManager& manager = *app.m_pObjectManager;
        ASSERT_NE(manager.m_pPreloadedScene, nullptr);
        // The request itself raises the flag and builds the world. Checking both here proves that
        // the zero and the null below come from the answer.
        ASSERT_EQ(g_bSceneSwitching, 1);

        MSG_EnterWorld answer{};
        answer.Header.Size = sizeof(answer);
        answer.Header.Type = kMsgEnterWorld;
        answer.nResult = result;
        Receive(Bytes(answer));
        if (result == 1) {
            EXPECT_NE(manager.m_pPreloadedScene, nullptr) << "the world's data follows";
            EXPECT_EQ(g_bSceneSwitching, 1);
            continue;
        }
        EXPECT_EQ(manager.m_pPreloadedScene, nullptr);
        EXPECT_EQ(g_bSceneSwitching, 0) << "the interface is drawn again";
        ASSERT_NE(manager.m_pFadePanel, nullptr);
        EXPECT_FALSE(manager.m_pFadePanel->m_bVisible);
        if (result != 0) continue;
        // The PIN is asked again and a new request builds a new world.
        sel.SelectSlot(0);
        Click(kSelStart);
        EXPECT_TRUE(sel.m_pPinPanel->m_bVisible);
        // Moves the clock past the guard against repeated requests, so that it cannot hold back
        // the second one.
        Tick(kEnterWorldGuardMs);
        Digits("4321");
        EXPECT_EQ(Sent().size(), 1u);
        EXPECT_NE(manager.m_pPreloadedScene, nullptr);
    }
}

TEST_F(SelCharTest, TheEnterWorldDataEntersThePreloadedWorld) {
    // The seventh value is the intro flag, expected in g_cIntroFlag once the world is entered.
    JSelCharScene& sel = Enter({{"Anna", 0, 100, 0, 0, 1, 1}});
    sel.SelectSlot(0);
    Click(kSelStart);
    Digits("4321");
    ASSERT_EQ(Sent().size(), 1u);
    JScene* preloaded = app.m_pObjectManager->m_pPreloadedScene;
    ASSERT_NE(preloaded, nullptr);
    // These 40 ms lie between the request and the server's data. They become the round trip, and
    // 40 ms gives the allowance of 150.
    Tick(40);

    // The result comes first and clears the selection; the intro flag still comes from the slot.
    MSG_EnterWorld answer{};
    answer.Header.Size = sizeof(answer);
    answer.Header.Type = kMsgEnterWorld;
    answer.nResult = 1;
    Receive(Bytes(answer));
    EXPECT_EQ(Notice(), "T1205");

    auto data = std::make_unique<MSG_EnterWorldData>();
    // Clears padding bytes too, because the record is later compared with memcmp.
    std::memset(data.get(), 0, sizeof(*data));
    data->Header.Size = sizeof(*data);
    data->Header.Type = kMsgEnterWorldData;
    // The client's timer takes over the server's time stamp; no tick follows, so it can be
    // compared exactly.
    data->Header.TimeStamp = 5'000'000;
    data->nSession = 9;
    data->wOwnId = 321;
    std::snprintf(data->Record.szName, sizeof(data->Record.szName), "Anna");
    data->Record.nHP = 77;
    data->BlockA[0] = 0xAA;
    data->BlockB[0] = 0xBB;
    data->byValues[1] = 7;
    Receive(Bytes(*data));

    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneField);
    EXPECT_EQ(g_pCurrentScene.load(), preloaded) << "the scene built ahead is the one entered";
    EXPECT_EQ(OwnCharacterId, 321);
    EXPECT_EQ(g_nSessionNumber, 9);
    EXPECT_EQ(PingRoundTrip, 40);
    EXPECT_EQ(LatencyAllowance, 150);
    EXPECT_EQ(g_cIntroFlag, 1);
    EXPECT_EQ(app.m_pTimerManager->GetTime(), 5'000'000);
    EXPECT_EQ(std::memcmp(&app.m_pObjectManager->m_CharacterRecord, &data->Record, sizeof(CharacterRecord)),
              0);
    EXPECT_EQ(app.m_pObjectManager->m_InGameBlock[0], 0xAA);
    // Both blocks land in one array: BlockA starts at 0 and BlockB at 16.
    EXPECT_EQ(app.m_pObjectManager->m_InGameBlock[16], 0xBB);
    EXPECT_EQ(app.m_pObjectManager->m_byInGameValues[1], 7);
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMsgPing);
    // The ping is a bare header. Its sender id shows that the own id was set before the ping went
    // out.
    EXPECT_EQ(sent[0].size, 12);
    EXPECT_EQ(sent[0].sender_id, 321);
}

// The scene keeps the projection's factor in units of pi: the selection shows 72 degrees from top
// to bottom, the creation close-up 25.2, and leaving the close-up or the creation view gives the
// selection's back.
TEST_F(SelCharTest, TheViewSpansTheSelectionsFieldOfView) {
    // The device must exist before Enter, so that the scene has one to give its field of view to.
    RenderDevice render(1024, 768, 32, 0);
    // Setting the viewport makes the device work out its projection again. _22 is the cotangent of
    // half the vertical angle, so 72 degrees gives about 1.376 and the arctangent of its inverse
    // leads back to 36, doubled to 72. In units of pi the two views are 0.4 and 0.14.
    auto vertical_degrees = [&render] {
        render.SetViewport(0, 0, 1024, 768);
        return 2.0 * std::atan(1.0 / render.m_matProj._22) * 180.0 / 3.14159265358979;
    };
    JSelCharScene& sel = Enter({{"Anna"}});
    EXPECT_NEAR(vertical_degrees(), 72.0, 0.01);
    Click(kSelCreate);
    sel.ChooseClass(2);
    Click(kSelCloseUpOn);
    EXPECT_NEAR(vertical_degrees(), 25.2, 0.01);
    Click(kSelCloseUpOff);
    EXPECT_NEAR(vertical_degrees(), 72.0, 0.01);
    // The close-up is switched on again so that the creation view is left directly from it,
    // without the button that turns it off.
    Click(kSelCloseUpOn);
    Click(kSelLeaveCreation);
    EXPECT_NEAR(vertical_degrees(), 72.0, 0.01);
}

TEST_F(SelCharTest, CreationChecksTheNameAndSendsTheClassModel) {
    JSelCharScene& sel = Enter({{"Anna"}});
    Click(kSelCreate);
    sel.ChooseClass(2);
    // Three letters are too few and fifteen too many, although fifteen and a terminator would fit
    // the 16 bytes between the name at 20 and the face at 36. "Dora" below shows that four are
    // enough.
    for (const char* name : {"abc", "abcdefghijklmno"}) {
        sel.m_pNameBox->SetText(name);
        sel.CreateCharacter();
        EXPECT_EQ(Notice(), "T17") << name;
    }
    EXPECT_TRUE(Sent().empty());
    JHuman* model = sel.Model(2);
    EXPECT_EQ(model->m_sEquip[0], 30);
    // The hair is checked by its range, not by one style; the request is later compared with
    // whatever the model wears.
    EXPECT_GE(model->m_sEquip[1], 7700);
    EXPECT_LE(model->m_sEquip[1], 7723);
    sel.m_pNameBox->SetText("Dora");
    Click(kSelCreateCharacter);
    // The create button sends nothing yet: it opens the options, and the choice there sends the
    // request with its number in byte 52.
    EXPECT_TRUE(sel.Shown(kSelOptionPanel));
    Click(kSelOption0);
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMsgCreateCharacter);
    EXPECT_EQ(sent[0].size, 56);
    EXPECT_EQ(Int32At(sent[0], 12), 77);
    EXPECT_EQ(Int32At(sent[0], 16), 1) << "the first empty slot";
    EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].plain.data() + 20), "Dora");
    int16_t face = 0, hair = 0;
    std::memcpy(&face, sent[0].plain.data() + 36, 2);
    std::memcpy(&hair, sent[0].plain.data() + 38, 2);
    EXPECT_EQ(face, model->m_sEquip[0]);
    EXPECT_EQ(hair, model->m_sEquip[1]);
    EXPECT_EQ(sent[0].plain[52], 0);
}

TEST_F(SelCharTest, DeletionByNumberNeedsTheLoginKeysMagnitude) {
    // The scene compares the deletion time with the real clock, so it is taken from there, a
    // little over a day ahead, to keep the deletion pending.
    const int64_t later = platform::GetWallClockSeconds() + 100000;
    JSelCharScene& sel = Enter({{"Anna"}, {"Bert", 0, 100, static_cast<int32_t>(later)}});
    sel.SelectSlot(0);
    Click(kSelDelete);
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMsgDeleteCheck);
    EXPECT_EQ(Int32At(sent[0], 12), 7);

    std::vector<uint8_t> check(24, 0);
    uint16_t size = 24, type = kMsgDeleteCheck;
    std::memcpy(check.data(), &size, 2);
    std::memcpy(check.data() + 6, &type, 2);
    // Byte 17 is the number of days that the question puts into its text.
    check[17] = 2;
    Receive(check);
    EXPECT_STREQ(sel.m_pMessageBox->m_pLines[0]->GetText(), "T2290 2");
    sel.OnControlEvent(1, kAnswerYes);
    ASSERT_TRUE(sel.Shown(kSelDeletePanel));
    // The number is 2 to the power of 31, one more than an int32_t can hold, so the magnitude may
    // not be formed or read back in that type. The same digits with a minus sign are refused.
    EXPECT_STREQ(dynamic_cast<SText*>(sel.Find(kSelDeleteNumberText))->GetText(), "2147483648");

    sel.m_pDeleteNumberBox->SetText("-2147483648");
    Click(kSelDeleteOk);
    EXPECT_EQ(Notice(), "T351");
    EXPECT_TRUE(Sent().empty());
    sel.m_pDeleteNumberBox->SetText("2147483648");
    sel.OnControlEvent(kSelDeleteNumberBox, kEditEnter);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMsgDeleteRequest);
    // The first request carries 0 where the confirmation of a pending deletion carries the key;
    // the message types differ as well. Whether the slot already has a deletion time decides
    // between them.
    EXPECT_EQ(Int32At(sent[0], 20), 0);
    EXPECT_EQ(SelectedCharacterSlot, -1);

    // A pending deletion is confirmed with the key itself.
    sel.SelectSlot(1);
    sel.OnControlEvent(kSelDeleteNumberBox, kEditEnter);  // the number box is empty
    EXPECT_TRUE(Sent().empty());
    sel.m_pDeleteNumberBox->SetText("2147483648");
    Click(kSelDeleteOk);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMsgDeleteCharacter);
    EXPECT_EQ(static_cast<uint32_t>(Int32At(sent[0], 20)), LoginKey);
}

TEST_F(SelCharTest, ANewCharactersStoryEndsInTheRequest) {
    // The third value, the experience, is 0: that makes the character new and starts the story.
    // The other tests use 100 to go straight to the request.
    JSelCharScene& sel = Enter({{"Anna", 0, 0, 0, 0, 0}});
    sel.SelectSlot(0);
    // Called directly to leave out the PIN steps, which come before it.
    sel.ContinueEnterWorld();
    ASSERT_NE(sel.m_dwStoryStart, 0u);
    EXPECT_EQ(g_bStoryRunning, 1);
    sel.FrameMove(Tick(2000));
    sel.OnCommand(kCommandEscape);
    EXPECT_TRUE(Sent().empty()) << "Escape waits for the first part";
    // The clock now stands at 2000 + 35000 = 37000 ms, which is not yet past the end. The next
    // frame, at 38000, sends the request, and the one after it must not send another.
    sel.FrameMove(Tick(35000));
    EXPECT_TRUE(Sent().empty());
    sel.FrameMove(Tick(1000));
    sel.FrameMove(Tick(1));
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << "after 37000 ms, once";
    EXPECT_EQ(sent[0].type, kMsgEnterWorld);
}

TEST_F(SelCharTest, EscapeSkipsTheStoryOnceItsFirstPartIsOver) {
    JSelCharScene& sel = Enter({{"Anna", 0, 0}});
    sel.SelectSlot(0);
    sel.ContinueEnterWorld();
    // 3001 ms is past the first part, whereas the 2000 ms of the test above are not. The second
    // Escape comes at the same clock time and falls under the repeat guard.
    sel.FrameMove(Tick(3001));
    sel.OnCommand(kCommandEscape);
    sel.OnCommand(kCommandEscape);
    EXPECT_EQ(Sent().size(), 1u) << "two requests within 5000 ms send one";
}

TEST_F(SelCharTest, ASuccessfulRenameOfTheSelectedSlotRewritesTheSkillSets) {
    test_support::RecordingTranslator translator(trace);
    EventTranslatorState* saved = g_pEventTranslator;
    g_pEventTranslator = &translator;
    JSelCharScene& sel = Enter({{"-x", 0, 100, 0, 0, 1}});
    sel.SelectSlot(0);
    MSG_RenameCharacter answer{};
    answer.Header.Size = sizeof(answer);
    answer.Header.Type = kMsgRenameCharacter;
    answer.byStatus = 1;
    answer.bySlot = 0;
    std::memcpy(answer.szName, "Willow", 6);
    Receive(Bytes(answer));
    EXPECT_STREQ(sel.Entry(0)->szName, "Willow");
    EXPECT_EQ(sel.m_nPinMode, kPinVerifyMode) << "and goes on into the world";
    EXPECT_TRUE(platform::fs::Exists(kSkillSetFile));
    EXPECT_TRUE(platform::fs::Exists(kBattleSkillSetFile));
    g_pEventTranslator = saved;
}

TEST_F(SelCharTest, ADeletionCheckAnswerIsTakenOnlyForTheSlotThatAskedIt) {
    JSelCharScene& sel = Enter({{"Anna"}, {"Bert"}});
    const auto answer = [](uint8_t days) {
        std::vector<uint8_t> check(24, 0);
        const uint16_t size = 24, type = kMsgDeleteCheck;
        std::memcpy(check.data(), &size, 2);
        std::memcpy(check.data() + 6, &type, 2);
        check[17] = days;
        return check;
    };
    // The box is hidden first, so that any answer that is taken shows itself by opening it.
    sel.m_pMessageBox->Show(0);
    // Unasked, with and without a slot selected; then asked for one slot and answered for another.
    for (uint8_t days : {uint8_t{2}, uint8_t{0}}) {
        Receive(answer(days));
        EXPECT_FALSE(sel.m_pMessageBox->m_bVisible) << int{days};
        sel.SelectSlot(0);
        Receive(answer(days));
        EXPECT_FALSE(sel.m_pMessageBox->m_bVisible) << int{days};
    }
    Click(kSelDelete);
    ASSERT_EQ(Sent().size(), 1u);
    // Selecting another slot between question and answer makes the answer stale: it names no slot
    // on the screen, so showing it would offer to delete the wrong character.
    sel.SelectSlot(1);
    Receive(answer(2));
    EXPECT_FALSE(sel.m_pMessageBox->m_bVisible) << "asked for another slot";

    Click(kSelDelete);
    ASSERT_EQ(Sent().size(), 1u);
    Receive(answer(2));
    EXPECT_TRUE(sel.m_pMessageBox->m_bVisible);
    EXPECT_STREQ(sel.m_pMessageBox->m_pLines[0]->GetText(), "T2290 2");
    sel.m_pMessageBox->Show(0);
    // The first answer used up the question, so the same bytes do nothing the second time.
    Receive(answer(2));
    EXPECT_FALSE(sel.m_pMessageBox->m_bVisible) << "one answer per question";
}

TEST_F(SelCharTest, MessagesTooShortToReadAreIgnored) {
    JSelCharScene& sel = Enter({{"Anna"}});
    const struct {
        int type;
        int size;
    } cases[] = {{kMsgAccountBlock, 1236},  {kMsgEnterWorldData, 4692}, {kMsgCharacterList, 332},
                 {kMsgRenameCharacter, 28}, {kMsgDeleteCheck, 16},      {kMsgSpeedCap, 12},
                 {kMsgEnterWorld, 28}};
    for (const auto& c : cases) {
        // The bodies are filled with 0xFF, so a field read in spite of the size would leave a
        // value other than the zeros checked at the end. Size and type are real, so each message
        // still reaches its handler.
        std::vector<uint8_t> bytes(static_cast<size_t>(c.size), 0xFF);
        const uint16_t size = static_cast<uint16_t>(c.size), type = static_cast<uint16_t>(c.type);
        std::memcpy(bytes.data(), &size, 2);
        std::memcpy(bytes.data() + 6, &type, 2);
        // An ignored message still returns 1, as one that was read does.
        EXPECT_EQ(Receive(bytes), 1) << c.type;
    }
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneSelChar);
    EXPECT_EQ(sel.Model(kSlotModel0)->m_sSkinType != kFreeSkinType, true);
    EXPECT_EQ(g_nSpeedCap, 0);
    EXPECT_EQ(app.m_pObjectManager->m_PranRecord.cClass, 0);
}

TEST_F(SelCharTest, TheAccountBlockLandsOnThePranRecord) {
    Enter({{"Anna"}});
    // 1240 bytes are enough, while the 1236 of the test above are refused.
    std::vector<uint8_t> block(1240, 0);
    const uint16_t size = 1240, type = kMsgAccountBlock;
    std::memcpy(block.data(), &size, 2);
    std::memcpy(block.data() + 6, &type, 2);
    // Fifteen characters fill bytes 12 to 26 without a terminator. Byte 26 becomes the end of the
    // text, so the last letter is lost.
    std::memcpy(block.data() + 12, "Pipkin-the-long", 15);
    block[28] = 61;
    block[32] = 0x44;
    block[76] = 0x21;
    block[396] = 0x22;
    block[1239] = 3;
    Receive(block);
    const PranRecord& pran = app.m_pObjectManager->m_PranRecord;
    EXPECT_STREQ(reinterpret_cast<const char*>(&pran) + 4, "Pipkin-the-lon") << "the text ends at +26";
    EXPECT_EQ(pran.cClass, 61);
    EXPECT_EQ(app.m_pObjectManager->m_dwPranRecordWord, 0x44u);
    // The block is not copied in one piece: the name moves from 12 to 4 in the record, while these
    // two parts move up by 12, from 76 to 88 and from 396 to 408.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&pran)[88], 0x21);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&pran)[408], 0x22);
    EXPECT_EQ(pran.cInteraction, 3);
}

}  // namespace
}  // namespace scene_test
