// The chat world (own character "me" 5, player "bob" 7, the chat lists) with the chat input: the
// input 8195 in its box 8196 (shown, the input focused), the mode button 8293, the mode menu 8294
// with its entries 8295..8302 (captions "M0".."M6", "M9"), and the seven filter toggles; and the
// messages the client sent, read by the scripted peer.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/options.h"
#include "field/messages/chat_fixture.h"
#include "field/windows/chat_input.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace field_windows_test {

using field_messages_test::ChatTest;

class ChatInputTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        box = AddControl(NewPanel(), 8196);
        input = new SEditableText(-1, nullptr, 255, 0, 0xFFFFFFFF, 0, 0, 300, 20, 1, 0, 0, 0);
        input->m_nId = kChatInputId;
        box->AddChild(input);
        world->m_pChatInput = input;
        world->m_pChatInputBar = box;
        mode_button = AddControl(NewText(), kChatModeButton);
        menu = AddControl(NewPanel(), kChatModeMenu);
        for (int m = 0; m <= 6; ++m) entries[m] = AddEntry(kChatModeEntryFirst + m, "M" + std::to_string(m));
        entries[7] = AddEntry(kChatLoudModeEntry, "M9");
        filters[1] = whisper;
        for (int i = 0; i < kChatFilterCount; ++i) {
            if (i == 1) continue;
            filters[i] = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr),
                                    kChatFilterFirst + i);
            filters[i]->m_bSelected = 1;
        }
        Focus();
        g_Options.ChatType = 0;
        g_bObserverMode = 0;
        SentFrames();
    }
    void TearDown() override {
        g_Options.ChatType = GameOptions{}.ChatType;
        g_bObserverMode = 0;
        g_bShowFrameRate = 0;
        ChatTest::TearDown();
    }
    SButton* AddEntry(int id, const std::string& caption) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, caption.c_str(), 0xFFFFFFFF, 0, nullptr),
                          id);
    }
    void Focus() {
        box->Show(1);
        world->m_pControlContainer->SetFocus(input);
    }
    // Types a line into the input and presses Enter in mode `mode`.
    void Enter(int mode, const std::string& line) {
        world->m_nChatMode = mode;
        input->SetText(line.c_str());
        Focus();
        world->SendChat(nullptr);
    }
    std::vector<test_support::PeerFrame> SentFrames() { return sink->Drain(); }
    std::string InputText() const { return input->m_szBuffer; }
    std::string ModeName() { return mode_button->GetText(); }
    std::string LastNotice() { return world->m_pNoticePanel->m_pPlainRows[0]->GetText(); }
    // A field of a sent message as a text (at most `size` bytes) or a number.
    static std::string TextAt(const test_support::PeerFrame& frame, size_t offset, size_t size) {
        if (frame.plain.size() < offset) return "";
        const size_t n = std::min(size, frame.plain.size() - offset);
        return std::string(reinterpret_cast<const char*>(frame.plain.data() + offset),
                           strnlen(reinterpret_cast<const char*>(frame.plain.data() + offset), n));
    }
    template <typename T>
    static T ValueAt(const test_support::PeerFrame& frame, size_t offset) {
        T value{};
        if (frame.plain.size() >= offset + sizeof(T))
            std::memcpy(&value, frame.plain.data() + offset, sizeof(T));
        return value;
    }

    SControl* box = nullptr;
    SEditableText* input = nullptr;
    SText* mode_button = nullptr;
    SControl* menu = nullptr;
    SButton* entries[8] = {};
    SButton* filters[kChatFilterCount] = {};
};

}  // namespace field_windows_test
