// Text paths that run while the interface is live: splitting a chat line by pixel width (which
// measures the growing line after every byte), measuring a text, and rendering a label's lines and
// copying them into its texels. Bytes processed are the text's bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/text/code_page.h"
#include "render/jfont.h"
#include "render/text_measure.h"
#include "render/text_styles.h"

namespace {

struct Styles {
    Styles() { surfaces.Restore(0); }
    TextStyleSurfaces surfaces;
};

Styles& SharedStyles() {
    static Styles styles;
    return styles;
}

std::string ChatLine(int code_page) {
    std::string text;
    while (text.size() < 200)
        text += code_page == 949 ? "word \xC7\xD1\xB1\xB9\xBE\xEE " : "a chat line of words ";
    return text;
}

void SplitChatLine(benchmark::State& state) {
    SharedStyles();
    const int code_page = static_cast<int>(state.range(0));
    platform::text::SetActiveCodePage(code_page);
    const std::string text = ChatLine(code_page);
    TextLines lines;
    for (auto _ : state) benchmark::DoNotOptimize(lines.Split(text.c_str(), 300, 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    platform::text::SetActiveCodePage(1252);
}
BENCHMARK(SplitChatLine)->Arg(1252)->Arg(949);

void MeasureText(benchmark::State& state) {
    SharedStyles();
    const std::string text = ChatLine(1252);
    for (auto _ : state) benchmark::DoNotOptimize(GetTextWidth(text.c_str(), 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(MeasureText);

void RenderLabel(benchmark::State& state) {
    SharedStyles();
    JFont font;
    font.nLineMode = 1;
    std::snprintf(font.szText, sizeof(font.szText), "%s", ChatLine(1252).substr(0, 119).c_str());
    const int width = TextSurfaceWidth(0), height = TextSurfaceHeight(0);
    std::vector<uint16_t> texels(static_cast<size_t>(width) * height);
    for (auto _ : state) {
        font.SplitLines();
        font.RenderLines();
        font.CopySurfaceToTexels(reinterpret_cast<uint8_t*>(texels.data()), width * 2, width, height);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 119));
}
BENCHMARK(RenderLabel);

}  // namespace
