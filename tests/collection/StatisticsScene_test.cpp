/*
 * Checks the statistics screen from the stored figures to what is drawn. The fixture starts a
 * headless host, tests write figures to its settings with StatisticsStore, and open() then
 * switches to the screen, so the figures are in place before it is built. From there the tests
 * read the screen's own dump, tap buttons at the centres the dump lists, or measure the labels and
 * plates in the node tree. A last group checks the number and time formatting, which needs no
 * host.
 */
#include "collection/StatisticsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SceneSwitch.h"
#include "collection/AppDelegate.h"
#include "collection/Games.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/Counters.h"
#include "table/StatisticsStore.h"

namespace {

using engine::Vec2;
using Button = PXBaseScene::FrameButton;

class StatisticsSceneTest : public ::testing::Test {
protected:
    void launch(engine::Size frame = {720, 1280}) {
        HeadlessHost::Options options;
        options.frameSize = frame;
        host = std::make_unique<HeadlessHost>(options);
        ASSERT_TRUE(host->launch(app));
    }
    void open() {
        ASSERT_TRUE(switchToScene(makeStatisticsScene()));
        host->advance(0.1);
        scene = dynamic_cast<StatisticsScene*>(engine::Director::getInstance().getRunningScene());
        ASSERT_NE(scene, nullptr);
    }
    nlohmann::json dump() const {
        nlohmann::json out;
        scene->describe(out);
        return out;
    }
    // The centre of the button `text` the dump lists now.
    Vec2 button(const std::string& text) const {
        // Only the buttons listed at this moment can be found, so the same text may mean another
        // button once the question is open. A missing one records a failure and returns the
        // default position, and the test runs on.
        const nlohmann::json out = dump();
        for (const nlohmann::json& b : out["buttons"]) {
            if (b["text"] == text) return {b["x"].get<float>(), b["y"].get<float>()};
        }
        ADD_FAILURE() << "no button " << text;
        return {};
    }
    std::string runningScene() const {
        auto* s = dynamic_cast<PXBaseScene*>(engine::Director::getInstance().getRunningScene());
        return s ? s->getSceneName() : "";
    }

    AppDelegate app;
    std::unique_ptr<HeadlessHost> host;
    StatisticsScene* scene = nullptr;
};

// Figures that differ from one another, so that a swapped field shows, and that still add up: the
// two kinds of deal sum to the totals, 6 + 4 = 10 played and 3 + 1 = 4 won per seed. Won and lost
// make 9 of those 10, leaving one game per seed undecided.
GameStatistics::ModeStatistics someFigures(int seed) {
    GameStatistics::ModeStatistics s;
    s.played = 10 * seed;
    s.won = 4 * seed;
    s.lost = 5 * seed;
    s.streak = seed;
    s.bestStreak = 2 * seed;
    s.bestSeconds = 100 + seed;
    s.bestScore = 1000 * seed;
    s.fewestMoves = 80 + seed;
    s.winningDeal = {6 * seed, 3 * seed};
    s.randomDeal = {4 * seed, seed};
    return s;
}

TEST_F(StatisticsSceneTest, TheDumpListsEveryModeInMenuOrderWithNullForNoWinYet) {
    launch();
    const auto list = games();
    // The second mode has figures; the others were never played.
    StatisticsStore::write(host->settings(), list[1].keySuffix, someFigures(3));
    open();
    const nlohmann::json out = dump();
    ASSERT_EQ(out["stats"].size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].menuText);
        const nlohmann::json& m = out["stats"][i];
        EXPECT_EQ(m["mode"], list[i].menuText);
        if (i == 1) {
            // The whole object is compared, so a field missing from the dump or added to it fails
            // as well as a wrong value.
            EXPECT_EQ(m, (nlohmann::json{{"mode", list[i].menuText},
                                         {"played", 30},
                                         {"won", 12},
                                         {"lost", 15},
                                         {"streak", 3},
                                         {"bestStreak", 6},
                                         {"bestSeconds", 103},
                                         {"bestScore", 3000},
                                         {"fewestMoves", 83},
                                         {"winningDeal", {{"played", 18}, {"won", 9}}},
                                         {"randomDeal", {{"played", 12}, {"won", 3}}}}));
        } else {
            EXPECT_EQ(m["played"], 0);
            EXPECT_TRUE(m["bestSeconds"].is_null());
            EXPECT_TRUE(m["bestScore"].is_null());
            EXPECT_TRUE(m["fewestMoves"].is_null());
            EXPECT_EQ(m["winningDeal"], (nlohmann::json{{"played", 0}, {"won", 0}}));
        }
    }
    const nlohmann::json& buttons = out["buttons"];
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]["text"], "Back");
    EXPECT_EQ(buttons[1]["text"], "Reset");
    for (const nlohmann::json& b : buttons) EXPECT_EQ(b["opacity"], 255);
}

TEST_F(StatisticsSceneTest, ResetAsksOnceAndOnlyResetZeroes) {
    launch();
    for (const GameInfo& g : games())
        StatisticsStore::write(host->settings(), g.keySuffix, someFigures(2));
    host->settings().flush();
    open();

    // This "Reset" is the screen's own button and only opens the question. While the question is
    // asked the dump lists its buttons instead, so the same lookup then finds the "Reset" that
    // clears the figures.
    host->tap(button("Reset"));
    host->advance(0.1);
    ASSERT_TRUE(scene->isAsking());
    const nlohmann::json asking = dump()["buttons"];
    ASSERT_EQ(asking.size(), 2u);
    EXPECT_EQ(asking[0]["text"], "Cancel");
    EXPECT_EQ(asking[1]["text"], "Reset");
    // The screen's own buttons rest under the question: "Back" does nothing now.
    host->tap({70, 50});
    host->advance(0.1);
    EXPECT_EQ(runningScene(), "StatisticsScene");
    EXPECT_TRUE(scene->isAsking());

    // Cancel, and Escape (the Back key) while asking: nothing is lost.
    host->tap(button("Cancel"));
    host->advance(0.1);
    EXPECT_FALSE(scene->isAsking());
    host->tap(button("Reset"));
    host->advance(0.1);
    // While the question is open the Back key answers it like Cancel and stays on the screen; with
    // no question open, the same key leaves for the menu, as the end of this test shows.
    ASSERT_TRUE(scene->pressButton(Button::Back));
    host->advance(0.1);
    EXPECT_FALSE(scene->isAsking());
    EXPECT_EQ(runningScene(), "StatisticsScene");
    for (const GameInfo& g : games())
        EXPECT_EQ(StatisticsStore::read(host->settings(), g.keySuffix), someFigures(2));

    host->tap(button("Reset"));
    host->advance(0.1);
    host->tap(button("Reset"));  // the question's
    host->advance(0.1);
    EXPECT_FALSE(scene->isAsking());
    // dump() returns by value, so the result needs a name. Looping straight over dump()["stats"]
    // would, before C++23, walk through a temporary that is already destroyed.
    const nlohmann::json after = dump();
    for (const nlohmann::json& m : after["stats"]) {
        EXPECT_EQ(m["played"], 0);
        EXPECT_TRUE(m["bestScore"].is_null());
    }
    for (const GameInfo& g : games()) {
        EXPECT_EQ(StatisticsStore::read(host->settings(), g.keySuffix),
                  GameStatistics::ModeStatistics{});
    }
    EXPECT_EQ(dump()["buttons"][0]["opacity"], 255);

    // Back to the menu, by the key this time.
    ASSERT_TRUE(scene->pressButton(Button::Back));
    host->advance(0.1);
    EXPECT_EQ(runningScene(), "MainMenu");
}

// The box of `node` on the screen, in design units.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0, 0});
    const Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Walks the tree parent first, in child order, and skips a hidden node with everything below it.
// The layout test relies on that order when it expects each plate to lie below the one before.
void collect(const engine::Node* node, std::vector<const engine::Label*>& labels,
             std::vector<const engine::Scale9Sprite*>& plates) {
    if (!node->isVisible()) return;
    if (auto* l = dynamic_cast<const engine::Label*>(node)) labels.push_back(l);
    if (auto* p = dynamic_cast<const engine::Scale9Sprite*>(node)) plates.push_back(p);
    for (const engine::Node* child : node->getChildren()) collect(child, labels, plates);
}

TEST_F(StatisticsSceneTest, FitsEveryShapeFromWideToTallWithTheLargestFigures) {
    for (engine::Size frame :
         {engine::Size{400, 640}, engine::Size{360, 640}, engine::Size{411, 846},
          engine::Size{1080, 2160}, engine::Size{1080, 2376}}) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        launch(frame);
        GameStatistics::ModeStatistics most;
        most.played = most.won = most.lost = most.streak = most.bestStreak = Counters::kMax;
        most.bestSeconds = most.bestScore = most.fewestMoves = Counters::kMax;
        most.winningDeal = most.randomDeal = {Counters::kMax, Counters::kMax};
        for (const GameInfo& g : games())
            StatisticsStore::write(host->settings(), g.keySuffix, most);
        open();

        std::vector<const engine::Label*> labels;
        std::vector<const engine::Scale9Sprite*> plates;
        for (const engine::Node* child : scene->getChildren()) {
            // The buttons are left out because they carry labels of their own, which would break
            // the rule that everything collected lies above buttonsTop.
            if (!dynamic_cast<const engine::Button*>(child)) collect(child, labels, plates);
        }
        float buttonsTop = 0;
        for (const engine::Node* child : scene->getChildren()) {
            if (dynamic_cast<const engine::Button*>(child))
                buttonsTop = std::max(buttonsTop, child->getBoundingBox().getMaxY());
        }
        ASSERT_EQ(plates.size(), games().size());
        for (size_t i = 0; i < plates.size(); ++i) {
            const engine::Rect p = worldBox(plates[i]);
            EXPECT_GE(p.getMinX(), 0);
            EXPECT_LE(p.getMaxX(), 720);
            EXPECT_GT(p.getMinY(), buttonsTop);
            if (i > 0) {
                EXPECT_LT(p.getMaxY(), worldBox(plates[i - 1]).getMinY());
            }
        }
        for (const engine::Label* label : labels) {
            SCOPED_TRACE(label->getString());
            const engine::Rect box = worldBox(label);
            EXPECT_GE(box.getMinX(), 0);
            EXPECT_LE(box.getMaxX(), 720);
            EXPECT_LE(box.getMaxY(), 1280);
            EXPECT_GT(box.getMinY(), buttonsTop);
            // Each figure stays on its own band, and no two labels cover each other.
            if (label->getString() != "Statistics") {
                // Only the title stands outside the plates. Any other label has to lie wholly
                // inside one of them.
                EXPECT_TRUE(std::any_of(plates.begin(), plates.end(), [&](auto* p) {
                    const engine::Rect r = worldBox(p);
                    return box.getMinX() >= r.getMinX() && box.getMaxX() <= r.getMaxX() &&
                           box.getMinY() >= r.getMinY() && box.getMaxY() <= r.getMaxY();
                }));
            }
            for (const engine::Label* other : labels) {
                if (other == label) continue;
                const engine::Rect o = worldBox(other);
                // Two boxes are apart when one ends before the other begins on either axis.
                // Vertically they may overlap by up to 1 unit, horizontally not at all.
                const bool apart = box.getMaxX() <= o.getMinX() || o.getMaxX() <= box.getMinX() ||
                                   box.getMaxY() <= o.getMinY() + 1 ||
                                   o.getMaxY() <= box.getMinY() + 1;
                EXPECT_TRUE(apart) << "covers " << other->getString();
            }
        }
        // Destroys this host before launch() builds the next. scene and the collected pointers
        // aren't used after this.
        host.reset();
    }
}

TEST(StatisticsSceneText, FiguresAreWrittenForPeople) {
    EXPECT_EQ(StatisticsScene::countText(0), "0");
    EXPECT_EQ(StatisticsScene::countText(999), "999");
    EXPECT_EQ(StatisticsScene::countText(1000), "1,000");
    EXPECT_EQ(StatisticsScene::countText(99'999'999), "99,999,999");
    EXPECT_EQ(StatisticsScene::timeText(0), "0:00");
    EXPECT_EQ(StatisticsScene::timeText(61), "1:01");
    EXPECT_EQ(StatisticsScene::timeText(3599), "59:59");
    EXPECT_EQ(StatisticsScene::timeText(3600), "1:00:00");
    // 27,777 hours are 99,997,200 seconds, which leaves 2,799: 46 minutes and 39 seconds. Hours
    // appear from 3,600 on, are not padded and take no commas.
    EXPECT_EQ(StatisticsScene::timeText(99'999'999), "27777:46:39");
}

}  // namespace
