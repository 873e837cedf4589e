// Where drops land: the columns below the top row, then the foundations and the first empty
// free cell under their markers; and the score of a move.
#include "engine/Sprite.h"
#include "freecell/SolitaireScene5.h"

using engine::Vec2;

namespace {
// A drop into a free cell lands one above a tapped card's drawing order.
constexpr int kDroppedCellZ = 11;
}  // namespace

int SolitaireScene5::dropColumn(Vec2 point) const {
    // The top row line is in the scene's space.
    return point.y <= mColTopY ? columnUnder(point, mColWidth) : -1;
}

std::vector<KVGameScene::DropPlace> SolitaireScene5::dropPlaces() {
    std::vector<DropPlace> places = KVGameScene::dropPlaces();
    for (int s = 0; s < kFreeCellCount && s < static_cast<int>(mVecCellsBg.size()); ++s)
        places.push_back({mVecCellsBg[s], &mVecViewShow, s, kDroppedCellZ});
    return places;
}

void SolitaireScene5::scoreMove(int fromState, int toState, bool uncovered, size_t cards) {
    // A card laid on a foundation earns 5 points; cards laid on a column earn 5 each when
    // they come from a free cell or uncover a card; a free cell earns nothing.
    size_t scored = 0;
    if (toState == KVCard::STATE_FOUNDATION)
        scored = 1;
    else if (toState == KVCard::STATE_COLUMN_OPEN &&
             (fromState == KVCard::STATE_WASTE ||
              (uncovered && fromState != KVCard::STATE_FOUNDATION)))
        scored = cards;
    for (size_t i = 0; i < scored; ++i) addScore();
}
