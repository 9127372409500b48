// A profile file of any bytes, as the material colour editor reads it when it opens, and as a
// write rewrites it: the saved colour stays a colour, and a key written reads back as written.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/private_profile.h"
#include "ui/material_color_editor.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const std::string texts[] = {
        "[color]\r\nr=51\r\ng=102\r\nb=153\r\n",
        "; comment\n[ COLOR ]\n R = \"300\" \ng=-4\nb=abc\n[color]\nr=1\n",
        "[color\nr=1\n=\n[]\n[x]]\nb==2\n\r\r\n" + std::string(300, 'r'),
        "",
    };
    return fuzz_support::SeedsFromTexts(texts);
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"r", "g", "b", "R", ""}) platform::FindProfileValue(text, "color", key);
    // A write of a plain value reads back as written, whatever the text around it.
    const std::string rewritten = platform::SetProfileValue(text, "color", "g", "77");
    Check(platform::FindProfileValue(rewritten, "color", "g").value_or("") == "77");

    fuzz_support::ScratchFolder();
    platform::fs::WriteFile(kMaterialEditorFile, std::span(data, size));
    platform::fs::ClearCache();
    MaterialColorEditor editor(0xFF102030);
    editor.Open(nullptr);
    const uint32_t saved = editor.SavedColor();
    Check(saved >> 24 == 0xFF);
    // Whatever the file, typing the file's bytes into the fields keeps every value on its scale.
    const std::string typed(text.substr(0, 64));
    for (int control : {kEditorRedEdit, kEditorHueEdit, kEditorLuminanceEdit, kEditorCurrentHex}) {
        editor.SetEditText(control, typed);
        editor.DialogProc(WM_COMMAND, static_cast<WPARAM>(control), 0);
        Check(editor.m_nHue >= 0 && editor.m_nHue <= kHlsScale);
        Check(editor.m_nLuminance >= 0 && editor.m_nLuminance <= kHlsScale);
        Check(editor.m_nSaturation >= 0 && editor.m_nSaturation <= kHlsScale);
        Check(editor.m_nRed >= 0 && editor.m_nRed <= kChannelScale);
    }
    return 0;
}
