// The interface on the client's real window (SDL offscreen) and render device (OpenGL on Mesa): a
// window panel with a button and a text, laid out by the container and drawn by the interface's
// layer pass, seen through pixel probes; a click pushed into SDL reaches the scene as the button's
// event through the window procedure, the input translator and the scene manager; text typed in
// code page 949 reaches a focused edit box and a key answers a message box the same way.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <utility>

#include <cstring>
#include <memory>
#include <vector>

#include "data/character_record.h"
#include "data/item_record.h"
#include "frame/object_manager.h"
#include "platform/gfx/d3d9.h"
#include "platform/text/code_page.h"
#include "platform/window/main_window.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "support/gfx_devices.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"
#include "ui_fixture.h"
#include "world/ui_layers.h"

namespace ui_test {
namespace {

using test_support::ColorNear;
using ::testing::ElementsAre;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr int kButtonId = 901;

class UiWindow : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The render device brings its own texture store.
        store.reset();
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
        WriteProgramFiles();
        platform::MainWindowDesc desc;
        desc.title = "VeylClient";
        desc.client_width = kWidth;
        desc.client_height = kHeight;
        desc.proc = &VeylApp::WndProc;
        window = platform::CreateMainWindow(desc);
        ASSERT_NE(window, nullptr);
        render = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
        ASSERT_EQ(render->Create(window), 1);
        app.m_pEventTranslator = new EventTranslator;
        app.m_pEventTranslator->InitInput(window);
    }
    void TearDown() override {
        delete app.m_pObjectManager;  // the controls go before the device their labels live on
        app.m_pObjectManager = nullptr;
        delete app.m_pEventTranslator;
        app.m_pEventTranslator = nullptr;
        render.reset();
        if (window != nullptr) platform::DestroyWindow(window);
        UiFixture::TearDown();
    }

    // Files a test adds to the sample textures before the device reads them.
    virtual void WriteProgramFiles() {}

    // One frame of the interface on black: the container lays it out, the layer pass draws it.
    void Frame() {
        render->m_dwClearColor = kBlack;
        ASSERT_EQ(render->BeginScene(1), 1);
        render->ApplyRenderPreset(1);
        render->SetRenderState(D3DRS_ZENABLE, 0);
        container().Draw();
        DrawUILayers();
        ASSERT_EQ(render->EndScene(0), 1);
        ReadBack();
    }
    void ReadBack() {
        test_support::TargetImage image = test_support::ReadRenderTarget(render->m_pd3dDevice);
        pixels = std::move(image.pixels);
        width = image.width;
    }
    D3DCOLOR Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] | 0xFF000000; }
    // Pixels of the rectangle bright in every channel (text in white).
    int LitPixels(int left, int top, int right, int bottom) const {
        int lit = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const D3DCOLOR c = Pixel(x, y);
                if (((c >> 16) & 0xFF) > 128 && ((c >> 8) & 0xFF) > 128 && (c & 0xFF) > 128) ++lit;
            }
        }
        return lit;
    }
    static void PushButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushKey(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = KMOD_NUM;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Pump() {
        MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
    }

    HWND window = nullptr;
    std::unique_ptr<RenderDevice> render;
    std::vector<D3DCOLOR> pixels;
    int width = 0;
};

TEST_F(UiWindow, APanelAButtonAndATextAreDrawnAndTheButtonsClickReachesTheScene) {
    auto* panel = Add(new SPanel(-1, 20, 20, 120, 80, kRed, kPanelSpriteType, 1, kPanelWindow));
    auto* button = new SButton(1, -1, 10, 40, 60, 24, kGreen, 0, "", 0xFFFFFFFF, 0, nullptr);
    button->SetId(kButtonId);
    button->SetListener(container().Listener());
    panel->AddChild(button);
    Add(new SText(-1, "Hello", 0xFFFFFFFF, 180, 20, 120, 20, 0, 0, 0, kAlignLeft));

    Frame();
    EXPECT_TRUE(ColorNear(Pixel(22, 22), kRed, 8)) << std::hex << Pixel(22, 22);
    EXPECT_TRUE(ColorNear(Pixel(138, 98), kRed, 8));
    EXPECT_TRUE(ColorNear(Pixel(19, 22), kBlack, 8));
    EXPECT_TRUE(ColorNear(Pixel(140, 22), kBlack, 8));
    // The button above the panel, at the panel's position plus its own.
    EXPECT_TRUE(ColorNear(Pixel(31, 61), kGreen, 8)) << std::hex << Pixel(31, 61);
    EXPECT_TRUE(ColorNear(Pixel(89, 83), kGreen, 8));
    EXPECT_TRUE(ColorNear(Pixel(29, 61), kRed, 8));
    // The text's glyphs start 8 pixels in, within its line.
    EXPECT_GT(LitPixels(188, 20, 300, 40), 10);
    EXPECT_EQ(LitPixels(180, 40, 320, 240), 0);
    EXPECT_EQ(LitPixels(150, 0, 188, 240), 0);

    trace.clear();
    PushButton(true, 50, 70);
    PushButton(false, 50, 70);
    Pump();
    EXPECT_THAT(trace, ElementsAre("event(901,0)"));
    EXPECT_EQ(container().m_pCursor->m_sX, 50) << "the cursor follows the mouse";
}

TEST_F(UiWindow, DoubleByteTypingReachesAFocusedBoxAndAKeyAnswersAMessageBox) {
    g_nEdition = 1;
    platform::text::SetActiveCodePage(949);
    auto* box =
        Add(new SEditableText(-1, nullptr, 32, 0, 0xFFFFFFFF, 20, 20, 200, 20, 1, 0xFF202020, 0, kAlignLeft));
    box->SetId(500);
    box->SetListener(container().Listener());
    container().SetFocus(box);

    PushText("\xEA\xB0\x80\xEB\x82\x98");  // two Hangul syllables
    Pump();
    EXPECT_STREQ(box->GetText(), "\xB0\xA1\xB3\xAA") << "two characters of two bytes each";
    EXPECT_EQ(box->m_nCaret, 4);
    PushKey(SDL_SCANCODE_BACKSPACE, true);
    PushKey(SDL_SCANCODE_BACKSPACE, false);
    Pump();
    EXPECT_STREQ(box->GetText(), "\xB0\xA1") << "Backspace removes one whole";
    Frame();
    EXPECT_TRUE(ColorNear(Pixel(21, 21), 0xFF202020, 8)) << "the box is drawn on the real device";

    auto* question = Add(new SMessageBox(1, nullptr, kBoxYesNo, 10, 10));
    question->SetListener(container().Listener());
    question->ShowMessage("Leave?", 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    question->Show(1);
    trace.clear();
    PushKey(SDL_SCANCODE_Y, true);
    PushKey(SDL_SCANCODE_Y, false);
    Pump();
    EXPECT_THAT(trace, ElementsAre("event(1,0)"));
    EXPECT_EQ(question->m_bVisible, 0);
    platform::text::SetActiveCodePage(1252);
}

// Item cells on the real device: the item icons are frames of image 5 of the interface sheet (a
// white square and a dark panel), the hot-key slot frame image 544 is the sheet's round mask.
class UiWindowCells : public UiWindow {
protected:
    void WriteProgramFiles() override {
        using test_support::TextureSetRecordSpec;
        const std::vector<TextureSetRecordSpec> images = {
            {5, {{1, 0, 0, 64, 64, 0, 0}, {1, 72, 8, 48, 48, 0, 0}}},
            {544, {{1, 192, 0, 64, 64, 0, 0}, {1, 192, 0, 64, 64, 0, 0}}},
            {411, {{1, 0, 0, 64, 64, 0, 0}}},
        };
        folder.Write("UI/TextureSet.bin", test_support::TextureSetFile(images));
    }
    void TearDown() override {
        for (int id : {kDark, kWhite}) g_ItemList[id] = ItemRecord{};
        UiWindow::TearDown();
    }
    static constexpr int kDark = 40;   // counted, dark icon
    static constexpr int kWhite = 41;  // white icon
};

TEST_F(UiWindowCells, ABagGridAndAHotKeyBarShowTheirIconsFramesAndCounts) {
    g_ItemList[kDark].sStackKind = 1;
    g_ItemList[kDark].sIcon = 1;
    g_ItemList[kWhite].sIcon = 0;
    CharacterRecord& own = g_pObjectManager->m_CharacterRecord;
    for (int slot : {0, 1}) own.Bag[slot].wItemId = kDark;
    own.Bag[0].wCount = 7;
    own.Bag[2].wItemId = kWhite;
    own.Bag[3].wItemId = kWhite;
    auto* bag = Add(new SGridBox(4, 1, 20, 40, 188, 47));
    for (int slot = 0; slot < 4; ++slot)
        bag->AddIcon(
            new SListBoxIconItem(nullptr, slot, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1));
    SetIconRowMark(bag->GetIconAt(3, 0), kMarkRed);
    const uint32_t word = 6 | (kDark << 4);
    std::memcpy(reinterpret_cast<uint8_t*>(own.SkillPreset), &word, sizeof(word));
    auto* bar = Add(new SGridBox(2, 1, 20, 150, 94, 47));
    bar->AddIcon(new SListBoxHotKeyItem(0, kHotKeyBarCell));

    Frame();
    // Bag cell n: its icon covers (19 + 47n, 38) to (61 + 47n, 80).
    EXPECT_TRUE(ColorNear(Pixel(20 + 2 * 47, 50), 0xFFFFFFFF, 8)) << std::hex << Pixel(20 + 2 * 47, 50);
    EXPECT_TRUE(ColorNear(Pixel(20 + 3 * 47, 50), kRed, 8)) << "a red mark";
    const D3DCOLOR dark = Pixel(30, 50);
    EXPECT_LT(dark & 0xFF, 0x80u) << std::hex << dark;
    EXPECT_TRUE(ColorNear(Pixel(18, 50), kBlack, 8)) << "left of the first icon";
    // The count "7" of the first cell, white at its lower right; the second cell has none.
    EXPECT_GT(LitPixels(45, 58, 61, 80), 3);
    EXPECT_EQ(LitPixels(45 + 47, 58, 61 + 47, 80), 0);

    // The bar cell: the dark icon at (25, 155) to (65, 195) under the round slot frame at (21, 151)
    // to (69, 199): the frame's white disc on top, its corners showing the icon or nothing.
    EXPECT_TRUE(ColorNear(Pixel(45, 175), 0xFFFFFFFF, 8)) << std::hex << Pixel(45, 175);
    const D3DCOLOR corner = Pixel(26, 156);
    EXPECT_LT(corner & 0xFF, 0x80u) << "the icon where the disc is clear: " << std::hex << corner;
    EXPECT_GT(corner & 0xFF, 0x10u);
    EXPECT_TRUE(ColorNear(Pixel(22, 152), kBlack, 8)) << std::hex << Pixel(22, 152);
}

}  // namespace
}  // namespace ui_test
