// The world of the spawn tests with the chat's controls: the chat list and the loud chat list, the
// whisper filter (on), the own character "me" (5) and the player "bob" (7) in view beside it; and
// the messages of the chat, friend and chat room handlers as bytes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/options.h"
#include "field/messages/chat_messages.h"
#include "field/messages/friend_messages.h"
#include "platform/text/code_page.h"
#include "spawn_fixture.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"

namespace field_messages_test {

// A message record as bytes, its header's size (the record's own unless given) and type set.
template <typename T>
std::vector<uint8_t> Bytes(const T& record, uint16_t type, int size = sizeof(T)) {
    T copy = record;
    copy.Header.Size = static_cast<uint16_t>(size);
    copy.Header.Type = type;
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &copy, sizeof(T));
    return bytes;
}

// Copies a text into a fixed field without its terminator when it fills the field.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

struct ChatLine {
    uint16_t speaker = 7;
    int mode = 0;
    uint32_t colour = 0;  // 0: the mode's own
    uint16_t sub_kind = 0;
    int16_t faction = 0;
    std::string name = "bob";
    std::string text = "hello";
};

// Records what the handlers ask of the friend window.
class ChatWorld : public SpawnWorld {
public:
    int ToggleFriendWindow() override {
        ++friend_window_toggles;
        return JFieldSceneAB::ToggleFriendWindow();
    }
    int OnFriendListButton(int nRoom) override {
        room_choices.push_back(nRoom);
        return 0;
    }
    void RefreshFriendList() override {
        ++friend_list_refreshes;
        JFieldSceneAB::RefreshFriendList();
    }
    int friend_window_toggles = 0;
    std::vector<int> room_choices;
    int friend_list_refreshes = 0;
};

class ChatTest : public SpawnTest {
protected:
    static constexpr uint16_t kBob = 7;

    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SpawnTest::MakeScene(state);
        auto* scene = new ChatWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }
    ChatWorld& Chat() { return *dynamic_cast<ChatWorld*>(world); }

    void SetUp() override {
        SpawnTest::SetUp();
        chat = AddControl(NewList(), kChatList);
        loud = AddControl(NewList(), kLoudChatList);
        whisper =
            AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), kWhisperFilter);
        whisper->m_bSelected = 1;
        own->SetName("me", 0xFFFFFFFF, 0);
        std::snprintf(app.m_pObjectManager->m_CharacterRecord.szName, 16, "me");
        test_support::SpawnFields bob = Near(kBob);
        bob.name = "bob";
        Spawn(bob);
        ASSERT_NE(Find(kBob), nullptr);
    }
    void TearDown() override {
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
        g_sAlliedNation = 0;
        const GameOptions defaults;
        g_Options.Nation = defaults.Nation;
        g_Options.PopupMsg = defaults.PopupMsg;
        g_Options.Friend = defaults.Friend;
        platform::text::SetActiveCodePage(1252);
        SpawnTest::TearDown();
    }
    static SListBox* NewList() { return new SListBox(-1, 128, 5, 0, 0, 330, 100, 0, 6, 0, 0, 0, -1, -1); }

    static std::vector<uint8_t> Message(const ChatLine& line) {
        MSG_ChatMessage msg{};
        msg.Header.SenderId = line.speaker;
        msg.byMode = static_cast<uint8_t>(line.mode);
        msg.wSubKind = line.sub_kind;
        msg.sFaction = line.faction;
        msg.dwColor = line.colour != 0 ? line.colour : ChatModeColour(line.mode);
        Put(msg.szName, line.name);
        Put(msg.szText, line.text);
        return Bytes(msg, kMsgChatMessage);
    }
    void Say(const ChatLine& line) { Deliver(Message(line)); }

    static SListBoxChatItem* Row(SListBox* list, int i) {
        return i < list->m_sCount ? dynamic_cast<SListBoxChatItem*>(list->m_pRows[i]) : nullptr;
    }
    static std::string Head(SListBox* list, int i) {
        SListBoxChatItem* row = Row(list, i);
        return row != nullptr ? row->GetText() : "<no row>";
    }
    static std::string Text(SListBox* list, int i) {
        SListBoxChatItem* row = Row(list, i);
        return row != nullptr ? row->m_pMessage->GetText() : "<no row>";
    }
    static uint32_t HeadColour(SListBox* list, int i) { return Row(list, i)->m_TextSprite.dwColor; }
    static uint32_t TextColour(SListBox* list, int i) {
        return Row(list, i)->m_pMessage->m_TextSprite.dwColor;
    }
    // Every row's text, in order.
    static std::string Joined(SListBox* list) {
        std::string all;
        for (int i = 0; i < list->m_sCount; ++i) all += Text(list, i);
        return all;
    }

    SListBox* chat = nullptr;
    SListBox* loud = nullptr;
    SButton* whisper = nullptr;
};

}  // namespace field_messages_test
