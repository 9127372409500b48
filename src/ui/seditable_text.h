// The edit box as far as the container and the input translation reach it: kind 16, its password
// flag (the input method closes for it) and the input-method mode it restores when it takes the
// focus. Seam: the edit box itself (buffer, caret, keys, composition, events) replaces this class.
#pragma once

#include <cstdint>

#include "ui/stext.h"

class SEditableText : public SText {
public:
    SEditableText(int nImage, const char* szText, int nMaxLength, uint8_t bPassword, uint32_t dwColor,
                  int16_t x, int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                  uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
        : SText(nImage, szText, dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
          m_nMaxLength(nMaxLength),
          m_bPassword(bPassword) {
        m_nKind = kControlKindEditBox;
    }

    int GetImeMode() override { return m_nImeMode; }

    int32_t m_nMaxLength;
    uint8_t m_bPassword;
    // 1: the box takes native input when it has the focus.
    int32_t m_nImeMode = 0;
};
