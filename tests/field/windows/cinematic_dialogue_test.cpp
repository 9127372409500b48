// Dialogue pages of the cinematic view: lines of one speaker per page, the end page, the portrait
// page without a Pran and the bad steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/options.h"
#include "data/character_record.h"
#include "data/npc_sources.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "field/core/field_actions_fixture.h"
#include "frame/object_manager.h"
#include "render/texture_manager.h"
#include "render/texture_set.h"
#include "scene/jscene.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

using field_core_test::ActionsTest;
using field_core_test::HostileHuman;

constexpr int kDialogue = 7;

class DialogueTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            lines[i] = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 12034 + i);
            scene->m_pCinemaLines[i] = lines[i];
        }
        speaker = AddControl(new SPanel(0, 5, 5, 40, 40, 0xFFFFFFFF, 6, 0, 0), 12046);
        end = AddControl(new SPanel(0, 5, 5, 40, 40, 0xFFFFFFFF, 6, 0, 0), 12047);
        // The record is already the scene's, so no file is read.
        scene->m_nDialogIndex = kDialogue;
        std::memset(&scene->m_DialogRecord, 0, sizeof(scene->m_DialogRecord));
        scene->m_bDialogueScript = 1;
    }
    void TearDown() override {
        g_bCinematic = 0;
        ActionsTest::TearDown();
    }
    // Step k spoken by `kind` with the text "line k" (an empty text ends the dialogue).
    void Step(int k, int kind, int frame = 0) {
        DialogLine& line = scene->m_DialogRecord.Line[k];
        line.byFocus = static_cast<uint8_t>(kind);
        line.byEmoticon = static_cast<uint8_t>(frame);
        std::snprintf(line.szText, sizeof(line.szText), "line %d", k);
    }
    int Shown() const {
        int n = 0;
        for (SText* line : lines) n += std::string(line->GetText()).find("line") != std::string::npos ? 1 : 0;
        return n;
    }
    SText* lines[4] = {};
    SPanel* speaker = nullptr;
    SPanel* end = nullptr;
};

TEST_F(DialogueTest, ALastFirstStepShowsOneLineThenTheEndPage) {
    Step(0, 1);
    scene->StartDialogue(kDialogue);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(scene->m_wDialogueStep, 40);
    EXPECT_EQ(speaker->m_sX, 0);
    scene->ShowDialogueStep();
    EXPECT_EQ(speaker->m_bVisible, 0);
    EXPECT_EQ(end->m_bVisible, 1);
}

TEST_F(DialogueTest, FiveStepsOfOneSpeakerShowFourLinesThenOne) {
    for (int k = 0; k < 5; ++k) Step(k, 0);
    scene->StartDialogue(kDialogue);
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(scene->m_wDialogueStep, 4);
    scene->ShowDialogueStep();
    EXPECT_EQ(Shown(), 1);
    EXPECT_NE(std::string(lines[0]->GetText()).find("line 4"), std::string::npos);
    EXPECT_EQ(scene->m_wDialogueStep, 40);
}

TEST_F(DialogueTest, ASpeakerChangeStartsANewPage) {
    Step(0, 0);
    Step(1, 0);
    Step(2, 1);
    scene->StartDialogue(kDialogue);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(scene->m_wDialogueStep, 2);
}

TEST_F(DialogueTest, PortraitPages) {
    scene->m_bDialogueScript = 0;
    JCamera* camera = CurrentCamera();
    ASSERT_NE(camera, nullptr);
    // Frame 12 is past the portrait frames: the page ends unshown.
    Step(0, 2, 12);
    scene->StartDialogue(kDialogue);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(scene->m_wDialogueStep, 0);

    // Without a Pran the own character is the portrait, seen from 1.5.
    Step(0, 2, 3);
    ASSERT_NE(g_pTextureManager, nullptr);
    TextureSet* image = g_pTextureManager->GetTextureSet(93);
    image->nFrameCount = 3;
    image->pFrames = std::make_unique<TextureSetFrame[]>(3);
    auto* portrait = AddControl(new SPanel(0, 0, 0, 40, 40, 0xFFFFFFFF, 6, 0, 0), 12038);
    scene->StartDialogue(kDialogue);
    EXPECT_EQ(portrait->m_Sprite.nFrame, 3);
    EXPECT_EQ(portrait->m_bVisible, 1);
    EXPECT_EQ(scene->m_bPortraitPage, 1);
    EXPECT_EQ(camera->m_pTarget, own);
    EXPECT_FLOAT_EQ(camera->m_fDistance, 1.5f);
    EXPECT_EQ(Shown(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(image->pFrames[i].nTexture, 51) << i;
    image->nFrameCount = 0;
    image->pFrames.reset();
    camera->m_pTarget = nullptr;
}

TEST_F(DialogueTest, BadDialoguesShowNothing) {
    Step(0, 0);
    scene->m_wDialogueId = -1;
    scene->m_wDialogueStep = 0;
    scene->ShowDialogueStep();
    EXPECT_EQ(Shown(), 0);
    // A speaker kind past 3 turns no camera but still shows its lines.
    Step(0, 9);
    scene->StartDialogue(kDialogue);
    EXPECT_EQ(Shown(), 1);
    // An NPC speaker that is not in view ends the page.
    scene->m_bDialogueScript = 0;
    Step(0, 0);
    scene->m_nTalkNpcId = 5000;
    for (SText* line : lines) line->SetText("");
    scene->StartDialogue(kDialogue);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(DialogueTest, TheIntroHoldsItsMusicAndTintsTheScreenByEntry) {
    JBlur blur;
    JBlur* const kept = g_pBlur;
    g_pBlur = &blur;
    const int kept_option = g_Options.BlurEffect;
    // Without the blur option the tint is neither set nor left behind (its end clears it only then).
    g_Options.BlurEffect = 0;
    scene->PlayIntroCamera();
    EXPECT_EQ(blur.m_bCustomTint, 0);
    g_Options.BlurEffect = 1;
    for (int first : {1, 0}) {
        SCOPED_TRACE(first);
        scene->m_bFirstEntry = first;
        scene->m_bBgmHold = 0;
        blur.m_bCustomTint = 0;
        scene->PlayIntroCamera();
        // The zone music must not cut into the intro's own.
        EXPECT_NE(scene->m_bBgmHold, 0);
        EXPECT_EQ(blur.m_bCustomTint, 1);
        const float expected[3] = {first != 0 ? 0.5f : 0.7f, first != 0 ? 0.7f : 0.5f, 0.5f};
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(blur.m_vTintA[k], expected[k]) << k;
            EXPECT_FLOAT_EQ(blur.m_vTintB[k], expected[k]) << k;
        }
        scene->OnCameraPathEnd(first != 0 ? 1 : 2);
        EXPECT_EQ(blur.m_bCustomTint, 0) << "the intro's end takes its tint off";
    }
    g_Options.BlurEffect = kept_option;
    g_pBlur = kept;
}

// Records the portrait pictures a page asks for.
class PortraitScene : public JFieldScene {
public:
    void SetPranPortraitImages(int nImage, int nItem, int nLook) override {
        pictures.push_back({nImage, nItem, nLook});
    }
    std::vector<std::vector<int>> pictures;
};

TEST_F(DialogueTest, APranPortraitPageShowsTheOwnPransPictures) {
    auto* s = ReplaceScene(new PortraitScene);
    for (int i = 0; i < 4; ++i) {
        lines[i] = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 12034 + i);
        s->m_pCinemaLines[i] = lines[i];
    }
    s->m_nDialogIndex = kDialogue;
    std::memset(&s->m_DialogRecord, 0, sizeof(s->m_DialogRecord));
    JCamera* camera = CurrentCamera();
    ASSERT_NE(camera, nullptr);
    HostileHuman* pran = Human(5 + 10240);
    s->m_pOwnPran = pran;
    Record().Equip[kEquipSlotPran].wItemId = 112;
    g_pObjectManager->m_PranRecord.Equip[6].wItemId = 77;
    Step(0, 2, 3);
    s->StartDialogue(kDialogue);
    EXPECT_EQ(s->pictures, (std::vector<std::vector<int>>{{93, 112, 77}}));
    EXPECT_EQ(camera->m_pTarget, pran);
    // A third-form Pran is seen from nearer and level.
    EXPECT_FLOAT_EQ(camera->m_fDistance, pran->BodyHeight() + 0.2f - 0.5f);
    EXPECT_FLOAT_EQ(camera->m_fHeightOffset, 0);
    EXPECT_EQ(Shown(), 1);
    camera->m_pTarget = nullptr;
    s->m_pOwnPran = nullptr;
    g_pObjectManager->m_PranRecord.Equip[6].wItemId = 0;
}

}  // namespace
