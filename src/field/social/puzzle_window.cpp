// The puzzle collection game's window (29056): the board of 27 piece counts and 24 coupons with
// the pieces each needs, the shop tree of categories and goods, the exchange dialog (29525) that
// registers pieces or makes coupons, and the server's count answers (0x3F34 sub-kinds 2, 4, 6, 8).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/quest_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {
void UpdatePuzzleVisibility(JFieldSceneAB& scene);
}  // namespace

namespace {
void LayoutPuzzleBoard(JFieldSceneAB& scene);
}  // namespace

namespace {
void ShowPuzzleTreeRows(JFieldSceneAB& scene);
}  // namespace

namespace {
void LayoutPuzzleTree(JFieldSceneAB& scene);
}  // namespace

using field_controls::Find;
using field_controls::SetText;
using field_controls::Show;
using field_controls::Shown;

namespace {

constexpr int kWindow = 29056;
constexpr int kBoardPanel = 29057;
constexpr int kShopPanel = 29058;
constexpr int kPuzzlePieces = JFieldSceneAB::kPuzzlePieces;
constexpr int kPuzzleCoupons = JFieldSceneAB::kPuzzleCoupons;
constexpr int kPuzzleCategories = JFieldSceneAB::kPuzzleCategories;
constexpr int kPuzzleMenuEntries = JFieldSceneAB::kPuzzleMenuEntries;
constexpr int kFirstTabButton = 29059;
constexpr int kBoardScroll = 29062;
constexpr int kTreeScroll = 29440;
constexpr int kFirstPieceText = 29064;
constexpr int kFirstCouponText = 29091;
constexpr int kFirstMakeButton = 29114;
constexpr int kFirstPieceImage = 29138;
constexpr int kFirstHeader = 29441;
constexpr int kFirstEntry = 29466;
constexpr int kGoodsList = 29523;
constexpr int kDialog = 29525;
constexpr int kAmountText = 29527;
constexpr int kOkButton = 29529;
constexpr int kMaximumButton = 29533;
constexpr int kHintText = 29534;
constexpr int kMostCount = 250;
constexpr int kCouponPieces = 8;
constexpr size_t kCouponSize = 100;
constexpr size_t kCouponNameAt = 36;
constexpr size_t kGoodsSize = 16;
constexpr int kGoodsRecords = 400;
constexpr size_t kMenuSize = 136;
constexpr int kHeaderImageClosed = 627;
constexpr int kHeaderImageOpen = 635;
constexpr int kBoardBand = 322;
constexpr int kShopTop = 50;
constexpr int kShopBottom = 344;
constexpr int kRowStep = 27;
constexpr int kFullFrame = 28;
constexpr int kFoundFrameOffset = 39;

int32_t ReadInt(const uint8_t* pBytes) {
    int32_t value = 0;
    std::memcpy(&value, pBytes, sizeof(value));
    return value;
}

// Piece number i (0..7) of coupon k: 1..27, or 0 where the list ends (any other number too).
int CouponPiece(int nCoupon, int nIndex) {
    const int piece = ReadInt(g_PuzzleCoupon + nCoupon * kCouponSize + 4 + 4 * nIndex);
    return piece >= 1 && piece <= kPuzzlePieces ? piece : 0;
}

int MenuKey(int nEntry) {
    return ReadInt(g_PuzzleShopMenu + nEntry * kMenuSize + 4);
}

void SetControlY(SControl* pControl, int y) {
    if (pControl != nullptr) pControl->SetPosition(pControl->m_sX, static_cast<int16_t>(y));
}

template <typename T>
T* Child(SControl* pParent, T* pControl, int nId) {
    pControl->m_nId = nId;
    if (pParent != nullptr)
        pParent->AddChild(pControl);
    else
        delete pControl, pControl = nullptr;
    return pControl;
}

void SetCountText(SControl* pText, int nCount, bool bWithMost) {
    char text[24];
    if (bWithMost)
        std::snprintf(text, sizeof(text), "%d/%d", nCount, kMostCount);
    else
        std::snprintf(text, sizeof(text), "%d", nCount);
    SetText(pText, text);
}

void ShowDialog(JFieldSceneAB& s, int nHintText, int nOkText) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", s.m_nPuzzleExchangeMax);
    field_ui::SetText(Find(s, kMaximumButton), text);
    SetText(Find(s, kAmountText), "0");
    SetText(Find(s, kHintText), StrDef(nHintText));
    field_ui::SetText(Find(s, kOkButton), StrDef(nOkText));
    SControl* dialog = Find(s, kDialog);
    Show(dialog, true);
    control_events::Focus(s, dialog);
}

}  // namespace

void JFieldSceneAB::BuildPuzzleWindow() {
    SControl* board = Find(*this, kBoardPanel);
    char text[96];
    for (int k = 0; k < kPuzzlePieces; ++k) {
        m_pPuzzlePieceTexts[k] =
            Child(board,
                  new SText(0, "0/250", 0xFFFFFFFF, static_cast<int16_t>(34 + 65 * (k % 9)),
                            static_cast<int16_t>(51 + 54 * (k / 9)), 60, 18, 0, 0, 0, 0),
                  kFirstPieceText + k);
    }
    for (int k = 0; k < kPuzzleCoupons; ++k) {
        const auto y = static_cast<int16_t>(233 + 30 * (k / 2));
        // The last coupon text would share its id with the first make button: only the button
        // keeps it.
        const int textId = kFirstCouponText + k == kFirstMakeButton ? 0 : kFirstCouponText + k;
        m_pPuzzleCouponTexts[k] = Child(
            board, new SText(0, "0/250", 0xFFFFFFFF, k % 2 == 0 ? 167 : 455, y, 60, 18, 0, 0, 0, 0), textId);
        auto* button = Child(board,
                             new SButton(1, 626, k % 2 == 0 ? 233 : 521, y, 50, 18, 0xFFFFFFFF, 0,
                                         StrDef(2332), 0, 0, nullptr),
                             kFirstMakeButton + k);
        m_pPuzzleMakeButtons[k] = button;
        if (button != nullptr) {
            button->Show(0);
            field_ui::ReportToScene(m_pControlContainer, button);
        }
        for (int i = 0; i < kCouponPieces; ++i) {
            auto* image =
                Child(board,
                      new SPanel(630, static_cast<int16_t>(47 + 288 * (k % 2) + 14 * i),
                                 static_cast<int16_t>(235 + 30 * (k / 2)), 14, 14, 0xFFFFFFFF, 6, 0, 0),
                      kFirstPieceImage + kCouponPieces * k + i);
            m_pPuzzlePieceImages[k][i] = image;
            const int piece = CouponPiece(k, i);
            field_controls::SetFrame(image, piece != 0 ? piece - 1 : kFullFrame);
        }
    }
    for (int k = 0; k < kPuzzleCategories; ++k) {
        SControl* header = Find(*this, kFirstHeader + k);
        for (int e = 0; e < kPuzzleMenuEntries; ++e) {
            if (ReadInt(g_PuzzleShopMenu + e * kMenuSize) != k + 1) continue;
            FormatTableText(
                text, sizeof(text), "        %s",
                std::string(reinterpret_cast<const char*>(g_PuzzleShopMenu + e * kMenuSize + 8),
                            strnlen(reinterpret_cast<const char*>(g_PuzzleShopMenu + e * kMenuSize + 8), 64))
                    .c_str());
            field_ui::SetText(header, text);
            break;
        }
    }
    for (int e = 0; e < kPuzzleMenuEntries; ++e) {
        const char* name = reinterpret_cast<const char*>(g_PuzzleShopMenu + e * kMenuSize + 72);
        FormatTableText(text, sizeof(text), "        %s", std::string(name, strnlen(name, 64)).c_str());
        SControl* entry = Find(*this, kFirstEntry + e);
        field_ui::SetText(entry, text);
        Show(entry, false);
    }
    m_nPuzzleTab = 0;
    m_nPuzzleBoardTop = 0;
    m_nPuzzleBoardBottom = kBoardBand;
    m_nPuzzleTreeTop = kShopTop;
    m_nPuzzleBoardOffset = 0;
    std::fill(std::begin(m_bPuzzleCategoryOpen), std::end(m_bPuzzleCategoryOpen), 0);
    Show(Find(*this, kWindow), false);
}

int JFieldSceneAB::TogglePuzzleWindow() {
    SControl* window = Find(*this, kWindow);
    if (window == nullptr) return 1;
    const bool open = !Shown(window);
    window->Show(open ? 1 : 0);
    m_nPuzzleBoardOffset = 0;
    m_nPuzzleTab = 0;
    SelectPuzzleTab(0);
    if (open) RequestPuzzleState();
    return 1;
}

int JFieldSceneAB::ClosePuzzleWindow() {
    Show(Find(*this, kWindow), false);
    m_nPuzzleBoardOffset = 0;
    m_nPuzzleTab = 0;
    SelectPuzzleTab(0);
    return 1;
}

int JFieldSceneAB::SelectPuzzleTab(int nTab) {
    if (nTab != 0 && nTab != 1) return 1;
    for (int t = 0; t < 2; ++t) field_ui::SetSelected(Find(*this, kFirstTabButton + t), 0);
    Show(Find(*this, kBoardPanel), false);
    Show(Find(*this, kShopPanel), false);
    if (auto* goods = dynamic_cast<SListBox*>(Find(*this, kGoodsList))) goods->Clear();
    m_nPuzzleBoardOffset = 0;
    m_nPuzzleTreeTop = kShopTop;
    for (int k = 0; k < kPuzzleCategories; ++k) {
        m_bPuzzleCategoryOpen[k] = 0;
        field_ui::SetImage(Find(*this, kFirstHeader + k), kHeaderImageClosed);
    }
    for (int e = 0; e < kPuzzleMenuEntries; ++e) Show(Find(*this, kFirstEntry + e), false);
    m_nPuzzleTab = nTab;
    m_nPuzzleBoardTop = nTab == 0 ? 0 : kShopTop;
    m_nPuzzleBoardBottom = nTab == 0 ? kBoardBand : kShopBottom;
    LayoutPuzzleBoard(*this);
    LayoutPuzzleTree(*this);
    ShowPuzzleTreeRows(*this);
    field_ui::SetSelected(Find(*this, kFirstTabButton + nTab), 1);
    Show(Find(*this, nTab == 0 ? kBoardPanel : kShopPanel), true);
    UpdatePuzzleVisibility(*this);
    return 1;
}

int JFieldSceneAB::ScrollPuzzleBoard(int nPosition) {
    const int offset = nPosition <= 0 ? 0 : std::min(static_cast<int>(nPosition * 2.61), kBoardBand);
    if (m_nPuzzleTab != 0) return 1;
    m_nPuzzleBoardOffset = offset;
    LayoutPuzzleBoard(*this);
    UpdatePuzzleVisibility(*this);
    return 1;
}

int JFieldSceneAB::ScrollPuzzleTree(int nPosition) {
    m_nPuzzleTreeTop = nPosition < 2 ? kShopTop : 77 - kRowStep * nPosition;
    if (m_nPuzzleTab == 1) {
        LayoutPuzzleTree(*this);
        ShowPuzzleTreeRows(*this);
    }
    return 1;
}

int JFieldSceneAB::TogglePuzzleCategory(int nCategory) {
    if (nCategory < 0 || nCategory >= kPuzzleCategories - 1) return 1;
    const bool open = m_bPuzzleCategoryOpen[nCategory] == 0;
    m_bPuzzleCategoryOpen[nCategory] = open ? 1 : 0;
    field_ui::SetImage(Find(*this, kFirstHeader + nCategory), open ? kHeaderImageOpen : kHeaderImageClosed);
    for (int e = kPuzzleCategoryStart[nCategory]; e < kPuzzleCategoryStart[nCategory + 1]; ++e)
        Show(Find(*this, kFirstEntry + e), open);
    LayoutPuzzleTree(*this);
    ShowPuzzleTreeRows(*this);
    return 1;
}

namespace {

void LayoutPuzzleTree(JFieldSceneAB& scene) {
    int y = scene.m_nPuzzleTreeTop;
    for (int k = 0; k < scene.kPuzzleCategories; ++k) {
        SetControlY(Find(scene, kFirstHeader + k), y);
        y += kRowStep;
        if (scene.m_bPuzzleCategoryOpen[k] == 0 || k + 1 >= scene.kPuzzleCategories) continue;
        for (int e = scene.kPuzzleCategoryStart[k]; e < scene.kPuzzleCategoryStart[k + 1]; ++e) {
            SetControlY(Find(scene, kFirstEntry + e), y);
            y += kRowStep;
        }
    }
}

void ShowPuzzleTreeRows(JFieldSceneAB& scene) {
    const auto inBand = [](const SControl* pRow) {
        return 54 - pRow->m_sH <= pRow->m_sY && pRow->m_sY <= kShopBottom - pRow->m_sH;
    };
    for (int k = 0; k < scene.kPuzzleCategories; ++k) {
        if (SControl* header = Find(scene, kFirstHeader + k)) header->Show(inBand(header) ? 1 : 0);
        if (scene.m_bPuzzleCategoryOpen[k] == 0 || k + 1 >= scene.kPuzzleCategories) continue;
        for (int e = scene.kPuzzleCategoryStart[k]; e < scene.kPuzzleCategoryStart[k + 1]; ++e) {
            if (SControl* entry = Find(scene, kFirstEntry + e)) entry->Show(inBand(entry) ? 1 : 0);
        }
    }
    Show(Find(scene, kFirstHeader + scene.kPuzzleCategories - 1), false);
}

void LayoutPuzzleBoard(JFieldSceneAB& scene) {
    for (int k = 0; k < scene.kPuzzlePieces; ++k)
        SetControlY(scene.m_pPuzzlePieceTexts[k], 51 + 54 * (k / 9) - scene.m_nPuzzleBoardOffset);
    for (int k = 0; k < scene.kPuzzleCoupons; ++k) {
        const int y = 233 + 30 * (k / 2) - scene.m_nPuzzleBoardOffset;
        SetControlY(scene.m_pPuzzleCouponTexts[k], y);
        SetControlY(scene.m_pPuzzleMakeButtons[k], y);
        for (SControl* image : scene.m_pPuzzlePieceImages[k]) SetControlY(image, y + 2);
    }
}

void UpdatePuzzleVisibility(JFieldSceneAB& scene) {
    if (scene.m_nPuzzleTab == 1) {
        ShowPuzzleTreeRows(scene);
        return;
    }
    const auto inBand = [](const SControl* pControl) {
        return pControl->m_sY > 0 && pControl->m_sY < pControl->m_sH / 3 + kBoardBand;
    };
    for (SControl* text : scene.m_pPuzzlePieceTexts) {
        if (text != nullptr) text->Show(inBand(text) ? 1 : 0);
    }
    for (int k = 0; k < scene.kPuzzleCoupons; ++k) {
        if (SControl* text = scene.m_pPuzzleCouponTexts[k]) text->Show(inBand(text) ? 1 : 0);
        for (SControl* image : scene.m_pPuzzlePieceImages[k]) {
            if (image != nullptr) image->Show(inBand(image) ? 1 : 0);
        }
        if (SControl* button = scene.m_pPuzzleMakeButtons[k])
            button->Show(scene.m_bPuzzleCouponReady[k] != 0 && inBand(button) ? 1 : 0);
    }
    Show(Find(scene, kFirstHeader + scene.kPuzzleCategories - 1), false);
}

}  // namespace

void JFieldSceneAB::UpdatePuzzleCouponReady() {
    for (int k = 0; k < kPuzzleCoupons; ++k) {
        int copy[kPuzzlePieces];
        std::copy(std::begin(m_nPuzzlePieceCounts), std::end(m_nPuzzlePieceCounts), copy);
        bool found = true;
        int listed = 0;
        for (int i = 0; i < kCouponPieces; ++i) {
            const int piece = CouponPiece(k, i);
            if (piece == 0) break;
            ++listed;
            if (copy[piece - 1] > 0) {
                field_controls::SetFrame(m_pPuzzlePieceImages[k][i], piece + kFoundFrameOffset);
                --copy[piece - 1];
            } else {
                field_controls::SetFrame(m_pPuzzlePieceImages[k][i], piece - 1);
                found = false;
            }
        }
        m_bPuzzleCouponReady[k] = found && listed > 0 ? 1 : 0;
        if (SControl* button = m_pPuzzleMakeButtons[k]) {
            const int y = button->m_sY;
            const bool inBand = y > m_nPuzzleBoardTop && y < m_nPuzzleBoardBottom + button->m_sH / 3;
            button->Show(m_bPuzzleCouponReady[k] != 0 && inBand ? 1 : 0);
        }
    }
}

int JFieldSceneAB::ShowPuzzleGoods(int nEntry) {
    auto* list = dynamic_cast<SListBox*>(Find(*this, kGoodsList));
    if (list == nullptr || nEntry < 0 || nEntry >= kPuzzleMenuEntries) return 1;
    list->Clear();
    const int key = MenuKey(nEntry);
    for (int g = 0; g < kGoodsRecords && key != 0; ++g) {
        const uint8_t* goods = g_PuzzleShop + g * kGoodsSize;
        if (ReadInt(goods) != key) continue;
        auto* row = new SListBoxPuzzleItem(ReadInt(goods + 4), ReadInt(goods + 8), ReadInt(goods + 12));
        list->AddItem(row);
    }
    list->SetTopIndex(0);
    return 1;
}

int JFieldSceneAB::OpenPuzzlePieceExchange(int nBagSlot, int nStackCount) {
    if (Find(*this, kDialog) == nullptr || nBagSlot < 0 || nBagSlot >= kBagSlotCount) return 1;
    const ItemRecord* item = game_tables::FindItem(OwnRecord().Bag[nBagSlot].wItemId);
    const int piece = item != nullptr ? item->nLevel : -1;
    // A piece index outside the board's 27 names no count.
    if (piece < 0 || piece >= kPuzzlePieces) return 1;
    const int capacity = kMostCount - m_nPuzzlePieceCounts[piece];
    if (capacity <= 0) {
        control_events::OpenMessageBox(*this, 0, StrDef(2315));
        return 1;
    }
    m_nPuzzleExchangeMax = std::min(capacity, std::max(0, nStackCount));
    m_nPuzzleExchangeMode = 0;
    m_nPuzzleExchangeTarget = nBagSlot;
    m_nPuzzleExchangeAmount = 0;
    ShowDialog(*this, 2309, 2311);
    return 1;
}

int JFieldSceneAB::OpenPuzzleCouponExchange(int nCoupon, int nCount) {
    if (nCoupon < 0 || nCoupon >= kPuzzleCoupons) return 1;
    const int capacity = kMostCount - nCount;
    if (capacity <= 0) {
        control_events::OpenMessageBox(*this, 0, StrDef(2315));
        return 1;
    }
    int appearances[kPuzzlePieces] = {};
    for (int i = 0; i < kCouponPieces; ++i) {
        const int piece = CouponPiece(nCoupon, i);
        if (piece == 0) break;
        ++appearances[piece - 1];
    }
    int makeable = -1;
    for (int p = 0; p < kPuzzlePieces; ++p) {
        if (appearances[p] == 0) continue;
        const int n = std::max(0, m_nPuzzlePieceCounts[p]) / appearances[p];
        makeable = makeable < 0 ? n : std::min(makeable, n);
    }
    m_nPuzzleExchangeMax = std::min(std::max(makeable, 0), capacity);
    m_nPuzzleExchangeMode = 1;
    m_nPuzzleExchangeTarget = nCoupon;
    m_nPuzzleExchangeAmount = 0;
    ShowDialog(*this, 2310, 2312);
    return 1;
}

int JFieldSceneAB::OnControl29529() {
    RequestPuzzleState();
    Show(Find(*this, kDialog), false);
    return 1;
}

void JFieldSceneAB::ApplyPuzzleAllCounts(const char* pMsg) {
    for (int k = 0; k < kPuzzlePieces; ++k) {
        m_nPuzzlePieceCounts[k] = static_cast<uint8_t>(pMsg[28 + k]);
        SetCountText(m_pPuzzlePieceTexts[k], m_nPuzzlePieceCounts[k], false);
    }
    for (int k = 0; k < kPuzzleCoupons; ++k) {
        m_nPuzzleCouponCounts[k] = static_cast<uint8_t>(pMsg[56 + k]);
        SetCountText(m_pPuzzleCouponTexts[k], m_nPuzzleCouponCounts[k], false);
    }
}

void JFieldSceneAB::ApplyPuzzlePieceCount(const char* pMsg) {
    const int piece = ReadInt(reinterpret_cast<const uint8_t*>(pMsg) + 28);
    if (piece < 0 || piece >= kPuzzlePieces) return;
    m_nPuzzlePieceCounts[piece] = ReadInt(reinterpret_cast<const uint8_t*>(pMsg) + 32);
    SetCountText(m_pPuzzlePieceTexts[piece], m_nPuzzlePieceCounts[piece], true);
    ShowNoticeText(2316);
}

void JFieldSceneAB::ApplyPuzzleCouponAndPieces(const char* pMsg) {
    const int coupon = ReadInt(reinterpret_cast<const uint8_t*>(pMsg) + 28);
    if (coupon < 0 || coupon >= kPuzzleCoupons) return;
    m_nPuzzleCouponCounts[coupon] = ReadInt(reinterpret_cast<const uint8_t*>(pMsg) + 32);
    SetCountText(m_pPuzzleCouponTexts[coupon], m_nPuzzleCouponCounts[coupon], true);
    for (int k = 0; k < kPuzzlePieces; ++k) {
        m_nPuzzlePieceCounts[k] = static_cast<uint8_t>(pMsg[36 + k]);
        SetCountText(m_pPuzzlePieceTexts[k], m_nPuzzlePieceCounts[k], true);
    }
    ShowNoticeText(2317);
}

void JFieldSceneAB::ApplyPuzzleCouponCount(const char* pMsg) {
    const int coupon = ReadInt(reinterpret_cast<const uint8_t*>(pMsg) + 32);
    if (coupon < 0 || coupon >= kPuzzleCoupons) return;
    m_nPuzzleCouponCounts[coupon] = ReadInt(reinterpret_cast<const uint8_t*>(pMsg) + 36);
    SetCountText(m_pPuzzleCouponTexts[coupon], m_nPuzzleCouponCounts[coupon], true);
}
