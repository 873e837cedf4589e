/*
 * Turns a running game's scene into the solver's terms and compares the results. The scene's class
 * decides both the rules and which of its piles are read, and the cards are copied out as indices,
 * so a table taken here does not follow later moves. SolverAssistant reads the table this way
 * after changes, and during a finish compares the live position with the expected one after each
 * move.
 */
#include "assist/LiveTable.h"

#include <algorithm>
#include <set>

#include "freecell/SolitaireScene5.h"
#include "klondike/SolitaireScene.h"
#include "spider/SpiderScene.h"

namespace assist {

namespace {

std::vector<int> indices(const std::vector<KVCard*>& pile) {
    std::vector<int> out;
    out.reserve(pile.size());
    for (const KVCard* card : pile) out.push_back(card->getIndex());
    return out;
}

// A column as the solver takes it: its cards bottom first, the face-down ones below.
bool column(const std::vector<KVCard*>& pile, solver::TableCards::Column& out, std::string& error) {
    // Cards run bottom first, so once a face-up card is seen no face-down one may follow. Two
    // closed cards under an open one give faceDown 2 and three entries in cards: the hidden cards
    // are listed as well as counted.
    bool faceUpSeen = false;
    for (const KVCard* card : pile) {
        if (card->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED) {
            if (faceUpSeen) return error = "a face-down card lies on a face-up one", false;
            ++out.faceDown;
        } else {
            faceUpSeen = true;
        }
        out.cards.push_back(card->getIndex());
    }
    return true;
}

template <class Columns>
bool columns(const Columns& piles, solver::TableCards& t, std::string& error) {
    for (const auto& pile : piles) {
        // An empty pile still gets its column, so column numbers in the table match those of the
        // scene.
        t.columns.emplace_back();
        if (!column(pile, t.columns.back(), error)) return false;
    }
    return true;
}

template <class Goals>
void foundations(const Goals& goals, solver::TableCards& t) {
    for (const auto& goal : goals) t.foundations.push_back(indices(goal));
}

}  // namespace

std::optional<solver::Rules> rulesOf(const KVGameScene& scene) {
    if (dynamic_cast<const SolitaireScene*>(&scene)) return solver::Rules::Klondike;
    if (dynamic_cast<const SolitaireScene5*>(&scene)) return solver::Rules::FreeCell;
    if (auto* spider = dynamic_cast<const SpiderScene*>(&scene)) {
        const auto& suits = spider->getVariant().suits;
        // The set counts different suits, however often the variant repeats one: four entries of
        // one suit give size 1 and Spider1. Anything above two plays as Spider4.
        switch (std::set<int>(suits.begin(), suits.end()).size()) {
            case 1:
                return solver::Rules::Spider1;
            case 2:
                return solver::Rules::Spider2;
            default:
                return solver::Rules::Spider4;
        }
    }
    return std::nullopt;
}

std::optional<solver::TableCards> cardsOf(const KVGameScene& scene, std::string& error) {
    solver::TableCards t;
    if (auto* s = dynamic_cast<const SolitaireScene*>(&scene)) {
        // On failure the half-filled table is dropped and the caller gets only the error text.
        if (!columns(s->mVec7Cols, t, error)) return std::nullopt;
        t.stock = indices(s->mVecViewHiden);
        t.waste = indices(s->mVecViewShow);
        foundations(s->mVecGoals, t);
    } else if (auto* s = dynamic_cast<const SpiderScene*>(&scene)) {
        if (!columns(s->mVec7Cols, t, error)) return std::nullopt;
        // The piles in the order they were laid; empty ones were dealt already.
        bool gap = false;
        for (const auto& pile : s->mVecViewHiden) {
            if (pile.empty()) {
                gap = true;
                continue;
            }
            // Filled piles must come before the empty ones: sizes 10, 10, 0 give two stock piles,
            // while 10, 0, 10 is refused.
            if (gap)
                return error = "the stock piles are not full piles from the first", std::nullopt;
            t.stockPiles.push_back(indices(pile));
        }
        foundations(s->mVecGoals, t);
    } else if (auto* s = dynamic_cast<const SolitaireScene5*>(&scene)) {
        if (!columns(s->mVec7Cols, t, error)) return std::nullopt;
        // The member that holds the waste in Klondike holds the free cells here.
        t.cells = indices(s->mVecViewShow);
        foundations(s->mVecGoals, t);
    } else {
        error = "not a game the solver knows";
        return std::nullopt;
    }
    return t;
}

bool nothingHidden(const solver::TableCards& table) {
    // The waste is left out of the test, so cards lying there do not count as hidden.
    const bool faceDown = std::any_of(table.columns.begin(), table.columns.end(),
                                      [](const auto& column) { return column.faceDown > 0; });
    return !faceDown && table.stock.empty() && table.stockPiles.empty();
}

namespace {

bool same(const solver::KlondikePosition& a, const solver::KlondikePosition& b) {
    return a.columns == b.columns && a.stock == b.stock && a.waste == b.waste && a.home == b.home;
}
bool same(const solver::SpiderPosition& a, const solver::SpiderPosition& b) {
    return a.columns == b.columns && a.stockPiles == b.stockPiles && a.runsHome == b.runsHome;
}
bool same(const solver::FreeCellPosition& a, const solver::FreeCellPosition& b) {
    // The cells are sorted in copies, so {5, 9} equals {9, 5} and neither position changes.
    // Columns are still compared in order.
    auto ca = a.cells, cb = b.cells;
    std::sort(ca.begin(), ca.end());
    std::sort(cb.begin(), cb.end());
    return a.columns == b.columns && ca == cb && a.home == b.home;
}

}  // namespace

bool samePosition(const solver::Position& a, const solver::Position& b) {
    // This check must come first: std::get below throws when b holds another type than a. The
    // lambda then picks same() by the type in a, so each type a Position can hold needs an
    // overload.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& pa) { return same(pa, std::get<std::decay_t<decltype(pa)>>(b)); }, a);
}

}  // namespace assist
