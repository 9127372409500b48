#include "scene/login_messages.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/launcher.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/text_tables.h"
#include "platform/net/hardware_address.h"

namespace {

// Positions inside the password field that the editions' sign-ins write.
constexpr int kEdition9KeypadAt = 78;
// These offsets count from the start of the message, because WriteAt adds them to the record's
// address. szPassword begins at 44, so 82 is byte 38 of the password field.
constexpr int kKeypadAt = 82;
constexpr int kExtraAt = 86;
constexpr int kSecondaryAt = 90;
constexpr int kDomainNameAt7 = 105;
constexpr int kModeWordAt = 106;
constexpr int kHandOffExtraBytes = 18;
constexpr int kSecondaryBytes = 13;
constexpr int kDomainFieldSize = 128;

// A text into a fixed field: at most the field's size, zero-filled after it (the record is zeroed).
void CopyField(char* field, size_t size, const char* text) {
    if (text == nullptr) return;
    // A text that fills the field gets no terminator, so readers must stop at the field's size.
    std::memcpy(field, text, strnlen(text, size));
}

// Guards the index into g_szUserGroup; the form's default row of -1 is refused here before
// DomainName or DomainPrefix can use it.
bool DomainChosen(int row) {
    return row == 0 || row == 1;
}

const char* DomainName(int row) {
    return g_szUserGroup[row][0];
}
const char* DomainPrefix(int row) {
    return g_szUserGroup[row][1];
}

// "prefix.name" into the account field; false when it is longer than the field.
bool ComposeAccount(char (&account)[kAccountFieldSize], const char* prefix, const char* name) {
    char composed[2 * kDomainFieldSize + kLauncherAccountIdSize + 2];
    // The precisions bound how far each source is read, so a name that fills its fixed field needs
    // no terminator.
    const int length = std::snprintf(composed, sizeof(composed), "%.*s.%.*s", kDomainFieldSize, prefix,
                                     kLauncherAccountIdSize, name);
    // Exactly 32 characters are accepted: a prefix of 5, the dot and a name of 26 fill the field
    // without a terminator, and one more character fails. The account is still untouched at this
    // point.
    if (length < 0 || length > kAccountFieldSize) return false;
    // The field may already hold the plain typed or launcher account, whose tail would otherwise
    // remain behind a shorter composed one.
    std::memset(account, 0, sizeof(account));
    std::memcpy(account, composed, static_cast<size_t>(length));
    return true;
}

void WriteAt(MSG_AccountLogin& msg, int offset, const void* data, size_t count) {
    std::memcpy(reinterpret_cast<uint8_t*>(&msg) + offset, data, count);
}

class MachineAddress : public HardwareAddressProvider {};

MachineAddress g_machine_address;
// Never null: SetHardwareAddressProvider puts the machine's own provider in place of a null, so
// GetHardwareAddress can dereference it unchecked.
HardwareAddressProvider* g_address_provider = &g_machine_address;

// The bytes are unsigned, so the sum is zero exactly when all of them are zero; GetHardwareAddress
// uses this to recognise an empty address.
int ByteSum(const uint8_t* bytes, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += bytes[i];
    return sum;
}

// Six numbers of one or two hexadecimal digits, blanks allowed before each.
bool ParseTransportAddress(const std::string& text, uint8_t out[6]) {
    size_t at = 0;
    for (int k = 0; k < 6; ++k) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        int value = 0;
        int digits = 0;
        // Taking at most two digits lets numbers run together: "1f2" gives 31 (1 * 16 + 15) and
        // then 2. Only white space may separate them; a colon or dash leaves the next number
        // without digits and the parse fails. Text after the sixth number is ignored.
        while (digits < 2 && at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]))) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
            value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
            ++digits;
            ++at;
        }
        if (digits == 0) return false;
        out[k] = static_cast<uint8_t>(value);
    }
    return true;
}

}  // namespace

// The common part fills account, password and a provisional mode; the switch then adjusts them for
// the edition. Its extra fields are written over the password field, so they must come after the
// password copy. On false the message may be partly filled and must not be sent.
bool BuildAccountLogin(MSG_AccountLogin& msg, const AccountLoginForm& form) {
    std::memset(&msg, 0, sizeof(msg));
    msg.Header.Size = sizeof(MSG_AccountLogin);
    msg.Header.Type = kMsgAccountLogin;

    const bool hand_off = LauncherAccountId[0] != '\0';
    if (hand_off) {
        msg.sMode = kSignInHandOff;
        CopyField(msg.szAccount, sizeof(msg.szAccount), LauncherAccountId);
        CopyField(msg.szPassword, sizeof(msg.szPassword), LauncherPassword);
    } else {
        msg.sMode = kSignInTyped;
        // Edition 10 takes its account name from LauncherSecondaryId further down, not from the
        // typed text.
        if (g_nEdition != 10) CopyField(msg.szAccount, sizeof(msg.szAccount), form.szTypedAccount);
        CopyField(msg.szPassword, sizeof(msg.szPassword), form.szTypedPassword);
    }

    switch (g_nEdition) {
        case 3:
            msg.sMode = 2;
            break;
        case 4:
        case 11:
            msg.sMode = 7;
            // These editions use the launcher's texts even when the account is empty and the typed
            // branch ran. Clearing first matters because CopyField writes only the text's own
            // length and would leave the end of a longer typed one.
            std::memset(msg.szAccount, 0, sizeof(msg.szAccount));
            std::memset(msg.szPassword, 0, sizeof(msg.szPassword));
            CopyField(msg.szAccount, sizeof(msg.szAccount), LauncherAccountId);
            CopyField(msg.szPassword, sizeof(msg.szPassword), LauncherPassword);
            break;
        case 5:
            msg.sMode = 3;
            WriteAt(msg, kExtraAt, LauncherExtra, kHandOffExtraBytes);
            WriteAt(msg, kModeWordAt, LauncherMode, sizeof(LauncherMode));
            break;
        case 7: {
            if (!DomainChosen(form.nDomainRow)) return false;
            msg.sMode = 4;
            WriteAt(msg, kKeypadAt, form.KeypadCode, kKeypadCodeSize);
            // The pieces do not overlap: the keypad code takes 82 to 87, this id 90 to 102, and
            // the domain name starts at 105.
            WriteAt(msg, kSecondaryAt, LauncherSecondaryId, kSecondaryBytes);
            if (!ComposeAccount(msg.szAccount, DomainPrefix(form.nDomainRow), form.szTypedAccount))
                return false;
            const char* name = DomainName(form.nDomainRow);
            WriteAt(msg, kDomainNameAt7, name, strnlen(name, kDomainFieldSize));
            break;
        }
        case 9:
            msg.sMode = 5;
            WriteAt(msg, kEdition9KeypadAt, form.KeypadCode, kKeypadCodeSize);
            break;
        case 10: {
            if (!DomainChosen(form.nDomainRow)) return false;
            msg.sMode = 6;
            if (!ComposeAccount(msg.szAccount, DomainPrefix(form.nDomainRow), LauncherSecondaryId))
                return false;
            WriteAt(msg, kKeypadAt, form.KeypadCode, kKeypadCodeSize);
            const char* name = DomainName(form.nDomainRow);
            // The domain name goes where edition 7 puts the secondary id. No terminator is
            // written, and even 128 bytes end at 217, well inside the password field.
            WriteAt(msg, kSecondaryAt, name, strnlen(name, kDomainFieldSize));
            // All 32 bytes: an account that fills the field has no terminator, so its readers
            // stop at the field's end.
            static_assert(sizeof(LauncherAccountId) == sizeof(msg.szAccount));
            // BuildGameLogin reads the account from here in its long form, so edition 10 needs no
            // second composing there.
            std::memcpy(LauncherAccountId, msg.szAccount, sizeof(msg.szAccount));
            break;
        }
        default:
            break;
    }
    msg.sServerIndex = static_cast<int16_t>(form.nServerIndex);
    return true;
}

int BuildGameLogin(MSG_GameLogin& msg, const GameLoginForm& form, char* szAccountOut) {
    std::memset(&msg, 0, sizeof(msg));
    // Without a launcher password, and in edition 4 regardless of it, the typed account is sent
    // and the token is left out.
    const bool long_form = LauncherPassword[0] != '\0' && g_nEdition != 4;
    if (long_form) {
        if (g_nEdition == 7) {
            if (!DomainChosen(form.nDomainRow)) return 0;
            // Edition 7 keeps the launcher account without its prefix, so the prefix is added
            // again here, from the row in this form.
            if (!ComposeAccount(msg.szAccount, DomainPrefix(form.nDomainRow), LauncherAccountId)) return 0;
        } else {
            CopyField(msg.szAccount, sizeof(msg.szAccount), LauncherAccountId);
        }
        CopyField(msg.szToken, sizeof(msg.szToken), LauncherPassword);
    } else {
        CopyField(msg.szAccount, sizeof(msg.szAccount), form.szTypedAccount);
    }
    // The short size, 96, is the offset of szToken, so the short form is the same record cut off
    // before the token. The caller must send the returned size, not the size of the struct.
    const int size = long_form ? static_cast<int>(sizeof(MSG_GameLogin)) : kGameLoginShortSize;
    msg.Header.Size = static_cast<uint16_t>(size);
    msg.Header.Type = kMsgGameLogin;
    msg.nSessionId = form.nSessionId;
    msg.dwLoginKey = form.dwLoginKey;
    std::memcpy(msg.HardwareAddress, form.HardwareAddress, sizeof(msg.HardwareAddress));
    msg.sForce = form.sForce;
    msg.sVersion = kProtocolVersion;
    std::memcpy(msg.ItemListVersion, g_szItemListVersion, sizeof(msg.ItemListVersion));
    std::memcpy(msg.SkillDataVersion, g_szSkillDataVersion, sizeof(msg.SkillDataVersion));
    if (szAccountOut != nullptr) {
        std::memset(szAccountOut, 0, kAccountFieldSize);
        // One byte less than the field keeps the copy terminated: an account of 32 characters is
        // kept as its first 31.
        std::memcpy(szAccountOut, msg.szAccount, kAccountFieldSize - 1);
        if (g_nEdition == 7) {
            // Only the kept copy is lower-cased; the message carries the account as composed or
            // typed.
            for (int i = 0; i < kAccountFieldSize; ++i) {
                szAccountOut[i] =
                    static_cast<char>(std::tolower(static_cast<unsigned char>(szAccountOut[i])));
            }
        }
    }
    return size;
}

int HardwareAddressProvider::AdapterAddress(uint8_t out[8]) {
    return platform::net::FirstHardwareAddress(out);
}

bool HardwareAddressProvider::UuidNode(uint8_t out[6]) {
    platform::net::RunNodeId(out);
    // Reports success whatever the node holds; GetHardwareAddress rejects an all-zero node itself.
    return true;
}

std::vector<std::string> HardwareAddressProvider::TransportAddresses() {
    return {};
}

void SetHardwareAddressProvider(HardwareAddressProvider* provider) {
    // Only the pointer is stored, so the caller keeps ownership and the provider must outlive its
    // use here.
    g_address_provider = provider != nullptr ? provider : &g_machine_address;
}

void GetHardwareAddress(uint8_t out[8]) {
    std::memset(out, 0, 8);
    HardwareAddressProvider& provider = *g_address_provider;
    uint8_t adapter[8] = {};
    int length = provider.AdapterAddress(adapter);
    // A provider may return any count; clamping keeps the sum and the copy within the eight bytes,
    // and a negative count means no address.
    length = length < 0 ? 0 : (length > 8 ? 8 : length);
    if (ByteSum(adapter, length) != 0) {
        std::memcpy(out, adapter, static_cast<size_t>(length));
        return;
    }
    uint8_t node[6] = {};
    if (provider.UuidNode(node) && ByteSum(node, 6) != 0) {
        // A node has six bytes, so the last two of the result stay zero.
        std::memcpy(out, node, sizeof(node));
        return;
    }
    const std::vector<std::string> transports = provider.TransportAddresses();
    // The first entry is skipped even when it is the only one; an entry that does not parse or is
    // all zero passes the turn to the next.
    for (size_t i = 1; i < transports.size(); ++i) {
        uint8_t bytes[6] = {};
        if (ParseTransportAddress(transports[i], bytes) && ByteSum(bytes, 6) != 0) {
            std::memcpy(out, bytes, sizeof(bytes));
            return;
        }
    }
}

bool ApplyAccountBlock(const char* pMsg, size_t nSize, PranRecord& pran, uint32_t& dwWord) {
    if (pMsg == nullptr || nSize < sizeof(MSG_AccountBlock)) return false;
    MSG_AccountBlock block;
    // Working on a copy avoids reading fields from a buffer of unknown alignment; bytes beyond the
    // block are ignored.
    std::memcpy(&block, pMsg, sizeof(block));
    auto* record = reinterpret_cast<uint8_t*>(&pran);
    // Copies by byte offset into the record, for data that is assembled in pieces or runs across
    // neighbouring members.
    auto put = [record](size_t to, const void* from, size_t count) { std::memcpy(record + to, from, count); };
    // The name ends at +26 at the latest.
    std::memset(pran.szName, 0, sizeof(pran.szName));
    std::memcpy(pran.szName, block.szText, strnlen(block.szText, sizeof(block.szText)));
    pran.cClass = static_cast<int8_t>(block.byValue28);
    pran.byGauge = block.byValue29;
    pran.byTemperament = block.byValue30;
    dwWord = block.dwValue32;
    // One copy fills every member from nMaxHP through nMP, 16 bytes in all. It relies on their
    // order and adjacency in PranRecord; the assertion below checks only the total span.
    std::memcpy(&pran.nMaxHP, block.dwValues36, sizeof(block.dwValues36));
    static_assert(offsetof(PranRecord, nMP) + sizeof(int32_t) - offsetof(PranRecord, nMaxHP) ==
                  sizeof(block.dwValues36));
    std::memcpy(&pran.nExp, &block.dwValue52, sizeof(pran.nExp));
    std::memcpy(pran.sStatus, block.wValues56, sizeof(pran.sStatus));
    // Bytes 60..72 of the block are the 100 learned-skill bits.
    put(offsetof(PranRecord, LearnedSkillBits), block.Bytes60, sizeof(block.Bytes60));
    // The bits arrive in three pieces of 8, 4 and 1 bytes, landing at 0, 8 and 12 to fill the
    // 13-byte array.
    put(offsetof(PranRecord, LearnedSkillBits) + 8, &block.dwValue68, sizeof(block.dwValue68));
    put(offsetof(PranRecord, LearnedSkillBits) + 12, &block.byValue72, 1);
    static_assert(sizeof(PranRecord::LearnedSkillBits) == 13);
    std::memcpy(pran.Equip, block.Block76, sizeof(block.Block76));
    static_assert(sizeof(block.Block76) == sizeof(pran.Equip));
    put(offsetof(PranRecord, Bag), block.Block396, sizeof(block.Block396));
    // The 840 bytes cover Bag and then BagPage, so BagPage must directly follow Bag in the record;
    // this checks their sizes, not their order.
    static_assert(sizeof(block.Block396) == sizeof(pran.Bag) + sizeof(pran.BagPage));
    pran.cInteraction = static_cast<int8_t>(block.byValue1239);
    return true;
}
