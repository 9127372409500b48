// The chat, chat room and friend messages are outside input: the first byte picks one of the
// fifteen types, whether the header carries the type's own size and whether pop-ups are on; the
// rest is the message from its header on, in a zeroed 20000-byte copy as the message road hands
// it. The world scene of the real scene manager holds the chat lists, the friend window's lists
// and buttons, the own character 5 of nation 1 and a player 7 of nation 2 in view.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/login_state.h"
#include "base/options.h"
#include "environment/jground.h"
#include "field/core/field_scene.h"
#include "field/messages/chat_messages.h"
#include "field/messages/friend_messages.h"
#include "field/messages/spawn_messages.h"
#include "frame/object_manager.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

// Delivers one chat, chat room or friend message per input to a field scene that is built on the
// first input and then kept. An entry of the form table gives the type and size; the leading byte
// selects it, and the entry point stamps both into the header before calling OnPacket. Because the
// scene lasts, list lines, rooms and friends left by one input are still there for the next, and a
// result can depend on the inputs before it.
struct Form {
    uint16_t type;
    uint16_t size;
};
// The seeds name these rows by literal index, 0 to 14, so a new type belongs at the end. The item
// chat counts 8 bytes beyond its struct, and the notes-gone message is a bare header. Rows 7, 9
// and 13 have no seed and are reached through the leading byte alone.
constexpr Form kForms[] = {{kMsgChatMessage, sizeof(MSG_ChatMessage)},
                           {kMsgChatMessageEx, sizeof(MSG_ChatMessageEx) + 8},
                           {kMsgChatLine, sizeof(MSG_ChatRoomLine)},
                           {kMsgChatRoomOpened, sizeof(MSG_ChatRoomOpened)},
                           {kMsgChatRoomClosed, sizeof(MSG_IdValue)},
                           {kMsgChatRoomMemberJoined, sizeof(MSG_ChatRoomMemberJoined)},
                           {kMsgChatRoomMemberLeft, sizeof(MSG_ChatRoomMemberLeft)},
                           {kMsgChatInvitation, 32},
                           {kMsgMessengerNotes, sizeof(MSG_MessengerNotes)},
                           {kMsgMessengerNotesGone, sizeof(MSG_Header)},
                           {kMsgFriendAdded, sizeof(MSG_FriendAdded)},
                           {kMsgFriendRemoved, sizeof(MSG_IdValue)},
                           {kMsgFriendLogin, sizeof(MSG_FriendState)},
                           {kMsgFriendLogout, sizeof(MSG_IdValue)},
                           {kMsgFriendInfo, sizeof(MSG_FriendState)}};
constexpr int kFormCount = static_cast<int>(sizeof(kForms) / sizeof(kForms[0]));
constexpr uint16_t kOwnId = 5;
constexpr uint16_t kSpeaker = 7;

// Bit 0x80 asks for the form's own size and bit 0x40, the pop-ups, stays clear: form 12 gives
// 0x8C. The header's type and size may stay zero in the message, since the entry point overwrites
// them. The index has to stay below 64 to fit the low six bits.
template <typename T>
std::vector<uint8_t> Seed(int form, const T& message) {
    std::vector<uint8_t> seed(1 + sizeof(T));
    seed[0] = static_cast<uint8_t>(0x80 | form);
    std::memcpy(seed.data() + 1, &message, sizeof(T));
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    // Each of the eight modes is tried with five factions and once as an item chat, which makes 48
    // seeds.
    for (int mode : {0, 1, 2, 6, 9, 10, 11, 255}) {
        for (int16_t faction : {0, -1, 5, 1005, 2001}) {
            MSG_ChatMessage chat{};
            chat.Header.SenderId = kSpeaker;
            chat.byMode = static_cast<uint8_t>(mode);
            // Mode 6 is the one mode seeded with sub-kind 2; the others use 1.
            chat.wSubKind = static_cast<uint16_t>(mode == 6 ? 2 : 1);
            chat.sFaction = faction;
            chat.dwColor = ChatModeColour(mode);
            std::memset(chat.szName, 'n', sizeof(chat.szName));  // unterminated
            std::memcpy(chat.szText, "hello there", 11);
            seeds.push_back(Seed(0, chat));
        }
        MSG_ChatMessageEx item{};
        item.Header.SenderId = kSpeaker;
        std::memset(item.szName, 'n', sizeof(item.szName));
        item.nMode = mode;
        item.Item.wItemId = 11;
        seeds.push_back(Seed(1, item));
    }
    // One room number runs through all five room messages, so that line, opening, closing, joining
    // and leaving are tried with the same index. The values include a negative one and 127, the
    // largest the signed byte can hold.
    for (int8_t room : {int8_t{0}, int8_t{-1}, int8_t{5}, int8_t{6}, int8_t{127}}) {
        MSG_ChatRoomLine line{};
        std::memset(line.szName, 'r', sizeof(line.szName));
        std::memset(line.szText, 'x', sizeof(line.szText));
        line.cRoom = room;
        seeds.push_back(Seed(2, line));
        MSG_ChatRoomOpened opened{};
        opened.nRoomId = 9;
        opened.nRoom = room;
        seeds.push_back(Seed(3, opened));
        MSG_IdValue closed{};
        closed.nValue = room;
        seeds.push_back(Seed(4, closed));
        MSG_ChatRoomMemberJoined joined{};
        joined.cRoom = room;
        joined.nMemberId = 9;
        std::memset(joined.szName, 'm', sizeof(joined.szName));
        seeds.push_back(Seed(5, joined));
        MSG_ChatRoomMemberLeft left{};
        left.nRoom = room;
        left.nMemberId = 9;
        seeds.push_back(Seed(6, left));
    }
    MSG_MessengerNotes notes{};
    std::memset(notes.szNotes, 'q', sizeof(notes.szNotes));
    seeds.push_back(Seed(8, notes));
    // One state message serves forms 12 and 14, which share a struct; just the form index in the
    // leading byte differs.
    for (int32_t id : {0, -1, 9, 51}) {
        MSG_FriendAdded added{};
        std::memset(added.szName, 'f', sizeof(added.szName));
        added.nId = id;
        seeds.push_back(Seed(10, added));
        MSG_IdValue removed{};
        removed.nValue = id;
        seeds.push_back(Seed(11, removed));
        MSG_FriendState state{};
        state.nId = id;
        seeds.push_back(Seed(12, state));
        seeds.push_back(Seed(14, state));
    }
    return seeds;
}

// Sets the id before handing the control over, and returns the control so that a caller can go on
// to set a field, as the whisper filter does.
template <typename T>
T* Add(JFieldScene& scene, T* control, int id) {
    control->m_nId = id;
    scene.m_pControlContainer->AddControl(control);
    return control;
}

SListBox* NewList() {
    return new SListBox(-1, 128, 5, 0, 0, 330, 100, 0, 6, 0, 0, 0, -1, -1);
}

// The static initialiser runs once, on the first call. Its order matters: the folder and own id
// come before the manager, the scene before the controls, and the speaker's spawn last, when the
// scene it enters is complete.
JFieldScene& World() {
    static JFieldScene* world = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        OwnCharacterId = kOwnId;
        auto* manager = new ObjectManager;
        // The loader threads end with the manager, before the process tears its globals down.
        std::atexit([] { delete g_pObjectManager; });
        // Entering the field state puts the scene into g_pCurrentScene, which the next line reads.
        manager->SetCurrentState(kSceneField, 0, 0);
        auto* scene = dynamic_cast<JFieldScene*>(g_pCurrentScene.load());
        // Stops the process at once, because without a scene and its container no input could be
        // delivered.
        if (scene == nullptr || scene->m_pControlContainer == nullptr) std::abort();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Creates a ground only where the scene has none, but numbers all nine: the column
                // gives the X zone and the row the Z zone.
                if (scene->m_pGround[r][c] == nullptr) scene->m_pGround[r][c] = new JGround;
                scene->m_pGround[r][c]->m_nZoneX = c;
                scene->m_pGround[r][c]->m_nZoneZ = r;
            }
        }
        if (scene->m_pMyHuman != nullptr) {
            scene->m_pMyHuman->m_nId = kOwnId;
            // The speaker is spawned at 310, 320, about 22 units from this position, which puts
            // the two side by side.
            scene->m_pMyHuman->SetPosition(300, 0, 300);
        }
        manager->m_CharacterRecord.cNation = 1;
        Add(*scene, NewList(), kChatList);
        Add(*scene, NewList(), kLoudChatList);
        Add(*scene, new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), kWhisperFilter)
            ->m_bSelected = 1;
        Add(*scene, new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), kFriendWindow);
        // Each room gets a list and a tab button whose ids count up from their first id in step
        // with the room number.
        for (int k = 0; k < kChatRoomCount; ++k) {
            Add(*scene, NewList(), kChatRoomListFirst + k);
            Add(*scene, new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr),
                kChatRoomTabFirst + k);
        }
        Add(*scene, NewList(), kChatRoomMemberList);
        Add(*scene, new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), kChatRoomMemberPanel);
        Add(*scene, new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), kChatRoomHostText);
        for (int i = 0; i < kMessengerNoteCount; ++i)
            Add(*scene, new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), kNotesTextFirst + i);
        // The speaker: a player of another nation beside the own character.
        MSG_SpawnObject speaker{};
        // This packet goes straight to OnPacket and skips the header stamping of the entry point,
        // so size, sender and type are set by hand.
        speaker.Header.Size = sizeof(speaker);
        speaker.Header.SenderId = kSpeaker;
        speaker.Header.Type = kMsgSpawnObject;
        std::memcpy(speaker.szName, "nnnnnnnnnnnnnn", 14);
        speaker.sEquip[0] = 11;
        speaker.fX = 310;
        speaker.fZ = 320;
        speaker.nMaxHP = speaker.nHP = speaker.nMaxMP = speaker.nMP = 100;
        speaker.wNationTitle = 0x2000;
        // Static storage starts zeroed and has full message size, so a handler reading beyond the
        // struct finds zeros.
        static std::array<char, MAX_MESSAGE_SIZE> spawn;
        std::memcpy(spawn.data(), &speaker, sizeof(speaker));
        scene->OnPacket(kMsgSpawnObject, spawn.data());
        return scene;
    }();
    return *world;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    JFieldScene& world = World();
    // Static, to keep a full message off the stack; it therefore still holds the previous input
    // until it is cleared below.
    static std::array<char, MAX_MESSAGE_SIZE> copy;
    // The low six bits are reduced to the 15 rows, so each value selects one: 0x8C gives row 12,
    // and 0x3F, which is 63, gives row 3.
    const Form& form = kForms[(data[0] & 0x3F) % kFormCount];
    g_Options.PopupMsg = (data[0] & 0x40) != 0 ? 1 : 0;
    const size_t length = std::min(size - 1, copy.size());
    // Without this a short message would be followed by the tail of a longer one from an earlier
    // run, and the result could not be repeated from the input alone.
    copy.fill(0);
    std::memcpy(copy.data(), data + 1, length);
    // Never less than a header: an input with three message bytes still states the header's size.
    // The upper end is the buffer's size.
    const auto arrived = static_cast<uint16_t>(std::max(length, sizeof(MSG_Header)));
    const uint16_t header_size = (data[0] & 0x80) != 0 ? form.size : arrived;
    // Size and type are written after the copy, so they replace whatever the input had there; the
    // sender id stays as the input gave it.
    std::memcpy(copy.data() + offsetof(MSG_Header, Size), &header_size, sizeof(header_size));
    std::memcpy(copy.data() + offsetof(MSG_Header, Type), &form.type, sizeof(form.type));
    // The type argument and the header's type are the same value, so dispatch and handler agree on
    // the form.
    world.OnPacket(form.type, copy.data());
    return 0;
}
