// The random board's draw, shared with its tests.
#pragma once

#include <cstdint>
#include <vector>

// The items of a board of nPositions cells drawn from the board item table (5 categories of 100
// rows; the first value of a row is its item) with the C library generator: positions 0-2 of
// category 0, 3-5 of category 1, the others by the mode (0, 1, 2: categories 3, 4, 5; another mode
// 1). Position 0 holds the message's item, or item 4273 for board type 2. No cell or item is taken
// twice; a position without a free cell or a new item after 1000 draws, or of a category past the
// table, stays empty (0). Fewer than 1 position gives no cells.
std::vector<int16_t> DrawBoardCells(const int16_t (&table)[5][100][4], int nPositions, int nType, int nMode,
                                    int nItemId);
