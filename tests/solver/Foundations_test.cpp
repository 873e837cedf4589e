#include "solver/Foundations.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {
struct Home {
    std::array<std::uint8_t, 4> home{};
};
}  // namespace

// The search's counted test of a card going home is the games' own rule, for every card
// and every height of its foundation.
TEST(Foundations, GoesHomeIsTheGamesRule) {
    for (int suit = 1; suit <= 4; ++suit) {
        for (int height = 0; height <= 13; ++height) {
            Home s;
            s.home[suit - 1] = static_cast<std::uint8_t>(height);
            for (int card = 1; card <= 52; ++card) {
                SCOPED_TRACE(testing::Message()
                             << "suit " << suit << " height " << height << " card " << card);
                const int top = solver::homeTop(s, CardRules::suitOfIndex(card));
                EXPECT_EQ(solver::goesHome(s, card), CardRules::foundationTakes(top, card));
            }
        }
    }
}
