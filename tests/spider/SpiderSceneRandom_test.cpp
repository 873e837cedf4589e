/*
 * Plays long pseudo-random games through real taps and drags, checks the whole table as it goes,
 * then undoes everything and compares the result with the deal. play() drives this: it makes a
 * host, deals from the seed, keeps a snapshot() and calls expectConsistent() after the steps and
 * undos. The assertions there are fatal but leave only the function they stand in, so each caller
 * asks HasFatalFailure() before going on.
 */
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "app/Common.h"
#include "tests/spider/SpiderFixture.h"

using namespace spidertest;

namespace {

// The piles hold card pointers, so equality asks for the very same cards in the same order and
// tells twins from the two decks apart. The flags in open run column by column. Score and moves
// are left out, since undoing does not restore them.
struct Table {
    std::vector<KVPile> cols, stock, goals;
    std::vector<bool> open;
    bool operator==(const Table&) const = default;
};

Table snapshot(SpiderScene* s) {
    Table t{s->mVec7Cols, s->mVecViewHiden, s->mVecGoals, {}};
    for (const auto& column : s->mVec7Cols) {
        for (KVCard* card : column) t.open.push_back(card->IsOpen());
    }
    return t;
}

// What must hold whenever the table has settled, whatever was played.
void expectConsistent(SpiderScene* s) {
    ASSERT_EQ(s->pileFault(), "");
    std::set<KVCard*> seen;
    for (int c = 0; c < 10; ++c) {
        const auto& column = s->mVec7Cols[c];
        bool faceUpSeen = false;
        for (KVCard* card : column) {
            ASSERT_TRUE(seen.insert(card).second) << "card in two piles";
            const bool up = card->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
            ASSERT_TRUE(up || card->getCARD_STATE() == KVCard::STATE_COLUMN_CLOSED);
            ASSERT_EQ(card->getCOL(), c);
            ASSERT_EQ(card->IsOpen(), up);
            ASSERT_FALSE(faceUpSeen && !up) << "face-down card above a face-up one";
            faceUpSeen = faceUpSeen || up;
        }
        if (column.empty()) continue;
        ASSERT_EQ(column.back()->getCARD_STATE(), KVCard::STATE_COLUMN_OPEN) << c;
        // Exactly the descending run at the top is undimmed.
        size_t run = 1;
        // Walks down from the top card. In a column 9, 7, 6 the 7 continues the 6 but the 9 does
        // not continue the 7, so run ends at 2. Suits play no part.
        while (run < column.size()) {
            KVCard* lower = column[column.size() - 1 - run];
            KVCard* upper = column[column.size() - run];
            if (lower->getCARD_STATE() != KVCard::STATE_COLUMN_OPEN ||
                upper->getNumCard() != lower->getNumCard() - 1) {
                break;
            }
            ++run;
        }
        for (size_t i = 0; i < column.size(); ++i) {
            // In that column of three, card 0 gives 0 + 2 < 3 and must be dimmed, while cards 1
            // and 2 belong to the run. A face-down card must not be dimmed.
            const bool inRun = i + run >= column.size();
            const bool up = column[i]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN;
            ASSERT_EQ(column[i]->getEnableShadown(), up && !inRun)
                << "column " << c << " card " << i;
        }
    }
    for (int p = 0; p < 5; ++p) {
        const auto& pile = s->mVecViewHiden[p];
        ASSERT_TRUE(pile.empty() || pile.size() == 10u) << p;
        for (KVCard* card : pile) {
            ASSERT_TRUE(seen.insert(card).second);
            ASSERT_EQ(card->getCARD_STATE(), KVCard::STATE_STOCK);
            ASSERT_EQ(card->getCOL(), p);
            ASSERT_FALSE(card->IsOpen());
        }
    }
    for (int f = 0; f < 8; ++f) {
        const auto& goal = s->mVecGoals[f];
        ASSERT_TRUE(goal.empty() || goal.size() == 13u) << f;
        for (KVCard* card : goal) {
            ASSERT_TRUE(seen.insert(card).second);
            ASSERT_EQ(card->getCARD_STATE(), KVCard::STATE_FOUNDATION);
            ASSERT_EQ(card->getCOL(), f);
        }
    }
    // Two decks of 52: no card may be lost between columns, stock and foundations.
    ASSERT_EQ(seen.size(), 104u);
    for (size_t i = 1; i < s->mVec52Cards.size(); ++i) {
        ASSERT_GE(s->mVec52Cards[i - 1]->getKVDefautlZOrder(),
                  s->mVec52Cards[i]->getKVDefautlZOrder());
    }
}

// The game's assets without the particle description: the bursts on every dimming update
// are decoration, and skipping them keeps thousands of frames quick under the sanitizers.
std::string assetsWithoutBursts() {
    namespace fs = std::filesystem;
    const char* real = std::getenv("LUMORRA_ASSETS");
    if (!real) return {};
    const fs::path root = fs::path(::testing::TempDir()) / "spider-assets-no-bursts";
    std::error_code ec;
    // Removes the links left by an earlier call. remove_all does not follow symlinks, so the real
    // assets stay.
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    for (const auto& entry : fs::directory_iterator(real, ec)) {
        if (entry.path().filename() == "particles") continue;
        // The targets are absolute because a relative one would be resolved from the link's own
        // directory. If a directory link cannot be made, a plain one is tried.
        fs::create_directory_symlink(fs::absolute(entry.path()), root / entry.path().filename(),
                                     ec);
        if (ec) fs::create_symlink(fs::absolute(entry.path()), root / entry.path().filename(), ec);
    }
    return root.string();
}

class SpiderRandomPlay : public SpiderFixture,
                         public ::testing::WithParamInterface<const SpiderVariant*> {
protected:
    void freshHost() {
        // The running host owns the scene, so the raw pointer is dropped along with it. The old
        // host also has to go before its asset directory is rebuilt below.
        scene = nullptr;
        host.reset();
        HeadlessHost::Options options;
        options.assetRoot = assetsWithoutBursts();
        host = std::make_unique<HeadlessHost>(options);
    }
    void play(const SpiderVariant& v, unsigned seed, int steps);
};

void SpiderRandomPlay::play(const SpiderVariant& v, unsigned seed, int steps) {
    freshHost();
    // The decorations draw from the generator too, so seed before the scene is built.
    Common::seedRandom(seed);
    start(v);
    // Building the scene has used up some draws; seeding again ties the deal that follows to the
    // seed alone.
    Common::seedRandom(seed);
    scene->onStartRandomDeal();
    host->advance(1.5);
    const Table dealt = snapshot(scene);
    std::mt19937 rng(seed);
    // mt19937 gives the same sequence with every standard library, which the distributions do not
    // promise, so plain remainders keep a seed's choices repeatable.
    auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };

    for (int step = 0; step < steps; ++step) {
        // Each chance applies to what the earlier branches left. With something to undo and a
        // column hint, that makes 8% undo, 46% follow the hint, about 3% tap the stock and 43% try
        // a random card.
        if (chance(8) && !scene->mVecUndo.empty()) {
            pressUndo();
        } else if (chance(50) && scene->mHintToState == KVCard::STATE_COLUMN_OPEN &&
                   scene->mHintCard) {
            // Following the hint makes real progress, up to completed runs.
            KVCard* card = scene->mHintCard;
            host->tap(card == col(card->getCOL()).back() ? at(card) : grip(card));
        } else if (chance(6) || scene->mHintToState == KVCard::STATE_STOCK) {
            for (const auto& pile : scene->mVecViewHiden) {
                if (!pile.empty()) {
                    host->tap(at(pile.back()));
                    break;
                }
            }
        } else {
            // A card of some column's movable run, tapped or dragged somewhere.
            const int c = int(rng() % 10);
            const auto& column = col(c);
            if (column.empty()) continue;
            size_t i = column.size() - 1;
            // Each further card down the run is taken with an even chance. The state has to be
            // tested as well, because a face-down card is undimmed too.
            while (i > 0 && !column[i - 1]->getEnableShadown() &&
                   column[i - 1]->getCARD_STATE() == KVCard::STATE_COLUMN_OPEN && chance(50)) {
                --i;
            }
            KVCard* card = column[i];
            const engine::Vec2 from = i + 1 == column.size() ? at(card) : grip(card);
            // A very long column reaches down to the buttons, which take the touch.
            if (from.y < 120) continue;
            if (chance(70)) {
                host->tap(from);
            } else {
                host->drag(from, dropPoint(int(rng() % 10)), 0.1);
            }
        }
        host->advance(0.4);
        expectConsistent(scene);
        if (HasFatalFailure()) return;
    }

    if (!scene->mPlaying) {
        // Won: there is nothing left to undo.
        for (const auto& goal : scene->mVecGoals) EXPECT_EQ(goal.size(), 13u);
        return;
    }
    // The guard ends the loop should an undo ever fail to shrink the stack.
    for (int guard = 0; !scene->mVecUndo.empty() && guard < 400; ++guard) {
        scene->onUndo();
        // Too short for the cards to land, but piles, states and z-orders must already be right.
        host->advance(0.05);
        expectConsistent(scene);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(snapshot(scene) == dealt);
}

TEST_P(SpiderRandomPlay, TableStaysConsistentAndUndoesBackToTheDeal) {
    // With these seeds the 1-suit game completes several runs.
    for (unsigned seed : {18u, 22u}) {
        SCOPED_TRACE(seed);
        play(*GetParam(), seed, 300);
        if (HasFatalFailure()) return;
    }
}

// Skipping the suffix's first character turns "_spider4" into the test name spider4.
INSTANTIATE_TEST_SUITE_P(Members, SpiderRandomPlay, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param->keySuffix + 1); });

}  // namespace
