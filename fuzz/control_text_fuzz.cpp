// Texts as the interface controls take them from the server (chat, notices, names): any bytes in
// any of the code pages (the first byte picks one, the second the highlight colour's alpha), set
// on a text control, parsed as colour mark-up and in the highlight form.
#include <cstring>
#include <string>

#include "base/edition.h"
#include "data/text_rules.h"
#include "fuzz_seeds.h"
#include "platform/text/code_page.h"
#include "ui/smulticolor_text.h"
#include "ui/stext.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const std::string texts[] = {
        std::string("\0\x80", 2) + "<GR>a</GR><G>b</G>",
        std::string("\1\xFF", 2) + "ab<C>\xB0\xA1</C>ef",
        std::string("\2\x10", 2) + "</C>x<C>y" + std::string(300, '\x82'),
        std::string("\0\0", 2) +
            "<W>1</W><W>2</W><W>3</W><W>4</W><W>5</W><W>6</W><W>7</W><W>8</W><W>9</W><W>0</W>",
        std::string("\5\x40", 2) + "<LY>unclosed<Y>y</Y>",
    };
    return fuzz_support::SeedsFromTexts(texts);
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int code_pages[] = {1252, 949, 932, 936, 950, 874};
    const int editions[] = {0, 1, 2, 3, 4, 7};
    g_nEdition = editions[data[0] % 6];
    platform::text::SetActiveCodePage(code_pages[data[0] % 6]);
    const uint32_t highlight = (static_cast<uint32_t>(data[1]) << 24) | 0x00FF0000;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    text = text.c_str();  // as the game holds it: up to the first terminator

    SText plain(-1, text.c_str(), 0xFFFFFFFF, 0, 0, 100, 20, 1, 0, 0, 0);
    const size_t kept = std::strlen(plain.GetText());
    Check(kept <= 255 && text.compare(0, kept, plain.GetText()) == 0);
    Check(kept == text.size() || kept == 0 || IsCharBoundary(text.c_str(), static_cast<int>(kept)));

    SMulitColorText marked(text.c_str(), 0, 0, 100, 20, 0, 0);
    Check(marked.m_sRunCount >= 0 && marked.m_sRunCount <= kMarkupRunLimit);
    for (int i = 0; i < marked.m_sRunCount; ++i) Check(std::strlen(marked.m_Runs[i].szCaption) <= 255);
    char out[16] = "";
    marked.GetPlainText(out, sizeof(out));
    Check(std::strlen(out) < sizeof(out));

    marked.SetTextWithHighlight(text.c_str(), highlight);
    Check(marked.m_sRunCount >= 0 && marked.m_sRunCount <= 3);
    for (int i = 0; i < marked.m_sRunCount; ++i) {
        const uint32_t colour = marked.m_Runs[i].dwColor;
        Check(colour == highlight || colour == (highlight | 0x00FFFFFF));
    }
    g_nEdition = 0;
    return 0;
}
