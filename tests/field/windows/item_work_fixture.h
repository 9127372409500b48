// The world scene with the bag's page grids and the windows of the item work: the bag window
// (200 wide), the item-work window 13233 (300 x 200) with its parts, the item-processing window
// 13057 with its mode buttons, captions, texts and panes, and a game connection to the scripted
// peer that reads what the windows send.
#pragma once

#include <string>

#include "field/windows/control_events.h"
#include "item_grids_fixture.h"

namespace control_events_test {

class ItemWorkTest : public ItemGridTest {
protected:
    void SetUp() override {
        ItemGridTest::SetUp();
        s->m_pInventoryWnd = Sized(29585, 200, 300);
        s->m_pItemWorkWnd13233 = Sized(13233, 300, 200);
        const int parts[8] = {13234, 13236, 13237, 13238, 13239, 13240, 13241, 13242};
        for (int k = 0; k < 8; ++k) {
            SControl* part = nullptr;
            if (k == 1 || k == 4 || k == 7)
                part = Sized(parts[k], 10, 10, true);
            else if (k == 5)
                part = Grid(parts[k]);
            else
                part = Text(parts[k], "old");
            s->m_pItemWork13233Controls[k] = part;
        }
        Sized(13057, 300, 300);
        for (int id : {13073, 13105, 13121, 13137, 13064, 13104, 13085, 13117, 13133, 13149, 13062, 13066})
            Sized(id, 10, 10, true);
        for (int id : {13058, 13060, 13061}) Text(id);
        for (int k = 0; k < 5; ++k) {
            Text(13106 + k);
            Text(13122 + k);
        }
        Sized(13201, 100, 100);
    }

    SPanel* Sized(int nId, int w, int h, bool bShown = false) {
        auto* panel = AddControl(
            new SPanel(0, 0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h), 0xFFFFFFFF, 6, 0, 0), nId);
        panel->Show(bShown ? 1 : 0);
        return panel;
    }
    std::string TextAt(int nId) { return control_events::TextOf(*s, nId); }
    bool Shown(int nId) { return s->IsControlShown(nId); }
    uint32_t ColourOf(int nId) {
        auto* panel = dynamic_cast<SPanel*>(s->ControlById(nId));
        return panel != nullptr ? panel->m_Sprite.dwColor : 0;
    }
};

}  // namespace control_events_test
