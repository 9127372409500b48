// The scene operations of the interface layer: the wheel over the interface's lists, the
// skill-area decal's fade and the intro camera.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/options.h"
#include "data/skill_sets.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jdecal.h"
#include "field/core/field_actions_fixture.h"
#include "field/core/field_scene_rules.h"
#include "frame/event_translator.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "ui/sscroll_bar.h"

namespace {

using field_core_test::ActionsTest;

// Puts windows, lists and grid bars into the scene's control container by id, sets scene and
// record fields directly, then calls the scene's own entry points: the wheel handler, Render and
// the special camera update. The outcome is read back from top rows, slot words, decal colour and
// camera fields. Time moves through Advance, so fades and sweeps are checked at chosen moments.
// The mouse option and the event translator are globals, which is why the fixture restores the one
// and supplies the other if none exists.
class VirtualsTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        if (g_pEventTranslator == nullptr) translator = std::make_unique<EventTranslator>();
    }
    void TearDown() override {
        // The option is a global and the wheel test leaves it at 1, which would flip the direction
        // for tests that run later.
        g_Options.Mouse = 0;
        translator.reset();
        ActionsTest::TearDown();
    }
    SPanel* Window(int nId, int16_t x = 0, int16_t y = 0) {
        return AddControl(new SPanel(0, x, y, 400, 400, 0xFFFFFFFF, 6, 0, 0), nId);
    }
    // A list of 20 rows, 5 showing, scrolled to row 5.
    SListBox* List(int nId, int16_t x = 0, int16_t y = 0) {
        auto* list = AddControl(new SListBox(-1, 32, 5, x, y, 100, 100, 0, 6, 1, 3, 0, -1, -1), nId);
        for (int i = 0; i < 20; ++i)
            list->AddItem(new SListBoxItem("row", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 1, 0));
        // The range is computed after the rows are in. Bar and list are then both set to 5, so
        // they agree before the first wheel step.
        list->UpdateScrollRange();
        list->m_pScrollBar->SetPosition(5);
        list->SetTopIndex(5);
        return list;
    }
    std::unique_ptr<EventTranslator> translator;
};

TEST_F(VirtualsTest, TheKeyListWinsOverAFocusedTitleWindow) {
    Window(18945);
    SPanel* keys = Window(18048, 10, 10);
    SListBox* keyList = List(18060, 20, 20);
    SPanel* titles = Window(22433);
    SListBox* titleList = List(22449);
    scene->m_pControlContainer->m_pFocus = titles;
    // The key list's rectangle lies 125 right and 57 down of the window origin plus its place.
    scene->m_nCursorX = keys->m_sX + keyList->m_sX + 125 + 5;
    scene->m_nCursorY = keys->m_sY + keyList->m_sY + 57 + 5;
    EXPECT_EQ(scene->OnMouseWheel(1), 1);
    EXPECT_EQ(keyList->m_nTopIndex, 4);
    EXPECT_EQ(titleList->m_nTopIndex, 5);
    // Off the key list the focused window's list scrolls.
    scene->m_nCursorX = 0;
    EXPECT_EQ(scene->OnMouseWheel(1), 1);
    EXPECT_EQ(titleList->m_nTopIndex, 4);
}

TEST_F(VirtualsTest, WheelDirectionFollowsTheOptionAndThePhysicalWheel) {
    Window(18945);
    SListBox* list = List(24668);
    Window(24665);
    // The translator hands on the wheel negated under option 1, so a physical turn up scrolls
    // toward the first row under either option.
    struct Case {
        int option, delta, top;
    };
    const Case cases[] = {{0, 1, 4}, {0, -1, 6}, {1, 1, 6}, {1, -1, 4}};
    for (const Case& c : cases) {
        g_Options.Mouse = c.option;
        // Without this reset the steps would add up: the first case leaves row 4 on top, and the
        // second would end at 5 instead of 6.
        list->m_pScrollBar->SetPosition(5);
        list->SetTopIndex(5);
        EXPECT_EQ(scene->OnMouseWheel(c.delta), 1);
        EXPECT_EQ(list->m_nTopIndex, c.top) << c.option << " " << c.delta;
    }
}

TEST_F(VirtualsTest, NoWheelWithoutWindow18945OrAList) {
    // The handler returns 0 for a wheel it did not use: with no window at all, with a delta of 0,
    // and with the window but no list to scroll.
    EXPECT_EQ(scene->OnMouseWheel(1), 0);
    Window(18945);
    EXPECT_EQ(scene->OnMouseWheel(0), 0);
    EXPECT_EQ(scene->OnMouseWheel(1), 0);
}

TEST_F(VirtualsTest, QuickSlotsComeFromTheLastBarWithASelection) {
    SGridBox* bars[4] = {};
    const int ids[4] = {8334, 8335, 18789, 26452};
    for (int g = 0; g < 4; ++g) bars[g] = AddControl(new SGridBox(8, 1, 0, 0, 100, 20), ids[g]);
    uint32_t words[24] = {};
    // A slot index is bar * 8 + selected cell, so word 19 is cell 3 of the third bar. The record
    // holds the words of the first three bars, 24 in all.
    words[19] = PackHotKeySlot(2, 123);
    std::memcpy(reinterpret_cast<uint8_t*>(&Record()) + 3852, words, sizeof(words));
    std::snprintf(Record().szName, sizeof(Record().szName), "Own");
    const int set = g_pEventTranslator->FindSkillSet("Own");
    // The set index is used as an array subscript next, so a name that is not found must stop the
    // test here.
    ASSERT_GE(set, 0);
    g_pEventTranslator->m_SkillSets[set].dwSlot[1] = PackHotKeySlot(2, 456);

    bars[0]->m_nSelected = 6;
    bars[2]->m_nSelected = 3;
    EXPECT_EQ(field_rules::SelectedQuickSlot(*scene, nullptr), 19);
    EXPECT_EQ(HotKeySlotId(field_rules::QuickSlotWord(scene->OwnRecord(), 19)), 123);
    // The last bar now wins with 3 * 8 + 1 = 25. Its words lie outside the record, in the skill
    // set under the character's name: 25 - 24 gives dwSlot[1], which holds 456.
    bars[3]->m_nSelected = 1;
    EXPECT_EQ(field_rules::SelectedQuickSlot(*scene, nullptr), 25);
    EXPECT_EQ(HotKeySlotId(field_rules::QuickSlotWord(scene->OwnRecord(), 25)), 456);
    for (SGridBox* bar : bars) bar->m_nSelected = -1;
    EXPECT_EQ(field_rules::SelectedQuickSlot(*scene, nullptr), -1);
    EXPECT_EQ(field_rules::QuickSlotWord(scene->OwnRecord(), 32), 0u);
}

TEST_F(VirtualsTest, TheSkillAreaDecalFadesOverTheSecondHalfAndDisarms) {
    SGridBox* bar = AddControl(new SGridBox(8, 1, 0, 0, 100, 20), 8334);
    bar->m_nSelected = 0;
    const int skill = 17;  // cooldown group 1
    uint32_t word = PackHotKeySlot(2, skill);
    std::memcpy(reinterpret_cast<uint8_t*>(&Record()) + 3852, &word, sizeof(word));
    Skill(skill).nCastTime = 300;
    Skill(skill).nField324 = 1000;
    delete scene->m_pAreaDecal;
    scene->m_pAreaDecal = new JDecal;
    scene->m_bSkillAreaMarker = 1;
    scene->m_dwGroupStart[1] = now;
    struct Step {
        uint32_t at;
        uint32_t colour;
        int armed;
    };
    // The colour is opaque at 1000 ms and gone by 2000. At 1500 half of the alpha is left, 255 / 2
    // = 127 or 0x7F. Past the end the marker is disarmed and the colour is back to white.
    const Step steps[] = {{1000, 0xFFFFFFFF, 1}, {1500, 0x7FFFFFFF, 1}, {2001, 0xFFFFFFFF, 0}};
    const DWORD start = now;
    for (const Step& s : steps) {
        // Advance takes a difference while the steps are absolute, so the clock moves by 1000, 500
        // and 501.
        Advance(start + s.at - now);
        // An unrelated colour goes in first, so a match afterwards proves that Render wrote the
        // value.
        scene->m_pAreaDecal->SetColor(0x12345678);
        scene->Render();
        EXPECT_EQ(scene->m_pAreaDecal->m_dwColour, s.colour) << s.at;
        EXPECT_EQ(scene->m_bSkillAreaMarker, s.armed) << s.at;
    }
}

// Records the effects the intro camera starts.
class IntroHuman : public field_core_test::HostileHuman {
public:
    void AddEffect(int nEffectId, int, int, float, float, JHuman*, int, float, HumanEffectSlot*, int,
                   int) override {
        effects.push_back(nEffectId);
    }
    std::vector<int> effects;
};

TEST_F(VirtualsTest, TheIntroCameraClosesInStartsItsMotionOnceAndGivesTheCameraBack) {
    JCamera* camera = CurrentCamera();
    ASSERT_NE(camera, nullptr);
    JBlur blur;
    JBlur* kept_blur = g_pBlur;
    g_pBlur = &blur;
    const int blur_option = g_Options.BlurEffect;
    g_Options.BlurEffect = 1;
    IntroHuman subject;
    subject.m_fFacing = 0.5f;
    // Twice: a second start runs the whole intro again, motion and effect included.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        camera->m_fYaw = 1.0f;
        camera->m_fPitch = 0.2f;
        camera->m_fDistance = 7.0f;
        scene->FocusCameraOnEntity(&subject);
        EXPECT_EQ(scene->m_nCameraMode, -3);
        EXPECT_EQ(camera->m_pTarget, &subject);
        EXPECT_EQ(blur.m_bCustomTint, 1);
        Advance(500);
        scene->UpdateSpecialCamera();
        EXPECT_EQ(scene->m_nCameraMode, -3);
        EXPECT_FLOAT_EQ(camera->m_fDistance, subject.BodyHeight() + 12 - 5);
        EXPECT_FLOAT_EQ(camera->m_fYaw, 4.712389f - 0.5f);
        EXPECT_FLOAT_EQ(camera->m_fEyeHeightOffset, 0.5f);
        EXPECT_EQ(subject.effects.size(), static_cast<size_t>(round - 1));
        for (int i = 0; i < 3; ++i) {
            Advance(200);
            scene->UpdateSpecialCamera();
        }
        EXPECT_FLOAT_EQ(camera->m_fDistance, subject.BodyHeight() + 12 - 10);
        EXPECT_EQ(subject.effects, std::vector<int>(round, 1012));
        // The character never reached motion 24: the eye stays at 0.5 until the end.
        EXPECT_FLOAT_EQ(camera->m_fEyeHeightOffset, 0.5f);
        Advance(1000);
        scene->UpdateSpecialCamera();
        EXPECT_EQ(scene->m_nCameraMode, -1);
        EXPECT_EQ(scene->m_dwSpecialCameraStart, 0u);
        EXPECT_EQ(camera->m_pTarget, own);
        EXPECT_FLOAT_EQ(camera->m_fYaw, 1.0f);
        EXPECT_FLOAT_EQ(camera->m_fPitch, 0.2f);
        EXPECT_FLOAT_EQ(camera->m_fDistance, 7.0f);
        EXPECT_FLOAT_EQ(camera->m_fEyeHeightOffset, 0);
        EXPECT_EQ(blur.m_bCustomTint, 0);
        EXPECT_EQ(subject.effects.size(), static_cast<size_t>(round));
    }
    camera->m_pTarget = nullptr;
    g_Options.BlurEffect = blur_option;
    g_pBlur = kept_blur;
}

}  // namespace
