// What the sale market and the auction window share: the listing fee of the sale market and the
// placing of a trade window beside the bag.
#pragma once

#include <cstdint>

class JFieldSceneAB;
class SControl;
struct AuctionEntry;

namespace market_windows {

// The fee of a listing: max(1, price / 1000) times the hours (plus 6 abroad), divided by 3.
int64_t SaleFee(int64_t llPrice, int nHours, bool bAtHome);
// The bag window shown, and it and the window centred together with the bag on the left.
void PlaceBagOnLeft(JFieldSceneAB& s, SControl* pWindow);
// The entries on auction (state 1) that hold an item.
int AuctionsOnSale(const AuctionEntry* pEntries, int nCount);

}  // namespace market_windows
