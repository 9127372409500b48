// Stubs of the request-box manager until the request-box work builds it: no box ever opens.
#include "scene/cmsgbox.h"

int CMSGBox::ShowRequest(int, int, int, int) {
    return -1;
}

void CMSGBox::UpdateCountdowns(DWORD) {}

int CMSGBox::OnControlEvent(int, int) {
    return 0;
}
