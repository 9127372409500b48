// Texts as the cut tests, the label's line cutting and the colour mark-up see them: any bytes in
// any of the code pages (the first byte picks one).
#include <cstring>
#include <string>

#include "fuzz_seeds.h"
#include "platform/text/code_page.h"
#include "render/jfont.h"
#include "render/text_boundary.h"
#include "render/text_measure.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const std::string texts[] = {
        std::string(1, '\0') + "abc<G>x</G>def",
        std::string(1, '\1') + "<W>\xC7\xD1<LY>a</LY>b<GR>\xB0\xA1</GR>",
        std::string(1, '\2') + "</G>x<G><G><O>" + std::string(300, '\x82'),
        std::string(1, '\0') + "a<G>1</G>b<Y>2</Y>c<B>3</B>d<R>4</R>e<O>5</O>f",
    };
    return fuzz_support::SeedsFromTexts(texts);
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int code_pages[] = {1252, 949, 932, 936, 950, 874};
    platform::text::SetActiveCodePage(code_pages[data[0] % 6]);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str();  // as the game holds it: up to the first terminator

    for (int i = -1; i <= static_cast<int>(text.size()) + 1; ++i) {
        IsCharBoundary(text.c_str(), i);
        IsSafeCutAt(text.c_str(), i);
        IsSingleByteAt(text.c_str(), i);
    }
    for (size_t out_size : {size_t{1}, size_t{7}, size_t{256}}) {
        std::string out(out_size, '#');
        if (NormaliseColourTags(text.c_str(), out.data(), out_size) != 1) __builtin_trap();
        if (std::strlen(out.c_str()) >= out_size || std::strlen(out.c_str()) > 255) __builtin_trap();
    }
    for (int16_t mode : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        JFont font;
        font.nLineMode = mode;
        std::snprintf(font.szText, sizeof(font.szText), "%s", text.substr(0, 119).c_str());
        font.SplitLines();
        std::string joined;
        for (int i = 0; i < font.nLineCount; ++i) joined += font.szLine[i];
        if (joined != font.szText) __builtin_trap();
    }
    return 0;
}
