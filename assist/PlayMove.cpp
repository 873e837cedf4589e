#include "assist/PlayMove.h"

#include "freecell/SolitaireScene5.h"
#include "klondike/SolitaireScene.h"
#include "spider/SpiderScene.h"

namespace assist {

namespace {

// The top `count` cards of column `c`, bottom first; empty when there is no such column or
// it holds fewer.
std::vector<KVCard*> topCards(const KVGameScene& scene, int c, int count) {
    if (c < 0 || size_t(c) >= scene.mVec7Cols.size()) return {};
    const std::vector<KVCard*>& column = scene.mVec7Cols[size_t(c)];
    if (count <= 0 || size_t(count) > column.size()) return {};
    return {column.end() - count, column.end()};
}

// The moves every game shares, made by the frame's one recorded move, as a drop makes them.
bool toColumn(KVGameScene& scene, const std::vector<KVCard*>& cards, int to) {
    if (cards.empty() || !scene.checkInsert7CardsViewByIndex(cards.front(), to)) return false;
    scene.placeCards(cards, scene.mVec7Cols[size_t(to)]);
    return true;
}
bool home(KVGameScene& scene, KVCard* card) {
    const int f = card ? scene.checkInsertCardsGoals(card) : -1;
    if (f < 0) return false;
    scene.placeCards({card}, scene.mVecGoals[size_t(f)]);
    return true;
}
// As a tap on the foundation: its top card, index `card`, goes to the lowest column taking
// it, which the line names as `to`.
bool backFromHome(KVGameScene& scene, int card, int to) {
    for (const KVPile& goal : scene.mVecGoals) {
        if (goal.empty() || goal.back()->getIndex() != card) continue;
        if (scene.checkInsert7CardsView(goal.back()) != to) return false;
        scene.processTouch4CardGoals(goal.back());
        return true;
    }
    return false;
}
KVCard* topOf(const KVGameScene& scene, int c) {
    const auto cards = topCards(scene, c, 1);
    return cards.empty() ? nullptr : cards.front();
}

}  // namespace

bool playMove(KVGameScene& scene, const solver::KlondikeMove& m) {
    auto* s = dynamic_cast<SolitaireScene*>(&scene);
    if (!s) return false;
    using Kind = solver::KlondikeMove::Kind;
    switch (m.kind) {
        case Kind::StockTap:
            if (s->mVecViewHiden.empty()) return false;
            s->processTouchCardViewHiden(s->mVecViewHiden.front());
            return true;
        case Kind::WasteTap:
            if (m.from >= s->mVecViewShow.size()) return false;
            s->processTouchCardViewShow(s->mVecViewShow[m.from]);
            return true;
        case Kind::ColumnToColumn:
            return toColumn(scene, topCards(scene, m.from, m.count), m.to);
        case Kind::ColumnToFoundation:
            return home(scene, topOf(scene, m.from));
        case Kind::FoundationToColumn:
            return backFromHome(scene, m.card, m.to);
    }
    return false;
}

bool playMove(KVGameScene& scene, const solver::SpiderMove& m) {
    auto* s = dynamic_cast<SpiderScene*>(&scene);
    if (!s) return false;
    switch (m.kind) {
        case solver::SpiderMove::Deal:
            s->processTouchCardViewShow();
            return true;
        case solver::SpiderMove::ColumnToColumn:
            return toColumn(scene, topCards(scene, m.from, m.count), m.to);
    }
    return false;
}

bool playMove(KVGameScene& scene, const solver::FreeCellMove& m) {
    auto* s = dynamic_cast<SolitaireScene5*>(&scene);
    if (!s) return false;
    constexpr size_t kFreeCells = 4;
    constexpr int kCellZ = 11;  // where a card dropped on a free cell rests
    // The free-cell card the move names, or null.
    auto cellCard = [s](int index) -> KVCard* {
        for (KVCard* card : s->mVecViewShow)
            if (card->getIndex() == index) return card;
        return nullptr;
    };
    using Kind = solver::FreeCellMove::Kind;
    switch (m.kind) {
        case Kind::ColumnToColumn:
            return toColumn(scene, topCards(scene, m.from, m.count), m.to);
        case Kind::ColumnToCell: {
            KVCard* card = topOf(scene, m.from);
            if (!card || s->mVecViewShow.size() >= kFreeCells) return false;
            scene.placeCards({card}, s->mVecViewShow, {.z = kCellZ});
            return true;
        }
        case Kind::ColumnToFoundation:
            return home(scene, topOf(scene, m.from));
        case Kind::CellToColumn: {
            KVCard* card = cellCard(m.card);
            return card && toColumn(scene, {card}, m.to);
        }
        case Kind::CellToFoundation:
            return home(scene, cellCard(m.card));
        case Kind::FoundationToColumn:
            return backFromHome(scene, m.card, m.to);
    }
    return false;
}

}  // namespace assist
