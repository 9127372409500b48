// How something ended and who wants something: the general result with its reels for item work,
// the confirmation request, the two player requests, the progress message, the popup and the
// server's play-sound order. The result hands each kind to the handler of its window.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "data/character_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/messages/friend_messages.h"
#include "field/messages/message_support.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "ui/sbutton.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

using namespace field_controls;

namespace {

using S = JFieldSceneAB;

// The reels: sound 53 while they turn, ten symbols 46 pixels apart, and the symbols each reel runs
// past before it stops.
constexpr int kReelSound = 53;
constexpr int kReelSymbols = 10;
constexpr int kReelSymbolPixels = 46;
// The runs are multiples of ten symbols, so they add whole turns (3, 6 and 11) and leave the final
// symbol unchanged. They also grow from reel to reel, so each stop lies further than the one
// before. A run that is not a multiple of kReelSymbols would stop its reel on the wrong symbol.
constexpr int kReelRuns[3] = {30, 60, 110};

constexpr int kTextBagItemDone = 982;
constexpr int kBagSlots = 80;

constexpr int kProgressWindow = 8337;
constexpr int kTimedRevive = 7;
constexpr int kTextConfirm = 803;
constexpr int kPurposeConfirm = 12348;
constexpr int kLastSkillId = 11999;

constexpr int kTextRequest = 45;
constexpr int kTextRequest2 = 728;
constexpr int kRequestButton = 9738;
constexpr int kRequestButton2 = 16148;
constexpr uint32_t kLitCaption = 0xFFFFFFFF;
constexpr int kEventSideSwitch = 13;
// Faction numbers 1 to 1000 belong to the first side and 1001 to 2000 to the second; SideLabel
// turns the latter back into 1 to 1000 for display.
constexpr int kFactionsPerSide = 1000;

constexpr int kArrivalMarkEffect = 77;

constexpr int kPopupWindow = 28893;
// Index 1 goes with frame 3 of the popup and index 0 with frame 0, so the order here matters to
// OnPacketPopup.
constexpr int kPopupSounds[2] = {51, 52};

constexpr int kSoundMode = 0;
constexpr int kMusicMode = 1;
constexpr int kPranVoiceMode = 2;
constexpr int kLastVoice = 10;
constexpr int kVoiceVariants = 4;
// One class takes 11 voices x 4 variants = 44 entries, so this must change together with
// kLastVoice and kVoiceVariants.
constexpr int kVoiceClassStride = 44;
// The young Pran's table (11 voices x 4 variants) comes first, then the grown Pran's by class.
constexpr int kYoungVoiceEntries = 44;
constexpr int kLastVoiceClass = 5;
constexpr int kFirstGrownPranItem = 105;

#pragma pack(push, 1)
// The structs are packed because they mirror the message bytes; padding would shift the fields.
// What nValue means depends on nKind: a reel outcome for the kinds that start reels, a bag slot
// for kind 10.
struct MSG_Result {
    MSG_Header Header;
    int32_t nKind;
    int32_t nValue;
};
struct MSG_ConfirmRequest {
    MSG_Header Header;
    int32_t nSkill;
};
struct MSG_RequestFrom {
    MSG_Header Header;
    int16_t sRequester;
};
struct MSG_RequestFrom2 {
    MSG_Header Header;
    int32_t nRequester;
    int32_t nValue;
};
// The sub-kinds use different amounts of nValues: 2 reads one value, 5 reads two, 1 and 3 read all
// five. The length is therefore checked per sub-kind and not once for the whole struct.
struct MSG_Progress {
    MSG_Header Header;
    int32_t nSubKind;
    int32_t nValues[5];
};
struct MSG_Popup {
    MSG_Header Header;
    int32_t nKind;
};
struct MSG_PlaySound {
    MSG_Header Header;
    int32_t nId;
    int32_t nMode;
};
#pragma pack(pop)

// The three reel symbols of an outcome from the one draw b.
void ReelSymbols(int32_t nOutcome, int b, int (&symbols)[3]) {
    switch (nOutcome) {
        case 0:
            // The offsets 0, 3 and 6 differ modulo ten, so the three symbols are always different.
            // With b = 8 they are 8, 1 and 4.
            symbols[0] = b, symbols[1] = (b + 3) % kReelSymbols, symbols[2] = (b + 6) % kReelSymbols;
            return;
        case 1:
        case 3:
        case 4:
            // These outcomes show exactly one pair, and the parity of b decides where it sits: b =
            // 4 gives 4, 4, 9 and b = 7 gives 7, 1, 7. The offsets 5 and 4 keep the odd symbol
            // from ever matching the pair.
            if (b % 2 == 0)
                symbols[0] = b, symbols[1] = b, symbols[2] = (b + 5) % kReelSymbols;
            else
                symbols[0] = b, symbols[1] = (b + 4) % kReelSymbols, symbols[2] = b;
            return;
        case 2:
            symbols[0] = symbols[1] = symbols[2] = b;
            return;
        default:
            // An outcome outside 0 to 4 ignores the draw and stops all three reels on symbol 0, so
            // the array is filled on every path.
            symbols[0] = symbols[1] = symbols[2] = 0;
            return;
    }
}

// The notice of a bag item's work done, then the work window closes.
void BagItemDone(S& s, int32_t nSlot) {
    // The slot comes straight from the message, so it is checked before it indexes the bag. A bad
    // slot or a missing notice panel only skips the notice; the window is closed either way.
    if (nSlot >= 0 && nSlot < kBagSlots && s.m_pNoticePanel != nullptr) {
        char name[kStrDefLength];
        GetItemDisplayName(s.OwnRecord().Bag[nSlot].wItemId, name, sizeof(name));
        char text[2 * kStrDefLength];
        FormatTableText(text, sizeof(text), StrDef(kTextBagItemDone), static_cast<const char*>(name));
        s.m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    }
    s.CloseWindow13233(0);
}

// A request button lights up again for the request that came.
void LightRequestButton(S& s, int nId) {
    // The cast gives null for a missing control as well as for one that is not an SButton, and
    // then nothing is lit.
    if (auto* button = dynamic_cast<SButton*>(s.ControlById(nId))) button->SetTextColor(kLitCaption);
}

// The label of a requester on an event side: the side's text with its number, the name where the
// edition keeps names; false when no side text applies.
bool SideLabel(const S& s, int nFaction, char* szOut, size_t nSize) {
    const bool first = nFaction >= 1 && nFaction <= kFactionsPerSide;
    const bool second = nFaction > kFactionsPerSide && nFaction <= 2 * kFactionsPerSide;
    if (!first && !second) return false;
    // Both sides are numbered from 1 in the text: faction 1005 is on the second side and shows as
    // 5.
    const int value = first ? nFaction : nFaction - kFactionsPerSide;
    int text = 0;
    // m_cEventMode1099 is tested first and wins when both modes are active; a negative value means
    // the mode is off. In edition 6 it refuses only the first side, while the other mode refuses
    // both, and the caller then keeps the player's name.
    if (s.m_cEventMode1099 >= 0) {
        if (first && g_nEdition == 6) return false;
        text = first ? 1998 : 1999;
    } else if (s.m_cEventMode10AA >= 0) {
        if (g_nEdition == 6) return false;
        text = first ? 2115 : 2116;
    } else {
        return false;
    }
    FormatTableText(szOut, nSize, StrDef(text), value);
    return true;
}

// The caller must have checked that g_pObjectManager exists, that nVoice is 0 to 10 and that
// nVariant is 0 to 3, since none of this is tested here. For a grown Pran of class 1, voice 2 and
// variant 3 give entry 44 + 8 + 44 + 3 = 99.
int16_t PranVoice(const S& s, int nVoice, int nVariant) {
    const PranRecord& pran = g_pObjectManager->m_PranRecord;
    const int cls = pran.cClass;
    // Both the first equipped item and the class must fit; a class outside 0 to 5 falls back to
    // the young rows instead of indexing past the last block, whose highest entry is 307.
    if (pran.Equip[0].wItemId >= kFirstGrownPranItem && cls >= 0 && cls <= kLastVoiceClass)
        return s.m_PranSoundTable[kYoungVoiceEntries + nVoice * kVoiceVariants + cls * kVoiceClassStride +
                                  nVariant];
    return s.m_PranSoundTable[nVoice * kVoiceVariants + nVariant];
}

}  // namespace

void JFieldSceneB::StartReels(int nWindow, const char* pMsg, int32_t nOutcome) {
    ReelAnimation& reels = m_Reels[nWindow];
    std::memcpy(reels.Head, pMsg, sizeof(reels.Head));
    reels.nOutcome = nOutcome;
    reels.dwStart = GameTime();
    PlayFlatSound(kReelSound);
    int b = platform::Rand() % kReelSymbols;
    if (b < 0) b += kReelSymbols;
    int symbols[3];
    ReelSymbols(nOutcome, b, symbols);
    for (int r = 0; r < 3; ++r) reels.nStops[r] = (symbols[r] + kReelRuns[r]) * kReelSymbolPixels;
    if (nWindow != kReelItemProcess) return;
    // The item-processing reels are the ones the window timers spin: they run from now towards
    // these stops, hold back drops meanwhile and reset the service window with this outcome.
    m_dwServiceReelStart = reels.dwStart != 0 ? reels.dwStart : 1;
    std::copy(std::begin(reels.nStops), std::end(reels.nStops), std::begin(m_nServiceReelStops));
    std::fill(std::begin(m_bServiceReelStopped), std::end(m_bServiceReelStopped), 0);
    m_nProcessResult = nOutcome;
}

void JFieldScene::OnPacketResult(char* pMsg) {
    const auto msg = ReadMessage<MSG_Result>(pMsg);
    // One length check covers all kinds below, because each of them may rely on both nKind and
    // nValue being present.
    if (!Reaches(msg.Header, sizeof(msg))) return;
    switch (msg.nKind) {
        case 17:
            return OnOptionChangeResultA(pMsg);
        case 19:
            return OnOptionChangeResultB(pMsg);
        case 21:
            return OnOptionChangeResultC(pMsg);
        case 18:
            return OnOptionChangeResultD(pMsg);
        case 20:
            return OnOptionChangeResultE(pMsg);
        case 22:
            return OnOptionChangeResultF(pMsg);
        case 25:
            return OnOptionChangeResultG(pMsg);
        case 26:
            return OnOptionChangeResultH(pMsg);
        case 23:
            return StartReels(kReelWindow28673, pMsg, msg.nValue);
        case 24:
            return StartReels(kReelItemProcess, pMsg, msg.nValue);
        case 10:
            return BagItemDone(*this, msg.nValue);
        case 4:
            return OnItemResultNotice(pMsg);
        case 5:
            return OnItemResultOffer(pMsg);
        case 2:
            // Kind 2 has two meanings: with the service window switch on it answers an item
            // request, otherwise it starts the reels like kinds 0, 1 and 3.
            if (ServiceWindowSwitch != 0) return OnItemRequestResult(pMsg);
            return StartReels(kReelItemProcess, pMsg, msg.nValue);
        case 0:
        case 1:
        case 3:
            // The reels take their outcome from nValue, not from the kind, so kinds 0, 1 and 3
            // behave alike here.
            return StartReels(kReelItemProcess, pMsg, msg.nValue);
        default:
            return OnItemResultWindow(pMsg);
    }
}

void JFieldScene::OnPacketConfirmRequest(char* pMsg) {
    const auto msg = ReadMessage<MSG_ConfirmRequest>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    SControl* progress = ControlById(kProgressWindow);
    // Skill 0 asks the player to confirm; any other value concerns the sender, who must be in
    // view. m_bNoConfirmation drops the question before the progress window is touched.
    if (msg.nSkill == 0) {
        if (m_bNoConfirmation != 0) return;
        if (m_nTimedActionType == kTimedRevive) Show(progress, false);
        control_events::OpenMessageBox(*this, kPurposeConfirm, StrDef(kTextConfirm));
        return;
    }
    JHuman* human = InView(*this, msg.Header.SenderId);
    if (human == nullptr) return;
    // The first such request clears the timed action, and later ones do so only while the progress
    // window is showing. This comes before the skill range check, so an id outside the table still
    // clears it.
    if (m_bConfirmRequestFlag == 0 || Shown(progress)) {
        m_bConfirmRequestFlag = 1;
        if (m_pMyHuman != nullptr) {
            m_dwTimedActionStart = 0;
            m_nTimedActionLength = 0;
            m_nTimedActionType = 0;
            Show(progress, false);
        }
    }
    // The id indexes g_SkillData below, so negative and too large values must end here.
    if (msg.nSkill < 1 || msg.nSkill > kLastSkillId) return;
    const SkillRecord& skill = g_SkillData[msg.nSkill];
    if (skill.nField360 > 0) human->AddEffect(skill.nField360);
    if (skill.nField380 > 0 && g_pFModManager != nullptr) {
        const int own = human == m_pMyHuman ? 1 : 0;
        g_pFModManager->PlaySound(skill.nField380, 0, human->m_fX, human->m_fHeight, human->m_fZ, 1.0f, own);
    }
}

void JFieldScene::OnPacketRequestFrom(char* pMsg) {
    const auto msg = ReadMessage<MSG_RequestFrom>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    g_sPendingPranId = msg.sRequester;
    LightRequestButton(*this, kRequestButton);
    // The id is kept first and set back to 0 when the requester is not in view; in that case there
    // is no notice and no messenger step.
    if (InView(*this, msg.sRequester) == nullptr) {
        g_sPendingPranId = 0;
        return;
    }
    ShowNoticeText(kTextRequest);
    MessengerStep(*this);
}

void JFieldScene::OnPacketRequestFrom2(char* pMsg) {
    const auto msg = ReadMessage<MSG_RequestFrom2>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    LightRequestButton(*this, kRequestButton2);
    m_nPendingAnswerId = msg.nValue;
    // The id arrives as 32 bits, but only 1 to 65535 is looked up. Outside that range, or for
    // someone not in view, the label stays a single space and the request is still announced.
    JHuman* human = msg.nRequester > 0 && msg.nRequester <= 0xFFFF ? InView(*this, msg.nRequester) : nullptr;
    const char* label = " ";
    // Declared outside the block below because label may point into it until the text has been
    // copied.
    char side[kStrDefLength];
    if (human != nullptr) {
        label = human->m_NameLabel.GetText();
        if (EditionSwitches[kEventSideSwitch] != 0 && !g_bBattleRunning &&
            SideLabel(*this, human->m_sFaction, side, sizeof(side)))
            label = side;
    }
    // The kept label is cut to its field, terminated.
    std::memset(m_szRequest16148Text, 0, sizeof(m_szRequest16148Text));
    std::memcpy(m_szRequest16148Text, label, std::min(std::strlen(label), sizeof(m_szRequest16148Text) - 1));
    ShowNoticeText(kTextRequest2);
    MessengerStep(*this);
}

void JFieldScene::OnPacketProgress(char* pMsg) {
    const auto msg = ReadMessage<MSG_Progress>(pMsg);
    const int32_t* v = msg.nValues;
    switch (msg.nSubKind) {
        case 1:
            if (Reaches(msg.Header, sizeof(msg))) SetProgressValues(v[0], v[1], v[2], v[3], v[4]);
            return;
        case 2:
            if (Reaches(msg.Header, offsetof(MSG_Progress, nValues) + sizeof(int32_t)))
                SetStatusPanelType(v[0]);
            return;
        case 3:
            if (Reaches(msg.Header, sizeof(msg))) SetStatusPanelNumbers(v[0], v[1], v[2], v[3], v[4]);
            return;
        case 5:
            break;
        default:
            return;
    }
    // Only sub-kind 5, the region mark, gets this far, and it needs just the first two values.
    if (!Reaches(msg.Header, offsetof(MSG_Progress, nValues) + 2 * sizeof(int32_t))) return;
    const int32_t x = v[0], z = v[1];
    // The pair is either a position or a command: both at least 1 place the mark, 0 and 0 start
    // the hold time, -1 and -1 remove the mark. A mixed pair such as 0 and 5 changes nothing.
    if (x >= 1 && z >= 1) {
        m_fRegionMarkX = static_cast<float>(x);
        m_fRegionMarkZ = static_cast<float>(z);
        ShowNaviEffect();
        m_bRegionMark = 1;
    } else if (x == 0 && z == 0) {
        m_dwRegionMarkHold = GameTime();
        m_bRegionMark = 1;
        // If the own character already carries the arrival effect, the mark and the hold time just
        // set are taken back at once.
        if (m_pMyHuman != nullptr && m_pMyHuman->FindEffect(kArrivalMarkEffect) >= 0) {
            m_bRegionMark = 0;
            m_dwRegionMarkHold = 0;
        }
    } else if (x == -1 && z == -1) {
        m_fRegionMarkX = m_fRegionMarkZ = -1.0f;
        m_bRegionMark = 0;
        m_dwRegionMarkHold = 0;
    }
}

void JFieldScene::OnPacketPopup(char* pMsg) {
    const auto msg = ReadMessage<MSG_Popup>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    SControl* popup = ControlById(kPopupWindow);
    if (popup == nullptr) return;
    m_pPopupPanel = popup;
    const int width = g_pApp != nullptr ? g_pApp->m_nScreenWidth : 1024;
    const int height = g_pApp != nullptr ? g_pApp->m_nScreenHeight : 768;
    // The popup is centred across and has a fifth of the free height above it: a 400 x 268 popup
    // on a 1024 x 768 screen goes to 312, 100.
    popup->SetPosition(static_cast<int16_t>((width - popup->m_sW) / 2),
                       static_cast<int16_t>((height - popup->m_sH) / 5));
    // A kind other than 0, 1 or 2 keeps the current frame and makes no sound, but the popup is
    // still shown and its time noted.
    if (msg.nKind == 0 || msg.nKind == 2) {
        SetFrame(popup, 3);
        PlayFlatSound(kPopupSounds[1]);
    } else if (msg.nKind == 1) {
        SetFrame(popup, 0);
        PlayFlatSound(kPopupSounds[0]);
    }
    popup->Show(1);
    m_dwPopupTime = GameTime();
}

void JFieldScene::OnPacketPlaySound(char* pMsg) {
    const auto msg = ReadMessage<MSG_PlaySound>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    switch (msg.nMode) {
        case kSoundMode:
            if (msg.nId > 0) PlayFlatSound(msg.nId);
            return;
        case kMusicMode:
            // The track is remembered even while music is off; only the playing depends on the
            // manager and its switch.
            m_nSceneMusic = msg.nId;
            if (g_pFModManager != nullptr && g_pFModManager->m_bMusicOn != 0)
                g_pFModManager->PlayBGM(msg.nId, 0);
            return;
        case kPranVoiceMode: {
            // A voice outside the table's eleven rows would read past it.
            if (g_Options.Pran == 0 || msg.nId < 0 || msg.nId > kLastVoice || g_pObjectManager == nullptr)
                return;
            // The cast to unsigned keeps the remainder within 0 to 3 even for a negative draw.
            const int variant = static_cast<int>(static_cast<unsigned>(platform::Rand()) % kVoiceVariants);
            const int16_t sound = PranVoice(*this, msg.nId, variant);
            if (msg.nId > 0) PlayFlatSound(sound);
            return;
        }
        default:
            return;
    }
}
