#include "support/login_player.h"

#include "base/login_state.h"
#include "data/startup_records.h"
#include "support/sdl_input.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"

namespace test_support {

int LoginPlayer::FrameMove(DWORD dwTime) {
    const int result = JLoginScene::FrameMove(dwTime);
    if (step == 0 && m_pServerList != nullptr && m_pServerList->m_sCount > 0) {
        if (on_step) on_step(0);
        Click(m_pServerList, false);
        step = 1;
    } else if (step == 1 && m_pGroupPanel->m_bVisible && m_pGroupList->m_sCount > 0) {
        Click(m_pGroupList, true);
        step = 2;
    } else if (step == 2 && m_pChannelPanel->m_bVisible && m_pChannelList->m_sCount > 0) {
        // Read before the callback and the click, so neither can alter the recorded number.
        listed_population = g_ServerTable[m_nServerIndex][0].nCurrent;
        if (on_step) on_step(2);
        Click(m_pChannelList, true);
        step = 3;
    }
    return result;
}

void LoginPlayer::Click(SListBox* list, bool double_click) {
    int x = 0, y = 0;
    list->GetAbsolutePosition(&x, &y);
    // Five pixels in from the list's top left corner.
    sdl_input::Click(x + 5, y + 5, double_click);
}

}  // namespace test_support
