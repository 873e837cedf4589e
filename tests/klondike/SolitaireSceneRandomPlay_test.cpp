#include <random>
#include <set>

#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

// Random taps and drags on dealt games; after every step the table must still be one
// consistent position, and undoing every group must bring back the deal.
class RandomPlayTest : public KlondikeFixture {
protected:
    std::string position() {
        return scene->goalsText() + "|" + scene->viewHidenText() + "|" + scene->viewShowText() +
               "|" + scene->sevenColsText();
    }

    // Every card in exactly one pile, its state and column saying which; face-down column
    // cards below face-up ones; faces as the states say. With `settled`, every card also
    // rests at its home place and drawing order.
    void checkTable(bool settled, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(scene->pileFault(), "");
        std::map<const KVCard*, int> count;
        auto expectPile = [&](const CardList& pile, int state, int column) {
            for (size_t i = 0; i < pile.size(); ++i) {
                const KVCard* c = pile[i];
                ++count[c];
                if (state != KVCard::STATE_COLUMN_OPEN) {
                    EXPECT_EQ(c->getCARD_STATE(), state) << c->getNameCard();
                }
                EXPECT_EQ(c->getCOL(), state == KVCard::STATE_WASTE ? int(i) : column)
                    << c->getNameCard();
            }
        };
        for (int c = 0; c < 7; ++c) {
            expectPile(col(c), KVCard::STATE_COLUMN_OPEN, c);
            bool seenOpen = false;
            for (const KVCard* k : col(c)) {
                const bool open = k->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
                EXPECT_TRUE(open || k->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED);
                EXPECT_FALSE(seenOpen && !open) << "face-down card above a face-up one";
                seenOpen = seenOpen || open;
                EXPECT_EQ(k->IsOpen(), open) << k->getNameCard();
            }
            if (!col(c).empty()) {
                EXPECT_TRUE(col(c).back()->IsOpen()) << "column " << c;
            }
        }
        for (int f = 0; f < 4; ++f) expectPile(goal(f), KVCard::STATE_FOUNDATION, f);
        expectPile(scene->mVecViewHiden, KVCard::STATE_STOCK, -1);
        expectPile(scene->mVecViewShow, KVCard::STATE_WASTE, 0);
        EXPECT_LE(scene->mVecViewShow.size(), 3u);
        ASSERT_EQ(count.size(), 52u);
        for (const auto& [c, n] : count) EXPECT_EQ(n, 1) << c->getNameCard();
        for (const KVCard* c : scene->mVecViewShow) EXPECT_TRUE(c->IsOpen());
        if (!settled) return;
        // The card a stock tap pushes back under the stock turns over once the others have
        // slid over it.
        for (const KVCard* c : scene->mVecViewHiden) EXPECT_FALSE(c->IsOpen());
        for (const KVCard* c : scene->mVec52Cards) {
            EXPECT_TRUE(near(c->getPosition(), c->getKVDefautlPos())) << c->getNameCard();
            EXPECT_EQ(c->getLocalZOrder(), c->getKVDefautlZOrder()) << c->getNameCard();
        }
    }

    engine::Vec2 randomCardPoint(std::mt19937& rng) {
        const CardList& all = scene->mVec52Cards;
        const KVCard* c = all[rng() % all.size()];
        std::uniform_real_distribution<float> jitter(-30, 30);
        return at(c) + engine::Vec2(jitter(rng), jitter(rng));
    }

    engine::Vec2 randomTarget(std::mt19937& rng) {
        if (rng() % 4 == 0) return markerPoint(int(rng() % 4));
        return columnDrop(int(rng() % 7));
    }
};

TEST_F(RandomPlayTest, ThousandsOfRandomTouchesKeepTheTableWhole) {
    for (unsigned seed : {3u, 17u, 29u, 404u, 1234u}) {
        SCOPED_TRACE(seed);
        host.reset();
        makeHost({720, 1280}, seed);
        start();
        if (seed % 2) {
            host->tap({210, 50});  // "Random Deal"
            host->advance(1.0);
        }
        checkTable(true, "after the deal");
        const std::string dealt = position();
        std::mt19937 rng(seed);
        for (int stepNo = 0; stepNo < 800 && scene->isPlaying(); ++stepNo) {
            switch (rng() % 6) {
                case 0:
                    host->tap(world(scene->stockPos()));
                    break;
                case 1:
                case 2:
                    host->tap(randomCardPoint(rng));
                    break;
                case 3:
                case 4:
                    host->drag(randomCardPoint(rng), randomTarget(rng), 0.05 * (rng() % 4));
                    break;
                default:
                    host->tap(markerPoint(int(rng() % 4)));
                    break;
            }
            // Often the next touch comes while cards are still flying.
            const bool settle = rng() % 3 == 0;
            host->advance(settle ? 0.6 : 1.0 / 60);
            checkTable(settle, "step " + std::to_string(stepNo));
            if (HasFailure()) return;
        }
        if (!scene->isPlaying()) continue;  // a random win: nothing left to undo
        EXPECT_GT(scene->mVecUndo.size(), 50u);
        while (!scene->mVecUndo.empty()) {
            scene->onUndo();
            checkTable(false, "undo");
            if (HasFailure()) return;
        }
        host->advance(0.6);
        checkTable(true, "after undoing everything");
        EXPECT_EQ(position(), dealt);
    }
}

}  // namespace
}  // namespace klondiketest
