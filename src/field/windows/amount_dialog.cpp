// The amount dialog (panel 8321, input 8324): whoever opens it stores a purpose and up to two
// arguments; the confirmation checks the typed count, money or text against the purpose's limits
// and sends the purpose's request, or refuses with a notice and keeps the dialog open. Also the
// maximum button, the auction fee preview, the skill-reset money confirmation and the openers of
// the text box and the money dialogs.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_sending.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "scene/cmsgbox.h"
#include "ui/smessage_box.h"

namespace {
void RetryAmountDialog(JFieldSceneAB& scene, const char* szNotice, int nDigits, int nMaximum);
}  // namespace

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// A null pointer counts as hidden, so callers can test panels that may not have been created
// without checking them first.
bool Shown(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}

constexpr int kInput = 8324;
constexpr int kMoneyDigits = 9;
constexpr int kCountDigits = 4;
// Item whose bag count pays a row's nSecondPointPrice; the nPointPrice part is paid from nPoint1
// of the character record instead.
constexpr int kTokenItem = 4204;
constexpr uint32_t kPriceColour = 0xFFAAFFAA;
constexpr uint32_t kSkillResetColour = 0xFFABB8E9;
// Highest accepted price for a shop entry, the limit itself included: 100000000 passes and
// 100000001 is refused.
constexpr int64_t kShopPriceLimit = 100000000;
// A price of nothing is refused with the largest price a shop could show.
constexpr int64_t kShopPriceRefusal = 999999999;
// Account codes written at offset 12 of request 0x3C59. They differ from the dialog's nArg1, where
// 0 stands for storage and any other value for the guild.
constexpr int kAccountStorage = 2;
constexpr int kAccountGuild = 3;
// Container codes as nArg2 holds them for a split. The same number goes out in request 0x3033, so
// it has to stay in step with what the opener stored.
constexpr int kContainerBag = 1;
constexpr int kContainerPranBag = 6;
// The auction registration window's fee text.
constexpr int kAuctionFeeText = 17245;

// A typed number that is a decimal number and fits the count's 32 bits.
bool ReadCount(const char* szText, int32_t* pCount) {
    // The text is read into 64 bits first so the range test sees the full value before it is
    // narrowed; 3000000000 is refused here instead of wrapping to a negative count. On failure
    // *pCount is left untouched.
    int64_t value = 0;
    if (!ReadDecimal(szText, &value) || value < INT32_MIN || value > INT32_MAX) return false;
    *pCount = static_cast<int32_t>(value);
    return true;
}

template <typename... A>
void Refuse(S& s, int nText, int nDigits, int nMaximum, A... args) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), args...);
    RetryAmountDialog(s, text, nDigits, nMaximum);
}

// Writes the number with thousands separators, or as plain digits when FormatThousands reports
// failure, so szOut ends up holding a readable number either way. Output longer than nSize is cut
// in the fallback.
void Grouped(int64_t llValue, char* szOut, int nSize) {
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%" PRId64, llValue);
    if (!FormatThousands(digits, szOut, nSize))
        std::snprintf(szOut, static_cast<size_t>(nSize), "%s", digits);
}

void SendMoney(int nAccount, int64_t llAmount) {
    MSG_MoneyAccount msg{};
    msg.nAccount = nAccount;
    msg.llAmount = llAmount;
    SendTypedRecord(msg, kMsgRequest3C59);
}

// A money purpose: 1 up to the bound, else text 52 with the bound and the dialog stays.
bool ReadMoney(S& s, int64_t llBound, int64_t* pAmount) {
    // With a bound of 0, as when the player holds no money, no amount can satisfy both comparisons
    // and any input is refused. *pAmount is written on success alone, so callers must leave their
    // case when this returns false.
    int64_t amount = 0;
    if (ReadDecimal(TextOf(s, kInput), &amount) && amount >= 1 && amount <= llBound) {
        *pAmount = amount;
        return true;
    }
    Refuse(s, 52, kMoneyDigits, 0, llBound);
    return false;
}

// The largest count the shop row allows; below 1 nothing is bought (text 1360 when exchange items
// are short).
int64_t ShopLargestCount(S& s, const ItemRecord& item, bool* pRefused) {
    // The price kinds are tried in a fixed order: points and tokens first, then exchange items,
    // then the plain limit. A row that has a point or token price therefore ignores its exchange
    // item here.
    const CharacterRecord& record = s.OwnRecord();
    const int points = item.nPointPrice;
    const int tokens = item.nSecondPointPrice;
    if (points > 0 || tokens > 0) {
        // A currency the row does not charge gives INT64_MAX, so the minimum is decided by the
        // other one. With 250 points at 100 each and 30 tokens at 20 each, the quotients are 2 and
        // 1, and 1 is returned.
        const int64_t byPoints = points > 0 ? int64_t{record.nPoint1} / points : INT64_MAX;
        const int64_t byTokens =
            tokens > 0 ? int64_t{BASE_CountItemInInven(&record, kTokenItem)} / tokens : INT64_MAX;
        return std::min(byPoints, byTokens);
    }
    if (item.sTradeItem > 0 && item.sTradeCount > 0) {
        // Whole purchases only: 17 exchange items at 5 for one purchase allow 3, and 4 of them
        // allow none. The sTradeCount test above also keeps this division away from zero.
        const int64_t m = BASE_CountItemInInven(&record, item.sTradeItem) / item.sTradeCount;
        // The notice is shown here because this function knows which item is short; the caller
        // then sees a count below 1 and stops. An exchange item without a record is shown with an
        // empty name.
        if (m < 1) {
            const ItemRecord* exchange = game_tables::FindItem(item.sTradeItem);
            char text[kStrDefLength * 2];
            FormatTableText(text, sizeof(text), StrDef(1360), exchange != nullptr ? exchange->szName : "");
            ShowNoticeLine(s, text);
            *pRefused = true;
        }
        return m;
    }
    // A maximum of at least 1 held by the dialog wins; otherwise the item's own stack size is the
    // limit.
    return s.m_AmountDialog.nMaximum >= 1 ? s.m_AmountDialog.nMaximum : item.sMaxStack;
}

// Edition 1 confirms a purchase in the scene message box with its price.
void ConfirmShopPurchase(S& s, const ItemRecord& item, int nRow, int nCount) {
    // The price line is chosen by the first price kind that applies, so the tests run from the
    // most specific combination down to the plain money price. The order matters: testing
    // nPointPrice alone first would hide the token part of a row that charges both.
    char line[kStrDefLength * 2];
    std::snprintf(line, sizeof(line), "%s (%d)", item.szName, nCount);
    char price[kStrDefLength * 3];
    // Widened so the products below are computed in 64 bits: 1000 pieces at 3000000 come to
    // 3000000000, more than an int can hold.
    const int64_t count = nCount;
    if (item.nPointPrice > 0 && item.nSecondPointPrice > 0) {
        std::snprintf(price, sizeof(price), "[%s %" PRId64 ", %s %" PRId64 "]", StrDef(783),
                      count * item.nPointPrice, StrDef(1906), count * item.nSecondPointPrice);
    } else if (item.nPointPrice > 0 && item.sShopValue > 0) {
        std::snprintf(price, sizeof(price), "[%s %d, %s %d]", StrDef(783), item.nPointPrice, StrDef(2176),
                      item.sShopValue);
    } else if (item.nPointPrice > 0) {
        std::snprintf(price, sizeof(price), "[%s %" PRId64 "]", StrDef(783), count * item.nPointPrice);
    } else if (item.nSecondPointPrice > 0) {
        std::snprintf(price, sizeof(price), "[%s %" PRId64 "]", StrDef(1906), count * item.nSecondPointPrice);
    } else if (item.sTradeItem > 0 && item.sTradeCount > 0) {
        const ItemRecord* exchange = game_tables::FindItem(item.sTradeItem);
        char amount[kStrDefLength * 2];
        // The number of exchange items for the whole purchase, so 3 purchases at 5 each show 15.
        // It is cast to int because it is passed as a variable argument to the text's format.
        FormatTableText(amount, sizeof(amount), StrDef(933), static_cast<int>(count * item.sTradeCount));
        std::snprintf(price, sizeof(price), "%s : %s %s", StrDef(37),
                      exchange != nullptr ? exchange->szName : "", amount);
    } else {
        int rate = 0;
        // The tax is worked out for one piece and added before multiplying. If a piece costs 1000
        // and its tax comes to 50, three pieces show 3150. The rate is filled in by the call but
        // not shown.
        const int64_t tax = BASE_CalcTax(&s.OwnRecord(), item.nBuyPrice, s.m_nTaxNation, s.m_nTaxRates[0],
                                         s.m_nTaxRates[1], &rate, CurrentChannelIndex);
        char grouped[48];
        Grouped((int64_t{item.nBuyPrice} + tax) * count, grouped, sizeof(grouped));
        std::snprintf(price, sizeof(price), "%s : %s", StrDef(37), grouped);
    }
    OpenMessageBox(s, 12307, StrDef(33), line, 0xFFFFFFFF, price, kPriceColour);
    // By now the dialog is closed and its arguments are zero, so the row and count are kept with
    // the message box: the row in the box itself, the count in the scene.
    if (s.m_pMessageBox != nullptr) {
        s.m_pMessageBox->m_nValue = nRow;
        s.m_nMessageBoxValue2 = nCount;
    }
}

void ShopPurchase(S& s, int nPurpose) {
    const int row = s.m_AmountDialog.nArg1;
    const ItemRecord* item = game_tables::FindItem(s.ShopRowItem(row));
    if (item == nullptr) {
        s.CloseAmountDialog();
        return;
    }
    bool refused = false;
    const int64_t m = std::min<int64_t>(ShopLargestCount(s, *item, &refused), INT32_MAX);
    if (m < 1) return;
    int32_t count = 0;
    if (!ReadCount(TextOf(s, kInput), &count) || count < 1 || count > m) {
        Refuse(s, 35, kMoneyDigits, static_cast<int>(m), static_cast<int>(m));
        return;
    }
    s.CloseAmountDialog();
    if (g_nEdition == 1) {
        ConfirmShopPurchase(s, *item, row, count);
        return;
    }
    MSG_ShopPurchase msg{};
    msg.nNpcId = s.m_nTalkNpcId;
    msg.nRow = row;
    msg.nCount = count;
    SendTypedRecord(msg, static_cast<uint16_t>(nPurpose));
}

// The stack a split reads: the bag (0-79) or the Pran's bag with its two page items (0-41).
const ItemInstance* SplitStack(S& s, int nSlot, int nContainer) {
    // Returns a pointer into the live record, not a copy, so the count read through it is the
    // current one. An unknown container, a slot out of range or an absent object manager gives
    // null.
    if (nContainer == kContainerBag) {
        return nSlot >= 0 && nSlot < kBagSlotCount ? &s.OwnRecord().Bag[nSlot] : nullptr;
    }
    if (nContainer == kContainerPranBag && g_pObjectManager != nullptr) {
        PranRecord& pran = g_pObjectManager->m_PranRecord;
        if (nSlot >= 0 && nSlot < kPranBagSlotCount) return &pran.Bag[nSlot];
        // The page items continue the numbering after the Pran's bag and lie in an array of their
        // own, so slot 41 becomes BagPage[1].
        if (nSlot >= kPranBagSlotCount && nSlot < kPranBagSlotCount + kPranBagPageCount)
            return &pran.BagPage[nSlot - kPranBagSlotCount];
    }
    return nullptr;
}

void SplitStackCount(S& s) {
    const int slot = s.m_AmountDialog.nArg1;
    const int container = s.m_AmountDialog.nArg2;
    const ItemInstance* stack = SplitStack(s, slot, container);
    if (stack == nullptr) {
        s.CloseAmountDialog();
        return;
    }
    const int bound = static_cast<int>(stack->wCount) - 1;
    int32_t count = 0;
    if (!ReadCount(TextOf(s, kInput), &count) || count < 1 || count > bound) {
        Refuse(s, 35, kCountDigits, 0, std::max(bound, 0));
        return;
    }
    MSG_SplitStack msg{};
    msg.nSlot = slot;
    msg.nCount = count;
    msg.nContainer = container;
    SendTypedRecord(msg, kMsgSplitStack);
    s.CloseAmountDialog();
}

// The input's text cut to a field of nField bytes.
void InputText(S& s, char* szOut, size_t nField) {
    // szOut must have room for nField + 1 bytes. Clearing all of it leaves zeros after a short
    // text, and the terminator stays in place even when the input fills the field.
    std::memset(szOut, 0, nField + 1);
    std::snprintf(szOut, nField + 1, "%s", TextOf(s, kInput));
}

// A text purpose went out: the input is prepared again and the dialog closes.
void CloseAfterText(S& s, int nDigits) {
    s.LayoutAmountDialog(nDigits, nullptr, 0, 0);
    s.CloseAmountDialog();
}

void SendName(S& s) {
    char name[17];
    InputText(s, name, 16);
    if (BASE_CheckCharName(name, 16) == 0 || BASE_ContainsBanWord(name, 0) != 0) {
        ShowNoticeLine(s, StrDef(18));
        return;
    }
    if (BASE_CheckKoreanName(name) == 0) {
        ShowNoticeLine(s, StrDef(1698));
        return;
    }
    MSG_PranNameRequest msg{};
    msg.nValue = s.m_AmountDialog.nArg1;
    window_requests::PutText(msg.szName, name);
    SendTypedRecord(msg, kMsgPranName);
    CloseAfterText(s, 9);
}

void SendGuildNotices(S& s, int nLine) {
    char line[37];
    InputText(s, line, 36);
    MSG_GuildRecord msg{};
    static_assert(sizeof(msg.szNotices) == sizeof(s.m_GuildNotices));
    for (int i = 0; i < 3; ++i) {
        if (i == nLine) {
            window_requests::PutText(msg.szNotices[i], line);
        } else {
            std::memcpy(msg.szNotices[i], s.m_GuildNotices[i], sizeof(msg.szNotices[i]));
        }
    }
    SendTypedRecord(msg, kMsgGuildRecord);
    CloseAfterText(s, 34);
}

// Money put into the player trade: the own offer carries it, unconfirmed, and goes out whole.
void OfferTradeMoney(S& s) {
    int64_t amount = 0;
    if (!ReadMoney(s, s.OwnRecord().llMoney, &amount)) return;
    // The amount is already in a local variable, so closing the dialog first loses nothing.
    s.CloseAmountDialog();
    s.SetTradeMoney(amount);
}

// The price of a personal-shop entry: the entry takes the price, the bag slot and a copy of its
// item, and the offer grid shows it.
void PriceShopEntry(S& s) {
    const int slot = s.m_AmountDialog.nArg1;
    const int entry = s.m_AmountDialog.nArg2;
    // Both values are used as indexes further on, so a slot or entry out of range ends the
    // function before any input is read.
    if (slot < 0 || slot >= kBagSlotCount || entry < 0 || entry >= kRequest3019Entries) return;
    int64_t price = 0;
    // The result is kept so that a readable price above the limit can be told apart from
    // unreadable or non-positive text; the two cases quote different bounds.
    const bool read = ReadDecimal(TextOf(s, kInput), &price);
    if (read && price > kShopPriceLimit) {
        Refuse(s, 52, kMoneyDigits, 0, kShopPriceLimit);
        return;
    }
    if (!read || price <= 0) {
        Refuse(s, 52, kMoneyDigits, 0, kShopPriceRefusal);
        return;
    }
    s.CloseAmountDialog();
    s.FillSaleListEntry(entry, slot, price);
}

}  // namespace

// Stores the purpose but neither argument. OpenDepositDialog and AskRenameStoredPran write nArg1
// after this call, and a purpose that reads an argument depends on its opener having done so.
void JFieldSceneAB::OpenAmountDialog(int nPurpose, int nCaption1, int nCaption2, int nDigits, int nMaximum) {
    m_AmountDialog.nPurpose = nPurpose;
    SetTextOf(*this, 8322, StrDef(nCaption1));
    SetTextOf(*this, 8323, StrDef(nCaption2));
    LayoutAmountDialog(nDigits, nullptr, 0, nMaximum);
    if (m_pAmountDlg != nullptr) m_pAmountDlg->Show(1);
    FocusId(*this, kInput);
}

// Also forgets the purpose and both arguments, so a handler that still needs them must copy them
// before calling this. With the purpose at 0, a further confirmation falls to the default case and
// merely closes again.
void JFieldSceneAB::CloseAmountDialog() {
    if (m_pAmountDlg != nullptr) m_pAmountDlg->Show(0);
    m_AmountDialog.nPurpose = m_AmountDialog.nArg1 = m_AmountDialog.nArg2 = 0;
    ClearFocus(*this);
}

namespace {

// A refused entry: the notice stays and the input is prepared again.
void RetryAmountDialog(JFieldSceneAB& scene, const char* szNotice, int nDigits, int nMaximum) {
    ShowNoticeLine(scene, szNotice);
    scene.LayoutAmountDialog(nDigits, nullptr, 0, nMaximum);
    FocusId(scene, kInput);
}

}  // namespace

int JFieldSceneB::OnAmountDialogOk() {
    S& s = *this;
    const int purpose = m_AmountDialog.nPurpose;
    int64_t amount = 0;
    switch (purpose) {
        case 12307:
        case 8220:
            ShopPurchase(s, purpose);
            break;
        case 29592:
            if (!ReadMoney(s, OwnRecord().llMoney, &amount)) break;
            SendMoney(m_AmountDialog.nArg1 == 0 ? kAccountStorage : kAccountGuild, amount);
            CloseAmountDialog();
            break;
        case 9226:
            if (!ReadMoney(s, g_pObjectManager->m_llStorageMoney, &amount)) break;
            SendMoney(kAccountStorage, -amount);
            CloseAmountDialog();
            break;
        case 10820:
            if (!ReadMoney(s, m_llGuildFunds, &amount)) break;
            SendMoney(kAccountGuild, -amount);
            CloseAmountDialog();
            break;
        case 9743:
            OfferTradeMoney(s);
            break;
        case 9812:
            PriceShopEntry(s);
            break;
        case 12339:
            SplitStackCount(s);
            break;
        case 13182: {
            int32_t count = 0;
            if (!ReadCount(TextOf(s, kInput), &count) || count < 1 || count > m_AmountDialog.nMaximum) {
                Refuse(s, 35, kCountDigits, m_AmountDialog.nMaximum, m_AmountDialog.nMaximum);
                break;
            }
            CloseAmountDialog();
            StartCraftCount(count);
            break;
        }
        case 18031: {
            int32_t count = 0;
            if (!ReadCount(TextOf(s, kInput), &count) || count < 1) {
                ShowNoticeLine(s, StrDef(1420));
                FocusId(s, kInput);
                break;
            }
            const int entry = m_AmountDialog.nArg1;
            CloseAmountDialog();
            // The entry is a row of the relic store, which names the item being taken out.
            const ItemRecord* item = nullptr;
            if (g_pObjectManager != nullptr && entry >= 0 &&
                entry < static_cast<int>(std::size(g_pObjectManager->m_RelicStore)))
                item = game_tables::FindItem(g_pObjectManager->m_RelicStore[entry].wItemId);
            char line[kStrDefLength * 2];
            std::snprintf(line, sizeof(line), "%s(%d)", item != nullptr ? item->szName : "", count);
            OpenMessageBox(s, 18031, StrDef(174), line);
            if (m_pMessageBox != nullptr) {
                m_pMessageBox->m_nValue = entry;
                m_nMessageBoxValue2 = count;
            }
            break;
        }
        case 12402: {
            char text[17];
            InputText(s, text, 16);
            // The answer's last 16-bit field lies over the text's last two bytes, and wins; the
            // sender id is 0.
            MSG_ChatInvitation msg{};
            window_requests::PutText(msg.szText, text);
            msg.Header.Size = sizeof(msg);
            msg.Header.Type = kMsgChatInvitation;
            SendRecord(msg);
            CloseAfterText(s, 9);
            break;
        }
        case 12353: {
            char text[21];
            InputText(s, text, 20);
            MSG_ConfirmPromptAnswer msg{};
            window_requests::PutText(msg.szText, text);
            SendTypedRecord(msg, kMsgConfirmPrompt);
            CloseAfterText(s, 18);
            break;
        }
        case 10768: {
            char text[21];
            InputText(s, text, 20);
            MSG_MessengerNote msg{};
            msg.nIndex = m_AmountDialog.nArg1;
            window_requests::PutText(msg.szText, text);
            SendTypedRecord(msg, kMsgMessengerNotes);
            CloseAfterText(s, 18);
            break;
        }
        case 10819: {
            char text[41];
            InputText(s, text, 40);
            MSG_GuildNotice msg{};
            window_requests::PutText(msg.szText, text);
            SendTypedRecord(msg, kMsgGuildNotice);
            CloseAfterText(s, 38);
            break;
        }
        case 10822:
        case 10823:
        case 10824:
            SendGuildNotices(s, purpose - 10822);
            break;
        case 14858:
            SendName(s);
            break;
        case 15921: {
            char text[17];
            InputText(s, text, 16);
            // The index is the one the asking box kept, the same its other answer sends.
            MSG_TextIndex msg{};
            msg.nIndex = m_AmountDialog.nArg1;
            window_requests::PutText(msg.szText, text);
            SendTypedRecord(msg, kMsgTextIndex);
            CloseAfterText(s, 16);
            break;
        }
        default:
            CloseAmountDialog();
            break;
    }
    return 1;
}

int JFieldSceneB::ShowCountText() {
    if (m_AmountDialog.nMaximum <= 0) return 1;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", m_AmountDialog.nMaximum);
    SetTextOf(*this, kInput, text);
    return 1;
}

int JFieldSceneB::OnSellAmountEntered() {
    const ItemInstance* slot = BagSlot(OwnRecord(), m_nAuctionItemSlot);
    if (slot == nullptr) return 1;
    const int item = slot->wItemId;
    if (item >= 26000) return 1;
    const char* typed = TextOf(*this, 17243);
    char fee[48] = "1";
    int64_t price = 0;
    if (typed[0] != '\0' && ReadDecimal(typed, &price))
        Grouped(std::max<int64_t>(price / 20, 1), fee, sizeof(fee));
    SetTextOf(*this, kAuctionFeeText, fee);
    return 1;
}

int JFieldSceneB::ShowMoneyConfirm() {
    if (m_nServiceMode == 14) {
        const uint8_t* flags = m_GuildFlags;
        bool any = false;
        for (int i = 0; i < 32 && !any; ++i) any = flags[i] != 0;
        if (!any) return 1;
        if (m_pMsgBox != nullptr) {
            for (int i = 0; i < kRequestBoxCount; ++i) {
                if (m_pMsgBox->m_nType[i] == 15456 && m_pMsgBox->m_pBox[i] != nullptr &&
                    m_pMsgBox->m_pBox[i]->m_bVisible != 0) {
                    Focus(*this, m_pMsgBox->m_pBox[i]);
                }
            }
        }
        return 1;
    }
    const int64_t cost = int64_t{OwnRecord().sLevel} * 500 + 500;
    char grouped[48];
    Grouped(cost, grouped, sizeof(grouped));
    char line[kStrDefLength * 3];
    std::snprintf(line, sizeof(line), "%s : %s %s", StrDef(908), grouped, StrDef(853));
    OpenMessageBox(*this, 10252, StrDef(148), line, kSkillResetColour);
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = m_nTalkNpcId;
    return 1;
}

// The length of 16 matches the 16 bytes the confirmation cuts the text to for purpose 12402.
int JFieldSceneAB::OpenTextInputBox() {
    OpenAmountDialog(12402, 94, 95, 16, 0);
    if (SControl* input = ControlById(kInput)) input->SetSize(112, input->m_sH);
    return 1;
}

// The account follows from the window that is visible. Window 9217 is tested first and wins if
// both are shown; the guild panel counts only while its funds are not locked. With neither, no
// dialog opens.
int JFieldSceneAB::OpenDepositDialog() {
    int account = -1;
    if (Shown(m_pWnd9217)) {
        account = 0;
    } else if (Shown(m_pGuildFundsPanel) && m_bGuildFundsLocked == 0) {
        account = 1;
    }
    if (account < 0) return 1;
    OpenAmountDialog(29592, 48, 51, kMoneyDigits, 0);
    // Stored after opening, for the confirmation to turn into an account code.
    m_AmountDialog.nArg1 = account;
    return 1;
}

// Locked funds end the request silently, a missing right gives notice 338 and drops the held icon,
// and the dialog opens only while the inventory window is visible. No argument is stored, since
// purpose 10820 implies the guild account.
int JFieldSceneAB::OpenGuildWithdrawDialog() {
    if (m_bGuildFundsLocked != 0) return 1;
    if (m_bGuildFundsRight == 0) {
        ShowNoticeText(338);
        DropHeldIcon();
        return 1;
    }
    if (Shown(m_pInventoryWnd)) OpenAmountDialog(10820, 49, 51, kMoneyDigits, 0);
    return 1;
}
