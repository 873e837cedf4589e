// The hint: five rules tried in order after every change of the table, and the Hint
// button's ghost card flying the suggested move again and again.
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "freecell/SolitaireScene5.h"
#include "table/CardRules.h"

using engine::Vec2;

namespace {
// Stored as both hint states when no rule finds a move; callbackButtonHint then falls through to
// its "No hint!" message.
constexpr int kNoHint = -999;
using Pile = std::vector<KVCard*>;
}  // namespace

// Counts the kinds of place open to the card, from 0 to 2: one for a foundation, one for a column.
// hintColumnToCell only asks whether the result is nonzero.
int SolitaireScene5::preCheckMove7Col(KVCard* card) const {
    return (checkInsertCardsGoals(card) >= 0 ? 1 : 0) + (checkInsert7CardsView(card) >= 0 ? 1 : 0);
}

KVCard* SolitaireScene5::findFrontCard7Col(KVCard* card, const std::vector<KVCard*>& column) const {
    return faceUpCardBelow(column, card);
}

bool SolitaireScene5::preCheckInsert7CardsView(KVCard* card, const std::vector<KVCard*>& target,
                                               const std::vector<KVCard*>& source) const {
    if (target.empty()) return true;
    const KVCard* top = target.back();
    const KVCard* below = findFrontCard7Col(card, source);
    // A card already lying on one of the same number as the target's top gains nothing by moving:
    // a red 7 on a black 8 is not sent to the other black 8.
    if (below && below->getNumCard() == top->getNumCard()) return false;
    return CardRules::joins(CardRules::kFreeCellColumns.joining, ruleIndex(card), ruleIndex(top));
}

// Tells whether some movable card of another column could go onto target. Column col is left out
// because the caller passes a shortened copy of that very column as the target.
bool SolitaireScene5::preCheckInsert7CardsViewFromAllCol(const std::vector<KVCard*>& target,
                                                         int col) const {
    for (int n = 0; n < kColumnCount; ++n) {
        if (n == col) continue;
        for (KVCard* card : mVec7Cols[n]) {
            if (card->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN && isMovable(card) &&
                preCheckInsert7CardsView(card, target, mVec7Cols[n]))
                return true;
        }
    }
    return false;
}

// Keeps one hint at a time: each call overwrites the one before. The source column is read from
// the card now, while the target index counts foundations, columns or cells depending on toState.
void SolitaireScene5::setHint(KVCard* card, int fromState, int toState, int toIndex) {
    mHintCard = card;
    mHintFromState = fromState;
    mHintToState = toState;
    mHintFromCol = card->getCOL();
    mHintToIndex = toIndex;
}

// The loop does not stop at the first match, so when several cells hold a card that fits a
// foundation, the last of them becomes the hint.
bool SolitaireScene5::hintFreeCellToGoal() {
    bool found = false;
    for (KVCard* card : mVecViewShow) {
        const int f = checkInsertCardsGoals(card);
        if (f < 0) continue;
        setHint(card, KVCard::STATE_WASTE, KVCard::STATE_FOUNDATION, f);
        found = true;
    }
    return found;
}

bool SolitaireScene5::hintColumnToGoal() {
    bool found = false;
    for (const auto& column : mVec7Cols) {
        // The empty test has to come first, since back() on an empty column is undefined.
        if (column.empty() || !isMovable(column.back())) continue;
        const int f = checkInsertCardsGoals(column.back());
        if (f < 0) continue;
        setHint(column.back(), KVCard::STATE_COLUMN_OPEN, KVCard::STATE_FOUNDATION, f);
        found = true;
    }
    return found;
}

// Scans each column from its bottom card upwards and stops at the first useful move, so a whole
// movable run is considered before any shorter part of it.
bool SolitaireScene5::hintColumnToColumn() {
    for (const auto& column : mVec7Cols) {
        for (KVCard* card : column) {
            if (!isMovable(card)) continue;
            const int t = checkInsert7CardsView(card);
            if (t < 0) continue;
            const KVCard* below = findFrontCard7Col(card, column);
            const auto& target = mVec7Cols[t];
            bool skip;
            // Three kinds of pointless move are skipped. With no face-up card beneath, that is a
            // whole column going to an empty one; a card lying on a face-down card may still move.
            // With an empty target, it is a move that would split a run whose next card down is
            // movable too. Otherwise it is a swap between two equal numbers.
            if (!below)
                skip = target.empty() && card == column.front();
            else if (target.empty())
                skip = isMovable(below);
            else
                skip = below->getNumCard() == target.back()->getNumCard();
            if (skip) continue;
            setHint(card, KVCard::STATE_COLUMN_OPEN, KVCard::STATE_COLUMN_OPEN, t);
            return true;
        }
    }
    return false;
}

bool SolitaireScene5::hintColumnToCell() {
    // n is both the number of occupied cells and the index of the next one, as the cells' pile has
    // no gaps.
    const int n = static_cast<int>(mVecViewShow.size());
    if (n >= kFreeCellCount) return false;
    for (int c = 0; c < kColumnCount; ++c) {
        const auto& column = mVec7Cols[c];
        if (column.empty() || !isMovable(column.back())) continue;
        const int size = static_cast<int>(column.size());
        // Parking the last card pays at once if it empties the column, or if the column without it
        // accepts a card from elsewhere.
        bool take = size == 1 ||
                    preCheckInsert7CardsViewFromAllCol(Pile(column.begin(), column.end() - 1), c);
        // Looks deeper while the cells can hold the cards in the way. Freeing column[j] parks the
        // k + 1 cards above it; exposing what lies under it parks k + 2. With n = 1 and k = 1 that
        // makes 1 + 3 = 4, all the cells. With n = 3 the loop does not run.
        for (int k = 0; !take && n <= 2 && k <= 2 - n; ++k) {
            const int j = size - 2 - k;
            if (j < 0) break;
            take = preCheckMove7Col(column[j]) != 0 ||
                   preCheckInsert7CardsViewFromAllCol(Pile(column.begin(), column.begin() + j), c);
        }
        if (take) {
            setHint(column.back(), KVCard::STATE_COLUMN_OPEN, KVCard::STATE_WASTE, n);
            return true;
        }
    }
    return false;
}

bool SolitaireScene5::hintFreeCellToColumn() {
    for (KVCard* card : mVecViewShow) {
        const int t = checkInsert7CardsView(card);
        if (t < 0) continue;
        setHint(card, KVCard::STATE_WASTE, KVCard::STATE_COLUMN_OPEN, t);
        return true;
    }
    return false;
}

void SolitaireScene5::checkHintAble() {
    // The chain stops at the first rule that succeeds, so a later rule cannot overwrite its hint.
    // Moves to a foundation come first, and a free cell is filled only when no column move helps.
    if (!hintFreeCellToGoal() && !hintColumnToGoal() && !hintColumnToColumn() &&
        !hintColumnToCell() && !hintFreeCellToColumn()) {
        // Only the states are cleared; mHintCard keeps its last value, which is why the button
        // tests the states before it uses the card.
        mHintFromState = kNoHint;
        mHintToState = kNoHint;
    }
    if (mButtonHint) mButtonHint->setOpacity(255);
    scheduleWinCheck();
}

void SolitaireScene5::callbackButtonHint() {
    // A visible ghost means a hint is already being shown, so a second press does nothing.
    if (!mPlaying || mHintGhost->isVisible()) return;
    Vec2 target;
    const int t = mHintToIndex;
    if (mHintToState == KVCard::STATE_FOUNDATION) {
        if (t < 0 || t >= kFoundationCount) return;
        target = mVecGoalsBg[t]->getPosition();
    } else if (mHintToState == KVCard::STATE_COLUMN_OPEN) {
        if (t < 0 || t >= kColumnCount) return;
        target = nextColumnPos(t);
        target.y = landingY(mVec7Cols[t], columnFan(), target.y);
    } else if (mHintFromState == KVCard::STATE_COLUMN_OPEN && mHintToState == KVCard::STATE_WASTE) {
        if (t < 0 || t >= kFreeCellCount) return;
        target = mVecCellsBg[t]->getPosition();
    } else {
        showToast("No hint!");
        return;
    }
    KVCard* card = mHintCard;
    if (!card) return;
    mHintGhost->setVisible(true);
    mHintGhost->setPosition(card->getKVDefautlPos());
    mHintGhost->setIndex(card->getIndex());
    // The ghost's own resting place serves as the store for the target, which the repeated flight
    // below reads each round.
    mHintGhost->setKVDefautlPos(target);

    mActionHolder->stopAllActions();
    // The card's place is read anew on each flight, so the ghost starts from the right spot even
    // if the column has since been refitted. Setting the position first brings it back from the
    // target.
    auto fly = engine::CallFunc::create([this, card] {
        mHintGhost->setPosition(card->getKVDefautlPos());
        mHintGhost->runEffectMoveCards(card->getKVDefautlPos(), mHintGhost->getKVDefautlPos());
    });
    mActionHolder->runAction(engine::RepeatForever::create(
        engine::Sequence::create(std::move(fly), engine::DelayTime::create(0.75))));
}
