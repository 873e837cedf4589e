// Random play on dealt tables: after every settled step every card is in exactly one pile
// and where that pile says, and undo takes the table all the way back to the deal.
#include <map>
#include <random>

#include "FreeCellFixture.h"

using namespace freecelltest;

namespace {

// Plays up to 200 random steps on a dealt table and then undoes them one by one. randomMovable
// picks a column card, followHint plays the suggested move, and expectConsistent recounts the
// piles after each settled step. The pile vectors, the state and home each card keeps, and its
// drawn position describe the same table, and the check compares them with each other. The choices
// come from the seed, so a failing run can be repeated.
class RandomPlay : public FreeCellFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void expectConsistent(int step) {
        EXPECT_EQ(scene->pileFault(), "") << "step " << step;
        SCOPED_TRACE("step " + std::to_string(step));
        std::map<KVCard*, int> seen;
        for (int c = 0; c < 8; ++c) {
            const auto& column = col(c);
            // Rows 44 apart, unless the column is long enough to close up above the buttons.
            std::vector<float> rows;
            for (size_t r = 0; r < column.size(); ++r) rows.push_back(770 - 44.0f * float(r));
            // The plain rows 770, 726, 682 hold until the column would pass the scene's lowest y;
            // the fit then closes them up. All cards are passed as face up, as both deals leave
            // them.
            rows = ColumnLayout::fit(rows, std::vector<bool>(rows.size(), true), scene->columnFan(),
                                     scene->columnLowestY(0.8f));
            for (size_t r = 0; r < column.size(); ++r) {
                KVCard* x = column[r];
                ++seen[x];
                EXPECT_EQ(x->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
                EXPECT_EQ(x->getCOL(), c);
                EXPECT_EQ(x->getKVDefautlPos().x, 45 + 90 * c);
                EXPECT_FLOAT_EQ(x->getKVDefautlPos().y, rows[r]);
                // Only the rising order is checked, because the numbers depend on how a card got
                // here: a dealt column and a moved run start from different bases.
                if (r > 0) {
                    EXPECT_GT(x->getKVDefautlZOrder(), column[r - 1]->getKVDefautlZOrder());
                }
            }
        }
        for (int f = 0; f < 4; ++f) {
            const auto& pile = goal(f);
            for (size_t i = 0; i < pile.size(); ++i) {
                KVCard* x = pile[i];
                ++seen[x];
                EXPECT_EQ(x->getCARD_STATE(), KVCard::STATE_FOUNDATION);
                EXPECT_EQ(x->getCOL(), f);
                EXPECT_EQ(x->getNumCard(), static_cast<int>(i) + 1);
                EXPECT_EQ(x->getKindCard(), pile[0]->getKindCard());
                EXPECT_EQ(x->getKVDefautlPos(), engine::Vec2(45 + 90 * f, 1055));
            }
        }
        ASSERT_LE(cells().size(), 4u);
        for (size_t s = 0; s < cells().size(); ++s) {
            KVCard* x = cells()[s];
            ++seen[x];
            EXPECT_EQ(x->getCARD_STATE(), KVCard::STATE_WASTE);
            EXPECT_EQ(x->getCOL(), static_cast<int>(s));
            EXPECT_EQ(x->getKVDefautlPos(), engine::Vec2(405 + 90 * s, 912.5f));
        }
        // Has to come before the loop below, because seen[x] adds a missing card with a count of 0
        // and would bring the size up to 52 anyway.
        EXPECT_EQ(seen.size(), 52u);
        for (KVCard* x : scene->mVec52Cards) {
            EXPECT_EQ(seen[x], 1) << "card " << x->getIndex();
            EXPECT_EQ(x->getPosition(), x->getKVDefautlPos()) << "card " << x->getIndex();
            EXPECT_EQ(x->getLocalZOrder(), x->getKVDefautlZOrder()) << "card " << x->getIndex();
        }
    }

    // Plays the suggested move the way a player would: free-cell cards by a tap, column
    // cards by a drag to the suggested place.
    void followHint() {
        KVCard* x = scene->mHintCard;
        if (!x || scene->mHintToState < 0) return;
        // A tap names no target, so the scene picks the place by its own rule and may choose
        // another than the suggested one.
        if (x->getCARD_STATE() == KVCard::STATE_WASTE) {
            host->tap(at(x));
            return;
        }
        const int t = scene->mHintToIndex;
        const engine::Vec2 to = scene->mHintToState == KVCard::STATE_FOUNDATION ? goalPoint(t)
                                : scene->mHintToState == KVCard::STATE_WASTE    ? cellPoint(t)
                                                                                : dropPoint(t);
        host->drag(at(x), to, 0.1);
    }

    KVCard* randomMovable(std::mt19937& rng) {
        std::vector<KVCard*> movable;
        // Unshaded means part of a movable run. Face-down cards are unshaded as well, but the
        // deals leave none.
        for (auto& column : scene->mVec7Cols)
            for (KVCard* x : column)
                if (!x->getEnableShadown()) movable.push_back(x);
        if (movable.empty()) return nullptr;
        return movable[rng() % movable.size()];
    }
};

TEST_P(RandomPlay, KeepsThePilesConsistentAndUndoesBackToTheDeal) {
    makeHost(GetParam());
    start();
    // Odd seeds switch to the random deal; even ones keep the winning deal a fresh table starts
    // with.
    if (GetParam() % 2) {
        scene->onStartRandomDeal();
        host->advance(1);
    }
    const std::string dealt = tableText();
    std::mt19937 rng(GetParam());
    int step = 0;
    for (; step < 200 && scene->mPlaying; ++step) {
        // Out of 20: 6 column taps, 4 drags, 2 free-cell taps, 1 foundation touch, 5 suggested
        // moves and 2 button taps. Of ten drags, 8 aim at a column, 1 at a foundation and 1 at a
        // cell.
        const unsigned kind = rng() % 20;
        if (kind < 6) {
            if (KVCard* x = randomMovable(rng)) host->tap(at(x));
        } else if (kind < 10) {
            KVCard* x = randomMovable(rng);
            const unsigned where = rng() % 10;
            const engine::Vec2 to = where < 8   ? dropPoint(where)
                                    : where < 9 ? goalPoint(rng() % 4)
                                                : cellPoint(rng() % 4);
            if (x) host->drag(at(x), to, 0.1);
        } else if (kind < 12) {
            if (!cells().empty()) host->tap(at(cells()[rng() % cells().size()]));
        } else if (kind < 13) {
            host->tap(goalPoint(rng() % 4));
        } else if (kind < 18) {
            followHint();
        } else if (kind < 19) {
            host->tap({550, 50});
        } else {
            host->tap({650, 50});
        }
        // The check compares positions with homes, so slides have to finish first.
        host->advance(0.3);
        expectConsistent(step);
        // An ASSERT in expectConsistent only leaves that helper, so failures are asked for here;
        // stopping at once keeps the reported step next to the move that caused it.
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
    // Without a recorded move the way back to the deal would prove nothing.
    EXPECT_GT(scene->mVecUndo.size(), 0u);
    while (!scene->mVecUndo.empty() && scene->mPlaying) {
        host->tap({650, 50});
        host->advance(0.3);
        expectConsistent(step++);
        if (HasNonfatalFailure()) return;
    }
    EXPECT_EQ(tableText(), dealt);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay,
                         ::testing::Values(11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u));

}  // namespace
