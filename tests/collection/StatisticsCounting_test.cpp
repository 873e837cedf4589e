// What the statistics count, in every mode of the registry, as a player meets it: moves,
// wins, the deal buttons and their keys, Back, the background, closing and starting again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneSwitch.h"
#include "collection/AppDelegate.h"
#include "collection/Games.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "hosts/headless/HeadlessHost.h"
#include "spider/SpiderVariant.h"
#include "table/KVGameScene.h"
#include "table/StatisticsStore.h"

namespace {

using Button = PXBaseScene::FrameButton;
using GameStatistics::DealCounts;
using GameStatistics::ModeStatistics;

// Writes a run of cards of one suit as comma-separated numbers, each followed by flag. A card's
// number is (suit - 1) * 13 + rank, so suit 4 with rank 13 is 52. The run goes up or down as from
// and to say, both ends included: suit 2 from 1 to 3 gives "14,15,16", and suit 1 from 13 to 11
// with ":1" gives "13:1,12:1,11:1".
std::string indices(int suit, int from, int to, const char* flag) {
    std::string out;
    for (int rank = from; from <= to ? rank <= to : rank >= to; rank += from <= to ? 1 : -1) {
        if (!out.empty()) out += ',';
        out += std::to_string((suit - 1) * 13 + rank) + flag;
    }
    return out;
}

// Every card home but one, which one tap sends home: the stored keys of such a game.
std::map<std::string, std::string> oneTapFromAWin(const GameInfo& game) {
    const std::string sfx = game.keySuffix;
    std::map<std::string, std::string> keys = {{"kKeyPlaying" + sfx, "1"},
                                               {"kKeyScore" + sfx, "120"},
                                               {"kKeyMove" + sfx, "70"},
                                               {"kKeyTime" + sfx, "300"}};
    const std::string id = game.id;
    // Three suits are complete and the fourth stops at its queen, number 51, which leaves the
    // king, 52, alone in a column. Fields are split by '#': six marks give Klondike's seven
    // columns with the king in the third, seven marks give Free Cell's eight with the king in the
    // first.
    if (id == "klondike" || id == "freecell") {
        keys["kKeyGoals" + sfx] = indices(1, 1, 13, "") + "#" + indices(2, 1, 13, "") + "#" +
                                  indices(3, 1, 13, "") + "#" + indices(4, 1, 12, "");
        keys["kKeyViewHiden" + sfx] = "";
        keys["kKeyViewShow" + sfx] = "";
        keys["kKeyUndo" + sfx] = "";
        keys["kKey7Cols" + sfx] = id == "klondike" ? "##52:1####" : "52:1#######";
        return keys;
    }
    // Any id not named so far is laid out as four-suit Spider, so a mode with other rules added to
    // the registry needs a branch of its own above this.
    const SpiderVariant& v = id == "spider1"   ? spider::kOneSuit
                             : id == "spider2" ? spider::kTwoSuits
                                               : spider::kFourSuits;
    std::string goals;
    // Seven of the eight runs are already home, each written from king down to ace, and the mark
    // after the seventh leaves the eighth place empty.
    for (int f = 0; f < 7; ++f) goals += indices(v.suits[size_t(f)], 13, 1, "") + "#";
    keys["kKeyGoals" + sfx] = goals;
    keys["kKeyViewHiden" + sfx] = "####";
    const int last = v.suits[7];
    // The eighth run is split: king to two in the first column, the ace alone in the second, so
    // moving the ace onto the two completes it. One mark and then eight more make ten columns, the
    // last eight empty.
    keys["kKey7Cols" + sfx] =
        indices(last, 13, 2, ":1") + "#" + indices(last, 1, 1, ":1") + "########";
    return keys;
}

// Each test runs once for each mode. mDir outlives a single session, so start() called again opens
// the same store, while clearing mDir first gives the next session an empty one.
class StatisticsCounting : public ::testing::TestWithParam<const GameInfo*> {
public:
    void SetUp() override { start(); }
    void TearDown() override {
        // The host goes first because its store lies in the directory removed next.
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    // A session of the program on this test's store, opening the mode.
    void start() {
        if (mDir.empty()) {
            // The process id keeps test processes running side by side apart, and the counter
            // keeps apart the sessions of one process.
            static int sessions = 0;
            mDir =
                (std::filesystem::temp_directory_path() /
                 ("lumorra-stats-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions)))
                    .string();
            std::filesystem::create_directories(mDir);
        }
        HeadlessHost::Options options;
        options.storePath = (std::filesystem::path(mDir) / "store.sqlite3").string();
        options.seed = 11;
        // The old host was launched with a reference to the old app, so it has to be gone before
        // app is replaced on the next line.
        host.reset();
        app = std::make_unique<AppDelegate>();
        host = std::make_unique<HeadlessHost>(options);
        ASSERT_TRUE(host->launch(*app));
        open();
    }
    void open() {
        ASSERT_TRUE(switchToScene(GetParam()->make()));
        host->advance(2);
        scene = dynamic_cast<KVGameScene*>(engine::Director::getInstance().getRunningScene());
        ASSERT_NE(scene, nullptr);
    }
    // Closing the window: saved as going to the background is, then the program ends.
    void closeAndStartAgain() {
        host->background();
        start();
    }
    void store(const std::map<std::string, std::string>& keys) {
        for (const auto& [key, value] : keys) host->settings().setStringForKey(key, value);
        host->settings().flush();
    }
    ModeStatistics figures() {
        // Reads the figures back from the settings rather than from the scene, so a count that was
        // never written there doesn't pass.
        return StatisticsStore::read(host->settings(), GetParam()->keySuffix);
    }

    // One real move: the stock when there is one to turn, else a column's top card.
    void move() {
        // The move count is taken before the tap and must have grown after it. A tap that does
        // nothing therefore fails here, instead of showing up later as a wrong statistic.
        const int moves = scene->getMoves();
        KVCard* target = nullptr;
        for (KVPile* pile : scene->tablePiles()) {
            if (pile->getRole() == KVPile::Role::Stock && !pile->empty())
                target = pile->cards().back();
        }
        for (KVPile* pile : scene->tablePiles()) {
            if (!target && pile->getRole() == KVPile::Role::Column && !pile->empty())
                target = pile->cards().back();
        }
        ASSERT_NE(target, nullptr);
        host->tap(target->getKVWorldPos());
        host->advance(1);
        ASSERT_GT(scene->getMoves(), moves) << "the tap made no move";
    }
    // Lays out a game one tap from a win, as a previous session stored it, and opens it.
    void openOneTapFromAWin(const std::map<std::string, std::string>& extra = {}) {
        store(oneTapFromAWin(*GetParam()));
        // Stored second, so a key given in extra replaces the same key of the layout.
        store(extra);
        open();
    }
    void tapTheWinningCard() {
        // Basic Mode's and Free Cell's lone king, or Spider's lone ace.
        KVCard* card = nullptr;
        for (KVPile* pile : scene->tablePiles()) {
            if (pile->getRole() == KVPile::Role::Column && pile->size() == 1)
                card = pile->cards().back();
        }
        ASSERT_NE(card, nullptr);
        host->tap(card->getKVWorldPos());
        host->advance(1.5);
        ASSERT_FALSE(scene->isPlaying()) << "no win";
    }
    void press(Button button) {
        // What a button's key does: the button pressed as a tap would.
        ASSERT_TRUE(scene->pressButton(button));
        host->advance(2);
        // After Back the running scene is no game, so the cast leaves scene null. open() or
        // closeAndStartAgain() has to come before scene is used again.
        scene = dynamic_cast<KVGameScene*>(engine::Director::getInstance().getRunningScene());
    }

    std::string mDir;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<HeadlessHost> host;
    KVGameScene* scene = nullptr;
};

ModeStatistics counts(int played, int won, int lost, int streak, DealCounts winning,
                      DealCounts random) {
    ModeStatistics m;
    m.played = played;
    m.won = won;
    m.lost = lost;
    m.streak = streak;
    // The best streak is worked out, not passed in: a win that was followed by a loss still leaves
    // 1. That is enough for up to one win, which is all these tests expect; a longer streak since
    // broken would need its own value.
    m.bestStreak = std::max(streak, won > 0 ? 1 : 0);
    m.winningDeal = winning;
    m.randomDeal = random;
    return m;
}

// Compares the counts only. Best time, best score and fewest moves are left out, and the tests
// that care check them separately.
void expectCounts(const ModeStatistics& got, const ModeStatistics& want) {
    EXPECT_EQ(got.played, want.played);
    EXPECT_EQ(got.won, want.won);
    EXPECT_EQ(got.lost, want.lost);
    EXPECT_EQ(got.streak, want.streak);
    EXPECT_EQ(got.bestStreak, want.bestStreak);
    EXPECT_EQ(got.winningDeal, want.winningDeal);
    EXPECT_EQ(got.randomDeal, want.randomDeal);
}

TEST_P(StatisticsCounting, ADealCountsFromItsFirstMoveAndALossOnlyByADealButtonOrKey) {
    struct Case {
        const char* name;
        std::function<void(StatisticsCounting&)> act;
        ModeStatistics expected;
    };
    // The first entry deals a "Winning Deal" by itself.
    const Case cases[] = {
        {"untouched, replaced by Random Deal", [](auto& t) { t.press(Button::RandomDeal); },
         counts(0, 0, 0, 0, {}, {})},
        {"one move", [](auto& t) { t.move(); }, counts(1, 0, 0, 0, {1, 0}, {})},
        {"moves, then Random Deal tapped",
         [](auto& t) {
             t.move();
             t.move();
             t.host->tap({210, 50});
             t.host->advance(2);
         },
         counts(1, 0, 1, 0, {1, 0}, {})},
        {"a move, then Winning Deal tapped",
         [](auto& t) {
             t.move();
             t.host->tap({405, 50});
             t.host->advance(2);
         },
         counts(1, 0, 1, 0, {1, 0}, {})},
        {"a move, then N",
         [](auto& t) {
             t.move();
             t.press(Button::RandomDeal);
         },
         counts(1, 0, 1, 0, {1, 0}, {})},
        {"a move, then W, a move, then W",
         [](auto& t) {
             // Each deal counts at its own first move, and the W after it settles it as lost, so
             // two rounds give two played and two lost, all under the winning deals.
             t.move();
             t.press(Button::WinningDeal);
             t.move();
             t.press(Button::WinningDeal);
         },
         counts(2, 0, 2, 0, {2, 0}, {})},
        {"Random Deal, a move, Back, the mode again, Random Deal",
         [](auto& t) {
             t.press(Button::RandomDeal);
             t.move();
             t.press(Button::Back);
             t.open();
             t.press(Button::RandomDeal);
         },
         counts(1, 0, 1, 0, {}, {1, 0})},
        {"a move, the background and back, a move",
         [](auto& t) {
             t.move();
             t.host->background();
             t.host->foreground();
             t.host->advance(1);
             t.move();
         },
         counts(1, 0, 0, 0, {1, 0}, {})},
        {"a move, closed, started again, a move, then N",
         [](auto& t) {
             t.move();
             t.closeAndStartAgain();
             t.move();
             t.press(Button::RandomDeal);
         },
         counts(1, 0, 1, 0, {1, 0}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store. TearDown() still needs the old path to remove its
        // directory, so mDir is cleared only afterwards, and start() then makes a new one.
        TearDown();
        mDir.clear();
        start();
        c.act(*this);
        expectCounts(figures(), c.expected);
        EXPECT_FALSE(figures().bestSeconds);
    }
}

TEST_P(StatisticsCounting, AWinCountsOnceWithItsTimeScoreAndMoves) {
    // A game of an earlier session, counted as played and begun by "Random Deal".
    const std::string sfx = GetParam()->keySuffix;
    // The saved game has the same number as the counts, 4, so it is the one already counted. The
    // win must leave played at 3, which is then 1 won and 2 lost, and raise the wins of the random
    // deals from 0 to 1.
    openOneTapFromAWin({{"kKeyStatsGame" + sfx, "4:1:1"},
                        {"kKeyStatsSaved" + sfx, "4"},
                        {"kKeyStatsPlayed" + sfx, "3"},
                        {"kKeyStatsLost" + sfx, "2"},
                        {"kKeyStatsRandomPlayed" + sfx, "1"}});
    tapTheWinningCard();
    // Taken before Undo and the new deal below, which can change what the scene reports.
    const int seconds = scene->getSeconds(), score = scene->getScore(), moves = scene->getMoves();
    ModeStatistics want = counts(3, 1, 2, 1, {}, {1, 1});
    expectCounts(figures(), want);
    EXPECT_EQ(figures().bestSeconds, seconds);
    EXPECT_EQ(figures().bestScore, score);
    EXPECT_EQ(figures().fewestMoves, moves);

    // Undo after the win, the background, Back: none wins it again or loses it.
    press(Button::Undo);
    host->background();
    host->foreground();
    host->advance(2);
    press(Button::RandomDeal);
    expectCounts(figures(), want);
}

TEST_P(StatisticsCounting, AGameRestoredAfterARestartIsWonAsTheSameGame) {
    openOneTapFromAWin();  // a store kept before statistics: a game of unknown origin
    press(Button::Back);
    closeAndStartAgain();
    tapTheWinningCard();
    // With no record of how the game was dealt, the win goes into the totals but into neither kind
    // of deal.
    expectCounts(figures(), counts(1, 1, 0, 1, {}, {}));
    closeAndStartAgain();  // the won game was stored as over: a new deal, nothing counted
    press(Button::RandomDeal);
    expectCounts(figures(), counts(1, 1, 0, 1, {}, {}));
}

TEST_P(StatisticsCounting, ASavedGameTheCountsAlreadySettledCountsNothing) {
    // The saved game is number 4, the counts are at game 5: 4 was replaced and lost, and the
    // program ended before game 5 was saved.
    const std::string sfx = GetParam()->keySuffix;
    openOneTapFromAWin({{"kKeyStatsGame" + sfx, "5:2:0"},
                        {"kKeyStatsSaved" + sfx, "4"},
                        {"kKeyStatsPlayed" + sfx, "1"},
                        {"kKeyStatsLost" + sfx, "1"},
                        {"kKeyStatsWinningPlayed" + sfx, "1"}});
    tapTheWinningCard();
    // The store already holds this game as played and lost. Counting the win too would settle one
    // game twice.
    expectCounts(figures(), counts(1, 0, 1, 0, {1, 0}, {}));
}

TEST_P(StatisticsCounting, DamagedFiguresReadAsZeroAndCountOnFromThere) {
    const std::string sfx = GetParam()->keySuffix;
    // A word, a negative number and a malformed record are each read as zero. After one move and a
    // new deal the losses are therefore 0 + 1 = 1, not -7 + 1 = -6, and the log names the damaged
    // key.
    store({{"kKeyStatsPlayed" + sfx, "many"},
           {"kKeyStatsLost" + sfx, "-7"},
           {"kKeyStatsGame" + sfx, "garbage"}});
    open();
    move();
    press(Button::RandomDeal);
    expectCounts(figures(), counts(1, 0, 1, 0, {1, 0}, {}));
    EXPECT_TRUE(host->hasLogLine("kKeyStatsPlayed" + sfx));
}

// Hands out pointers to the registry's entries, so games() has to refer to a table that outlives
// this call; entries of a temporary would be gone before the tests run.
std::vector<const GameInfo*> everyGame() {
    std::vector<const GameInfo*> out;
    for (const GameInfo& g : games()) out.push_back(&g);
    return out;
}

// The mode's id becomes part of the test name, so ids have to be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(EveryMode, StatisticsCounting, ::testing::ValuesIn(everyGame()),
                         [](const auto& info) { return std::string(info.param->id); });

}  // namespace
