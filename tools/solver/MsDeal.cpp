#include "tools/solver/MsDeal.h"

#include <vector>

namespace solver {

FreeCellPosition msDeal(unsigned number) {
    // The deck in the generator's order: ace of clubs, diamonds, hearts, spades, then twos...
    const int suitOf[4] = {2, 3, 4, 1};  // clubs, diamonds, hearts, spades as our suits
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) deck[i] = CardRules::indexOf(i / 4 + 1, suitOf[i % 4]);
    std::uint32_t seed = number;
    std::vector<int> dealt;
    for (int left = 52; left > 0; --left) {
        seed = (seed * 214013u + 2531011u) & 0x7fffffffu;
        const int j = static_cast<int>((seed >> 16) % static_cast<unsigned>(left));
        dealt.push_back(deck[j]);
        deck[j] = deck[left - 1];
    }
    FreeCellPosition s;
    for (int i = 0; i < 52; ++i) s.columns[i % 8].push(dealt[i]);
    return s;
}

}  // namespace solver
