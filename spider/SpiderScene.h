#pragma once

#include <string>
#include <vector>

#include "spider/SpiderVariant.h"
#include "table/KVGameScene.h"

#include "engine/Math.h"

// Spider with two decks: 104 cards, ten columns, eight foundations and five stock piles of
// ten. One implementation for the three members; the variant record says which suits make
// up the cards, whether suits matter for completed runs and tap choices, and which keys
// the game is stored under.
class SpiderScene : public KVGameScene {
public:
    using Pile = std::vector<KVCard*>;

    explicit SpiderScene(const SpiderVariant& variant);

    std::string getSceneName() const override { return mVariant.sceneName; }
    std::string keySuffix() const override { return mVariant.keySuffix; }
    const SpiderVariant& getVariant() const { return mVariant; }

    // --- table -------------------------------------------------------------------------
    void onReset() override;
    // The first pooled card with this index, taken out of the pool; null when none is left.
    KVCard* findCardByIndex(int index);
    // Lowest empty foundation, -1 when all eight hold cards.
    int GetIndexOfEmptyGoals() const;
    // Dims every face-up card of the column that is not part of its movable run.
    void updateColorCards(const Pile& column);
    void shadeColumn(const KVPile& column) override { updateColorCards(column); }
    void updateColorCardsAtCol(int c);

    // --- deals -------------------------------------------------------------------------
    void onStartRandomDeal() override;
    void onStartWinDeal() override;
    // Deals from the stock when `point` lies on a stock card.
    void processTouchCardView(engine::Vec2 point) override;
    // Turns the highest stock pile onto the ten columns.
    void processTouchCardViewShow();

    // --- moves -------------------------------------------------------------------------
    // Any card on an empty column, else one rank lower in any suit; a column lets go of its
    // movable run; the foundations fill by themselves and give nothing back.
    const CardRules::PileRules* pileRules() const override { return &CardRules::kSpiderPiles; }
    int dropColumn(engine::Vec2 point) const override;
    // The column a tap sends `card` to, or -1.
    int checkInsert7CardsView(KVCard* card, bool forHint) const;
    int GetBestColChooise(const std::vector<int>& candidates, KVCard* card) const;
    bool smartFindGoalsPos(const Pile& cards) override;

    // --- completed runs and the win ----------------------------------------------------
    // Runs 0.25 s after each change: sends one completed run home, else tests for the win.
    void checkWin();
    // Arms the delayed check (0.25 s after the change the hint was worked out for).
    void scheduleWinCheck();
    // The king-to-ace run on top of the column (king first), or an empty list.
    Pile get13CardsWinOfCol(Pile column) const;
    void moveCardsToGoals(const Pile& run, int f);

    // --- undo and hint -----------------------------------------------------------------
    void processUndo(const KVUndo& record) override;
    KVUndoStack readUndoStack(const std::string& text) override;
    void checkHintAble() override;
    // The face-up card directly below `card` in its column, or null.
    KVCard* findFrontCard7Col(KVCard* card) const;
    void callbackButtonHint() override;

    // --- saved game ----------------------------------------------------------------------
    void doSaveData() override;
    void doLoadData() override;
    void layPiles(const PileTexts& texts) override;
    std::string key(const char* stem) const;
    // The piles in their stored text forms.
    std::string goalsText() const;
    std::string stockText() const;
    std::string columnsText() const;

    // --- geometry ------------------------------------------------------------------------
    engine::Vec2 columnPos(int c) const { return {mColWidth * c + 36, mColTopY}; }
    engine::Vec2 stockPos(int p) const { return {mColWidth * (6 + 0.5f * p) + 36, mTopRowY}; }
    engine::Vec2 goalPos(int f) const { return {mColWidth * (0.5f * f) + 36, mTopRowY}; }

    static constexpr int kColumnCount = 10;
    static constexpr int kGoalCount = 8;
    static constexpr int kStockPileCount = 5;
    static constexpr int kStockPileSize = 10;
    // The gaps of a column laid by moves, undo and a saved game, and the deals' own gap.
    static constexpr float kFaceUpGap = 35;
    static constexpr float kFaceDownGap = 17.5f;
    static constexpr float kDealGap = 22;
    static constexpr int kRunLength = static_cast<int>(CardRules::kCompleteRunLength);

    Pile mVecCardPool;
    std::vector<KVPile> mVecViewHiden;  // the five stock piles
    std::vector<KVPile*> tablePiles() override;
    float mColWidth = 72;
    float mTopRowY = 1055;
    float mColTopY = 900;
    std::vector<int> mVecSuits;  // 2- and 4-suit members
    int mSuit = 0;               // 1-suit member
    KVCard* mLastTapCard = nullptr;
    std::vector<int> mVecTriedCols;

    // How the columns fan out, for ColumnLayout (long columns close up above the buttons).
    ColumnFan columnFan() const;
    void fitColumns(bool animate) override;

protected:
    void buildTable() override;
    void buildMarkers() override {}
    void afterUndoGroup() override;
    void describePiles(nlohmann::json& out) const override;

private:
    int suitOfEntry(int entry) const;
    // Whether a column card lies face up in its column's movable run.
    bool isMovable(const KVCard* card) const;
    // Every move's score in one place: 5 points for each card the move earns them for.
    void scoreMove(int fromState, int toState, bool uncovered, size_t cards) override;
    // The second half of checkWin.
    void checkAllGoalsFull();

    SpiderVariant mVariant;
};
