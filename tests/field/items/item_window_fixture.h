// The item scene with the amount dialog (8321 with 8322, 8323, 8327, 8324, 8336) and the trade
// window's controls, for the shop, repair, trade and small window tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "field/core/field_scene.h"
#include "item_fixture.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/stext.h"

namespace item_test {

class ItemWindowTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        s->m_pAmountDlg = Window(8321, false);
        s->m_pAmountControls[0] = title = Text(8322);
        s->m_pAmountControls[1] = caption = Text(8323);
        s->m_pAmountControls[2] = Text(8327);
        s->m_pAmountControls[3] = input = Edit(8324);
        s->m_pAmountControls[4] = Button(8336);
        box->Show(0);
        Sent();
    }
    void TearDown() override {
        std::memset(g_PendingTrade, 0, sizeof(g_PendingTrade));
        g_sPendingPranId = 0;
        ItemTest::TearDown();
    }
    bool DialogOpen() { return s->m_pAmountDlg->m_bVisible != 0; }
    bool BoxOpen() { return box->m_bVisible != 0; }
    // Types into the amount dialog and confirms it.
    void Confirm(const char* szTyped) {
        input->SetText(szTyped);
        s->OnAmountDialogOk();
    }

    SText* title = nullptr;
    SText* caption = nullptr;
    SEditableText* input = nullptr;
};

}  // namespace item_test
