// Table model and layout: the cards, piles and markers, the reset, and the shading that
// marks each column's movable run.
#include <algorithm>

#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "freecell/SolitaireScene5.h"
#include "table/CardRules.h"

using engine::Vec2;

namespace {
constexpr float kCardScale = 0.8f;
// A column fans its cards: 44 below a face-up card, 22 below a face-down one (saved data only).
constexpr float kRowStep = 44;
constexpr float kFaceDownStep = kRowStep / 2;
// Cards laid by moves and by loading rest at 10 and up.
constexpr int kPileZBase = 10;
}  // namespace

SolitaireScene5::SolitaireScene5()
    : mColWidth(90), mTopRowY(1055), mCellRowY(912.5f), mColTopY(770) {}

std::unique_ptr<SolitaireScene5> SolitaireScene5::create() {
    return std::make_unique<SolitaireScene5>();
}

// The row is counted as if all cards above it were face up, and y grows upwards: column 2, row 3
// gives x = 45 + 180 = 225 and y = 770 - 132 = 638.
Vec2 SolitaireScene5::columnPos(int col, int row) const {
    return Vec2(45 + mColWidth * col, mColTopY - kRowStep * row);
}

Vec2 SolitaireScene5::foundationPos(int f) const { return Vec2(45 + mColWidth * f, mTopRowY); }

// Slots continue the column grid to the right of the foundations' x positions: with four
// foundations, slot 0 stands at x = 45 + 90 * 4 = 405.
Vec2 SolitaireScene5::cellPos(int slot) const {
    return Vec2(45 + mColWidth * (slot + kFoundationCount), mCellRowY);
}

// The table root owns the cards, and mVec52Cards keeps plain pointers to them, so they stay valid
// only while the root holds its children. Card indices run from 1 to 52, not from 0.
void SolitaireScene5::buildTable() {
    for (int i = 1; i <= 52; ++i) {
        auto card = KVCard::create();
        card->setIndexHidden(i);
        card->setDefaultScale(kCardScale);
        card->setScale(kCardScale);
        mVec52Cards.push_back(mTableRoot->addChild(std::move(card)));
    }
    buildPiles();

    // The ghost is an extra card outside mVec52Cards and the piles, so deals, saves and rules do
    // not see it. Its order of 444 keeps it above the resting cards.
    auto ghost = KVCard::create();
    ghost->setIndexHidden(1);
    ghost->setScale(kCardScale);
    ghost->setOpacity(200);
    mHintGhost = mTableRoot->addChild(std::move(ghost), 444);

    // An invisible node that only carries actions: the repeating hint flight and the delayed win
    // check. Being separate from the scene, it is not affected when finishDeal stops the scene's
    // own actions.
    mActionHolder = mTableRoot->addChild(engine::Node::create());
    mActionHolder->setVisible(false);
}

void SolitaireScene5::buildPiles() {
    using Role = KVPile::Role;
    // Clearing first lets the piles be built again without doubling them; each pile's number then
    // still equals its index in the vector.
    mVec7Cols.clear();
    for (int c = 0; c < kColumnCount; ++c) {
        mVec7Cols.emplace_back(Role::Column, c,
                               KVPile::Layout{.base = columnPos(c, 0),
                                              .faceDownGap = kFaceDownStep,
                                              .faceUpGap = kRowStep,
                                              .zBase = kPileZBase});
    }
    mVecGoals.clear();
    for (int f = 0; f < kFoundationCount; ++f) {
        mVecGoals.emplace_back(Role::Foundation, f,
                               KVPile::Layout{.base = foundationPos(f), .zBase = kPileZBase});
    }
    // All free cells form a single pile with one fixed position per slot, so its size is the
    // number of cells in use and a card's index in it is its cell.
    KVPile::Layout cells{.base = cellPos(0), .zBase = kPileZBase};
    for (int s = 0; s < kFreeCellCount; ++s) cells.slots.push_back(cellPos(s));
    mVecViewShow = KVPile(Role::FreeCell, 0, cells);
    mVecViewHiden = KVPile(Role::Stock, -1);
}

// The pointers lead into the member vectors, so they must not be kept across a call of buildPiles,
// which rebuilds those vectors.
std::vector<KVPile*> SolitaireScene5::tablePiles() {
    std::vector<KVPile*> piles;
    for (KVPile& column : mVec7Cols) piles.push_back(&column);
    for (KVPile& goal : mVecGoals) piles.push_back(&goal);
    piles.push_back(&mVecViewShow);
    piles.push_back(&mVecViewHiden);
    return piles;
}

// Markers are added in the order of their foundation or slot, because the hint and the drop places
// look them up by that index.
void SolitaireScene5::buildMarkers() {
    for (int f = 0; f < kFoundationCount; ++f) {
        auto marker = engine::Sprite::create("cards_new/pokerEat.png");
        marker->setScale(kCardScale);
        marker->setPosition(foundationPos(f));
        mVecGoalsBg.push_back(mTableRoot->addChild(std::move(marker)));
    }
    for (int s = 0; s < kFreeCellCount; ++s) {
        auto marker = engine::Sprite::create("cards_new/pokerEat.png");
        marker->setScale(kCardScale);
        marker->setPosition(cellPos(s));
        marker->setColor(engine::Color3B(0, 255, 0));
        mVecCellsBg.push_back(mTableRoot->addChild(std::move(marker)));
    }
}

KVCard* SolitaireScene5::findCardByIndex(int index) const {
    return KVUndo::findCardByIndex(mVec52Cards, index);
}

ColumnFan SolitaireScene5::columnFan() const {
    // The readable strip is measured on an unscaled card, so it is reduced by the same scale as
    // the cards.
    return {mColTopY, kFaceDownStep, kRowStep, ColumnLayout::kReadableIndexHeight * kCardScale};
}

void SolitaireScene5::fitColumns(bool animate) {
    for (const auto& column : mVec7Cols) fitColumn(column, columnFan(), animate);
}

void SolitaireScene5::onReset() {
    parkCards();
    mVecTouchCards.clear();
    mVecUndo.clear();

    // Stops a hint flight and also a win check still waiting from the old game. The null tests
    // allow a reset before these nodes exist.
    if (mActionHolder) mActionHolder->stopAllActions();
    // The ghost has to be hidden here, since callbackButtonHint ignores presses while it is
    // visible.
    if (mHintGhost) mHintGhost->setVisible(false);
    if (mWinPicture) mWinPicture->stopAllActions();
    // Buttons at 150, banner hidden, time 00:00, score and moves 0, timer off, not playing.
    resetFrame();
}

// False for null, for a face-down card and for a card outside the columns, where columnOf gives a
// negative number. Otherwise the card must belong to the run at the end of its column.
bool SolitaireScene5::isMovable(const KVCard* card) const {
    if (!card || !card->IsOpen()) return false;
    const int col = columnOf(card);
    return col >= 0 && inMovableRun(card, mVec7Cols[col], CardRules::kFreeCellColumns.joining);
}

void SolitaireScene5::updateColorCardsAtCol(int col) {
    if (col < 0 || col >= kColumnCount) return;
    const std::vector<KVCard*> copy = mVec7Cols[col];
    updateColorCards(copy);
}

void SolitaireScene5::updateColorCards(const std::vector<KVCard*>& cards) {
    // A run alternates colour and steps down one rank at a time.
    shadeMovableRun(cards, CardRules::kFreeCellColumns.joining);
}
