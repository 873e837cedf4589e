/*
 * Supplies a minimal game for testing KVGameScene without a real game's rules. The overrides note
 * in a journal the calls that the frame makes, and the touch handlers count theirs. A move and its
 * undo are exact opposites, so a card's x position shows whether an undo ran. TableFixture builds
 * the table, initialises it and hands it to a headless host, keeping a plain pointer for the
 * tests.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Touch.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVGameScene.h"

// The smallest game on the frame: one pile of `cardCount` cards (indices 1-52 repeated),
// a "move" that shifts a card right by 10 and records it, and an undo that shifts it back.
// It journals the calls the frame makes so the tests can check their order.
class TestTable : public KVGameScene {
public:
    explicit TestTable(int cardCount = 52) : mCardCount(cardCount) {}

    std::string getSceneName() const override { return "TestTable"; }
    std::string keySuffix() const override { return "TestTable"; }

    void onStartRandomDeal() override {
        journal.push_back("deal");
        stopAllActions();  // every deal ends a running celebration
        // The reset comes before play is switched on and the timer started, so the new deal starts
        // from cleared cards and an empty undo list.
        onReset();
        mPlaying = true;
        startTimer();
    }
    void onStartWinDeal() override { onStartRandomDeal(); }
    void callbackButtonHint() override { journal.push_back("hint"); }
    void processUndo(const KVUndo& record) override {
        journal.push_back("undo " + record.save());
        // A record may carry no card; it is still journalled, but nothing moves.
        if (record.card) record.card->setPositionX(record.card->getPositionX() - 10);
    }
    void checkHintAble() override {
        journal.push_back("checkHint");
        if (mButtonHint) mButtonHint->setOpacity(255);
    }
    void doSaveData() override { journal.push_back("save"); }
    void doLoadData() override { journal.push_back("load"); }
    void onReset() override {
        journal.push_back("reset");
        for (KVCard* card : mVec52Cards) {
            card->stopAllActions();
            card->resetFlipCArd();
            card->hiden();
            card->setPosition(360, 1380);
        }
        // Old records point at cards that were just put back to the start; undoing one would shift
        // its card 10 to the left of it.
        mVecUndo.clear();
        resetFrame();
    }
    void afterUndoGroup() override { journal.push_back("afterUndo"); }

    // One player action: card `i` moves right by 10 and the move is recorded.
    void move(size_t i) {
        KVCard* card = mVec52Cards[i];
        card->setPositionX(card->getPositionX() + 10);
        // A group of one record. A card at x 360 goes to 370 here, and processUndo brings it back
        // to 360.
        pushbackUndo({KVUndo{4, 4, 0, 1, card}});
    }

    using KVGameScene::mMoveLabel;
    using KVGameScene::mScoreLabel;
    using KVGameScene::mSeconds;
    using KVGameScene::mTimeLabel;
    using KVGameScene::startTimer;
    using KVGameScene::stopTimer;

    // Entries are only ever appended, in call order, so a test interested in one step clears the
    // journal before it.
    std::vector<std::string> journal;
    int touchesBegan = 0, touchesMoved = 0, touchesEnded = 0, touchesCancelled = 0;

protected:
    void buildTable() override {
        journal.push_back("buildTable");
        for (int i = 0; i < mCardCount; ++i) {
            auto card = KVCard::create();
            // Counts 1 to 52 and starts over: i = 51 gives 52, i = 52 gives 1 again.
            card->setIndexHidden(i % 52 + 1);
            card->setScale(card->getDefaultScale());
            // The root takes ownership; mVec52Cards keeps plain pointers that are valid as long as
            // the root holds the cards.
            KVCard* raw = mTableRoot->addChild(std::move(card));
            raw->setKVDefautlZOrder(i);
            raw->setLocalZOrder(i);
            mVec52Cards.push_back(raw);
        }
        // The ghost stays out of mVec52Cards, so onReset leaves it alone. Its order of 444 puts it
        // above the cards, which use 0 to mCardCount - 1.
        auto ghost = KVCard::create();
        ghost->setIndexHidden(1);
        mHintGhost = mTableRoot->addChild(std::move(ghost), 444);
        mActionHolder = mTableRoot->addChild(engine::Node::create());
        mActionHolder->setVisible(false);
    }
    void buildMarkers() override { journal.push_back("buildMarkers"); }
    bool onTouchBegan(const engine::Touch&) override {
        ++touchesBegan;
        return true;
    }
    void onTouchMoved(const engine::Touch&) override { ++touchesMoved; }
    void onTouchEnded(const engine::Touch&) override { ++touchesEnded; }
    void onTouchCancelled(const engine::Touch&) override { ++touchesCancelled; }
    void describePiles(nlohmann::json& out) const override {
        out["Undo"] = saveUndoStack(mVecUndo);
    }

private:
    int mCardCount;
};

// A headless host running a freshly built TestTable.
struct TableFixture {
    explicit TableFixture(engine::Size frame = {720, 1280}, int cardCount = 52) {
        HeadlessHost::Options options;
        options.frameSize = frame;
        host = std::make_unique<HeadlessHost>(options);
        // The pointer is taken before the move, since the host owns the scene afterwards. The
        // result of init() is kept in built for the test to check, as a constructor cannot return
        // it.
        auto made = std::make_unique<TestTable>(cardCount);
        built = made->init();
        scene = made.get();
        host->runScene(std::move(made));
    }
    std::unique_ptr<HeadlessHost> host;
    TestTable* scene = nullptr;
    bool built = false;
};
