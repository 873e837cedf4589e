#pragma once

#include <string>
#include <vector>

#include "table/KVCard.h"
#include "table/KVGameScene.h"
#include "table/KVUndo.h"

namespace engine {
class Sprite;
}

// The "Free Cell" game: 52 cards dealt face up into eight columns, four foundations built up
// in suit from the ace, four free cells of one card each. Columns build down in alternating
// colours; any unshaded run moves as one group, whatever its length.
class SolitaireScene5 : public KVGameScene {
public:
    static constexpr int kColumnCount = 8;
    static constexpr int kFoundationCount = 4;
    static constexpr int kFreeCellCount = 4;

    SolitaireScene5();
    static std::unique_ptr<SolitaireScene5> create();
    std::string getSceneName() const override { return "SolitaireScene5"; }
    std::string keySuffix() const override { return "Freecell"; }

    // --- table and layout -------------------------------------------------------------
    void sortCardsByZorder() override;
    KVCard* findCardByIndex(int index) const;
    void onReset() override;
    // Recomputes which top cards of column `col` form its movable run (0..7, else nothing).
    void updateColorCardsAtCol(int col);
    void updateColorCards(const std::vector<KVCard*>& cards);
    void shadeColumn(const KVPile& column) override { updateColorCards(column); }

    engine::Vec2 columnPos(int col, int row) const;
    engine::Vec2 foundationPos(int f) const;
    engine::Vec2 cellPos(int slot) const;

    // --- deals ------------------------------------------------------------------------
    void onStartRandomDeal() override;
    void onStartWinDeal() override;
    std::vector<std::vector<KVCard*>> split4VecCardDeal(const std::vector<KVCard*>& cards) const;
    KVCard* getRandom4VecCard(std::vector<std::vector<KVCard*>>& piles);

    // --- move rules and moves -----------------------------------------------------------
    bool checkInsert7CardsViewByIndex(KVCard* card, int col) const;
    int checkInsert7CardsView(KVCard* card) const;
    bool checkInsertCardsGoalsByIndex(KVCard* card, int f) const;
    int checkInsertCardsGoals(KVCard* card) const;
    bool removeCardsTouch(const std::vector<KVCard*>& cards, KVUndoGroup& records);
    void doFindGoadsPos(const std::vector<KVCard*>& cards, engine::Vec2 point);
    void processTouch4CardGoals(engine::Vec2 point);
    void processTouch4CardGoals(KVCard* card);
    void processTouchCardView(engine::Vec2 point);
    // The three ways cards land somewhere, each one recorded player action.
    void moveCardsToColumn(const std::vector<KVCard*>& cards, int col);
    void moveCardToGoal(KVCard* card, int f);
    void moveCardToCell(KVCard* card, int zOrder);

    // --- taps and free cells ----------------------------------------------------------
    bool smartFindGoalsPos(const std::vector<KVCard*>& cards);
    void processTouchCardViewShow(KVCard* card);

    // --- undo -------------------------------------------------------------------------
    void processUndo(const KVUndo& record) override;

    // --- hint and win -----------------------------------------------------------------
    void checkHintAble() override;
    void callbackButtonHint() override;
    int preCheckMove7Col(KVCard* card) const;
    KVCard* findFrontCard7Col(KVCard* card, const std::vector<KVCard*>& column) const;
    bool preCheckInsert7CardsView(KVCard* card, const std::vector<KVCard*>& target,
                                  const std::vector<KVCard*>& source) const;
    bool preCheckInsert7CardsViewFromAllCol(const std::vector<KVCard*>& target, int col) const;
    void checkWin();
    // Arms the delayed win check (0.25 s after the change the hint was worked out for).
    void scheduleWinCheck();

    // --- saved game -------------------------------------------------------------------
    void doSaveData() override;
    void doLoadData() override;
    // The piles in their stored text forms.
    std::string goalsText() const;
    std::string viewHidenText() const;
    std::string viewShowText() const;
    std::string cols7Text() const;

    std::vector<KVPile> mVec7Cols;
    std::vector<KVPile> mVecGoals;
    KVPile mVecViewShow;   // the free cells, packed from slot 0
    KVPile mVecViewHiden;  // a stock that this game never fills
    std::vector<KVPile*> tablePiles() override;
    std::vector<engine::Sprite*> mVecGoalsBg;
    std::vector<engine::Sprite*> mVecCellsBg;

    float mColWidth;
    float mTopRowY;
    float mCellRowY;
    float mColTopY;

    // How the columns fan out, for ColumnLayout (long columns close up above the buttons).
    ColumnFan columnFan() const;
    void fitColumns(bool animate) override;

protected:
    void buildTable() override;
    void buildMarkers() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void afterUndoGroup() override;
    void describePiles(nlohmann::json& out) const override;

private:
    // Whether a column card lies face up in its column's movable run.
    bool isMovable(const KVCard* card) const;
    // Whether a touch point (scene coordinates) lies on a marker of the table layer.
    bool markerContains(const engine::Sprite* marker, engine::Vec2 point) const;
    int columnOf(const KVCard* card) const;
    // Where a card put back on column `col` rests: 44 below the top card (22 below a
    // face-down one), or the column's first row.
    engine::Vec2 nextColumnPos(int col) const;
    // Lays the piles out: columns, foundations, free cells, the unused stock.
    void buildPiles();
    // Every move's score in one place: 5 points for each card the move earns them for.
    void scoreMove(int fromState, int toState, bool uncovered, size_t cards);
    void dealPlacement();
    void finishDeal(bool randomDeal);
    bool hintFreeCellToGoal();
    bool hintColumnToGoal();
    bool hintColumnToColumn();
    bool hintColumnToCell();
    bool hintFreeCellToColumn();
    void setHint(KVCard* card, int fromState, int toState, int toIndex);
};
