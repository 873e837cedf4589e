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
    // Any card on an empty column, else one rank lower in the other colour; a column lets
    // go of its movable run; foundation cards play back onto the columns.
    const CardRules::PileRules* pileRules() const override { return &CardRules::kFreeCellPiles; }
    int dropColumn(engine::Vec2 point) const override;
    // The foundations, then the free cells: a drop lands in the first empty cell only.
    std::vector<DropPlace> dropPlaces() override;

    // --- taps and free cells ----------------------------------------------------------
    // A single card to the first foundation that takes it, else the run to the lowest
    // column that takes it, else a single card to the next free cell.
    bool smartFindGoalsPos(const std::vector<KVCard*>& cards) override;
    void processTouchCardView(engine::Vec2 point) override;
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
    void layPiles(const PileTexts& texts) override;
    // The piles in their stored text forms.
    std::string goalsText() const;
    std::string viewHidenText() const;
    std::string viewShowText() const;
    std::string cols7Text() const;

    KVPile mVecViewShow;   // the free cells, packed from slot 0
    KVPile mVecViewHiden;  // a stock that this game never fills
    std::vector<KVPile*> tablePiles() override;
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
    void afterUndoGroup() override;
    void describePiles(nlohmann::json& out) const override;

private:
    // Whether a column card lies face up in its column's movable run.
    bool isMovable(const KVCard* card) const;
    // Where a card put back on column `col` rests: 44 below the top card (22 below a
    // face-down one), or the column's first row.
    engine::Vec2 nextColumnPos(int col) const;
    // Lays the piles out: columns, foundations, free cells, the unused stock.
    void buildPiles();
    // Every move's score in one place: 5 points for each card the move earns them for.
    void scoreMove(int fromState, int toState, bool uncovered, size_t cards) override;
    void dealPlacement();
    void finishDeal(bool randomDeal);
    bool hintFreeCellToGoal();
    bool hintColumnToGoal();
    bool hintColumnToColumn();
    bool hintColumnToCell();
    bool hintFreeCellToColumn();
    void setHint(KVCard* card, int fromState, int toState, int toIndex);
};
