// The scenes' readers of interface layouts and camera paths over arbitrary bytes: the first byte
// picks the reader (a binary layout file, the text form read section by section with its binary
// output read back, or a camera path file) and the rest becomes the file. Every control a layout
// makes is laid out once; the text form's names all resolve, so its value lines are read too.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/options.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "scene/jscene.h"
#include "support/writers/layout_writers.h"
#include "ui/scontrol_container.h"

namespace {

enum Reader { kBinary, kText, kCameraPath, kReaders };

std::vector<uint8_t> Seed(Reader reader, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> seed{static_cast<uint8_t>(reader)};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

std::vector<uint8_t> Text(const char* text) {
    return {text, text + std::strlen(text)};
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    using test_support::LayoutRect;
    test_support::LayoutWriter w;
    w.Panel(100, 0, -1, LayoutRect{10, 20, 200, 100}, 0xFF203040, 6, 1, 3)
        .Button(101, 100, -1, LayoutRect{5, 6, 60, 20}, 0xFF808080, "OK", 5, "hover")
        .Text(102, 100, LayoutRect{5, 40, 100, 20}, std::string(128, 'T'))
        .Edit(103, 100, LayoutRect{}, 400, "x", 1)
        .ListBox(104, 100, -1, 0, 0, LayoutRect{}, 0, 6, 1, 3, 1, 12, 0)
        .ScrollBar(105, 18789, -1, 5, LayoutRect{}, 1, 0, 0)
        .GridBox(106, 100, 200, 200, LayoutRect{})
        .ColorText(107, 8193, LayoutRect{}, "<R>a</R><G>b")
        .Panel3(108, 999, -1, LayoutRect{}, 0)
        .Panel2(109, 100, -1, -1, LayoutRect{}, 0)
        .ProgressBar(110, 100, -1, 5, 0, LayoutRect{}, 0, 0, 1)
        .ProgressBar2(111, 100, -1, LayoutRect{}, 0)
        .Object3D(112, 100, 3, LayoutRect{});
    const char* text_form =
        "[PANEL]\nP NONE\n-1,10,20,300,200,FF203040,S,S,P,T\n"
        "[BUTTON]\nB P\n-1,5,6,60,20,FF808080,3,FFFFFFFF,2,Sign in,Hover\n"
        "[EDIT]\nE P\n-1,1,2,3,4,FFFFFFFF,B,0,s,L,999,P,_\n"
        "[LISTBOX]\nL P\n-1,30,0,0,70,200,100,0,T,s,u,1,12,0\n"
        "[TEXTCOLOR]\nC NONE\n0,0,1,1,M,R,<G>x\n"
        "[TEXT]\nT P\n1,2,3,4,5,6,B,7,5,G,";
    std::vector<test_support::CameraKeySpec> keys(3);
    keys[1] = {1000, 3, 1, 2, 3, 0.5f, 0.2f, 10};
    return {
        Seed(kBinary, w.Bytes()),
        Seed(kBinary, w.Cut(100)),
        Seed(kText, Text(text_form)),
        Seed(kCameraPath, test_support::CameraPathFile(keys)),
        Seed(kCameraPath, test_support::CameraPathFile(keys, 300, 7)),
    };
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A scene whose text-form names all resolve: an id from the name's bytes, never 0.
class FuzzScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
    int ResolveResourceId(const char* szName) override {
        if (std::strcmp(szName, "NONE") == 0) return 0;
        int id = 1;
        for (const char* p = szName; *p != '\0'; ++p) id = (id * 31 + static_cast<unsigned char>(*p)) % 30000;
        return id + 1;
    }
};

bool Ready() {
    static const bool ready = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "veyl-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        platform::fs::SetProgramFolder(pattern);
        // Every scene makes its characters' slots, which took most of a run; layouts need none.
        g_nCharacterSlots = 1;
        return true;
    }();
    return ready;
}

void WriteInput(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen((platform::fs::ProgramFolder() / name).c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || !Ready()) return 0;
    const auto reader = static_cast<Reader>(data[0] % kReaders);
    WriteInput("input.bin", data + 1, size - 1);
    FuzzScene scene;
    switch (reader) {
        case kBinary: {
            const int result = scene.LoadLayoutBinary("input.bin");
            Check(result == 0 || result == 1);
            scene.m_pControlContainer->Draw();
            break;
        }
        case kText: {
            std::FILE* in = std::fopen((platform::fs::ProgramFolder() / "input.bin").c_str(), "r");
            std::FILE* out = std::fopen((platform::fs::ProgramFolder() / "output.bin").c_str(), "wb");
            if (in == nullptr || out == nullptr) std::abort();
            char line[256];
            for (int sections = 0; sections < 64 && std::fgets(line, sizeof(line), in) != nullptr;
                 ++sections) {
                line[std::strcspn(line, "\r\n")] = '\0';
                const int result = scene.ReadLayoutSection(in, out, line);
                Check(result == 0 || result == 1);
            }
            std::fclose(in);
            std::fclose(out);
            FuzzScene again;
            Check(again.LoadLayoutBinary("output.bin") == 1);
            again.m_pControlContainer->Draw();
            break;
        }
        case kCameraPath:
        case kReaders:
            scene.LoadCameraPath("input");
            Check(scene.m_CameraPath.nKeyCount >= 0 && scene.m_CameraPath.nKeyCount <= kCameraPathKeyLimit);
            scene.SwapCameraKeys(size % 300, static_cast<int>(data[0]));
            break;
    }
    // Laid out but never drawn: the records go with their controls.
    for (UISpriteLayer& layer : scene.m_pControlContainer->m_Layers) layer = UISpriteLayer{};
    return 0;
}
