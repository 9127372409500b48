// The messages of signing in and of character selection: the account login with the login server
// (second connection, port 8831), the game login with the game server (main connection, port 8822),
// the character list and the character requests. Every record is zeroed before it is filled; texts
// are zero-terminated in their fixed fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"

// What four in-game types carry before the world is entered.
inline constexpr uint16_t kMsgCharacterList = kMsgBackToCharacterSelect;
inline constexpr uint16_t kMsgAccountBlock = kMsgPranRecord;
inline constexpr uint16_t kMsgDeleteCheck = kMsgCombine10Answer;
inline constexpr uint16_t kMsgSpeedCap = kMsgSpeedLimit;

// The client's protocol version, sent in the game login.
inline constexpr int kProtocolVersion = 308;
inline constexpr int kLoginServerPort = 8831;
// At most one game login attempt in this time.
inline constexpr uint32_t kGameLoginIntervalMs = 60000;

inline constexpr int kAccountFieldSize = 32;
inline constexpr int kTokenFieldSize = 1024;
inline constexpr int kKeypadCodeSize = 6;

// Sign-in modes of the account login.
inline constexpr int16_t kSignInTyped = 0;
inline constexpr int16_t kSignInHandOff = 1;

#pragma pack(push, 1)
struct MSG_AccountLogin {
    MSG_Header Header;
    char szAccount[kAccountFieldSize];
    // The password or the launcher's token; the editions' extra fields lie inside it.
    char szPassword[kTokenFieldSize];
    int16_t sServerIndex;
    int16_t sMode;
    uint8_t Zero[44];
};
static_assert(sizeof(MSG_AccountLogin) == 1116);
static_assert(offsetof(MSG_AccountLogin, szAccount) == 12);
static_assert(offsetof(MSG_AccountLogin, szPassword) == 44);
static_assert(offsetof(MSG_AccountLogin, sServerIndex) == 1068);
static_assert(offsetof(MSG_AccountLogin, sMode) == 1070);
static_assert(offsetof(MSG_AccountLogin, Zero) == 1072);

// Only the fields read; a reply shorter than this is ignored.
struct MSG_AccountLoginResult {
    MSG_Header Header;
    int32_t nResult;  // > 0 accepted: the session id
    uint32_t dwLoginKey;
    uint8_t Unread20[4];
    int8_t cStatus;
    int8_t cQueue;
};
static_assert(sizeof(MSG_AccountLoginResult) == 26);
static_assert(offsetof(MSG_AccountLoginResult, nResult) == 12);
static_assert(offsetof(MSG_AccountLoginResult, dwLoginKey) == 16);
static_assert(offsetof(MSG_AccountLoginResult, cStatus) == 24);
static_assert(offsetof(MSG_AccountLoginResult, cQueue) == 25);

struct MSG_LoginQueue {
    MSG_Header Header;
    int32_t nSessionId;
};
static_assert(sizeof(MSG_LoginQueue) == 16);
static_assert(offsetof(MSG_LoginQueue, nSessionId) == 12);

struct MSG_GameLogin {
    MSG_Header Header;
    int32_t nSessionId;
    char szAccount[kAccountFieldSize];
    uint32_t dwLoginKey;
    uint8_t HardwareAddress[8];
    uint8_t Zero60[4];
    int16_t sForce;  // 0 normal, 1 replace the other session, 2 keep it
    int16_t sVersion;
    uint8_t Zero68[4];
    char ItemListVersion[12];
    char SkillDataVersion[12];
    // The long form only: the launcher's token.
    char szToken[kTokenFieldSize];
};
static_assert(sizeof(MSG_GameLogin) == 1120);
static_assert(offsetof(MSG_GameLogin, nSessionId) == 12);
static_assert(offsetof(MSG_GameLogin, szAccount) == 16);
static_assert(offsetof(MSG_GameLogin, dwLoginKey) == 48);
static_assert(offsetof(MSG_GameLogin, HardwareAddress) == 52);
static_assert(offsetof(MSG_GameLogin, sForce) == 64);
static_assert(offsetof(MSG_GameLogin, sVersion) == 66);
static_assert(offsetof(MSG_GameLogin, ItemListVersion) == 72);
static_assert(offsetof(MSG_GameLogin, SkillDataVersion) == 84);
static_assert(offsetof(MSG_GameLogin, szToken) == 96);
inline constexpr int kGameLoginShortSize = 96;

// One slot of the character list; an empty slot has a zero first byte.
struct CharacterListEntry {
    char szName[16];
    uint8_t Unread16[2];
    int16_t sClass;  // family = code / 10, tier = code % 10
    uint8_t Shape[3];
    int8_t cIntro;
    int16_t sEquipment[8];  // face, hair, then six worn items
    uint8_t Unread40[4];
    uint8_t Refine[4];  // two 4-bit levels per byte, even slot low
    uint8_t Unread48[4];
    int16_t sAttributes[5];
    uint8_t Unread62[2];
    int16_t sLevel;  // level - 1
    uint8_t Unread66[6];
    int64_t llExperience;
    int64_t llMoney;
    uint8_t Unread88[4];
    int32_t nDeleteTime;  // seconds since 1970, 0 none
    int8_t cPinFailures;
    uint8_t bPinProtected;
    uint8_t Unread98[6];
};
static_assert(sizeof(CharacterListEntry) == 104);
static_assert(offsetof(CharacterListEntry, sClass) == 18);
static_assert(offsetof(CharacterListEntry, Shape) == 20);
static_assert(offsetof(CharacterListEntry, cIntro) == 23);
static_assert(offsetof(CharacterListEntry, sEquipment) == 24);
static_assert(offsetof(CharacterListEntry, Refine) == 44);
static_assert(offsetof(CharacterListEntry, sAttributes) == 52);
static_assert(offsetof(CharacterListEntry, sLevel) == 64);
static_assert(offsetof(CharacterListEntry, llExperience) == 72);
static_assert(offsetof(CharacterListEntry, llMoney) == 80);
static_assert(offsetof(CharacterListEntry, nDeleteTime) == 92);
static_assert(offsetof(CharacterListEntry, cPinFailures) == 96);
static_assert(offsetof(CharacterListEntry, bPinProtected) == 97);

inline constexpr int kCharacterSlots = 3;

// The header's sender id is the own character's id.
struct MSG_CharacterList {
    MSG_Header Header;
    uint32_t dwAccountNumber;
    uint8_t Unread16[8];
    CharacterListEntry Entries[kCharacterSlots];
};
static_assert(sizeof(MSG_CharacterList) == 336);
static_assert(offsetof(MSG_CharacterList, dwAccountNumber) == 12);
static_assert(offsetof(MSG_CharacterList, Entries) == 24);

struct MSG_GameLoginRefused {
    MSG_Header Header;
    int32_t nReason;
};
static_assert(sizeof(MSG_GameLoginRefused) == 16);
static_assert(offsetof(MSG_GameLoginRefused, nReason) == 12);

// The account block as it arrives (at least this long); character selection copies its fields into
// the scene manager's block.
struct MSG_AccountBlock {
    MSG_Header Header;
    char szText[14];
    uint16_t wTextEnd;  // cleared before the copy, so the text ends there
    uint8_t byValue28;
    uint8_t byValue29;
    uint8_t byValue30;
    uint8_t Unread31;
    uint32_t dwValue32;
    uint32_t dwValues36[4];
    uint32_t dwValue52;
    uint16_t wValues56[2];
    uint8_t Bytes60[8];
    uint32_t dwValue68;
    uint8_t byValue72;
    uint8_t Unread73[3];
    uint8_t Block76[320];
    uint8_t Block396[840];
    uint8_t Unread1236[3];
    uint8_t byValue1239;
};
static_assert(sizeof(MSG_AccountBlock) == 1240);
static_assert(offsetof(MSG_AccountBlock, wTextEnd) == 26);
static_assert(offsetof(MSG_AccountBlock, dwValue32) == 32);
static_assert(offsetof(MSG_AccountBlock, dwValues36) == 36);
static_assert(offsetof(MSG_AccountBlock, dwValue52) == 52);
static_assert(offsetof(MSG_AccountBlock, wValues56) == 56);
static_assert(offsetof(MSG_AccountBlock, Bytes60) == 60);
static_assert(offsetof(MSG_AccountBlock, dwValue68) == 68);
static_assert(offsetof(MSG_AccountBlock, byValue72) == 72);
static_assert(offsetof(MSG_AccountBlock, Block76) == 76);
static_assert(offsetof(MSG_AccountBlock, Block396) == 396);
static_assert(offsetof(MSG_AccountBlock, byValue1239) == 1239);

// Copies an account block message into the Pran record, and its 32-bit value at +32 into the word
// kept after the record. The same block arrives again in the world as the Pran record. False (and
// nothing changed) for a message shorter than the block.
bool ApplyAccountBlock(const char* pMsg, size_t nSize, PranRecord& pran, uint32_t& dwWord);

struct MSG_CreateCharacter {
    MSG_Header Header;
    uint32_t dwAccountNumber;
    int32_t nSlot;
    char szName[16];
    int16_t sFace;
    int16_t sHair;
    uint8_t Zero40[12];
    uint8_t byOption;
    uint8_t Zero53[3];
};
static_assert(sizeof(MSG_CreateCharacter) == 56);
static_assert(offsetof(MSG_CreateCharacter, szName) == 20);
static_assert(offsetof(MSG_CreateCharacter, sFace) == 36);
static_assert(offsetof(MSG_CreateCharacter, sHair) == 38);
static_assert(offsetof(MSG_CreateCharacter, byOption) == 52);

struct MSG_DeleteRequest {
    MSG_Header Header;
    uint32_t dwAccountNumber;
    int32_t nSlot;
    int32_t nCancel;  // 0 ask for deletion, 1 cancel a pending one
    char Pin[4];
};
static_assert(sizeof(MSG_DeleteRequest) == 28);
static_assert(offsetof(MSG_DeleteRequest, nCancel) == 20);
static_assert(offsetof(MSG_DeleteRequest, Pin) == 24);

struct MSG_DeleteCharacter {
    MSG_Header Header;
    uint32_t dwAccountNumber;
    int32_t nSlot;
    char Pin[4];  // or the login key when confirmed by number
    uint8_t Zero24[32];
};
static_assert(sizeof(MSG_DeleteCharacter) == 56);
static_assert(offsetof(MSG_DeleteCharacter, nSlot) == 16);
static_assert(offsetof(MSG_DeleteCharacter, Pin) == 20);

// Request and answer: the answer's first byte is the status (0 failed, 2 name refused, else done).
struct MSG_RenameCharacter {
    MSG_Header Header;
    uint8_t byStatus;
    uint8_t bySlot;
    uint8_t Zero14[2];
    char szName[16];
};
static_assert(sizeof(MSG_RenameCharacter) == 32);
static_assert(offsetof(MSG_RenameCharacter, bySlot) == 13);
static_assert(offsetof(MSG_RenameCharacter, szName) == 16);

// Request: kind 7 with the slot and account number. Answer: bytes 16 to 18, summed, 0 = the
// character may be deleted.
struct MSG_DeleteCheck {
    MSG_Header Header;
    int32_t nKind;
    int32_t nSlot;
    uint32_t dwAccountNumber;
};
static_assert(sizeof(MSG_DeleteCheck) == 24);
static_assert(offsetof(MSG_DeleteCheck, nSlot) == 16);
static_assert(offsetof(MSG_DeleteCheck, dwAccountNumber) == 20);

struct MSG_SpeedCap {
    MSG_Header Header;
    int32_t nValue;
};
static_assert(sizeof(MSG_SpeedCap) == 16);

// PIN flags of the enter-world request.
inline constexpr int32_t kPinNone = 0;
inline constexpr int32_t kPinVerify = 1;
inline constexpr int32_t kPinChange = 2;
inline constexpr int kPinLength = 4;

// The request (slot, PIN flag and PINs) and the answer (its result at +28) of the same type.
struct MSG_EnterWorld {
    MSG_Header Header;
    int32_t nSlot;
    int32_t nPinFlag;
    char Pin[kPinLength];         // the change's new PIN
    char CurrentPin[kPinLength];  // the change only
    int32_t nResult;              // 0 in the request
};
static_assert(sizeof(MSG_EnterWorld) == 32);
static_assert(offsetof(MSG_EnterWorld, nPinFlag) == 16);
static_assert(offsetof(MSG_EnterWorld, Pin) == 20);
static_assert(offsetof(MSG_EnterWorld, CurrentPin) == 24);
static_assert(offsetof(MSG_EnterWorld, nResult) == 28);

// The own character's state on entering the world; the header's time stamp is the server's game
// clock.
struct MSG_EnterWorldData {
    MSG_Header Header;
    int32_t nSession;
    uint16_t wOwnId;
    uint8_t Unread18[6];
    CharacterRecord Record;
    uint8_t Unread4640[4];
    int32_t nServerTime;  // seconds since 1970
    uint8_t Unread4648[12];
    uint8_t BlockA[16];
    uint8_t BlockB[16];
    uint8_t byValues[2];
    uint8_t Unread4694[2];
};
static_assert(sizeof(MSG_EnterWorldData) == 4696);
static_assert(offsetof(MSG_EnterWorldData, nSession) == 12);
static_assert(offsetof(MSG_EnterWorldData, wOwnId) == 16);
static_assert(offsetof(MSG_EnterWorldData, Record) == 24);
static_assert(offsetof(MSG_EnterWorldData, nServerTime) == 4644);
static_assert(offsetof(MSG_EnterWorldData, BlockA) == 4660);
static_assert(offsetof(MSG_EnterWorldData, BlockB) == 4676);
static_assert(offsetof(MSG_EnterWorldData, byValues) == 4692);

// The login on the new game server of a server move: the move key of the move order, the account
// lower-cased, and the login's key and session number.
struct MSG_MoveServerLogin {
    MSG_Header Header;
    int32_t nMoveKey;
    char szAccount[kAccountFieldSize];
    int32_t nLoginValue1;
    int32_t nLoginValue2;
    int32_t nZero;
};
static_assert(sizeof(MSG_MoveServerLogin) == 60);
static_assert(offsetof(MSG_MoveServerLogin, nMoveKey) == 12);
static_assert(offsetof(MSG_MoveServerLogin, szAccount) == 16);
static_assert(offsetof(MSG_MoveServerLogin, nLoginValue1) == 48);
static_assert(offsetof(MSG_MoveServerLogin, nLoginValue2) == 52);
static_assert(offsetof(MSG_MoveServerLogin, nZero) == 56);
#pragma pack(pop)

// The size field of a received message.
inline uint16_t MessageSize(const char* pMsg) {
    uint16_t size = 0;
    __builtin_memcpy(&size, pMsg, sizeof(size));
    return size;
}

// What the account login takes of the sign-in form; the launcher hand-off and the domain table are
// read from their globals.
struct AccountLoginForm {
    const char* szTypedAccount = "";
    const char* szTypedPassword = "";
    int nServerIndex = 0;
    // The chosen row of the domain list (0 or 1); -1 without a domain list.
    int nDomainRow = -1;
    char KeypadCode[kKeypadCodeSize] = {};
};

// Fills the account login for the running edition; false when nothing may be sent (a domain is
// needed and none is chosen, or the composed account does not fit its field).
bool BuildAccountLogin(MSG_AccountLogin& msg, const AccountLoginForm& form);

// The game login's inputs beyond the launcher hand-off and the table versions.
struct GameLoginForm {
    int32_t nSessionId = 0;
    uint32_t dwLoginKey = 0;
    int16_t sForce = 0;
    const char* szTypedAccount = "";
    int nDomainRow = -1;
    uint8_t HardwareAddress[8] = {};
};

// Fills the game login; its size (1120 with a launcher token outside edition 4, else 96), or 0 when
// nothing may be sent. `szAccountOut` (32 bytes) receives the account as it is kept after the login.
int BuildGameLogin(MSG_GameLogin& msg, const GameLoginForm& form, char* szAccountOut);

// Where the hardware address comes from, first success wins: the adapter list, the node of a
// sequential UUID, the transport addresses (from the second one on). Tests supply their own.
class HardwareAddressProvider {
public:
    virtual ~HardwareAddressProvider() = default;
    // The first adapter's address bytes (at most 8); 0 when there is none.
    virtual int AdapterAddress(uint8_t out[8]);
    // The UUID's node field; false when no UUID could be made.
    virtual bool UuidNode(uint8_t out[6]);
    // The transport address texts, in order (none on this platform).
    virtual std::vector<std::string> TransportAddresses();
};
// Null restores the machine's own.
void SetHardwareAddressProvider(HardwareAddressProvider* provider);
// The address of the chain above; all zero when every step fails.
void GetHardwareAddress(uint8_t out[8]);
