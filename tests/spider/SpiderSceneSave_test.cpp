#include "app/Common.h"
#include "hosts/headless/TableCheck.h"
#include "tests/spider/SpiderFixture.h"
#include "tests/support/StoredCounters.h"

using namespace spidertest;

namespace {

class SpiderSave : public SpiderFixture {
protected:
    engine::SettingsStore& settings() { return engine::Director::getInstance().getSettings(); }
    static std::string key(const SpiderVariant& v, const char* stem) {
        return std::string(stem) + v.keySuffix;
    }
    // The whole table in its stored texts.
    std::string table() {
        return scene->goalsText() + "|" + scene->stockText() + "|" + scene->columnsText();
    }
};

TEST_F(SpiderSave, FreshDealIsStoredInItsTextForms) {
    start(spider::kFourSuits);
    scene->doSaveData();
    EXPECT_TRUE(settings().getBoolForKey("kKeyPlaying_spider4"));
    EXPECT_EQ(settings().getStringForKey("kKeyGoals_spider4"), "#######");

    const auto piles =
        Common::splitString(settings().getStringForKey("kKeyViewHiden_spider4"), "#");
    ASSERT_EQ(piles.size(), 5u);
    for (const auto& pile : piles) EXPECT_EQ(Common::splitString(pile, ",").size(), 10u);

    const auto columns = Common::splitString(settings().getStringForKey("kKey7Cols_spider4"), "#");
    ASSERT_EQ(columns.size(), 10u);
    const size_t sizes[] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    for (size_t c = 0; c < 10; ++c) {
        const auto entries = Common::splitString(columns[c], ",");
        ASSERT_EQ(entries.size(), sizes[c]);
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string flag = entries[i].substr(entries[i].find(':'));
            EXPECT_EQ(flag, i + 1 == entries.size() ? ":1" : ":0") << entries[i];
        }
    }
    EXPECT_EQ(settings().getIntegerForKey("kKeyScore_spider4", -1), 0);
    EXPECT_EQ(settings().getIntegerForKey("kKeyMove_spider4", -1), 0);
}

TEST_F(SpiderSave, EveryMemberReadsBackWhatItSaved) {
    for (const SpiderVariant* v : kMembers) {
        SCOPED_TRACE(v->sceneName);
        start(*v);
        // A move and a deal from the stock, so the texts hold open runs and dealt cards.
        for (int c = 0; c < 10; ++c) {
            if (scene->checkInsert7CardsView(top(c), false) >= 0) {
                tap(top(c));
                break;
            }
        }
        scene->processTouchCardViewShow();
        host->advance(2.0);
        const std::string goals = scene->goalsText(), stock = scene->stockText(),
                          columns = scene->columnsText();
        const int score = scene->getScore(), moves = scene->getMoves();
        const int seconds = scene->getSeconds();
        scene->doSaveData();

        // A restart: a new scene of the same member reads the store.
        auto again = makeScene(*v);
        ASSERT_TRUE(again->init());
        scene = again.get();
        host->runScene(std::move(again));
        EXPECT_EQ(scene->goalsText(), goals);
        EXPECT_EQ(scene->stockText(), stock);
        EXPECT_EQ(scene->columnsText(), columns);
        EXPECT_EQ(scene->getScore(), score);
        EXPECT_EQ(scene->getMoves(), moves);
        EXPECT_EQ(scene->getSeconds(), seconds + 1);
        EXPECT_EQ(saveUndoStack(scene->mVecUndo), settings().getStringForKey(key(*v, "kKeyUndo")));
        EXPECT_FALSE(scene->mVecUndo.empty());
        EXPECT_EQ(scene->mButtonUndo->getOpacity(), 255);
        EXPECT_EQ(scene->mButtonHint->getOpacity(), 255);
        TearDown();
    }
}

TEST_F(SpiderSave, MembersAreStoredSideBySide) {
    Stored s;
    s.cols = {"40:0,41:1"};
    start(spider::kOneSuit, s);
    scene->doSaveData();
    EXPECT_TRUE(settings().getBoolForKey("kKeyPlaying_spider"));
    EXPECT_FALSE(settings().getBoolForKey("kKeyPlaying_spider3"));
    EXPECT_FALSE(settings().getBoolForKey("kKeyPlaying_spider4"));

    // The 2-suit member finds nothing of its own and deals; the 1-suit game is untouched.
    auto other = makeScene(spider::kTwoSuits);
    ASSERT_TRUE(other->init());
    SpiderScene* two = other.get();
    host->runScene(std::move(other));
    scene = two;
    host->advance(1.5);
    EXPECT_EQ(scene->mVecViewHiden[4].size(), 10u);
    scene->doSaveData();
    EXPECT_EQ(settings().getStringForKey("kKey7Cols_spider"), "40:0,41:1#########");
}

TEST_F(SpiderSave, ColumnsAreLaidOutAsStored) {
    Stored s;
    s.cols = {"40:0,41:1", "42:0,43:0,44:1,45:1", "46", "47:1,48:0"};
    s.seconds = 59;
    start(spider::kOneSuit, s);
    EXPECT_FALSE(col(0)[0]->IsOpen());
    EXPECT_EQ(col(0)[0]->getPosition(), engine::Vec2(36, 900));
    EXPECT_TRUE(col(0)[1]->IsOpen());
    EXPECT_EQ(col(0)[1]->getPosition(), engine::Vec2(36, 882.5f));
    EXPECT_EQ(col(0)[1]->getLocalZOrder(), 11);
    const float ys[] = {900, 882.5f, 865, 830};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(col(1)[i]->getKVDefautlPos().y, ys[i]);
    // An entry that lost its flag is a face-down card.
    ASSERT_EQ(col(2).size(), 1u);
    EXPECT_EQ(col(2)[0]->getCARD_STATE(), KVCard::STATE_COLUMN_CLOSED);
    EXPECT_EQ(col(3)[1]->getKVDefautlPos().y, 900 - 17.5f);
    EXPECT_EQ(scene->getSeconds(), 60);
    host->advance(1.0);
    EXPECT_EQ(scene->getSeconds(), 61);
}

TEST_F(SpiderSave, DamagedTextsAreSkippedPieceByPiece) {
    Stored s;
    s.cols = {"0:1,99:1,13:1,13:1,13:1,x:1,,12:1"};  // 4-suit: two kings of spades only
    s.stock = {"1,2,3"};
    start(spider::kFourSuits, s);
    EXPECT_EQ(indices(col(0)), (std::vector<int>{13, 13, 12}));
    EXPECT_EQ(scene->mVecViewHiden[0].size(), 3u);

    // A part with the wrong number of "#" pieces is ignored; the rest is read.
    settings().setStringForKey("kKeyGoals_spider4", fullGoal(1) + "#");
    settings().setStringForKey("kKeyViewHiden_spider4", "1,2,3#4#5#6#7");
    settings().setStringForKey("kKey7Cols_spider4", "20:1#21:1");
    scene->doLoadData();
    for (const auto& goal : scene->mVecGoals) EXPECT_TRUE(goal.empty());
    EXPECT_EQ(indices(scene->mVecViewHiden[0]), (std::vector<int>{1, 2, 3}));
    for (int c = 0; c < 10; ++c) EXPECT_TRUE(col(c).empty());
    // Cards no text placed wait above the table.
    for (KVCard* card : scene->mVecCardPool) {
        EXPECT_EQ(card->getCARD_STATE(), KVCard::STATE_NONE);
        EXPECT_EQ(card->getPosition(), scene->parkedCardPos());
    }
    EXPECT_EQ(scene->mVecCardPool.size(), 104u - 7);
}

TEST_F(SpiderSave, NoGameInProgressDealsANewOne) {
    makeHost();
    settings().setBoolForKey("kKeyPlaying_spider3", false);
    settings().setStringForKey("kKey7Cols_spider3", "40:1#########");
    start(spider::kTwoSuits);
    EXPECT_EQ(col(0).size(), 6u);
    EXPECT_TRUE(scene->mPlaying);
}

// Counters read back from a damaged store stay within range, additions stop at the top and
// what is saved again is what the labels showed.
TEST_F(SpiderSave, StoredCountersStayInRangeThroughLoadMovesTimeAndSave) {
    for (const scenetest::StoredCounters& c : scenetest::storedCounterCases()) {
        SCOPED_TRACE(c.name);
        host.reset();
        Stored s;
        s.cols = {"7:0,40:1", "41:1"};
        s.seconds = c.seconds;
        s.score = c.score;
        s.moves = c.moves;
        start(spider::kFourSuits, s);
        scenetest::expectCounters(scene, c.loadedSeconds, c.loadedScore, c.loadedMoves);

        drag(at(top(0)), dropPoint(1));  // the ace uncovers the 7: 5 points and one move
        ASSERT_EQ(col(1).size(), 2u);
        EXPECT_EQ(scene->getScore(), c.scoreAfterMove);
        EXPECT_EQ(scene->getMoves(), c.movesAfterMove);
        host->advance(2.8);
        EXPECT_EQ(scene->getSeconds(), c.secondsLater);
        EXPECT_EQ(scenetest::frameLabel(scene, "Score :"), c.scoreLabel);
        EXPECT_EQ(scenetest::frameLabel(scene, "Time :"), c.timeLabel);

        scene->doSaveData();
        EXPECT_EQ(settings().getIntegerForKey("kKeyTime_spider4"), c.secondsLater);
        EXPECT_EQ(settings().getIntegerForKey("kKeyScore_spider4"), c.scoreAfterMove);
        EXPECT_EQ(settings().getIntegerForKey("kKeyMove_spider4"), c.movesAfterMove);
    }
}

// A damaged saved game leaves the cards it does not name parked; no screen shows them.
class SpiderParked : public SpiderFixture, public ::testing::WithParamInterface<scenetest::Screen> {
protected:
    void SetUp() override { SceneFixture::makeHost(7, GetParam().frame); }
};

TEST_P(SpiderParked, CardsNamedNowhereAreOutOfSight) {
    Stored s;
    s.cols = {"40:1"};
    start(spider::kFourSuits, s);
    host->advance(0.5);
    int parked = 0;
    for (const KVCard* c : scene->mVec52Cards) {
        if (c->getCARD_STATE() != KVCard::STATE_NONE) continue;
        ++parked;
        EXPECT_FALSE(scenetest::showsOnScreen(c)) << c->getNameCard();
    }
    EXPECT_EQ(parked, 103);
    EXPECT_TRUE(scenetest::showsOnScreen(top(0)));
}

INSTANTIATE_TEST_SUITE_P(Screens, SpiderParked, scenetest::everyScreen(), scenetest::screenName);

}  // namespace

TEST_F(SpiderSave, TheUndoStackSurvivesTheBackgroundAndTakesBackEveryMove) {
    for (const SpiderVariant* v : kMembers) {
        SCOPED_TRACE(v->sceneName);
        start(*v);
        // Hinted moves and stock deals; the table before each recorded action.
        std::vector<std::string> before;
        for (int step = 0; step < 40; ++step) {
            const std::string now = table();
            const size_t groups = scene->mVecUndo.size();
            pressHint();
            if (KVCard* hinted = scene->mHintCard) {
                // On its strip: the cards of its run above it cover the rest.
                host->tap(grip(hinted));
                host->advance(0.5);
            } else if (!scene->mVecViewHiden[0].empty()) {
                scene->processTouchCardViewShow();
                host->advance(0.5);
            }
            if (scene->mVecUndo.size() == groups + 1) before.push_back(now);
        }
        ASSERT_GE(before.size(), 10u);
        const std::string stored = saveUndoStack(scene->mVecUndo);

        scene->didEnterBackground();
        scene->willEnterForeground();
        EXPECT_EQ(saveUndoStack(scene->mVecUndo), stored);
        EXPECT_EQ(scene->mButtonUndo->getOpacity(), 255);
        for (size_t n = before.size(); n-- > 0;) {
            pressUndo();
            ASSERT_EQ(table(), before[n]) << "undo " << before.size() - n;
            ASSERT_EQ(TableCheck::violations(*scene), std::vector<std::string>{});
        }
        EXPECT_EQ(scene->mButtonUndo->getOpacity(), 150);
        TearDown();
    }
}

TEST_F(SpiderSave, AStoredRecordTakesBackTheCopyItMovedNotAnotherOfItsIndex) {
    // 1 suit: eight cards of each index. The 5 of hearts moves from column 0 onto the 6 of
    // column 1; another 5 of hearts lies face down high in column 2, drawn above it.
    Stored s;
    s.cols = {"44:1", "45:1", "46:0,47:0,48:0,49:0,44:0,50:1"};
    start(spider::kOneSuit, s);
    drag(at(top(0)), dropPoint(1));
    ASSERT_EQ(indices(col(1)), (std::vector<int>{45, 44}));
    scene->didEnterBackground();
    scene->willEnterForeground();
    EXPECT_EQ(settings().getStringForKey("kKeyUndo_spider"), "44:4:4:0:1");
    pressUndo();
    EXPECT_EQ(scene->columnsText(), "44:1#45:1#46:0,47:0,48:0,49:0,44:0,50:1#######");
}

TEST_F(SpiderSave, AStoreWithoutTheUndoStackReadsBackWithNone) {
    Stored s;
    s.cols = {"44:1", "45:1"};
    start(spider::kOneSuit, s);
    EXPECT_TRUE(scene->mVecUndo.empty());
    EXPECT_EQ(scene->mButtonUndo->getOpacity(), 150);
    // A damaged stack is read as far as it goes: records naming no card do nothing.
    settings().setStringForKey("kKeyUndo_spider", "99:4:4:0:1#x");
    scene->doLoadData();
    ASSERT_EQ(scene->mVecUndo.size(), 2u);
    for (int i = 0; i < 2; ++i) pressUndo();
    EXPECT_EQ(scene->columnsText(), "44:1#45:1########");
    EXPECT_EQ(TableCheck::violations(*scene), std::vector<std::string>{});
}
