// The trade windows' name search: the quick byte test that a walk over a whole table runs first
// must never turn away a name the exact search finds, also when the typed text begins in the text
// standing before the name (a nation name and its blank) and runs on into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "field/items/name_search.h"

namespace item_test {
namespace {

// The exact search over head + name, as the suggestion lists run it.
bool ExactHit(const std::string& text, const std::string& typed) {
    char lowered_text[256], lowered_typed[64];
    name_search::Lowered(text.c_str(), text.size(), lowered_text, sizeof(lowered_text));
    const size_t n = name_search::Lowered(typed.c_str(), typed.size(), lowered_typed, sizeof(lowered_typed));
    return name_search::FindHit(lowered_text, lowered_typed, n) >= 0;
}

TEST(NameSearch, TheQuickTestPassesEveryNameTheExactSearchFindsAndTurnsAwayTheRest) {
    const int saved = g_nEdition;
    const std::vector<std::string> heads = {"", "North ", "Ab ", "ZZ "};
    const std::vector<std::string> names = {"Banner", "Hornet", "AXE of the Bay", "b", "", "h BAN", "aaaB"};
    const std::vector<std::string> typed = {"h b", "th a", "north", "rnet", "BAN",   "h x", "ab",
                                            "b a", "zz b", "aab",   "e",    "xe of", "  ",  "z"};
    for (int edition : {0, 2, 6}) {
        g_nEdition = edition;
        for (const std::string& head : heads) {
            for (const std::string& name : names) {
                for (const std::string& t : typed) {
                    char lowered[64];
                    const size_t n = name_search::Lowered(t.c_str(), t.size(), lowered, sizeof(lowered));
                    const bool exact = ExactHit(head + name, t);
                    const bool quick =
                        head.empty() ? name_search::MayHold(name.c_str(), name.size(), lowered, n)
                                     : name_search::MayHoldAfter(
                                           name_search::HeadMayHold(head.c_str(), head.size(), lowered, n),
                                           name.c_str(), name.size(), lowered, n);
                    // Outside edition 2 both ignore the case of ASCII letters, so they agree.
                    if (edition != 2) {
                        EXPECT_EQ(quick, exact) << edition << " '" << head << name << "' '" << t << "'";
                    } else if (exact) {
                        EXPECT_TRUE(quick) << "'" << head << name << "' '" << t << "'";
                    }
                }
            }
        }
    }
    g_nEdition = saved;
}

}  // namespace
}  // namespace item_test
