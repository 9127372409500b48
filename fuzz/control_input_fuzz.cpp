// What players type and servers send into the interface controls: a script of characters, keys,
// compositions and texts for an edit box (any limit, digits-only, password, memo line), notices
// for the notice panel, and questions for the message box, in any of the code pages. The edit
// buffer never holds more than its limit, the caret stays inside it, and no row or line holds more
// than a control text.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "fuzz_seeds.h"
#include "platform/text/code_page.h"
#include "ui/seditable_text.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"
#include "ui/stext.h"

namespace {

// Script bytes: an operation byte, then for text operations a length byte and the text.
enum Op : uint8_t { kChar, kKeyDown, kKeyUp, kCompose, kSetText, kNotice, kColoredNotice, kQuestion, kCount };

std::string Script(std::initializer_list<std::pair<Op, std::string>> steps) {
    std::string out;
    for (const auto& [op, text] : steps) {
        out += static_cast<char>(op);
        if (op == kChar || op == kKeyDown || op == kKeyUp) {
            out += text.empty() ? '\0' : text[0];
        } else {
            out += static_cast<char>(text.size());
            out += text;
        }
    }
    return out;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const std::string texts[] = {
        std::string("\1\4\0", 3) +
            Script({{kSetText, "1234"}, {kKeyDown, "\x25"}, {kChar, "a"}, {kChar, "\b"}}),
        std::string("\1\xFF\0", 3) + Script({{kSetText, std::string(200, 'x')},
                                             {kChar, "\xB0"},
                                             {kChar, "\xA1"},
                                             {kCompose, std::string(120, '\xB0')},
                                             {kKeyDown, "\x2E"}}),
        std::string("\0\x32\1", 3) + Script({{kNotice, std::string(60, 'n')},
                                             {kColoredNotice, "<C>" + std::string(47, 'a') + "</C>"},
                                             {kQuestion, std::string(70, 'q')}}),
        std::string("\5\x10\2", 3) + Script({{kChar, "0"}, {kChar, "5"}, {kKeyUp, "\x0D"}, {kChar, "\r"}}),
    };
    return fuzz_support::SeedsFromTexts(texts);
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void CheckBox(const SEditableText& box) {
    const int length = static_cast<int>(strnlen(box.m_szBuffer, sizeof(box.m_szBuffer)));
    Check(length < static_cast<int>(sizeof(box.m_szBuffer)));
    Check(length <= box.m_sMaxLength);
    Check(box.m_nCaret >= 0 && box.m_nCaret <= kEditTextLimit);
    Check(strnlen(box.m_TextSprite.szCaption, 256) <= kControlTextLimit);
    Check(box.m_nFirstVisible >= 0 && box.m_nFirstVisible <= box.m_nEndVisible);
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int code_pages[] = {1252, 949, 932, 936, 950, 874, 1251};
    const int editions[] = {0, 1, 2, 3, 4, 7, 5};
    g_nEdition = editions[data[0] % 7];
    platform::text::SetActiveCodePage(code_pages[data[0] % 7]);
    const int max_length = data[1] * 2 - 32;  // also below 0 and above 255
    const uint8_t flags = data[2];

    SEditableText box(-1, nullptr, max_length, flags & 1, 0xFFFFFFFF, 0, 0, 120, 20, 0, 0, 0, 0);
    box.m_bDigitsOnly = (flags >> 1) & 1;
    box.m_bMemoLine = (flags >> 2) & 1;
    box.m_byChangeReports = (flags >> 3) & 3;
    box.SetFocused(1);
    SMessagePanel panel(0, 0, 400, 120);
    SMessageBox question(1, nullptr, flags >> 5 & 1 ? kBoxSingle : kBoxYesNo, 0, 0);

    size_t at = 3;
    while (at < size) {
        const auto op = static_cast<Op>(data[at++] % kCount);
        if (op == kChar || op == kKeyDown || op == kKeyUp) {
            if (at >= size) break;
            const int value = data[at++];
            if (op == kChar) box.OnChar(value, 1);
            if (op == kKeyDown) box.OnKeyDown(value);
            if (op == kKeyUp) box.OnKeyUp(value);
        } else {
            if (at >= size) break;
            const size_t length = std::min<size_t>(data[at++], size - at);
            const std::string text(reinterpret_cast<const char*>(data + at), length);
            at += length;
            const char* s = text.c_str();  // as the game holds it: up to the first terminator
            if (op == kCompose) box.OnImeComposition(s);
            if (op == kSetText) box.SetText(s);
            if (op == kNotice) panel.ShowNotice(s, 0, 0, 3000);
            if (op == kColoredNotice) panel.ShowColoredNotice(s, 0xFFFF0000, 3000);
            if (op == kQuestion) question.ShowMessage(s, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        }
        CheckBox(box);
    }
    for (int i = 0; i < kNoticeRowCount; ++i) {
        Check(std::strlen(panel.m_pPlainRows[i]->GetText()) <= kControlTextLimit);
        Check(panel.m_pColorRows[i]->m_sRunCount >= 0 && panel.m_pColorRows[i]->m_sRunCount <= 3);
    }
    for (SText* line : question.m_pLines) Check(std::strlen(line->GetText()) <= kControlTextLimit);
    g_nEdition = 0;
    platform::text::SetActiveCodePage(1252);
    return 0;
}
