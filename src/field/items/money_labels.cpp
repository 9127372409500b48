// The money labels several item windows share, and the auction search rows that colour their price
// against the money.
#include "field/core/field_scene_ab.h"
#include "ui/row_parts.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace {

constexpr int kBagMoneyLabel = 29593;
constexpr int kMoneyCopies[] = {17163, 17327, 18955};
constexpr int kAuctionSearchList = 17221;

void SetLabel(SControl* pControl, const char* szText) {
    // A missing control or one that is no SText is passed over, so callers need not check which
    // windows exist.
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}

}  // namespace

void JFieldSceneAB::RefreshMoneyLabels() {
    SControl* bag = ControlById(kBagMoneyLabel);
    // The amount is formatted only when the bag label exists, so without it the copies keep their
    // old text too. The auction rows below are updated either way.
    if (bag != nullptr) {
        char money[40];
        FormatGroupedNumber(money, sizeof(money), OwnRecord().llMoney);
        SetLabel(bag, money);
        for (int id : kMoneyCopies) SetLabel(ControlById(id), money);
    }
    auto* list = dynamic_cast<SListBox*>(ControlById(kAuctionSearchList));
    if (list == nullptr) return;
    for (int row = 0; row < list->m_sCount; ++row) {
        // Rows of another type fail the cast and are skipped.
        if (auto* auction = dynamic_cast<SListBoxAuctionItem*>(list->GetItem(row))) auction->UpdateTimeLeft();
    }
}
