/*
 * Lays out the table and creates what stands on it. columnPos is the base of the grid:
 * foundations, stock and waste slots are all expressed as columns on their own rows, so the column
 * width and row heights must be set before buildTable runs. buildTable makes the cards once and
 * buildPiles the piles that will list them; onReset clears a game's records for the next deal.
 */
#include <algorithm>

#include "engine/Button.h"
#include "engine/Sprite.h"
#include "klondike/SolitaireScene.h"

namespace {

constexpr int kHintGhostZOrder = 444;
// A column fans its cards: the next card lies this far below a face-down / face-up card.
constexpr float kFaceDownGap = 22;
// At these full gaps, two face-down cards and one face-up card put the next card 22 + 22 + 44 = 88
// below the column's base.
constexpr float kFaceUpGap = 44;
// Cards laid by moves and by loading rest at 10 and up.
constexpr int kPileZBase = 10;

}  // namespace

engine::Vec2 SolitaireScene::columnPos(int column, float y) const {
    // The half centres the card: at a width of 100, column 2 has its middle at 250.
    return {mColWidth * (float(column) + 0.5f), y};
}

engine::Vec2 SolitaireScene::foundationPos(int foundation) const {
    return columnPos(foundation, mTopRowY);
}

engine::Vec2 SolitaireScene::stockPos() const { return columnPos(6, mTopRowY); }

engine::Vec2 SolitaireScene::wasteSlotPos(int slot) const {
    // Slots 0, 1 and 2 stand in columns 4, 5 and 6, so the last slot shares the stock's column.
    return columnPos(slot + 4, mWasteRowY);
}

void SolitaireScene::buildTable() {
    for (int index = 1; index <= 52; ++index) {
        auto made = KVCard::create();
        // A card that cannot be made is skipped, so mVec52Cards may be shorter than 52 and a
        // position in it need not be the card's index minus one.
        if (!made) continue;
        made->setIndexHidden(index);
        made->setScale(made->getDefaultScale());
        // The table root takes ownership; mVec52Cards and the piles only hold plain pointers to
        // the cards.
        mVec52Cards.push_back(mTableRoot->addChild(std::move(made)));
    }
    buildPiles();

    if (auto ghost = KVCard::create()) {
        ghost->setIndexHidden(1);
        ghost->setScale(ghost->getDefaultScale());
        ghost->setOpacity(200);
        ghost->setVisible(false);
        mHintGhost = mTableRoot->addChild(std::move(ghost), kHintGhostZOrder);
    }
    // An invisible node that carries the hint loop and the delayed win check. Being separate from
    // the scene, it keeps them running when layoutDeal stops the scene's own actions.
    mActionHolder = mTableRoot->addChild(engine::Node::create());
    mActionHolder->setVisible(false);
}

void SolitaireScene::buildPiles() {
    using Role = KVPile::Role;
    mVec7Cols.clear();
    for (int c = 0; c < kColumnCount; ++c) {
        mVec7Cols.emplace_back(Role::Column, c,
                               KVPile::Layout{.base = columnPos(c, mColTopY),
                                              .faceDownGap = kFaceDownGap,
                                              .faceUpGap = kFaceUpGap,
                                              .zBase = kPileZBase});
    }
    mVecGoals.clear();
    for (int f = 0; f < kFoundationCount; ++f) {
        mVecGoals.emplace_back(Role::Foundation, f,
                               KVPile::Layout{.base = foundationPos(f), .zBase = kPileZBase});
    }
    // The stock's cards carry column -1; the waste's their slot.
    mVecViewHiden =
        KVPile(Role::Stock, -1, KVPile::Layout{.base = stockPos(), .zBase = kPileZBase});
    KVPile::Layout waste{.base = wasteSlotPos(0), .zBase = kPileZBase};
    for (int s = 0; s < kWasteSlots; ++s) waste.slots.push_back(wasteSlotPos(s));
    mVecViewShow = KVPile(Role::Waste, 0, waste);
}

// The pointers lead into the scene's own piles, and buildPiles replaces the columns and
// foundations, so a list must not be kept across it.
std::vector<KVPile*> SolitaireScene::tablePiles() {
    std::vector<KVPile*> piles;
    for (KVPile& column : mVec7Cols) piles.push_back(&column);
    for (KVPile& goal : mVecGoals) piles.push_back(&goal);
    piles.push_back(&mVecViewHiden);
    piles.push_back(&mVecViewShow);
    return piles;
}

void SolitaireScene::buildMarkers() {
    for (int f = 0; f < kFoundationCount; ++f) {
        auto made = engine::Sprite::create("cards_new/pokerEat.png");
        if (!made) continue;
        engine::Sprite* marker = mTableRoot->addChild(std::move(made));
        marker->setScale(0.85f);
        marker->setPosition(foundationPos(f));
        mVecGoalsBg.push_back(marker);
    }
}

void SolitaireScene::fitColumns(bool animate) {
    for (const KVPile& column : mVec7Cols) fitColumn(column, animate);
}

void SolitaireScene::onReset() {
    parkCards();
    mVecTouchCards.clear();
    // Undo records name cards and places of the game just ended; kept, they would move cards about
    // in the next deal.
    mVecUndo.clear();
    // Buttons dimmed, hint loop and pending win check cancelled, ghost and banner hidden,
    // counters and timer back to zero, no game in progress.
    resetFrame();
}

KVCard* SolitaireScene::findCardByIndex(int index) const {
    return KVUndo::findCardByIndex(mVec52Cards, index);
}
