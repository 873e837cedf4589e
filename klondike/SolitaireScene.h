#pragma once

#include <array>
#include <string>
#include <vector>

#include "table/KVCard.h"
#include "table/KVGameScene.h"
#include "table/KVUndo.h"

namespace engine {
class Sprite;
}

// "Basic Mode": Klondike with one card turned from the stock at a time, a waste of at most
// three visible cards (a fourth pushes the oldest back under the stock, so the stock is never
// recycled), every waste card playable, foundation cards playable back onto the columns.
//
// The model (piles, pile states, columns, home positions and z-orders, counters, undo stack)
// changes at once; card animations only show the change and nothing waits for them.
class SolitaireScene : public KVGameScene {
public:
    using CardList = std::vector<KVCard*>;

    static constexpr int kColumnCount = 7;
    static constexpr int kFoundationCount = 4;
    // The waste's slots: how many waste cards show (the waste pile's layout holds them).
    static constexpr int kWasteSlots = 3;

    SolitaireScene() = default;

    std::string getSceneName() const override { return "SolitaireScene"; }
    // Basic Mode's keys carry no suffix.
    std::string keySuffix() const override { return ""; }

    // --- table ------------------------------------------------------------------------
    void onReset() override;
    KVCard* findCardByIndex(int index) const;

    // --- deals ------------------------------------------------------------------------
    void onStartRandomDeal() override;
    void onStartWinDeal() override;
    std::array<CardList, 4> split4VecCardDeal(const CardList& cards) const;
    KVCard* getRandom4VecCard(std::array<CardList, 4>& piles);

    // --- touch and moves ----------------------------------------------------------------
    // Columns take a king when empty, else one rank lower in the other colour; any face-up
    // card lifts with the cards on it; foundation cards play back onto the columns.
    const CardRules::PileRules* pileRules() const override { return &CardRules::kKlondikePiles; }
    int dropColumn(engine::Vec2 point) const override;
    // Stock and waste taps.
    void processTouchCardView(engine::Vec2 point) override;
    void processTouchCardViewHiden(KVCard* card);
    void processTouchCardViewShow(KVCard* card);

    // --- tap-to-move --------------------------------------------------------------------
    // A single card to the first foundation that takes it, else the run to the lowest
    // column that takes it.
    bool smartFindGoalsPos(const CardList& cards) override;

    // --- undo, hint, win --------------------------------------------------------------
    void processUndo(const KVUndo& record) override;
    void checkHintAble() override;
    void callbackButtonHint() override;
    KVCard* findFrontCard7Col(const KVCard* card) const;
    void checkWin();
    // Arms the delayed win check (0.25 s), replacing one still pending.
    void scheduleWinCheck();

    // --- saved game -------------------------------------------------------------------
    void doSaveData() override;
    void doLoadData() override;
    void layPiles(const PileTexts& texts) override;

    // --- piles --------------------------------------------------------------------------
    KVPile mVecViewHiden;  // stock, front card first
    KVPile mVecViewShow;   // waste, oldest first, at most three
    std::vector<KVPile*> tablePiles() override;

    float mColWidth = 720.0f / 7.0f;
    float mTopRowY = 1055;
    float mWasteRowY = 912.5f;
    float mColTopY = 770;

    // Where the piles sit inside mTableRoot.
    engine::Vec2 columnPos(int column, float y) const;
    engine::Vec2 foundationPos(int foundation) const;
    engine::Vec2 stockPos() const;
    engine::Vec2 wasteSlotPos(int slot) const;
    // How many cards the waste shows, from its layout: a fourth pushes the oldest back.
    int wasteSlots() const { return static_cast<int>(mVecViewShow.getLayout().slots.size()); }

    // The saved-game text forms of the piles (also what the dump reports).
    std::string goalsText() const;
    std::string viewHidenText() const;
    std::string viewShowText() const;
    std::string sevenColsText() const;

    // Long columns close up above the buttons as their piles' layouts allow.
    void fitColumns(bool animate) override;

protected:
    void buildTable() override;
    void buildMarkers() override;
    void describePiles(nlohmann::json& out) const override;

private:
    // The second phase shared by both deals: columns and stock from mVec52Cards' order.
    void layoutDeal(bool randomDeal);
    // Lays the piles out (columns, foundations, stock, waste) from the row and column sizes.
    void buildPiles();
    // Every move's score in one place: 5 points for each card the move earns them for.
    void scoreMove(int fromState, int toState, bool uncovered, size_t cards) override;
    // Where a card joining column `column` lands: y and its home z-order.
    float nextCardYOnColumn(int column) const;
    void startHintLoop();
};
