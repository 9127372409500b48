// The login scene's way to a game server: the server list, the sign-in with the login server, the
// channel groups and channels, the game login and the servers' answers.
#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/app_state.h"
#include "base/cpsock.h"
#include "base/edition.h"
#include "base/launcher.h"
#include "base/login_state.h"
#include "base/outgoing_messages.h"
#include "data/crash_report.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "data/web_requests.h"
#include "environment/terrain_settings.h"
#include "platform/system/system.h"
#include "render/texture_manager.h"
#include "scene/login_messages.h"
#include "scene/login_scene.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"

namespace {

constexpr int kServerCount = kServerGroupCount;
constexpr int kGroupCount = 5;
constexpr int kListedChannels = 15;
constexpr int kListedChannelsEdition11 = 5;
constexpr int kPopulationEntries = 25;
// A server's row in g_ServerTable holds its channels in entries 0 to 24. These later entries reuse
// the same structure for the server's own data: name, state and web host in szName, and the login
// address in szAddress. Loops over channels must therefore stop at 25.
constexpr int kServerNameEntry = 27;
constexpr int kServerStateEntry = 28;
constexpr int kChannelHostEntry = 30;
constexpr int kLoginAddressEntry = 31;
constexpr int kPresentEntries = 5;
constexpr int kEdition7ChannelPort = 8091;
constexpr int kTextShownMs = 3000;
constexpr int kTextSigningIn = 10;
constexpr int kTextChannelFull = 43;
constexpr int kTextQueue = 7;
constexpr int kStatusCountsHidden = 100;
constexpr int kPurposeLoginError = 30;
constexpr int kPurposeLoginBlocked = 20;
constexpr DWORD kChannelDelayMs = 1000;

// One server or channel group while it is being sorted. nIndex keeps its number in the tables,
// which the position after sorting no longer tells.
struct SortRecord {
    int nIndex;
    int64_t nKey;
    char szName[33];
};

// Edition 4 sorts by the drawn mode; the others by key.
bool SortsBefore(const SortRecord& a, const SortRecord& b) {
    // Each comparison is strict, as std::stable_sort requires; with <= two equal records would
    // each come before the other. Equal records keep the order they had.
    if (g_nEdition != 4) return a.nKey < b.nKey;
    switch (ServerSortMode) {
        case 1:
            return strcasecmp(a.szName, b.szName) < 0;
        case 2:
            return a.nKey > b.nKey;
        case 3:
            return strcasecmp(a.szName, b.szName) > 0;
        default:
            return a.nKey < b.nKey;
    }
}

// A fixed-width name field of the server table as a terminated text.
void EntryText(char* out, size_t size, const char* field, size_t field_size) {
    // The field may fill its whole width without a terminator, so the length search is bounded by
    // the field and the copy by the output, one byte of which is kept for the terminator. The
    // output size must be at least 1.
    const size_t n = std::min(strnlen(field, field_size), size - 1);
    std::memcpy(out, field, n);
    out[n] = '\0';
}

// A channel slot counts as empty when the first four bytes of its IP field are zero.
bool ChannelPresent(const ServerEntry& entry) {
    int32_t present = 0;
    std::memcpy(&present, entry.IP, sizeof(present));
    return present != 0;
}

bool ServerOpen(int server) {
    // Comparing five characters takes in the terminator, so just the exact text WAIT closes a
    // server: WAITING would count as open.
    return std::strncmp(g_ServerTable[server][kServerStateEntry].szName, "WAIT", 5) != 0;
}

// Wipes a record that held a password or a token.
template <class T>
void Wipe(T& record) {
    // Writes through a volatile pointer have to be carried out; a plain memset on a record about
    // to go out of scope may be optimized away.
    volatile auto* bytes = reinterpret_cast<volatile uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = 0;
}

}  // namespace

int ParseChannelListReply(const char* reply, int32_t* values, int count) {
    if (reply == nullptr || values == nullptr) return 0;
    const char* at = reply;
    int read = 0;
    while (read < count) {
        while (*at == '\r' || *at == '\n' || *at == ' ' || *at == '\t') ++at;
        if (*at == '\0') break;
        char* end = nullptr;
        // strtoll sets errno on overflow but doesn't clear it on success, so an older ERANGE would
        // make a good number look too large.
        errno = 0;
        const long long value = std::strtoll(at, &end, 10);
        if (end == at || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) break;
        // The number has to end at white space or at the end of the text; otherwise the 12 of 12x
        // would be taken as a value.
        if (*end != '\0' && *end != '\r' && *end != '\n' && *end != ' ' && *end != '\t') break;
        values[read++] = static_cast<int32_t>(value);
        at = end;
    }
    return read;
}

// Works on a local copy of the 55 values: the present numbers go in, the reply overwrites as many
// as it contains, and everything is written back.
void QueryChannelPopulations(int nServerIndex) {
    if (nServerIndex < 0 || nServerIndex >= kServerCount) return;
    ServerEntry* entries = g_ServerTable[nServerIndex];
    char host[sizeof(ServerEntry::szName) + 1];
    EntryText(host, sizeof(host), entries[kChannelHostEntry].szName, sizeof(ServerEntry::szName));
    char path[256];
    FormatTableText(path, sizeof(path), StrDef(29), nServerIndex);
    // Filled with zeros so that a request that writes nothing leaves an empty text, which parses
    // as no numbers.
    char reply[kChannelReplySize + 1] = {};
    if (g_nEdition == 7)
        HttpPostForm(host, path, "", reply, sizeof(reply), kEdition7ChannelPort);
    else
        HttpsPost(host, path, "", reply, sizeof(reply), g_nHttpsPort);
    int32_t values[kChannelReplyValues];
    // The present numbers are loaded in the reply's order, which is what lets a short reply keep
    // the rest. A reply of 30 numbers replaces the 25 populations and the first 5 of
    // ChannelValuesA; the remaining values are written back unchanged.
    for (int c = 0; c < kPopulationEntries; ++c) values[c] = entries[c].nCurrent;
    std::memcpy(values + kPopulationEntries, ChannelValuesA, sizeof(ChannelValuesA));
    std::memcpy(values + kPopulationEntries + kChannelValueCount, ChannelValuesB, sizeof(ChannelValuesB));
    ParseChannelListReply(reply, values, kChannelReplyValues);
    for (int c = 0; c < kPopulationEntries; ++c) entries[c].nCurrent = values[c];
    std::memcpy(ChannelValuesA, values + kPopulationEntries, sizeof(ChannelValuesA));
    std::memcpy(ChannelValuesB, values + kPopulationEntries + kChannelValueCount, sizeof(ChannelValuesB));
}

// The result points into m_szWebHost, so it changes with the next call and must not be kept. A
// host longer than 31 characters is cut, and an index outside the table gives null.
const char* JLoginScene::ServerWebHost(int index) const {
    if (index < 0 || index >= kServerCount) return nullptr;
    EntryText(m_szWebHost, sizeof(m_szWebHost), g_ServerTable[index][kChannelHostEntry].szName,
              sizeof(ServerEntry::szName));
    return m_szWebHost;
}

const char* JLoginScene::DomainPrefix() const {
    // Any group other than 1 falls back to row 0, which keeps the table index in range.
    const int row = g_nUserGroup == 1 ? 1 : 0;
    return g_szUserGroup[row][1];
}

const char* JLoginScene::TypedAccountId() const {
    // Without an account box this is an empty text, so callers can measure or copy it without a
    // null check.
    return m_pAccount != nullptr ? m_pAccount->GetText() : "";
}

int JLoginScene::DomainRow() const {
    // -1 says that the layout offers no domains, whatever g_nUserGroup holds.
    if (m_pDomainList == nullptr) return -1;
    return g_nUserGroup;
}

// Puts the servers in a partly random order and lists those that have channels. Each row carries
// its server number, because after the sort the row's position no longer gives it.
void JLoginScene::FillServerList() {
    // The account query is made here when the scene has no result yet. Its answer supplies the
    // value shown for each server, so it has to come before the rows are built.
    if (m_nWebAccountResult == 0) m_nWebAccountResult = WebQueryAccount(m_nServerIndex);
    ServerSortMode = platform::Rand() % 3;
    SortRecord records[kServerCount];
    for (int s = 0; s < kServerCount; ++s) {
        records[s].nIndex = s;
        records[s].nKey = platform::Rand() % 7;
        EntryText(records[s].szName, sizeof(records[s].szName), g_ServerTable[s][kServerNameEntry].szName,
                  sizeof(ServerEntry::szName));
    }
    // Edition 1 sorts servers 1 to 3 and then swaps the first and fourth places, so server 0 ends
    // up fourth. With keys 5, 2 and 4 for servers 1, 2 and 3, the sort gives 0, 2, 3, 1 and the
    // swap 1, 2, 3, 0. Other editions order the first three and leave later servers in place.
    if (g_nEdition == 1) {
        std::stable_sort(records + 1, records + 4, SortsBefore);
        std::swap(records[0], records[3]);
    } else {
        std::stable_sort(records, records + 3, SortsBefore);
    }
    if (m_pServerList != nullptr) {
        m_pServerList->Clear();
        for (const SortRecord& record : records) {
            const int s = record.nIndex;
            bool present = false;
            for (int c = 0; c < kPresentEntries; ++c)
                present = present || ChannelPresent(g_ServerTable[s][c]);
            // A server is listed when its first channel has a name and at least one of its first
            // five channels has an address.
            if (g_ServerTable[s][0].szName[0] == '\0' || !present) continue;
            char name[sizeof(record.szName)];
            std::memcpy(name, record.szName, sizeof(name));
            BASE_UnderscoreToSpace(name);
            m_pServerList->AddItem(new SListWorldItem(name, s, g_WebAccountAnswer.nValue[s]));
        }
        m_pServerList->Show(1);
    }
    ShowControl(m_pGroupPanel, false);
    ShowControl(m_pChannelPanel, false);
}

// nRow is a place in the list, not a server number; the server comes from the row item and is
// checked again before it is used as a table index.
void JLoginScene::ChooseServer(int nRow) {
    if (m_pServerList == nullptr || nRow < 0 || nRow >= kServerCount) return;
    auto* row = dynamic_cast<SListWorldItem*>(m_pServerList->GetItem(nRow));
    if (row == nullptr || row->m_sServer < 0 || row->m_sServer >= kServerCount) return;
    const int server = row->m_sServer;
    if (!ServerOpen(server)) {
        // The list's setter keeps a selection; clearing it is the owner's to do.
        m_pServerList->m_nSelection = -1;
        return;
    }
    // The login address, the web host and the channel list are all looked up by this index, so it
    // must be set before the sign-in goes on.
    m_nServerIndex = server;
    ShowControl(m_pServerPanel, false);
    if (LauncherAccountId[0] != '\0') {
        // With an account from the launcher there is no form to fill in, so choosing the server
        // marks the sign-in as pending at once, unless the account has already been sent.
        if (!m_bAccountSent) {
            m_dwSignInTime = Now();
            Notice(kTextSigningIn, kTextShownMs);
        }
    } else {
        ShowControl(m_pForm, true);
        ShowControl(m_pForm, false);
        ShowControl(m_pServerPanel, true);
    }
}

// The result tells whether the connection was made. It is 1 even when SendAccount then found
// nothing to send.
int JLoginScene::ConnectLoginServer() {
    if (ConnectSecondConnection() == 0) return 0;
    SendAccount();
    return 1;
}

int JLoginScene::ConnectSecondConnection() {
    char address[sizeof(ServerEntry::szAddress) + 1];
    EntryText(address, sizeof(address), g_ServerTable[m_nServerIndex][kLoginAddressEntry].szAddress,
              sizeof(ServerEntry::szAddress));
    if (g_pLoginSock == nullptr ||
        g_pLoginSock->ConnectServer(address, kLoginServerPort, 0, kLoginSocketMessage) == 0) {
        // The connection's box has said why. The launcher's sign-in hid the server list, so the
        // scene goes back to it, as after a failed game connect, for the player to try again.
        BackToServerList();
        // Shuffling also clears the entered code, so the next attempt starts with an empty keypad.
        ShuffleKeypad();
        EnableSignIn(true);
        // Zero means that no sign-in is pending; left set, it would keep the failed attempt alive.
        m_dwSignInTime = 0;
        return 0;
    }
    return 1;
}

// Sends the account once per sign-in. m_bAccountSent is set after the message has gone out and
// cleared by the login server's answer, so repeated calls in between do nothing.
void JLoginScene::SendAccount() {
    if (m_bAccountSent || g_pLoginSock == nullptr) return;
    AccountLoginForm form;
    form.szTypedAccount = TypedAccountId();
    form.szTypedPassword = m_pPassword != nullptr ? m_pPassword->GetText() : "";
    form.nServerIndex = m_nServerIndex;
    form.nDomainRow = DomainRow();
    std::memcpy(form.KeypadCode, m_KeypadCode, sizeof(form.KeypadCode));
    MSG_AccountLogin msg;
    if (!BuildAccountLogin(msg, form)) {
        // Nothing can be sent for this form: the sign-in ends here instead of retrying each frame.
        Wipe(msg);
        m_dwSignInTime = 0;
        CloseLoginConnection();
        EnableSignIn(true);
        return;
    }
    g_pLoginSock->AddAndSend(reinterpret_cast<char*>(&msg), sizeof(msg));
    // The message carries the password, so this copy is wiped as soon as it has been handed over.
    Wipe(msg);
    m_bAccountSent = 1;
}

void JLoginScene::SendGameLogin(uint32_t dwLoginKey) {
    const DWORD now = Now();
    if (m_dwLastGameLoginTime != 0 && now - m_dwLastGameLoginTime < kGameLoginIntervalMs) return;
    m_dwLastGameLoginTime = now;
    if (CurrentChannelIndex < 0 || CurrentChannelIndex >= kPopulationEntries) return;
    char address[sizeof(ServerEntry::szAddress) + 1];
    EntryText(address, sizeof(address), g_ServerTable[m_nServerIndex][CurrentChannelIndex].szAddress,
              sizeof(ServerEntry::szAddress));
    if (g_pApp == nullptr || g_pApp->ConnectGameServer(address) == 0) {
        m_dwConnectFailTime = now;
        m_dwLastGameLoginTime = 0;
        return;
    }
    GameLoginForm form;
    form.nSessionId = LoginSessionId;
    form.dwLoginKey = dwLoginKey;
    form.sForce = m_sForce;
    form.szTypedAccount = TypedAccountId();
    form.nDomainRow = DomainRow();
    GetHardwareAddress(form.HardwareAddress);
    MSG_GameLogin msg;
    char account[kAccountFieldSize];
    const int size = BuildGameLogin(msg, form, account);
    if (size > 0) {
        LoginKey = dwLoginKey;
        std::memcpy(LoginAccountName, account, sizeof(LoginAccountName));
        std::memset(LoginAccountId, 0, sizeof(LoginAccountId));
        std::memcpy(LoginAccountId, account, kLoginAccountIdLength);
        SendClientMessage(&msg, size);
    }
    Wipe(msg);
    m_sForce = 0;
}

// While m_cQueue is set this asks the queue question instead of showing channels. The answer sends
// a queue message, and the login server's reply to it clears m_cQueue and calls this method again.
void JLoginScene::ShowChannels() {
    if (m_cQueue != 0) {
        Ask(kTextQueue, kPurposeQueue);
        return;
    }
    m_dwChannelListTime = Now();
    CloseLoginConnection();
    ShowChannelList(m_nAccountGroup);
}

// A group below 1 shows the list of groups; any other shows that group's channels, counted from 1.
// Both lists are emptied first and the populations are fetched before anything is counted, so
// totals and rows use the same numbers.
void JLoginScene::ShowChannelList(int nGroup) {
    ShowControl(m_pChannelPanel, false);
    ShowControl(m_pGroupPanel, false);
    if (m_pGroupList != nullptr) m_pGroupList->Clear();
    if (m_pChannelList != nullptr) m_pChannelList->Clear();
    const int s = m_nServerIndex;
    ServerEntry* entries = g_ServerTable[s];

    // The populations and channel values, over what is known.
    QueryChannelPopulations(s);

    // Each channel adds its population plus one, so a group whose channels are all empty still has
    // a total above zero and differs from a group without channels. Populations 0 and 12 give 1 +
    // 13 = 14. The sum is made in 64 bits, so the added one can't overflow.
    int64_t totals[kGroupCount] = {};
    for (int c = 0; c < kListedChannels; ++c) {
        const int g = entries[c].nNation;
        if (g >= 1 && g <= kGroupCount) totals[g - 1] += static_cast<int64_t>(entries[c].nCurrent) + 1;
    }
    const int remembered = m_cRememberedGroup[s];
    // Remembered groups count from 0 and nGroup from 1: a remembered 2 opens group 3. This skips
    // the group list in edition 2 when the account answer holds 0 for the server.
    if (g_nEdition == 2 && remembered >= 0 && g_WebAccountAnswer.nValue[s] == 0) nGroup = remembered + 1;

    if (nGroup < 1) {
        // The drawn mode matters in edition 4 alone; elsewhere the groups are listed from the
        // lowest total to the highest.
        ServerSortMode = platform::Rand() % 4;
        SortRecord records[kGroupCount];
        for (int g = 0; g < kGroupCount; ++g) {
            records[g].nIndex = g;
            records[g].nKey = totals[g];
            // The names of all servers' groups lie in one array, five to a server: group index 3
            // of server 2 is entry 2 * 5 + 3 = 13.
            EntryText(records[g].szName, sizeof(records[g].szName), g_szNationName[s * kGroupCount + g],
                      sizeof(g_szNationName[0]));
        }
        std::stable_sort(records, records + kGroupCount, SortsBefore);
        if (m_pGroupList != nullptr) {
            for (const SortRecord& record : records) {
                // A total of zero or less means the group has nothing to offer, so it gets no row.
                if (record.nKey <= 0) continue;
                auto* row =
                    new SListBoxServerItem(record.szName, entries[0].nCurrent, ChannelValuesA[0],
                                           ChannelValuesB[0], record.nIndex, kChannelGroupRow, record.nIndex);
                if (record.nIndex == remembered) row->m_sMarked = 1;
                m_pGroupList->AddItem(row);
            }
        }
        ShowControl(m_pGroupPanel, true);
    } else {
        const int last = g_nEdition == 11 ? kListedChannelsEdition11 : kListedChannels;
        int listed = 0;
        int only = -1;
        for (int c = 0; c < last; ++c) {
            const ServerEntry& entry = entries[c];
            // A negative population hides a channel, as do another group's number and an empty
            // address.
            if (entry.nCurrent < 0 || entry.nNation != nGroup || !ChannelPresent(entry)) continue;
            // Counted before the check for the list control, so a layout without that list can
            // still enter a lone channel.
            ++listed;
            only = c;
            if (m_pChannelList == nullptr) continue;
            char name[sizeof(ServerEntry::szName) + 1];
            EntryText(name, sizeof(name), entry.szName, sizeof(entry.szName));
            auto* row = new SListBoxServerItem(name, entry.nCurrent, ChannelValuesA[c], ChannelValuesB[c], c,
                                               kChannelRow, m_nAccountGroup == nGroup ? -3 : -2);
            if (remembered == nGroup - 1 && entry.nChannel == 0) row->m_sMarked = 1;
            m_pChannelList->AddItem(row);
        }
        // The list was emptied above, so with one channel listed its last row is that channel.
        const auto* only_row = listed == 1 && m_pChannelList != nullptr
                                   ? dynamic_cast<const SListBoxServerItem*>(
                                         m_pChannelList->GetItem(m_pChannelList->m_sCount - 1))
                                   : nullptr;
        if (listed == 1 && only_row != nullptr && only_row->m_byLoadLevel == kLoadFull) {
            Notice(kTextChannelFull, kTextShownMs);
            ShowControl(m_pChannelPanel, true);
        } else {
            if (listed == 1) {
                // A lone channel that isn't full is entered at once, without waiting for a click.
                // The index must be set first, because SendGameLogin takes the address from it.
                CurrentChannelIndex = only;
                SendGameLogin(LoginKey);
            }
            ShowControl(m_pGroupPanel, false);
            ShowControl(m_pServerPanel, false);
            ShowControl(m_pChannelPanel, true);
        }
    }
    ShowControl(m_pLogo, false);
}

// Turns the chosen row into a group through the table: the row's index names a channel entry, and
// that entry's nNation is the group opened. An index outside the 25 channel entries is refused.
void JLoginScene::ChooseGroup() {
    if (m_pGroupList == nullptr) return;
    const int r = m_pGroupList->m_nSelection;
    if (r < 0 || r > 4) return;
    auto* row = dynamic_cast<SListBoxServerItem*>(m_pGroupList->GetItem(r));
    if (row == nullptr || row->m_sIndex < 0 || row->m_sIndex >= kPopulationEntries) return;
    ShowControl(m_pGroupPanel, false);
    ShowChannelList(g_ServerTable[m_nServerIndex][row->m_sIndex].nNation);
}

// Just the first three rows can be chosen, the same limit the channel button applies.
void JLoginScene::ChooseChannel(int nRow) {
    if (m_pChannelList == nullptr || nRow < 0 || nRow > 2) return;
    auto* row = dynamic_cast<SListBoxServerItem*>(m_pChannelList->GetItem(nRow));
    if (row == nullptr) return;
    if (row->m_byLoadLevel == kLoadFull) {
        Notice(kTextChannelFull, kTextShownMs);
        return;
    }
    // The row's own index is used because channels that weren't listed leave gaps: with channels 0
    // and 2 listed, row 1 is channel 2.
    CurrentChannelIndex = row->m_sIndex;
    SendGameLogin(LoginKey);
}

// Handles the answers to SendAccount and to the queue message. Each message is checked for size
// and copied into a local structure before its fields are read; one that is too short is dropped.
// The result is 1 in every case.
int JLoginScene::OnLoginServerReply(int nType, char* pMsg) {
    if (pMsg == nullptr) return 1;
    const uint16_t size = MessageSize(pMsg);
    if (nType == kMsgAccountLoginResult) {
        if (size < sizeof(MSG_AccountLoginResult)) return 1;
        MSG_AccountLoginResult reply;
        std::memcpy(&reply, pMsg, sizeof(reply));
        // One number carries two meanings: above zero it is the session id used by the queue
        // message and the game login, while zero and below are failures reported further down.
        LoginSessionId = reply.nResult;
        // In editions 7, 9 and later a status other than 0 or 1 is an error, and ShowLoginError
        // does the clean-up. In the others the reply is ignored when the form is hidden and no
        // launcher account exists, unless the status is kStatusCountsHidden.
        if (g_nEdition == 7 || g_nEdition >= 9) {
            if (reply.cStatus < 0 || reply.cStatus > 1) {
                ShowLoginError(reply.cStatus);
                return 1;
            }
        } else {
            const bool form_hidden = m_pForm == nullptr || !m_pForm->m_bVisible;
            if (form_hidden && LauncherAccountId[0] == '\0' && reply.cStatus != kStatusCountsHidden) return 1;
        }
        // From here on the sign-in is over, whether it succeeded or not, so its state is cleared
        // before the result is looked at.
        m_dwSignInTime = 0;
        m_bAccountSent = 0;
        CloseLoginConnection();
        EnableSignIn(true);
        if (reply.nResult == 0) {
            Notice(3, kTextShownMs);
        } else if (reply.nResult < 0) {
            Notice(4, kTextShownMs);
        } else {
            // The first kServerCount values of the web answer are the ones shown in the server
            // rows; the account's group for each server follows them, hence the offset.
            m_nAccountGroup = g_WebAccountAnswer.nValue[kServerCount + m_nServerIndex];
            LoginKey = reply.dwLoginKey;
            m_cQueue = reply.cQueue;
            ShowControl(m_pForm, false);
            ShowControl(m_pKeypad, false);
            CloseLoginConnection();
            const DWORD now = Now();
            // The channels aren't opened here: the timer is set to one second from now, which
            // leaves the notice below some time on show.
            m_dwChannelTimer = now + kChannelDelayMs;
            // A text 10 still on show from the sign-in is not shown again.
            if (m_pNoticePanel != nullptr) m_pNoticePanel->m_dwRowTimes[0] = now;
            Notice(kTextSigningIn, kTextShownMs);
        }
    } else if (nType == kMsgLoginQueue) {
        // Cleared before ShowChannels runs, which would otherwise ask the queue question again.
        m_cQueue = 0;
        m_dwSignInTime = 0;
        m_bAccountSent = 0;
        CloseLoginConnection();
        ShowChannels();
    }
    return 1;
}

// Ends the sign-in and shows the same text as a notice and in the second message box. Closing that
// box resets the form, in OnControlEvent.
void JLoginScene::ShowLoginError(int nCode) {
    m_dwSignInTime = 0;
    m_bAccountSent = 0;
    CloseLoginConnection();
    EnableSignIn(true);
    int text;
    switch (nCode) {
        case -33:
            text = 1757;
            break;
        case -8:
            text = 5;
            break;
        // This code has a box purpose of its own and returns early, so the server list keeps its
        // rows.
        case -11:
            Notice(1756, kTextShownMs);
            if (m_pMessageBox2 != nullptr) {
                m_pMessageBox2->ShowMessage(StrDef(1756), kPurposeLoginBlocked, nullptr, 0, nullptr, 0,
                                            nullptr, 0, nullptr, 0);
                m_pMessageBox2->Show(1);
            }
            return;
        case -1:
            text = 3;
            break;
        default:
            text = 8;
            break;
    }
    Notice(text, kTextShownMs);
    if (m_pMessageBox2 != nullptr) {
        m_pMessageBox2->ShowMessage(StrDef(text), kPurposeLoginError, nullptr, 0, nullptr, 0, nullptr, 0,
                                    nullptr, 0);
        m_pMessageBox2->Show(1);
    }
    // The rows are gone after this, so FillServerList has to run before a server can be chosen
    // again.
    if (m_pServerList != nullptr) m_pServerList->Clear();
}

// The base class sees each message first and a result of 1 ends the matter. The two messages
// handled here return 1 even when they are too short, so a damaged one is dropped.
int JLoginScene::OnPacket(int nType, char* pMsg) {
    if (JScene::OnPacket(nType, pMsg) == 1) return 1;
    if (pMsg == nullptr) return 0;
    const uint16_t size = MessageSize(pMsg);
    if (nType == kMsgCharacterList) {
        if (size < sizeof(MSG_CharacterList)) return 1;
        MSG_Header header;
        std::memcpy(&header, pMsg, sizeof(header));
        OwnCharacterId = header.SenderId;
        g_nServerGroup = m_nServerIndex;
        // What character selection needs is copied into globals, the keypad code included, because
        // this scene's members don't outlive the switch. All of it must come before
        // SetCurrentState.
        std::memcpy(CharacterListRecord, pMsg, sizeof(CharacterListRecord));
        std::memcpy(LoginPinPrefix, m_KeypadCode, sizeof(LoginPinPrefix));
        if (g_pTextureManager != nullptr) g_pTextureManager->LoadGuildMark(m_nServerIndex);
        SetTerrainDetail();
        // The scene is gone once the switch returns.
        if (g_pObjectManager != nullptr) g_pObjectManager->SetCurrentState(kSceneSelChar, 1, 0);
        return 1;
    }
    if (nType == kMsgGameLoginRefused) {
        if (size < sizeof(MSG_GameLoginRefused)) return 1;
        MSG_GameLoginRefused refused;
        std::memcpy(&refused, pMsg, sizeof(refused));
        const int r = refused.nReason;
        // The form isn't reset for this reason: if the player answers yes, SendAccount needs the
        // typed account and password again. OnMessageBoxAnswer resets the form afterwards.
        if (r == 4) {
            ShowControl(m_pChannelPanel, false);
            ShowControl(m_pGroupPanel, false);
            Ask(3 + r, kPurposeOtherSession);
        } else if (r == 0) {
            Notice(661, kTextShownMs);
            ResetForm();
        } else if (r == 7) {
            Notice(1239, kTextShownMs);
            ResetForm();
        } else {
            // Reasons from the server can be any number: the text table answers an unknown one.
            const int64_t text = 3 + static_cast<int64_t>(r);
            if (text >= 0 && text <= INT_MAX) Notice(static_cast<int>(text), kTextShownMs);
            if (r == 6) ResetForm();
        }
        // Runs after every refusal, whichever reason was given.
        WebNotifyAccount();
        return 1;
    }
    return 0;
}
