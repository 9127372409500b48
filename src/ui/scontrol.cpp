#include "ui/scontrol.h"

#include <algorithm>

#include "ui/scontrol_container.h"

SCursor* g_pCursor = nullptr;

int16_t ToControlCoord(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

void SControl::GetAbsolutePosition(int* pX, int* pY) {
    int x = m_sX;
    int y = m_sY;
    for (TreeNode* node = m_pParent; node != nullptr; node = node->m_pParent) {
        if (auto* control = dynamic_cast<SControl*>(node)) {
            x += control->m_sX;
            y += control->m_sY;
        }
    }
    *pX = x;
    *pY = y;
}

SControlContainer::SControlContainer(JScene* pOwner) : m_pOwner(pOwner), m_pCursor(new SCursor) {
    g_pCursor = m_pCursor;
}

SControlContainer::~SControlContainer() {
    if (g_pCursor == m_pCursor) g_pCursor = nullptr;
    delete m_pCursor;
    m_pCursor = nullptr;
}

void SControlContainer::SetFocus(SControl* pControl) {
    if (m_pFocus != nullptr) m_pFocus->m_bFocused = 0;
    m_pFocus = pControl;
    if (m_pFocus != nullptr) m_pFocus->m_bFocused = 1;
}
