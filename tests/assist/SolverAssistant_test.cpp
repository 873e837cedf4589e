// The solver at the table: the Finish button and the notice that no winning line is left,
// on tables laid through the games' stored keys and built as the menu builds them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Preferences.h"
#include "app/SceneSwitch.h"
#include "assist/SolverAssistant.h"
#include "collection/Games.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/View.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/CardRules.h"
#include "table/KVGameScene.h"

namespace {

using assist::SolverAssistant;

int card(int rank, char suit) {
    const int s = suit == 'S' ? 1 : suit == 'C' ? 2 : suit == 'D' ? 3 : 4;
    return CardRules::indexOf(rank, s);
}

std::string upTo(char suit, int rank) {
    std::string out;
    for (int r = 1; r <= rank; ++r) out += (r > 1 ? "," : "") + std::to_string(card(r, suit));
    return out;
}

std::string faceUp(std::initializer_list<int> cards) {
    std::string out;
    for (int c : cards) out += (out.empty() ? "" : ",") + std::to_string(c) + ":1";
    return out;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "#" : "") + parts[i];
    return out;
}

// A stored game of one mode: its pile texts under the mode's keys.
struct Table {
    const char* game;  // the registry's id
    std::vector<std::pair<const char*, std::string>> piles;
};

// Klondike: every suit home but hearts; the hearts from `heartsHome` + 1 lie in the columns
// face up, one a column, or in the stock.
Table klondike(std::vector<std::string> cols, std::string stock, int heartsHome = 10) {
    cols.resize(7);
    return {
        "klondike",
        {{"kKeyGoals", join({upTo('S', 13), upTo('C', 13), upTo('D', 13), upTo('H', heartsHome)})},
         {"kKeyViewHiden", stock},
         {"kKeyViewShow", ""},
         {"kKey7Cols", join(cols)}}};
}

// FreeCell: every suit home but hearts, the rest of the hearts one a column.
Table freeCell(int heartsHome) {
    std::vector<std::string> cols(8);
    for (int r = heartsHome + 1, c = 0; r <= 13; ++r, ++c) cols[size_t(c)] = faceUp({card(r, 'H')});
    return {"freecell",
            {{"kKeyGoalsFreecell",
              join({upTo('S', 13), upTo('C', 13), upTo('D', 13), upTo('H', heartsHome)})},
             {"kKeyViewHidenFreecell", ""},
             {"kKeyViewShowFreecell", ""},
             {"kKey7ColsFreecell", join(cols)}}};
}

// Klondike with no move at all: every card in the columns, face down under seven red tops
// (no ace, no two of them stack, no empty column), nothing in the stock or at home.
Table noMoveLeft() {
    const int tops[] = {card(7, 'H'), card(7, 'D'), card(5, 'H'), card(5, 'D'),
                        card(3, 'H'), card(3, 'D'), card(9, 'H')};
    std::vector<int> rest;
    for (int c = 1; c <= 52; ++c)
        if (std::find(std::begin(tops), std::end(tops), c) == std::end(tops)) rest.push_back(c);
    std::vector<std::string> cols(7);
    for (size_t i = 0; i < rest.size(); ++i) {
        std::string& col = cols[i % 7];
        col += (col.empty() ? "" : ",") + std::to_string(rest[i]) + ":0";
    }
    for (size_t c = 0; c < 7; ++c) cols[c] += "," + std::to_string(tops[c]) + ":1";
    return {"klondike",
            {{"kKeyGoals", "###"},
             {"kKeyViewHiden", ""},
             {"kKeyViewShow", ""},
             {"kKey7Cols", join(cols)}}};
}

class Assistant : public ::testing::Test {
public:
    void TearDown() override {
        scene = nullptr;
        host.reset();
    }

    KVGameScene* open(const Table& table, bool finishOn = true, bool noticeOn = true) {
        HeadlessHost::Options options;
        options.seed = 7;
        scene = nullptr;
        host.reset();  // one host at a time
        host = std::make_unique<HeadlessHost>(options);
        engine::SettingsStore& s = engine::Director::getInstance().getSettings();
        const GameInfo* game = gameWithId(table.game);
        EXPECT_NE(game, nullptr);
        const std::string suffix = game->keySuffix;
        s.setBoolForKey("kKeyPlaying" + suffix, true);
        for (const auto& [key, text] : table.piles) s.setStringForKey(key, text);
        s.setBoolForKey(Preferences::kKeyFinishButton, finishOn);
        s.setBoolForKey(Preferences::kKeyNoWinningLineNotice, noticeOn);
        auto built = game->make();
        scene = built.get();
        EXPECT_TRUE(switchToScene(std::move(built)));
        return scene;
    }

    SolverAssistant& assistant() { return *static_cast<SolverAssistant*>(scene->assistant()); }
    nlohmann::json dump() {
        nlohmann::json out;
        scene->describe(out);
        return out;
    }
    // Frames until the assistant has answered (at most `seconds`).
    void settle(double seconds = 3) {
        for (int i = 0;
             i < int(seconds * 60) && assistant().answer() == SolverAssistant::Answer::Working; ++i)
            host->step();
        host->advance(1);  // and the settling frames after it
    }
    void tapFinish() {
        const nlohmann::json at = dump()["finish"];
        ASSERT_TRUE(at.is_object());
        const engine::View* view = engine::Director::getInstance().getOpenGLView();
        host->tap(view->windowToDesign({at["x"].get<float>(), at["y"].get<float>()}));
    }

    std::unique_ptr<HeadlessHost> host;
    KVGameScene* scene = nullptr;
};

TEST_F(Assistant, AnswersEachKindOfTable) {
    const int kJh = card(11, 'H'), kQh = card(12, 'H'), kKh = card(13, 'H');
    struct Case {
        const char* name;
        Table table;
        const char* answer;
        bool finish;
        bool notice;
    };
    const Table stuck = noMoveLeft();
    const Case cases[] = {
        {"klondike, everything in sight",
         klondike({faceUp({kJh}), faceUp({kQh}), faceUp({kKh})}, ""), "won", true, false},
        {"klondike, a card still in the stock",
         klondike({faceUp({kQh}), faceUp({kKh})}, std::to_string(kJh)), "won", false, false},
        {"klondike, a face-down card",
         klondike({std::to_string(kJh) + ":0," + std::to_string(kKh) + ":1", faceUp({kQh})}, ""),
         "won", false, false},
        {"klondike, no winning line", stuck, "lost", false, true},
        {"free cell", freeCell(5), "won", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.table);
        settle();
        const nlohmann::json d = dump();
        EXPECT_EQ(d["solver"], c.answer) << d["piles"];
        EXPECT_EQ(d["finish"].is_object(), c.finish);
        // With no earlier table on record the way back is unknown: the first sentence alone.
        const std::vector<std::string> toasts = d["toasts"];
        EXPECT_EQ(toasts, c.notice ? std::vector<std::string>{"No winning line from here."}
                                   : std::vector<std::string>{});
    }
}

TEST_F(Assistant, FinishPlaysTheLineAsMovesAndEndsInTheWin) {
    open(klondike({faceUp({card(11, 'H')}), faceUp({card(12, 'H')}), faceUp({card(13, 'H')})}, ""));
    settle();
    const int moves = scene->getMoves(), score = scene->getScore();
    tapFinish();
    host->advance(3);
    EXPECT_FALSE(scene->isPlaying()) << "the game is won";
    EXPECT_EQ(scene->getMoves(), moves + 3);
    EXPECT_EQ(scene->getScore(), score + 15) << "each card home scores as a player's move";
    EXPECT_EQ(scene->mVecUndo.size(), 3u) << "each move recorded";
    host->advance(5);
    EXPECT_TRUE(scene->mWinPicture->isVisible()) << "the celebration";
}

TEST_F(Assistant, ATouchStopsTheFinishAndItsMovesUndo) {
    open(freeCell(5));  // eight hearts to send home
    settle();
    tapFinish();
    host->advance(0.3);
    host->tap({100, 700});  // the finger comes down on the table
    const size_t played = scene->mVecUndo.size();
    EXPECT_GT(played, 0u);
    EXPECT_LT(played, 8u);
    host->advance(1);
    EXPECT_EQ(scene->mVecUndo.size(), played) << "stopped where it was";
    EXPECT_TRUE(scene->isPlaying());

    scene->onUndo();
    EXPECT_EQ(scene->mVecUndo.size(), played - 1);
    settle();
    EXPECT_TRUE(dump()["finish"].is_object()) << "the shorter line is known again";
}

TEST_F(Assistant, SettingsTurnEachOff) {
    open(freeCell(10), /*finishOn=*/false);
    settle();
    EXPECT_TRUE(dump()["finish"].is_null());

    const Table stuck = noMoveLeft();
    open(stuck, true, /*noticeOn=*/false);
    settle();
    EXPECT_TRUE(dump()["toasts"].empty());

    open(stuck, false, false);
    settle();
    EXPECT_EQ(dump()["solver"], "unknown") << "nothing asked, nothing searched";
}

TEST_F(Assistant, NothingRunsOnceTheTableHasItsAnswer) {
    open(freeCell(5));
    settle();
    EXPECT_FALSE(assistant().busy());
}

}  // namespace
