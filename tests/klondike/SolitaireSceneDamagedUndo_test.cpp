// Undo of a stored stack whose records do not match the table: whatever the text says, every
// card stays in exactly one pile and its state, column and face keep saying which.
#include <map>
#include <ostream>
#include <string>

#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

std::string card(int rank, int suit) { return std::to_string(CardRules::indexOf(rank, suit)); }

// The position every case starts from:
//   foundation 0: A spades, 2 spades
//   stock: 5 hearts, 6 hearts (face down)
//   waste: 9 clubs, 10 diamonds
//   column 0: K diamonds (down), J hearts, 7 spades; column 1: Q clubs;
//   column 3: 3 hearts (down), 8 diamonds; the other columns empty.
Stored position(const std::string& undo) {
    Stored s;
    s.goals = {card(1, S) + "," + card(2, S), "", "", ""};
    s.stock = card(5, H) + "," + card(6, H);
    s.waste = card(9, C) + "," + card(10, D);
    s.cols = {card(13, D) + ":0," + card(11, H) + ":1," + card(7, S) + ":1",
              card(12, C) + ":1",
              "",
              card(3, H) + ":0," + card(8, D) + ":1",
              "",
              "",
              ""};
    s.moves = 3;
    s.undo = undo;
    return s;
}

std::string names(const CardList& pile) {
    std::string out;
    for (const KVCard* c : pile) out += (out.empty() ? "" : ",") + std::to_string(c->getIndex());
    return out;
}

// Piles by card index, "|" between piles: four foundations, stock, waste, seven columns.
std::string piles(const SolitaireScene& scene) {
    std::string out;
    for (const CardList& goal : scene.mVecGoals) out += names(goal) + "|";
    out += names(scene.mVecViewHiden) + "|" + names(scene.mVecViewShow);
    for (const CardList& column : scene.mVec7Cols) out += "|" + names(column);
    return out;
}

// Builds the text of `piles` from a readable list, e.g. {{"g0", "1S,2S"}}.
std::string expectedPiles(const std::map<std::string, std::string>& changed) {
    std::map<std::string, std::string> p = {
        {"g0", card(1, S) + "," + card(2, S)},
        {"stock", card(5, H) + "," + card(6, H)},
        {"waste", card(9, C) + "," + card(10, D)},
        {"c0", card(13, D) + "," + card(11, H) + "," + card(7, S)},
        {"c1", card(12, C)},
        {"c3", card(3, H) + "," + card(8, D)},
    };
    for (const auto& [key, value] : changed) p[key] = value;
    std::string out;
    for (int f = 0; f < 4; ++f) out += p["g" + std::to_string(f)] + "|";
    out += p["stock"] + "|" + p["waste"];
    for (int c = 0; c < 7; ++c) out += "|" + p["c" + std::to_string(c)];
    return out;
}

void expectWholeTable(const SolitaireScene& scene) {
    std::map<const KVCard*, int> seen;
    auto expectPile = [&](const CardList& pile, int state, int column, const char* what) {
        for (size_t i = 0; i < pile.size(); ++i) {
            const KVCard* c = pile[i];
            ++seen[c];
            SCOPED_TRACE(std::string(what) + " card " + std::to_string(c->getIndex()));
            if (state == KVCard::STATE_COLUMN_OPEN) {
                EXPECT_TRUE(c->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN ||
                            c->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED);
                EXPECT_EQ(c->IsOpen(), c->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN);
            } else {
                EXPECT_EQ(c->getCARD_STATE(), state);
                EXPECT_EQ(c->IsOpen(), state != KVCard::STATE_STOCK);
            }
            EXPECT_EQ(c->getCOL(), state == KVCard::STATE_WASTE ? int(i) : column);
        }
    };
    for (int c = 0; c < 7; ++c) {
        expectPile(scene.mVec7Cols[c], KVCard::STATE_COLUMN_OPEN, c, "column");
        bool seenOpen = false;
        for (const KVCard* k : scene.mVec7Cols[c]) {
            EXPECT_FALSE(seenOpen && !k->IsOpen()) << "face-down card on a face-up one";
            seenOpen = seenOpen || k->IsOpen();
        }
    }
    for (int f = 0; f < 4; ++f) expectPile(scene.mVecGoals[f], KVCard::STATE_FOUNDATION, f, "goal");
    expectPile(scene.mVecViewHiden, KVCard::STATE_STOCK, -1, "stock");
    expectPile(scene.mVecViewShow, KVCard::STATE_WASTE, 0, "waste");
    EXPECT_EQ(seen.size(), 12u);
    for (const auto& [c, n] : seen) EXPECT_EQ(n, 1) << "card " << c->getIndex() << " in " << n;
}

struct DamagedCase {
    const char* what;
    std::string undo;
    std::map<std::string, std::string> changed;  // piles that differ from the stored position
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.what << " (" << c.undo << ")"; }

class DamagedUndoTest : public KlondikeFixture,
                        public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedUndoTest, UndoKeepsEveryCardInOnePile) {
    const DamagedCase& c = GetParam();
    SCOPED_TRACE(c.what);
    start(position(c.undo));
    ASSERT_EQ(piles(*scene), expectedPiles({}));
    expectWholeTable(*scene);

    scene->onUndo();
    host->advance(0.6);

    EXPECT_EQ(piles(*scene), expectedPiles(c.changed));
    expectWholeTable(*scene);
    EXPECT_TRUE(scene->mVecUndo.empty());
}

std::string rec(const std::string& index, int fromState, int toState, int fromCol, int toCol) {
    return index + ":" + std::to_string(fromState) + ":" + std::to_string(toState) + ":" +
           std::to_string(fromCol) + ":" + std::to_string(toCol);
}

// A record names a card that lies elsewhere than it says: the card leaves where it really
// is and lands where the record sends it, face up unless it goes to the stock.
const DamagedCase kMisplaced[] = {
    {"column move of a waste card",
     rec(card(10, D), 4, 4, 1, 2),
     {{"waste", card(9, C)}, {"c1", card(12, C) + "," + card(10, D)}}},
    {"column move of a face-down stock card",
     rec(card(5, H), 4, 4, 2, 0),
     {{"stock", card(6, H)}, {"c2", card(5, H)}}},
    {"waste play of a foundation card",
     rec(card(2, S), 2, 4, 2, 3),
     {{"g0", card(1, S)}, {"waste", card(9, C) + "," + card(10, D) + "," + card(2, S)}}},
    {"foundation move of a column card",
     rec(card(12, C), 5, 4, 1, 4),
     {{"g1", card(12, C)}, {"c1", ""}}},
    {"stock turn of a column card",
     rec(card(7, S), 1, 2, -1, 0),
     {{"stock", card(7, S) + "," + card(5, H) + "," + card(6, H)},
      {"c0", card(13, D) + "," + card(11, H)}}},
    {"stock turn naming a column number",
     rec(card(7, S), 1, 2, 3, 0),
     {{"stock", card(7, S) + "," + card(5, H) + "," + card(6, H)},
      {"c0", card(13, D) + "," + card(11, H)}}},
    {"a fourth card into a full waste: the first record fills it, the second is ignored",
     rec(card(2, S), 2, 4, 2, 3) + "," + rec(card(12, C), 2, 5, 0, 0),
     {{"g0", card(1, S)}, {"waste", card(9, C) + "," + card(10, D) + "," + card(2, S)}}},
    {"push under the stock of a foundation card",
     rec(card(1, S), 2, 1, 2, 0),
     {{"g0", card(2, S)}, {"waste", card(9, C) + "," + card(10, D) + "," + card(1, S)}}},
};
INSTANTIATE_TEST_SUITE_P(Misplaced, DamagedUndoTest, ::testing::ValuesIn(kMisplaced));

// Records that cannot be followed without losing a card or contradicting the table change
// nothing.
const DamagedCase kIgnored[] = {
    {"column out of range", rec(card(7, S), 4, 5, 9, 0), {}},
    {"waste slot out of range", rec(card(2, S), 2, 5, 7, 0), {}},
    {"foundation out of range", rec(card(8, D), 5, 4, 6, 3), {}},
    {"shift of a card not in the waste", rec(card(12, C), 2, 2, 1, 2), {}},
    {"uncover of a waste card", rec(card(9, C), 3, 4, 0, 0), {}},
    {"uncover of a top card on a face-up one", rec(card(7, S), 3, 4, 0, 0), {}},
    {"card off the table", rec(card(1, H), 4, 4, 2, 0), {}},
    {"unknown card", rec("99", 4, 4, 2, 0), {}},
    {"unknown pair of states", rec(card(7, S), 3, 9, 0, 2), {}},
};
INSTANTIATE_TEST_SUITE_P(Ignored, DamagedUndoTest, ::testing::ValuesIn(kIgnored));

}  // namespace
}  // namespace klondiketest
