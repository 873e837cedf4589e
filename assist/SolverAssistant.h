#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solver/Solver.h"
#include "table/TableAssistant.h"

namespace engine {
class Button;
class Node;
}  // namespace engine
class KVGameScene;

namespace assist {

// The solver at the table. After every change of the table it asks the solver, a bounded
// slice of work a frame beside play, whether the game can still be won, and then
//  - shows a "Finish" button while a winning line is known that needs nothing the player
//    cannot see (no face-down card, no stock left); a tap plays that line as ordinary moves;
//  - says once, in a toast, when no winning line is left, and how many undos lead back to a
//    table that still has one.
// Like the hint it knows every card, face-down ones included. Nothing runs once the table
// has its answer.
class SolverAssistant : public TableAssistant {
public:
    // Work on one table: positions expanded, and the share of a frame (real clocks) or the
    // positions a frame (simulated clocks, so that a scripted session runs the same every time).
    static constexpr std::uint64_t kNodesPerTable = 150'000;
    static constexpr std::uint64_t kNodesPerEarlierTable = 40'000;
    static constexpr std::chrono::microseconds kSlice{2000};
    static constexpr std::uint64_t kNodesPerFrame = 128;
    static constexpr std::uint64_t kNodesPerStep = 8;  // between two looks at the clock
    // How many earlier tables the way back from a lost one may look at.
    static constexpr int kLookBack = 30;
    // A whole finish takes at most about this long, each move at most kMoveSeconds.
    static constexpr float kFinishSeconds = 2.5f;
    static constexpr float kMoveSeconds = 0.12f;

    explicit SolverAssistant(KVGameScene& scene);
    ~SolverAssistant() override;

    void tableChanged() override;
    void tableReplaced() override;
    bool touchBegan() override;
    void describe(nlohmann::json& out) const override;

    // One frame's work; the assistant's own node calls it while there is work to do.
    void update(float dt);

    // What is known of the table on screen.
    enum class Answer { Working, Won, Lost, Unknown };
    Answer answer() const;
    static const char* answerName(Answer answer);
    bool finishShown() const;
    bool finishing() const { return mFinishing; }
    // Whether it asks for frames (a search or a finish under way, or the table settling).
    bool busy() const { return mScheduled; }
    // The Finish button's tap: plays the known winning line.
    void finish();

private:
    struct Earlier {
        solver::TableCards cards;
        solver::Verdict verdict = solver::Verdict::Idle;
    };
    enum class Phase { Idle, Current, LookBack };

    void ensureBuilt();
    void wake();
    void readTable();
    void startCurrent();
    void advanceSearch();
    void concludeCurrent();
    void lookBackFrom(int depth);
    void concludeLookBack();
    void announceLost(std::optional<int> undos);
    void showFinish(bool shown);
    void stepFinish(float dt);
    bool playNextMove();
    void stopFinish();

    KVGameScene& mScene;
    engine::Node* mWorker = nullptr;
    engine::Button* mFinishButton = nullptr;
    bool mScheduled = false;

    std::optional<solver::Rules> mRules;
    std::optional<solver::TableCards> mTable;  // the table last read
    int mDepth = 0;                            // its undo depth
    bool mDirty = false;
    int mSettleFrames = 0;
    std::string mLoggedError;

    solver::Solver mSearch;
    Phase mPhase = Phase::Idle;
    solver::Verdict mVerdict = solver::Verdict::Idle;  // of the table last read
    std::vector<std::optional<Earlier>> mHistory;      // tables by undo depth
    int mLookDepth = -1;
    std::vector<solver::TableCards> mAnnounced;

    bool mFinishing = false;
    solver::Line mFinishLine;
    std::optional<solver::Position> mExpected;
    size_t mFinishNext = 0;
    float mFinishClock = 0;
    float mFinishInterval = kMoveSeconds;
};

}  // namespace assist
