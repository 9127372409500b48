// The player menu (window 12545) on another player or on a name, with the options the relation of
// the two characters allows, and the options themselves: most ask through the scene message box,
// whose OK sends the request; whisper, block, mail and the challenge act at once.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/framework_utils.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_sending.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "ui/scontrol.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kMenu = 12545;
constexpr int kMenuName = 12560;
constexpr int kMemberMenu = 10810;
// The menu's options in the order of its rows.
constexpr int kOptions[] = {12546, 12547, 12548, 12549, 12550, 12551, 12552,
                            12553, 12554, 12561, 25104, 12562, 24750, 25089};
constexpr int kFirstTwelve = 12;
constexpr int kRowStep = 16;
constexpr uint32_t kSecondLine = 0xFFFFFF88;
constexpr uint32_t kContactLine = 0xFFFFFFAA;
constexpr int kFirstNonPlayer = 2048;
constexpr DWORD kChallengeGuard = 3000;

bool Between(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The team of a battle team code: 1 for 1..1000, 2 for 1001..2000, else 0.
int TeamOf(int nCode) {
    if (nCode >= 1001 && nCode <= 2000) return 2;
    if (nCode >= 1 && nCode <= 1000) return 1;
    return 0;
}

void ShowOption(S& s, int nId, bool bShown) {
    if (SControl* option = s.ControlById(nId)) option->Show(bShown ? 1 : 0);
}

bool InFriendList(const S& s, const char* szName) {
    for (const FriendEntry& entry : s.m_Friends) {
        if (entry.nId > 0 && std::strncmp(entry.szName, szName, 14) == 0) return true;
    }
    return false;
}

// The first guild member record with that name (-1 none).
int GuildMemberNamed(const S& s, const char* szName) {
    for (int i = 0; i < kGuildMemberCount; ++i) {
        const GuildMemberEntry& member = s.m_GuildMembers[i];
        if (member.nId > 0 && std::strncmp(member.szName, szName, sizeof(member.szName)) == 0) return i;
    }
    return -1;
}

bool InOwnParty(const S& s, int nId) {
    for (int16_t id : s.m_PartyTable.Groups[0].sIds) {
        if (id != 0 && id == nId) return true;
    }
    return false;
}

bool InAnyParty(const S& s, int nId) {
    for (const PartyGroupRecord& group : s.m_PartyTable.Groups) {
        for (int16_t id : group.sIds) {
            if (id != 0 && id == nId) return true;
        }
    }
    return false;
}

// A war side matching the own one, the own allied one (when set), or none at all.
bool FriendlySide(const S& s, int nSide) {
    return nSide == 0 || nSide == s.m_cGuildWarSide ||
           (s.m_sAlliedWarSide != 0 && nSide == s.m_sAlliedWarSide);
}

void CloseMenu(S& s) {
    Hide(s, kMenu);
    s.m_byPopupMenuValue = 0;
}

// The visible options stacked 16 pixels apart; none visible closes the menu.
void LayOutOptions(S& s) {
    int rank = 0;
    for (int id : kOptions) {
        SControl* option = s.ControlById(id);
        if (option == nullptr || option->m_bVisible == 0) continue;
        option->SetPosition(1, static_cast<int16_t>(kRowStep * rank));
        ++rank;
    }
    if (rank == 0) CloseMenu(s);
}

void PlaceMenu(S& s, int x, int y) {
    if (SControl* menu = s.ControlById(kMenu))
        menu->SetPosition(static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2));
}

void OpenNamedBox(S& s, int nPurpose, int nText) {
    OpenMessageBox(s, nPurpose, StrDef(nText), s.m_szNameField, kSecondLine);
}

bool PremiumStorageHoldsAnything() {
    if (g_pObjectManager == nullptr) return false;
    for (const auto& slot : g_pObjectManager->m_PremiumShopList) {
        uint16_t values[4] = {};
        std::memcpy(values, slot, sizeof(values));
        if (values[0] + values[1] + values[2] != 0) return true;
    }
    return false;
}

}  // namespace

int JFieldSceneAB::OpenPlayerContextMenu(int x, int y, JHuman* pCharacter, const char* szName) {
    S& s = *this;
    if (pCharacter == nullptr && szName == nullptr) {
        LayOutOptions(s);
        return 0;
    }
    const int8_t phaseA = m_cEventMode1099;
    const int8_t phaseB = m_cEventMode10AA;
    if (pCharacter == nullptr) {
        if (std::strncmp(m_szNameField, OwnRecord().szName, sizeof(m_szNameField)) == 0) {
            ShowNoticeText(1385);
            return 1;
        }
        PlaceMenu(s, x, y);
        if (!IsControlShown(kMemberMenu)) {
            m_byPopupMenuValue = 3;
            if (phaseA == 0) {
                Hide(s, kMenu);
                return 1;
            }
            Show(s, kMenu);
            if (Between(phaseA, 1, 5)) return 1;
        }
        m_nChosenPlayer = 0;
        SetTextOf(s, kMenuName, m_szNameField);
        for (int id : {12546, 12548, 12549, 12550, 12552}) ShowOption(s, id, false);
        for (int id : {12547, 12554, 12561, 12551}) ShowOption(s, id, true);
        if (InFriendList(s, m_szNameField)) ShowOption(s, 12551, false);
        LayOutOptions(s);
        return 1;
    }

    if (g_bObserverMode != 0) return 1;
    if (pCharacter->m_nHP <= 0 || pCharacter->m_nId >= kFirstNonPlayer || pCharacter == m_pMyHuman) {
        LayOutOptions(s);
        return 0;
    }
    if (IsControlShown(kMemberMenu)) return 1;
    const bool otherTeam = TeamOf(pCharacter->m_sFaction) != TeamOf(g_sOwnBattleTeam);
    if (Between(phaseA, 0, 5) && otherTeam) return 1;
    if ((Between(phaseB, 0, 2) || Between(phaseA, 0, 4)) && otherTeam) {
        if (Between(phaseA, 1, 4)) ShowNoticeText(2005);
        return 1;
    }
    const int side = pCharacter->m_byAllegiance;
    if ((CurrentChannelIndex == 15 || CurrentChannelIndex == 16) && phaseA == -1 && phaseB == -1 &&
        side > 0 && m_cGuildWarSide > 0 && side != m_cGuildWarSide && side != m_sAlliedWarSide) {
        ShowNoticeText(1624);
        return 1;
    }
    if (phaseA == 0) {
        Hide(s, kMenu);
        return 1;
    }
    Show(s, kMenu);
    m_byPopupMenuValue = pCharacter == m_pSelectedTarget ? 1 : 2;
    m_nChosenPlayer = pCharacter->m_nId;
    CopyTextBounded(m_szNameField, pCharacter->m_NameLabel.GetText(), sizeof(m_szNameField));
    SetTextOf(s, kMenuName, m_szNameField);
    PlaceMenu(s, x, y);

    const PartyGroupRecord& own = m_PartyTable.Groups[0];
    ShowOption(s, 12546, true);
    ShowOption(s, 12548, OwnCharacterId != 0 && own.sLeaderId == OwnCharacterId && own.byLeaderFlag != 0);
    ShowOption(s, 12547, !InOwnParty(s, pCharacter->m_nId));
    ShowOption(s, 12549, HasGuildRight(0) != 0 && pCharacter->m_sGuildMark <= 0);
    ShowOption(s, 12550, HasGuildRight(1) != 0 && GuildMemberNamed(s, m_szNameField) >= 0);
    ShowOption(s, 12554, true);
    ShowOption(s, 12561, true);
    ShowOption(s, 12551, !InFriendList(s, m_szNameField));
    ShowOption(s, 12552, m_bPremiumService != 0);
    // Without a war side of its own the player may follow anyone.
    ShowOption(s, 12562, m_pFollowTarget != nullptr && (FriendlySide(s, side) || m_cGuildWarSide == 0));
    // A side that matches neither leaves the option as the last opening left it.
    if (m_nChallengeWait[0] != 0 || m_nChallengeWait[1] != 0) {
        ShowOption(s, 25104, false);
    } else if (FriendlySide(s, side)) {
        ShowOption(s, 25104, true);
    }
    if (pCharacter->IsHostile() != 0) {
        if (g_nEdition != 3) {
            CloseMenu(s);
            return 1;
        }
        for (int i = 0; i < kFirstTwelve; ++i) ShowOption(s, kOptions[i], false);
    }
    if (g_nEdition == 3) ShowOption(s, 25089, true);
    LayOutOptions(s);
    return 1;
}

int JFieldSceneAB::RunPlayerMenuOption(int nControlId) {
    S& s = *this;
    Hide(s, kMenu);
    Hide(s, 16065);
    Hide(s, 14161);
    if (IsControlShown(kMemberMenu)) Hide(s, kMemberMenu);
    switch (nControlId) {
        case 12546:
            OpenNamedBox(s, 12546, 45);
            break;
        case 12547:
        case 16066:
        case 14163: {
            const JHuman* own = m_pMyHuman;
            const bool closedZone =
                own != nullptr && own->m_fX >= 256 && own->m_fX < 512 && own->m_fZ >= 0 && own->m_fZ < 256;
            if (!closedZone) OpenNamedBox(s, 12547, 724);
            break;
        }
        case 12548:
            OpenNamedBox(s, 12548, 727);
            break;
        case 12549:
        case 16067:
        case 14164:
            if (OwnRecord().sGuildId <= 0) {
                ShowNoticeText(99);
            } else if (HasGuildRight(0) == 0) {
                ShowNoticeText(726);
            } else {
                OpenNamedBox(s, 12549, 725);
            }
            break;
        case 12550:
            if (OwnRecord().sGuildId <= 0) {
                ShowNoticeText(99);
            } else if (HasGuildRight(1) == 0) {
                ShowNoticeText(726);
            } else if (const int member = GuildMemberNamed(s, m_szNameField); member >= 0) {
                OpenNamedBox(s, 10814, 102);
                if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = m_GuildMembers[member].nId;
            }
            break;
        case 12551:
        case 16068: {
            const char* name = nullptr;
            if (nControlId == 16068) {
                for (const ContactEntry& contact : m_Contacts) {
                    if (contact.nId != 0 && contact.nId == m_nChosenPlayer) name = contact.szName;
                }
            } else if (m_byPopupMenuValue == 3) {
                name = m_szNameField;
            } else if (JHuman* human = FindHumanById(m_nChosenPlayer)) {
                name = human->m_NameLabel.GetText();
            }
            OpenTextInputBox();
            if (name != nullptr) {
                char text[sizeof(ContactEntry::szName) + 1] = {};
                CopyTextBounded(text, name, sizeof(text));
                SetTextOf(s, 8324, text);
            }
            break;
        }
        case 12552:
            if (PremiumStorageHoldsAnything()) {
                Show(s, 17489);
                FocusId(s, 17489);
            } else {
                OpenMessageBox(s, 12552, StrDef(1005), StrDef(1006), kSecondLine);
            }
            break;
        case 12553: {
            if (m_cEventMode1099 == 0) break;
            OnControlEvent(8296, 0);
            char line[32];
            std::snprintf(line, sizeof(line), "/%.15s ", m_szNameField);
            SetTextOf(s, 8195, line);
            Show(s, 8196);
            FocusId(s, 8195);
            break;
        }
        case 12554:
        case 10844:
            Show(s, 18823);
            FocusId(s, 18823);
            {
                char name[sizeof(m_szNameField) + 1] = {};
                CopyTextBounded(name, m_szNameField, sizeof(name));
                SetTextOf(s, 18827, name);
            }
            FocusId(s, 18827);
            break;
        case 12561:
        case 10845:
        case 14168:
            if (m_bMailSwitch != 0 && m_pMailWnd != nullptr) {
                m_pMailWnd->Show(1);
                if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = m_pMailWnd;
                OnMailboxTabs(17300);
                char name[sizeof(m_szNameField) + 1] = {};
                CopyTextBounded(name, m_szNameField, sizeof(name));
                SetTextOf(s, 17317, name);
                FocusId(s, 17319);
            }
            break;
        case 14169:
        case 24750:
        case 24751: {
            const DWORD now = GameTime();
            if (m_dwLastChallengeTime != 0 && now - m_dwLastChallengeTime < kChallengeGuard) {
                char text[256];
                FormatTableText(
                    text, sizeof(text), StrDef(2008),
                    static_cast<int>((kChallengeGuard - (now - m_dwLastChallengeTime)) / 1000 + 1));
                ShowNoticeLine(s, text);
                break;
            }
            MSG_Challenge msg{};
            msg.nTargetId = m_nChosenPlayer;
            static_assert(sizeof(msg.szName) == sizeof(m_szNameField));
            if (m_nChosenPlayer == 0)
                std::memcpy(msg.szName, m_szNameField, strnlen(m_szNameField, sizeof(m_szNameField)));
            SendTypedRecord(msg, kMsgChallenge);
            m_dwLastChallengeTime = now;
            break;
        }
        case 16069:
        case 16070:
            if (Between(m_nContactSelection, 0, kContactCount - 1)) {
                const ContactEntry& contact = m_Contacts[m_nContactSelection];
                char name[sizeof(contact.szName) + 1] = {};
                CopyTextBounded(name, contact.szName, sizeof(name));
                OpenMessageBox(s, nControlId, StrDef(nControlId == 16069 ? 723 : 722), name, kContactLine);
            }
            break;
        case 25104: {
            const JHuman* own = m_pMyHuman;
            const int cx = own != nullptr ? static_cast<int>(own->m_fX) : 0;
            const int cz = own != nullptr ? static_cast<int>(own->m_fZ) : 0;
            if ((BASE_GetMapAttr(cx, cz) & 0x6) != 0 || BASE_GetRegionAt(cx, cz) == 2) {
                ShowNoticeText(2022);
                break;
            }
            m_nChallengeTarget = m_nChosenPlayer;
            if (InAnyParty(s, m_nChallengeTarget)) {
                ShowNoticeText(1876);
                m_nChallengeTarget = 0;
                break;
            }
            OpenNamedBox(s, 25104, 2014);
            break;
        }
        default:
            break;
    }
    m_byPopupMenuValue = 0;
    return 1;
}
