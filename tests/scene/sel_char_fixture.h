// The character-selection scene made by the real scene manager from a synthetic layout holding its
// controls, with the game connection pointed at a scripted peer so that a test reads the requests
// the scene sends. The world scene it preloads is a recording stand-in.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "base/world_entry.h"
#include "data/strdef_table.h"
#include "frame/veyl_app.h"
#include "render/render_device.h"
#include "scene/login_messages.h"
#include "scene/scene_fixture.h"
#include "scene/sel_char_scene.h"
#include "support/frame_fakes.h"
#include "support/packet_sink.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace scene_test {

using test_support::LayoutRect;

// The projection's factor the client starts with.
inline constexpr float kStartFieldOfView = 0.28f;

inline std::vector<uint8_t> SelCharLayout() {
    test_support::LayoutWriter w;
    // The buttons share one rectangle and lie on top of each other. That does no harm, because
    // Click names a button by its id and not by a position.
    const LayoutRect button{0, 0, 40, 20};
    w.Panel(kSelSelectionView, 0, -1, LayoutRect{0, 0, 1024, 768}, 0, 6, 0)
        .Panel(kSelTopBar, 0, -1, LayoutRect{0, 0, 1024, 60}, 0xFF000000)
        .Panel(kSelBottomBar, 0, -1, LayoutRect{0, 700, 1024, 60}, 0xFF000000);
    for (int id :
         {kSelCreate, kSelStart, kSelBack, kSelDeselect, kSelDelete, kSelCancelDelete, kSelLeaveCreation,
          kSelCreateCharacter, kSelResetCreation, kSelOption0, kSelOption1, kSelOptionClose, kSelDeleteOk,
          kSelDeleteCancel, kSelRenameOk, kSelRenameCancel, kSelPinClear, kSelPinChange})
        w.Button(id, 0, -1, button, 0xFFFFFFFF, "b");
    for (int id : {kSelCharacterPanel, kSelCreationView, kSelCreateFrame, kSelClassPanel, kSelOptionPanel,
                   kSelDeletePanel, kSelRenamePanel, kSelPinPanel})
        w.Panel(id, 0, -1, LayoutRect{0, 0, 200, 100}, 0xFFFFFFFF);
    // The digit buttons have consecutive ids from kSelPinDigit0, which Digits relies on when it
    // turns a character into an id.
    for (int d = 0; d < 10; ++d) w.Button(kSelPinDigit0 + d, kSelPinPanel, -1, button, 0xFFFFFFFF, "d");
    for (int id :
         {kSelPinCaption, kSelPinMask, kSelInfoName, kSelInfoClass, kSelInfoLevel, kSelInfoExperience,
          kSelInfoMoney, kSelDeleteNumberText, kSelHairStyleText, kSelHairColourText, kSelFaceText})
        w.Text(id, 0, LayoutRect{0, 0, 100, 16}, "");
    // Every second id after the money text, up to the bottom bar's panel, as a text.
    for (int id = kSelInfoAttribute0; id <= kSelBottomPanel; id += 2)
        w.Text(id, 0, LayoutRect{0, 0, 100, 16}, "");
    w.Edit(kSelNameBox, 0, LayoutRect{0, 0, 100, 16}, 20)
        .Edit(kSelDeleteNumberBox, 0, LayoutRect{0, 0, 100, 16}, 20)
        .Edit(kSelRenameBox, 0, LayoutRect{0, 0, 100, 16}, 20);
    return w.Bytes();
}

// One entry of the character list.
struct EntrySpec {
    // The defaults describe an ordinary entry: no delete time, no failed PIN tries and no PIN
    // protection. A test names only the fields it cares about.
    const char* name = "";
    int16_t cls = 0;
    int64_t experience = 100;
    int32_t delete_time = 0;
    int8_t pin_failures = 0;
    uint8_t pin = 0;
    int8_t intro = 0;
};

inline std::vector<uint8_t> CharacterList(uint32_t account, const std::vector<EntrySpec>& specs) {
    MSG_CharacterList list{};
    list.Header.Size = sizeof(list);
    list.Header.Type = kMsgCharacterList;
    list.dwAccountNumber = account;
    // The record has room for three characters. Further specs are ignored, and entries without a
    // spec stay zero.
    for (size_t i = 0; i < specs.size() && i < 3; ++i) {
        CharacterListEntry& e = list.Entries[i];
        // snprintf cuts a name that is too long and always ends it with a zero byte.
        std::snprintf(e.szName, sizeof(e.szName), "%s", specs[i].name);
        e.sClass = specs[i].cls;
        // The item number follows the class's group of ten by integer division: classes 0 to 9
        // give 10, and class 23 gives 10 * 2 + 10 = 30.
        e.sEquipment[0] = static_cast<int16_t>(10 * (specs[i].cls / 10) + 10);
        e.sEquipment[1] = 7700;
        e.llExperience = specs[i].experience;
        e.nDeleteTime = specs[i].delete_time;
        e.cPinFailures = specs[i].pin_failures;
        e.bPinProtected = specs[i].pin;
        e.cIntro = specs[i].intro;
    }
    std::vector<uint8_t> bytes(sizeof(list));
    std::memcpy(bytes.data(), &list, sizeof(list));
    return bytes;
}

class SelCharTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The table is emptied and each string used gets its own number as text, such as "T14". A
        // test can then tell from the notice which string the scene chose.
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        for (int n : {14,  17,  18,   19,   26,   351,  859,  861,  862,  863,  864,  865,
                      866, 868, 1201, 1205, 1206, 1207, 1211, 1380, 1382, 1422, 1698, 1912}) {
            std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        }
        // The doubled percent sign leaves a single one in the table, so the stored string is
        // "T1203 %s", itself a format with a place to fill in.
        std::snprintf(StrDefTable[1203], kStrDefLength, "T1203 %%s");
        std::snprintf(StrDefTable[2290], kStrDefLength, "T2290 %%d");
        ASSERT_TRUE(Write("UI/SelCharScene0.bin", SelCharLayout()));
        // Four characters are copied without a terminator.
        std::memcpy(LoginPinPrefix, "1111", 4);
        LoginKey = 0x80000000u;
        // The sink is built on the app, so it comes after the base's set-up, and its connection is
        // checked before a test sends anything through it.
        sink.emplace(app);
        ASSERT_TRUE(sink->Connected());
    }
    void TearDown() override {
        // The sink goes before the base takes down the app it was built on. The globals below are
        // put back so that no test sees what another left there.
        sink.reset();
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(CharacterListRecord, 0, sizeof(CharacterListRecord));
        LoginKey = 0;
        g_fFieldOfView = kStartFieldOfView;
        SceneFixture::TearDown();
    }
    JScene* MakeScene(int state) override {
        // Only the selection scene is the real one. For any other state a recording scene writes
        // to the trace under the name "world".
        if (state == kSceneSelChar) return new JSelCharScene;
        return new test_support::RecordingScene(trace, state, "world");
    }
    // Enters the selection with this list.
    JSelCharScene& Enter(const std::vector<EntrySpec>& specs) {
        // The list has to be in the global record before the switch, so that it is there when the
        // scene is made. The account number is 77 for every test.
        const std::vector<uint8_t> list = CharacterList(77, specs);
        std::memcpy(CharacterListRecord, list.data(), list.size());
        SwitchTo(kSceneSelChar);
        return Sel();
    }
    // This is valid only while the selection scene is current: for another scene the cast gives
    // null, which is then dereferenced.
    JSelCharScene& Sel() { return *dynamic_cast<JSelCharScene*>(g_pCurrentScene.load()); }
    void Click(int id) { Sel().OnControlEvent(id, kButtonLeftClick); }
    void Digits(const char* pin) {
        // '7' - '0' is 7, so "7" clicks kSelPinDigit0 + 7. The string may hold decimal digits
        // only, as other characters would give the ids of unrelated controls.
        for (const char* p = pin; *p != '\0'; ++p) Click(kSelPinDigit0 + (*p - '0'));
    }
    std::string Notice() { return Sel().m_pNoticePanel->m_pPlainRows[0]->GetText(); }
    // A message from the server, handed to the current scene as the message road does.
    int Receive(std::vector<uint8_t> bytes) {
        // The vector is the function's own copy, so the caller's bytes stay as they were. It is
        // padded with zeros to the full message size, so a handler that reads past a short record
        // finds zeros inside the buffer.
        bytes.resize(MAX_MESSAGE_SIZE, 0);
        uint16_t type = 0;
        // The message type lies at byte 6 of the header, and memcpy reads it without asking for
        // alignment. A message needs at least those 8 bytes to carry a type.
        std::memcpy(&type, bytes.data() + 6, 2);
        return g_pCurrentScene.load()->OnPacket(type, reinterpret_cast<char*>(bytes.data()));
    }
    // T must be trivially copyable, since the record is copied byte by byte, padding included.
    template <class T>
    static std::vector<uint8_t> Bytes(const T& record) {
        std::vector<uint8_t> bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        return bytes;
    }
    // The messages the scene sent since the last call.
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }

    // Optional, because the sink cannot be built until SetUp has an app to give it, and it must be
    // gone before the base's TearDown runs.
    std::optional<test_support::PacketSink> sink;
};

}  // namespace scene_test
