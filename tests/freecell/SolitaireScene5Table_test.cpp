// Table model, the movable-run shading and both deals.
#include <algorithm>
#include <set>

#include "FreeCellFixture.h"

using namespace freecelltest;

namespace {

// Checks the shading that marks which column cards can move, the clearing of the table, and both
// deals. A ShadeCase gives one column and the flags expected from its bottom card up; a face-up
// card that is shaded lies outside the movable run. The deal tests step through time, because the
// cards have their homes while they are still flying there. split4VecCardDeal, which sorts cards
// into suit piles, and getRandom4VecCard, which draws from the end of one, are also tested on
// their own.
struct ShadeCase {
    const char* name;
    std::string column;
    std::vector<bool> shaded;  // bottom first
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }

class Shading : public FreeCellFixture, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(Shading, MarksTheMovableRunOnly) {
    const ShadeCase& c = GetParam();
    start(Stored{.cols = {c.column}});
    ASSERT_EQ(col(0).size(), c.shaded.size());
    for (size_t i = 0; i < c.shaded.size(); ++i)
        EXPECT_EQ(col(0)[i]->getEnableShadown(), c.shaded[i]) << c.name << " card " << i;
}

// The run is read from the top card down and ends at the first pair that does not alternate in
// colour and differ by one. In K♠ Q♥ J♣ 5♥ 10♦ 9♠ the 9♠ fits on the 10♦, but the 10♦ does not fit
// on the 5♥, so the lower four are shaded although K♠ Q♥ J♣ is in order by itself.
INSTANTIATE_TEST_SUITE_P(
    Runs, Shading,
    ::testing::Values(
        ShadeCase{
            "alternating descending run",
            openCol({card(13, 'S'), card(12, 'H'), card(11, 'C'), card(10, 'D'), card(9, 'S')}),
            {false, false, false, false, false}},
        ShadeCase{"a 5 of hearts breaks the run",
                  openCol({card(13, 'S'), card(12, 'H'), card(11, 'C'), card(5, 'H'), card(10, 'D'),
                           card(9, 'S')}),
                  {true, true, true, true, false, false}},
        ShadeCase{"same colour stops the run",
                  openCol({card(9, 'H'), card(8, 'D'), card(7, 'S')}),
                  {true, false, false}},
        ShadeCase{"rank gap stops the run", openCol({card(9, 'H'), card(7, 'S')}), {true, false}},
        ShadeCase{"single card", openCol({card(4, 'D')}), {false}},
        ShadeCase{"face-down card is never shaded",
                  std::to_string(card(12, 'S')) + ":0," + openCol({card(3, 'H'), card(2, 'S')}),
                  {false, false, false}}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !isalnum(ch); }, '_');
        return n;
    });

using Table = FreeCellFixture;

TEST_F(Table, ResetKeepsThePilesAndClearsThem) {
    start(Stored{.goals = {"1"}, .cells = list({card(5, 'H')}), .cols = {openCol({card(9, 'C')})}});
    scene->onReset();
    // Reset empties the piles but keeps the 8 columns and 4 foundations themselves, so they can
    // still be indexed by number.
    ASSERT_EQ(scene->mVec7Cols.size(), 8u);
    ASSERT_EQ(scene->mVecGoals.size(), 4u);
    for (auto& c : scene->mVec7Cols) EXPECT_TRUE(c.empty());
    for (auto& g : scene->mVecGoals) EXPECT_TRUE(g.empty());
    EXPECT_TRUE(cells().empty());
    EXPECT_TRUE(scene->mVecUndo.empty());
    EXPECT_FALSE(scene->mPlaying);
    for (KVCard* c : scene->mVec52Cards) {
        EXPECT_EQ(c->getCARD_STATE(), KVCard::STATE_NONE);
        EXPECT_EQ(c->getCOL(), -1);
        EXPECT_EQ(c->getPosition(), scene->parkedCardPos());
        EXPECT_FALSE(c->IsOpen());
    }
}

TEST_F(Table, ShadingOutsideTheColumnsChangesNothing) {
    start(Stored{.cols = {openCol({card(9, 'H'), card(9, 'S')})}});
    // Columns run from 0 to 7, so 8 and -1 are the first numbers past either end; both must be
    // ignored and not used as an index.
    scene->updateColorCardsAtCol(8);
    scene->updateColorCardsAtCol(-1);
    EXPECT_TRUE(col(0)[0]->getEnableShadown());
    EXPECT_FALSE(col(0)[1]->getEnableShadown());
}

class Deals : public FreeCellFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Deals, PlaceAllCardsFaceUpSevenSevenSevenSevenSixSixSixSix) {
    const bool winning = GetParam();
    start();
    if (winning)
        scene->onStartWinDeal();
    else
        scene->onStartRandomDeal();
    const auto logged = host->logLines();
    const std::string line = winning ? "mVec52Cards.size : 52" : "mVec52Cards.size ran : 52";
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& l) {
        return l.find(line) != std::string::npos;
    }));
    EXPECT_TRUE(scene->mPlaying);

    // The last row starts 0.35 s after the deal and lands 0.3 s later.
    host->advance(0.6);
    // At 0.6 s the last row is still flying, as it lands at 0.35 + 0.3 = 0.65 s; the next 0.1 s
    // takes the clock past that.
    EXPECT_NE(col(0)[6]->getPosition(), col(0)[6]->getKVDefautlPos());
    host->advance(0.1);

    std::set<KVCard*> seen;
    const size_t counts[] = {7, 7, 7, 7, 6, 6, 6, 6};
    // k runs on across the columns, so a card's order is its place in the whole table: column 1
    // starts at 7 and column 4 at 28.
    int k = 0;
    for (int c = 0; c < 8; ++c) {
        ASSERT_EQ(col(c).size(), counts[c]) << "column " << c;
        for (int r = 0; r < static_cast<int>(counts[c]); ++r, ++k) {
            KVCard* x = col(c)[r];
            seen.insert(x);
            EXPECT_TRUE(x->IsOpen());
            EXPECT_EQ(x->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN);
            EXPECT_EQ(x->getCOL(), c);
            EXPECT_EQ(x->getKVDefautlZOrder(), k);
            EXPECT_EQ(x->getKVDefautlPos(), engine::Vec2(45 + 90 * c, 770 - 44 * r));
            EXPECT_EQ(x->getPosition(), x->getKVDefautlPos());
            EXPECT_FLOAT_EQ(x->getScale(), 0.8f);
            EXPECT_EQ(x->getRotation(), 0);
        }
    }
    EXPECT_EQ(seen.size(), 52u);
    // Sorted topmost first.
    EXPECT_EQ(scene->mVec52Cards.front()->getKVDefautlZOrder(), 51);
    // The hint is armed a quarter of a second after the deal.
    EXPECT_EQ(hintOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(BothDeals, Deals, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Winning" : "Random"; });

TEST_F(Table, WinningDealOnAFreshTableStartsWithAKing) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        makeHost(seed);
        start();  // a fresh table deals the "Winning Deal" at once
        // The first two draws go to the list's first two places: a king, then the highest
        // card left in its suit (another king, or the queen of the first king's suit).
        KVCard* first = col(0)[0];
        KVCard* second = col(0)[1];
        EXPECT_EQ(first->getNumCard(), 13) << "seed " << seed;
        if (second->getKindCard() == first->getKindCard()) {
            EXPECT_EQ(second->getNumCard(), 12) << "seed " << seed;
        } else {
            EXPECT_EQ(second->getNumCard(), 13) << "seed " << seed;
        }
        // The host goes next and takes the scene with it, so the pointer is cleared first and
        // cannot be used stale.
        scene = nullptr;
        host.reset();
    }
}

TEST_F(Table, SuitPilesGiveUpTheirLastCardAndCanRunDry) {
    start();
    // Taken by index, 1 to 52, since the deal has left mVec52Cards sorted another way and the suit
    // piles are expected in rising order.
    std::vector<KVCard*> fresh;
    for (int i = 1; i <= 52; ++i) fresh.push_back(byIndex(i));
    auto piles = scene->split4VecCardDeal(fresh);
    for (int s = 0; s < 4; ++s) {
        ASSERT_EQ(piles[s].size(), 13u);
        EXPECT_EQ(piles[s].front()->getIndex(), s * 13 + 1);
        EXPECT_EQ(piles[s].back()->getIndex(), s * 13 + 13);
    }
    // Only hearts left: a draw may miss five times and give nothing.
    int misses = 0;
    for (int round = 0; round < 5; ++round) {
        // Drawing removes cards from the piles, so each round splits them anew.
        auto hearts = scene->split4VecCardDeal(fresh);
        hearts[0].clear();
        hearts[1].clear();
        hearts[2].clear();
        // The last card of a pile is the highest one left, so the hearts come out as 13, 12, 11
        // and on down to 1.
        int expectedRank = 13;
        while (!hearts[3].empty()) {
            KVCard* x = scene->getRandom4VecCard(hearts);
            // Getting no card does not mean that the piles are empty, so the draw is repeated; the
            // loop ends only when the hearts are gone.
            if (!x) {
                ++misses;
                continue;
            }
            EXPECT_EQ(x->getIndex(), card(expectedRank--, 'H'));
        }
        EXPECT_EQ(scene->getRandom4VecCard(hearts), nullptr);
    }
    EXPECT_GT(misses, 0);
}

TEST_F(Table, NewDealEndsACelebration) {
    start();
    scene->runEffectWin();
    host->advance(3);
    ASSERT_TRUE(scene->mWinPicture->isVisible());
    scene->runEffectWin1();  // the circle tints the cards grey and back over 2.5 s
    host->advance(0.5);
    scene->onStartRandomDeal();
    EXPECT_FALSE(scene->mWinPicture->isVisible());
    // Outlasts the 2 s the tint had left when the new deal began, so an effect that survived the
    // deal would show in the checks below.
    host->advance(5);
    EXPECT_FALSE(scene->mWinPicture->isVisible());
    EXPECT_TRUE(scene->mPlaying);
    for (KVCard* c : scene->mVec52Cards) {
        EXPECT_EQ(c->getColor(), engine::Color3B::white()) << "card " << c->getIndex();
        EXPECT_EQ(c->getPosition(), c->getKVDefautlPos()) << "card " << c->getIndex();
    }
}

}  // namespace
