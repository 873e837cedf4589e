#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/PXBaseScene.h"
#include "table/CardRules.h"
#include "table/ColumnLayout.h"
#include "table/Counters.h"
#include "table/GameStatistics.h"
#include "table/KVCard.h"
#include "table/KVPile.h"
#include "table/KVUndo.h"
#include "table/TableAssistant.h"

namespace engine {
class Button;
class Label;
class Node;
class Sprite;
class Touch;
}  // namespace engine

// The screen frame every game shares: background and decorations, the table container,
// score / time / moves, the five buttons, the play timer, toasts, the undo step, the
// background hooks and the win celebrations. A game derives from it, lays out its piles in
// buildTable() / buildMarkers() and implements the operations the buttons call.
class KVGameScene : public PXBaseScene {
public:
    // The build step: frame, then the game's table, then onReset() and doLoadData().
    bool init() override;

    // Saves on the way to the background; reloads on the way back.
    void didEnterBackground() override { doSaveData(); }
    void willEnterForeground() override { doLoadData(); }

    // --- counters and messages --------------------------------------------------------
    // Every counter stays within 0 ... Counters::kMax (table/Counters.h): values set here
    // are brought into range and additions stop at the top.
    void updateScore(int value);
    void updateMove(int value);
    void addScore() { updateScore(Counters::add(mScore, 5)); }
    void addMove() { updateMove(Counters::add(mMoves, 1)); }
    void updateTime(float);
    // A saved game's counters as read from the store, each brought into range; the time
    // label then counts on from `seconds` (updateTime adds its second as always).
    void restoreCounters(int seconds, int score, int moves);
    void showToast(const std::string& text);
    void showMessage(const std::string& text) override { showToast(text); }
    bool pressButton(FrameButton button) override;
    // Every card (and the hint's ghost card) takes the new look where it is: piles, counters,
    // undo stack, flights, flips and a celebration go on untouched.
    void cardLookChanged() override;
    int getScore() const { return mScore; }
    int getMoves() const { return mMoves; }
    int getSeconds() const { return mSeconds; }
    bool isPlaying() const { return mPlaying; }

    // --- the operations the buttons and hooks call (the game defines them) -------------
    virtual void onStartRandomDeal() = 0;
    virtual void onStartWinDeal() = 0;
    virtual void callbackButtonHint() = 0;
    virtual void processUndo(const KVUndo& record) = 0;
    virtual void sortCardsByZorder();
    virtual void checkHintAble() = 0;
    virtual void doSaveData() = 0;
    virtual void doLoadData() = 0;
    virtual void onReset() = 0;
    // Appends a group: Undo active, hint stopped and re-evaluated, one move.
    virtual void pushbackUndo(const KVUndoGroup& group);
    // The Undo button: takes the newest group back.
    void onUndo();

    // --- the order of a deal -----------------------------------------------------------
    // The start of every new deal: the table reset (onReset), a game in progress, the play
    // timer running.
    void startNewGame();
    // Puts mVec52Cards in a uniformly random order: each card drawn in turn from those left.
    void shuffleCards();
    // The "Winning Deal" order of mVec52Cards: `groups` groups, pass p adding one card drawn
    // from a random suit pile to each of the groups p..groups-1; then every group in turn and
    // whatever a failed draw left behind, so that no card is ever lost.
    void orderWinningDeal(int groups);
    // The cards by suit (1..4), in their order.
    static std::vector<std::vector<KVCard*>> splitBySuit(const std::vector<KVCard*>& cards);
    // A suit pile's number, 0..3, from the game's random sequence.
    static int randomSuitPile();
    // The top card of a random non-empty suit pile, taken off it: up to five draws of a
    // pile, null when all five met an empty one.
    template <class SuitPiles>
    static KVCard* drawFromRandomSuit(SuitPiles& piles);

    // --- the stored game ---------------------------------------------------------------
    // Every mode stores its game under "kKeyPlaying" and, while a game is in progress, its
    // pile texts, "kKeyScore", "kKeyMove", "kKeyTime" and (where the mode keeps it)
    // "kKeyUndo", each key followed by the mode's suffix.
    struct StoredText {
        const char* stem;  // "kKeyGoals", ...
        std::string text;
    };
    // Writes the game (or only "not playing") and flushes the store.
    void storeGame(const std::string& suffix, const std::vector<StoredText>& piles, bool withUndo);
    // The first step of reading a game back: with no game stored a winning deal starts and
    // the answer is false; otherwise the table is reset, a game is in progress and the
    // caller lays the stored piles out.
    bool beginStoredGame(const std::string& suffix);
    // The last step: counters, the play timer, the hint, and the undo stack where kept.
    void finishStoredGame(const std::string& suffix, bool withUndo);
    // The piles' saved-game texts by the dump's names, which are the stored keys' without
    // "kKey" and the mode's suffix: "Goals", "ViewHiden", "ViewShow", "7Cols". An absent
    // name reads as an empty text.
    using PileTexts = std::map<std::string, std::string>;
    // The mode's stored pile texts (each "kKey" + name + suffix).
    static PileTexts storedPileTexts(const std::string& suffix);
    // The text of `name` in `texts`, empty when absent.
    static const std::string& pileText(const PileTexts& texts, const char* name);
    // Lays the piles out from their texts on a reset table, exactly as reading a stored game
    // does: each card at once at its pile's next place, a card named twice placed once, the
    // game's own limits on what a text may hold (the game defines it; default: nothing).
    virtual void layPiles(const PileTexts& /*texts*/) {}
    // A position in memory, for tests and tools, through the same layPiles as a load: the
    // table reset, a game in progress with zero counters and the timer running, the piles
    // laid, the columns fitted, no undo and the hint worked out. No store is read or written.
    void layPosition(const PileTexts& texts);
    // The stored undo stack read against the table just laid out; the default names each
    // record's card by its index, which is enough where every index is one card.
    virtual KVUndoStack readUndoStack(const std::string& text);

    // --- statistics -------------------------------------------------------------------
    // The ending of every stored-settings key of the mode ("" for Basic Mode, "_spider", ...):
    // its saved game's and its statistics'.
    virtual std::string keySuffix() const = 0;
    // The game is won: it is counted (once, whatever follows), the play timer stops and play
    // ends. The celebration calls it; a game that celebrates later calls it at once.
    void endWonGame();
    // "Random Deal" and "Winning Deal", tapped or by key: a played, undecided game is lost,
    // then the deal starts.
    void dealByButton(GameStatistics::DealKind kind);
    // What the statistics know of the game on the table.
    const GameStatistics::GameRecord& gameRecord() const { return mGameRecord; }

    // --- piles and the one move -------------------------------------------------------
    // Every pile of the game's table (the default: none, for scenes without piles).
    virtual std::vector<KVPile*> tablePiles() { return {}; }
    // The pile holding `card`, or null.
    KVPile* pileOf(const KVCard* card);
    // The pile a (state, column) pair of a card or an undo record names, or null: a column
    // or foundation by its number, a stock pile by its number, the waste or free cells
    // whatever the slot.
    KVPile* pileAt(int state, int column);
    // How a card lands in a move (defaults: on top, face up, home z-order from the layout).
    struct Landing {
        int at = -1;  // the place in the pile; -1: on top
        int z = -1;   // the home z-order; -1: the pile's next one
        bool faceUp = true;
    };
    // The one way a card changes pile, for moves and their undoing alike: off the pile that
    // holds it, onto `to`, its home position and home z-order from `to`'s layout, the flight
    // there (runEffectMoveCardsWithCallBackZorder), and, when `group` is given, its record
    // {state before, state after, column before, column after} appended to it.
    void moveCard(KVCard* card, KVPile& to, KVUndoGroup* group, Landing landing);
    void moveCard(KVCard* card, KVPile& to, KVUndoGroup* group) { moveCard(card, to, group, {}); }
    // A foundation's top card played back onto `column` as one recorded action, with the
    // suit burst where it lands; on an empty column it rests at z-order 10.
    void playFoundationCardTo(KVCard* card, KVPile& column);
    // Takes `cards` off `column`; a face-down card left on top turns up (flip and suit burst)
    // and its record {3, 4, c, c} joins `group`. True when a card was turned.
    bool takeOffColumn(const std::vector<KVCard*>& cards, KVPile& column, KVUndoGroup& group);
    // The same on whatever column holds the last of `cards` (none: nothing happens, false);
    // a new top card that was dimmed has its column shaded again (shadeColumn).
    bool takeOffItsColumn(const std::vector<KVCard*>& cards, KVUndoGroup& group);
    // Draws a column's movable-run shading again (default: the game shades nothing).
    virtual void shadeColumn(const KVPile& /*column*/) {}
    // The reset's part for the cards: every card stopped, parked off the table, face down,
    // undimmed, upright at its default scale, in no pile (state none, column -1), and every
    // pile emptied.
    void parkCards();
    // Loading: `card` rests on top of `pile` at once, at the pile's next place, with home
    // z-order `z`, face up or down, visible.
    static void layCard(KVPile& pile, KVCard* card, bool faceUp, int z);
    // What is wrong with the piles, or an empty text: each card lies in at most one pile,
    // and a card in a pile carries the state and column that pile gives it.
    std::string pileFault();

    // --- a column's movable run -------------------------------------------------------
    // The card's index as the rules see it (from its rank and suit).
    static int ruleIndex(const KVCard* card);
    // The rule index of a pile's top card, CardRules::kNoCard when the pile is empty.
    static int topRuleIndex(const std::vector<KVCard*>& pile);
    // The rule indices of the face-up cards on top of a column, bottom first.
    static std::vector<int> faceUpIndices(const std::vector<KVCard*>& column);
    // Where the movable run of `column` (bottom first) under `rule` begins: the position of
    // its lowest card, or column.size() when the column has no face-up card.
    static size_t movableRunStart(const std::vector<KVCard*>& column, CardRules::Joining rule);
    // The face-up card directly below `card` in `column`, or null.
    static KVCard* faceUpCardBelow(const std::vector<KVCard*>& column, const KVCard* card);
    // Whether `card` lies in the movable run of `column` under `rule`.
    static bool inMovableRun(const KVCard* card, const std::vector<KVCard*>& column,
                             CardRules::Joining rule);
    // Dims every face-up card of `column` (bottom first) except its movable run under `rule`,
    // with a burst on the run's cards. Only the picture follows: the games ask the rule, never
    // the dimming, whether a card may move.
    void shadeMovableRun(const std::vector<KVCard*>& column, CardRules::Joining rule);

    // --- the player's moves, the same for every game ------------------------------------
    // The columns, the foundations and the foundations' empty-pile markers (Spider has none).
    std::vector<KVPile> mVec7Cols;             // bottom card first
    std::vector<KVPile> mVecGoals;             // bottom card first
    std::vector<engine::Sprite*> mVecGoalsBg;  // foundation f's marker
    // The game's rules, which every pile of tablePiles() answers by (set after buildTable);
    // none: no pile takes or lets go of anything.
    virtual const CardRules::PileRules* pileRules() const { return nullptr; }
    // The lowest column whose pile takes `card`, or -1; and whether column n takes it.
    int checkInsert7CardsView(const KVCard* card) const;
    bool checkInsert7CardsViewByIndex(const KVCard* card, int column) const;
    // The same for the foundations.
    int checkInsertCardsGoals(const KVCard* card) const;
    bool checkInsertCardsGoalsByIndex(const KVCard* card, int foundation) const;
    // The column number of the column holding `card`, or -1.
    int columnOf(const KVCard* card) const;
    // A drop (a touch that travelled): on the column dropColumn() names when its pile takes
    // the cards (else they fly back), otherwise on the first drop place under the finger
    // that takes them, otherwise back home.
    virtual void doFindGoadsPos(const std::vector<KVCard*>& cards, engine::Vec2 point);
    // A tap on picked-up cards: the game sends them to its first place that takes them, in
    // its own order of tries, or they fly back (false).
    virtual bool smartFindGoalsPos(const std::vector<KVCard*>& cards) {
        restoreTouchCards(0.1f);
        return false;
    }
    // A tap on a foundation's marker plays its top card back onto the lowest column that
    // takes it, where the game's foundations give cards back.
    void processTouch4CardGoals(engine::Vec2 point);
    void processTouch4CardGoals(KVCard* card);
    // A touch that picked nothing up: the game's stock, waste or free cells (default: none).
    virtual void processTouchCardView(engine::Vec2 /*point*/) {}
    // Takes the cards off the column that holds them (takeOffItsColumn).
    bool removeCardsTouch(const std::vector<KVCard*>& cards, KVUndoGroup& group);
    // The one recorded player move of `cards` onto `to`: off their column, onto the pile,
    // one undo group, the game's score for it, and the suit burst on a foundation.
    void placeCards(const std::vector<KVCard*>& cards, KVPile& to, Landing landing);
    void placeCards(const std::vector<KVCard*>& cards, KVPile& to) { placeCards(cards, to, {}); }
    // The game's score for a move (default: none).
    virtual void scoreMove(int /*fromState*/, int /*toState*/, bool /*uncovered*/,
                           size_t /*cards*/) {}
    // A place besides the columns where a drop may land: the pile under `marker`, only
    // when the drop is on the pile's next slot where `slot` >= 0, at home z-order `z`
    // (-1: the pile's own).
    struct DropPlace {
        const engine::Node* marker;
        KVPile* pile;
        int slot = -1;
        int z = -1;
    };
    // The game's drop places in the order they are tried (default: the foundations under
    // their markers).
    virtual std::vector<DropPlace> dropPlaces();
    // The column a drop at `point` (scene coordinates) falls on, or -1 where a drop is not a
    // column drop (default: never).
    virtual int dropColumn(engine::Vec2 /*point*/) const { return -1; }
    // The column under a scene point, columns `columnWidth` wide from the table's left edge
    // in the table's space, or -1.
    int columnUnder(engine::Vec2 point, float columnWidth) const;

    // --- touches on the table -----------------------------------------------------------
    // The x of a scene point (a touch) in mTableRoot's space, where the piles are laid out.
    // Screens wider than the design shape squeeze the table sideways, so a column chosen
    // from the scene x would not be the one under the finger.
    float tableX(engine::Vec2 scenePoint) const;
    // Whether a scene point (a touch) falls on `node`, a picture laid out on mTableRoot such as
    // a pile marker. Its box is in the table's space, which is shifted and squashed on most
    // screens, so the point is converted first.
    bool tableNodeContains(const engine::Node* node, engine::Vec2 scenePoint) const;

    // Where onReset parks every card, in mTableRoot's space: centred above the top edge of
    // the screen and a whole card height clear of it, whatever the screen's shape squashes
    // the table by, so a card no pile holds is never seen and a deal flies the cards in
    // from the top.
    engine::Vec2 parkedCardPos() const;

    // --- long columns ------------------------------------------------------------------
    // The lowest a column card's centre may rest in mTableRoot's space, for a card drawn at
    // `cardScale`, so that the whole card stays above the button row on this screen.
    float columnLowestY(float cardScale) const;
    // Lays `column` (first card first) out again as ColumnLayout::fit says for this screen:
    // a column reaching below the button row closes up, one that has room again opens out.
    void fitColumn(const std::vector<KVCard*>& column, const ColumnFan& fan, bool animate);
    // A column pile fans as its layout says (KVPile::fan).
    void fitColumn(const KVPile& column, bool animate) {
        fitColumn(column.cards(), column.fan(), animate);
    }
    // Where the first of `added` face-up cards put on `column` comes to rest once the longer
    // column is fitted, when the moves would place it at `naturalY` (for the hint's ghost).
    float landingY(const std::vector<KVCard*>& column, const ColumnFan& fan, float naturalY,
                   size_t added = 1) const;
    // Fits every column of the game (fitColumn); the frame calls it after each recorded move
    // and each undo, the games after reading a game back and after cards leave a column
    // unrecorded. Default: nothing.
    virtual void fitColumns(bool /*animate*/) {}

    // --- celebrations -----------------------------------------------------------------
    void runEffectGoals(engine::Vec2 pos, int type);
    void runEffectWin();
    void runEffectWin1();
    void runEffectWin2();
    void runEffectWin3();
    // The heart's and the frame's target points around their centres, for `cardCount` cards.
    static std::vector<engine::Vec2> heartPoints(int cardCount);
    static std::vector<engine::Vec2> framePoints(int cardCount);

    // --- help beside play --------------------------------------------------------------
    // The assistant this scene works with (none by default); the frame tells it of every
    // change of the table and of every touch.
    void setAssistant(std::unique_ptr<TableAssistant> assistant);
    TableAssistant* assistant() const { return mAssistant.get(); }
    // Tells the assistant the table may have changed by a move or an undo...
    void noteTableChanged() {
        if (mAssistant) mAssistant->tableChanged();
    }
    // ... or that a new deal or a stored game replaced it.
    void noteTableReplaced() {
        if (mAssistant) mAssistant->tableReplaced();
    }

    // --- what the script mode's dump reports ------------------------------------------
    std::string getSceneName() const override = 0;
    void describe(nlohmann::json& out) const override;

    // Members shared by the games under the names the games use.
    std::vector<KVCard*> mVec52Cards;  // every card, highest home z-order first
    std::vector<KVCard*> mVecTouchCards;
    KVUndoStack mVecUndo;
    engine::Node* mTableRoot = nullptr;
    engine::Button* mButtonUndo = nullptr;
    engine::Button* mButtonHint = nullptr;
    engine::Sprite* mWinPicture = nullptr;
    KVCard* mHintGhost = nullptr;
    engine::Node* mActionHolder = nullptr;
    KVCard* mHintCard = nullptr;
    int mHintFromState = -1;
    int mHintToState = -1;
    int mHintFromCol = -1;
    int mHintToIndex = -1;
    bool mPlaying = false;

protected:
    // Builds the cards, piles, mHintGhost and mActionHolder on mTableRoot.
    virtual void buildTable() = 0;
    // The empty-pile markers, after the buttons.
    virtual void buildMarkers() = 0;
    // Touch handlers. A touch picks up the topmost card under it that its column lets go of,
    // with the cards on it, into mVecTouchCards (otherwise it is a tap on a foundation marker
    // or processTouchCardView); a moved touch drags them (its movement taken into the
    // table's space); the touch's end drops them (doFindGoadsPos) or, when it travelled
    // less than 15, taps them (smartFindGoalsPos); a cancelled touch sends them home as a
    // refused drop does and forgets them.
    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    virtual void onTouchCancelled(const engine::Touch& touch);
    // Every picked-up card flies back to where it rests.
    void restoreTouchCards(float duration);
    // Undo step 5: the game's dimming update after a group is taken back (default: none).
    virtual void afterUndoGroup() {}
    // The game's piles in their saved-game text forms, for the dump.
    virtual void describePiles(nlohmann::json& out) const = 0;

    void initMenu();
    void startTimer();
    void stopTimer();
    // Frame part of the reset: counters to zero, time 00:00, timer off, buttons at 150,
    // mPlaying false, banner hidden, mActionHolder stopped, mHintGhost hidden and the
    // celebration's tint taken off the cards.
    void resetFrame();
    // The banner after the figure's flight, and a burst on every `every`-th card.
    void showBannerAndBursts(int every);

    engine::Label* mScoreLabel = nullptr;
    engine::Label* mTimeLabel = nullptr;
    engine::Label* mMoveLabel = nullptr;
    int mScore = 0;
    int mSeconds = 0;
    int mMoves = 0;
    std::vector<std::string> mToastsShown;
    // The five buttons by FrameButton, for the keys that stand for them.
    engine::Button* mFrameButtons[5] = {};
    // The top of the five buttons in scene coordinates (0 when none could be built).
    float mButtonRowTop = 0;
    GameStatistics::GameRecord mGameRecord;

private:
    std::unique_ptr<TableAssistant> mAssistant;
    // Applies one counting rule to the mode's stored figures; when it changed them, writes
    // them and the game's record together and flushes.
    template <class Rule>
    void countStatistics(Rule rule);
    // A recorded move: a fresh game counts as played.
    void countMove();
};

template <class SuitPiles>
KVCard* KVGameScene::drawFromRandomSuit(SuitPiles& piles) {
    constexpr int kDraws = 5;
    int n = randomSuitPile();
    for (int draw = 1; draw < kDraws && piles[size_t(n)].empty(); ++draw) n = randomSuitPile();
    auto& pile = piles[size_t(n)];
    if (pile.empty()) return nullptr;
    KVCard* card = pile.back();
    pile.pop_back();
    return card;
}
