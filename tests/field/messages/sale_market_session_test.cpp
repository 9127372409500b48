// The sale market and the mailbox page as a player meets them: the sample client enters the world
// against the scripted servers (SDL offscreen, GL on Mesa, loopback). The server opens the market
// (0x3010 kind 26); two letters typed into the name field show the items whose names hold them, a
// click picks one and the search button asks the server for its listings (0x3F0D); the server's
// page fills the forty result rows and names the page "1 / 3"; a row chosen, the buy button and
// the question's OK send the purchase with that listing's keys (0x3F0C). Last the server's mail
// list of nine mails shows the mailbox page as "1 / 2".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/message_types.h"
#include "data/item_record.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "play_world.h"
#include "support/peer_fields.h"
#include "support/sdl_input.h"
#include "support/writers/world_message_writers.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"
#include "ui/text_rows.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace input = test_support::sdl_input;
using K = ts::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int32_t kMarketKind = 26;

constexpr int kMarket = 18945;
constexpr int kSearchTab = 18951;
constexpr int kOwnTab = 18952;
constexpr int kSearchButton = 19015;
constexpr int kBuyButton = 19016;
constexpr int kResults = 19017;
constexpr int kPageLabel = 19018;
constexpr int kSearchWindow = 19073;
constexpr int kNameField = 19075;
constexpr int kSuggestionPanel = 19076;
constexpr int kSuggestions = 19077;
constexpr int kMailbox = 17297;
constexpr int kMailPage = 17308;

// The two items whose names hold the typed letters ("lv"); no other item's name does.
constexpr uint16_t kLance = 1500;
constexpr uint16_t kRing = 1501;
constexpr int kResultRows = 40;
// Three pages of forty listings; the player buys the listing in row 5.
constexpr int16_t kTotal = 81;
constexpr int kBoughtRow = 5;
constexpr int32_t kPrice = 500;

int32_t KeyA(int row) {
    return 7000 + row;
}
int32_t KeyB(int row) {
    return 9000 + row;
}

// The market with its two tabs: on the search tab the result list (forty rows, ten to a page),
// the page label, the search and buy buttons and the name search beside the list (its field and
// the suggestion panel with its ten rows). The market's other controls stand on the hidden own
// tab; the mailbox holds its list and page labels.
std::vector<ts::FieldLayoutEntry> MarketControls() {
    constexpr uint32_t kButton = 0xFF606060, kList = 0x80101010;
    constexpr int32_t kWhite = 5;
    std::vector<ts::FieldLayoutEntry> controls = {
        {kMarket, 0, K::kPanel, {20, 20, 560, 330}},
        {18948, kMarket, K::kButton, {10, 4, 60, 20}, kButton, kWhite},
        {18949, kMarket, K::kButton, {80, 4, 60, 20}, kButton, kWhite},
        {kSearchTab, kMarket, K::kPanel, {0, 28, 560, 300}},
        {kOwnTab, kMarket, K::kPanel, {0, 28, 560, 300}},
        {kResults, kSearchTab, K::kList, {10, 10, 300, 200}, kList, -1, kResultRows, 10},
        {kPageLabel, kSearchTab, K::kText, {10, 220, 60, 16}},
        {kSearchButton, kSearchTab, K::kButton, {330, 250, 60, 20}, kButton, kWhite},
        {kBuyButton, kSearchTab, K::kButton, {400, 250, 60, 20}, kButton, kWhite},
        {kSearchWindow, kSearchTab, K::kPanel, {320, 10, 230, 230}},
        {kNameField, kSearchWindow, K::kEdit, {4, 4, 200, 16}},
        {kSuggestionPanel, kSearchWindow, K::kPanel, {4, 24, 220, 164}, kList},
        {kSuggestions, kSuggestionPanel, K::kList, {2, 2, 216, 160}, kList, -1, 10, 10},
        {kMailbox, 0, K::kPanel, {600, 20, 190, 120}},
        {17301, kMailbox, K::kPanel, {0, 0, 190, 120}},
        {17303, 17301, K::kList, {4, 4, 180, 80}, kList, -1, 8, 8},
        {kMailPage, 17301, K::kText, {4, 90, 60, 16}},
        {17310, 17301, K::kText, {80, 90, 60, 16}},
    };
    // The market's filters, registration and own list, and its duration list, out of the way.
    std::vector<ts::FieldLayoutEntry> manifest = ts::FieldInterfaceManifest();
    auto placed = [&](int id) {
        for (const ts::FieldLayoutEntry& e : controls)
            if (e.id == id) return true;
        return false;
    };
    for (ts::FieldLayoutEntry entry : manifest) {
        if (placed(entry.id)) continue;
        if (entry.parent == kMarket) {
            entry.parent = kOwnTab;
            controls.push_back(entry);
        } else if (entry.id == 19038 || entry.parent == 19038) {
            controls.push_back(entry);
        }
    }
    return controls;
}

void ClickRow(SListBox* list, int row) {
    int x = 0, y = 0;
    list->GetAbsolutePosition(&x, &y);
    const int height = list->m_sH / 10;
    input::Click(x + list->m_sW / 2, y + height * row + height / 2);
}

std::string TextOf(JFieldScene& world, int id) {
    if (auto* text = dynamic_cast<SText*>(world.ControlById(id))) return text->GetText();
    return "";
}

const ts::PeerFrame* Last(const std::vector<ts::PeerFrame>& frames, uint16_t type) {
    const ts::PeerFrame* found = nullptr;
    for (const ts::PeerFrame& frame : frames)
        if (frame.type == type) found = &frame;
    return found;
}

TEST(SaleMarketSession,
     ANamedSearchShowsTheServersPageABuyCarriesTheListingsKeysAndTheMailboxPagesNineMails) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    session.record.money = 10000;
    WriteSessionFixtures(session.Folder(), MarketControls());
    ts::ScriptedGameServer& game = session.Game();

    enum {
        kEnter,
        kOpened,
        kFocused,
        kTyped,
        kPicked,
        kSearched,
        kPaged,
        kChosen,
        kAsked,
        kBought,
        kMailed,
        kDone
    } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        bool market_shown = false;
        bool mailbox_hidden = false;
        int16_t suggested[3] = {-1, -1, -1};
        std::string first_row;
        std::string picked_name;
        std::vector<uint8_t> search;
        int filled_rows = -1;
        std::string page;
        int box_purpose = 0;
        std::vector<uint8_t> buy;
        std::string mail_page;
    } seen;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        auto fail = [&](const char* why) {
            failure = why;
            return false;
        };
        if (elapsed > kPhaseLimitMs) return fail("a phase waited too long");
        auto* suggestions = dynamic_cast<SListBox*>(world.ControlById(kSuggestions));
        auto* results = dynamic_cast<SListBox*>(world.ControlById(kResults));
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                if (suggestions == nullptr || results == nullptr) return fail("no result or suggestion list");
                for (uint16_t id : {kLance, kRing}) {
                    ItemRecord& item = g_ItemList[id];
                    std::snprintf(item.szName, sizeof(item.szName), "%s",
                                  id == kLance ? "Silver Lance" : "Silver Ring");
                    item.nBuyPrice = 100;
                }
                seen.mailbox_hidden = !world.IsControlShown(kMailbox);
                game.Send(ts::OpenWindowMessage(kMarketKind));
                next(kOpened);
                return true;
            case kOpened:
                if (!world.IsControlShown(kMarket)) return true;
                seen.market_shown = world.IsControlShown(kNameField) && world.IsControlShown(kResults);
                if (elapsed < 300) return true;
                ClickCentre(world.ControlById(kNameField));
                next(kFocused);
                return true;
            case kFocused:
                if (elapsed < 300) return true;
                input::TypeText("lv");
                next(kTyped);
                return true;
            case kTyped:
                if (!world.IsControlShown(kSuggestionPanel) || world.m_sSaleSuggestIds[0] == 0) return true;
                for (int k = 0; k < 3; ++k) seen.suggested[k] = world.m_sSaleSuggestIds[k];
                if (auto* row = dynamic_cast<SListBoxColorItem*>(suggestions->GetItem(0)))
                    seen.first_row = row->m_Markup.m_szSource;
                if (elapsed < 300) return true;
                ClickRow(suggestions, 0);
                next(kPicked);
                return true;
            case kPicked:
                if (world.IsControlShown(kSuggestionPanel)) return true;
                seen.picked_name = TextOf(world, kNameField);
                if (elapsed < 300) return true;
                ClickCentre(world.ControlById(kSearchButton));
                next(kSearched);
                return true;
            case kSearched: {
                const std::vector<ts::PeerFrame> received = session.Received();
                const ts::PeerFrame* search = Last(received, kMsgSalePage);
                if (search == nullptr) return true;
                seen.search = search->plain;
                std::vector<ts::SaleEntryFields> entries;
                for (int row = 0; row < kResultRows; ++row)
                    entries.push_back({KeyA(row), KeyB(row), kPrice, "Seller", kLance});
                game.Send(ts::SalePageMessage(entries, kTotal, 0));
                next(kPaged);
                return true;
            }
            case kPaged:
                if (world.m_nSaleTotal != kTotal) return true;
                seen.page = TextOf(world, kPageLabel);
                seen.filled_rows = 0;
                for (int row = 0; row < kResultRows; ++row) {
                    if (results->GetItem(row) != nullptr && world.m_SaleEntryItems[row].wItemId == kLance)
                        ++seen.filled_rows;
                }
                if (elapsed < 300) return true;
                // The row is on the list's first page of ten.
                ClickRow(results, kBoughtRow);
                next(kChosen);
                return true;
            case kChosen:
                if (results->m_nSelection != kBoughtRow) return true;
                ClickCentre(world.ControlById(kBuyButton));
                next(kAsked);
                return true;
            case kAsked:
                if (world.m_pMessageBox == nullptr || world.m_pMessageBox->m_pYesButton == nullptr)
                    return fail("no message box");
                if (world.m_pMessageBox->m_bVisible == 0) return true;
                seen.box_purpose = world.MessageBoxPurpose();
                if (elapsed < 300) return true;
                ClickCentre(world.m_pMessageBox->m_pYesButton);
                next(kBought);
                return true;
            case kBought: {
                const std::vector<ts::PeerFrame> received = session.Received();
                const ts::PeerFrame* buy = Last(received, kMsgSalePageEntryGone);
                if (buy == nullptr) return true;
                seen.buy = buy->plain;
                std::vector<ts::MailFields> mails;
                for (int k = 0; k < 9; ++k) mails.push_back({100 + k, 200 + k, "Mail " + std::to_string(k)});
                game.Send(ts::MailListMessage(mails, 9));
                next(kMailed);
                return true;
            }
            case kMailed:
                if (world.m_wMailCount != 9) return true;
                seen.mail_page = TextOf(world, kMailPage);
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure << " in phase " << static_cast<int>(phase);

    // The server's kind 26 showed the market on its search tab.
    EXPECT_TRUE(seen.mailbox_hidden);
    EXPECT_TRUE(seen.market_shown);

    // Two letters suggested the two items that hold them, marked where they hold them; the click
    // wrote the picked item's name into the field and closed the suggestions.
    EXPECT_EQ(seen.suggested[0], kLance);
    EXPECT_EQ(seen.suggested[1], kRing);
    EXPECT_EQ(seen.suggested[2], 0);
    EXPECT_EQ(seen.first_row, "Si<C>lv</C>er Lance");
    EXPECT_EQ(seen.picked_name, "Silver Lance");

    // The search asked for the picked item from page 0 with the open level and refine ranges.
    ASSERT_EQ(seen.search.size(), 28u);
    EXPECT_EQ(ts::ReadAt<int32_t>(seen.search, 12), kLance);
    EXPECT_EQ(ts::ReadAt<int16_t>(seen.search, 16), 1);
    EXPECT_EQ(ts::ReadAt<int16_t>(seen.search, 20), 0);
    EXPECT_EQ(seen.search[22], 0);
    EXPECT_EQ(seen.search[23], 15);
    EXPECT_EQ(seen.search[24], 0) << "by item";

    // The page filled the forty rows; 81 listings are three pages.
    EXPECT_EQ(seen.filled_rows, kResultRows);
    EXPECT_EQ(seen.page, "1 / 3");

    // The buy asked first, and its OK sent the chosen listing's keys and row.
    EXPECT_EQ(seen.box_purpose, kBuyButton);
    ASSERT_EQ(seen.buy.size(), 32u);
    EXPECT_EQ(ts::ReadAt<int32_t>(seen.buy, 16), KeyA(kBoughtRow));
    EXPECT_EQ(ts::ReadAt<int32_t>(seen.buy, 20), KeyB(kBoughtRow));
    EXPECT_EQ(seen.buy[24], kBoughtRow);

    // Nine mails are two pages of eight.
    EXPECT_EQ(seen.mail_page, "1 / 2");
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
