#include "assist/SolverAssistant.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/Preferences.h"
#include "assist/LiveTable.h"
#include "assist/PlayMove.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/View.h"
#include "spider/SpiderScene.h"
#include "table/KVGameScene.h"

namespace assist {

namespace {

// Calls the assistant once a frame while it has work; an empty node of the scene, so that
// the frame loop runs at full rate exactly as long as a search or a finish goes on.
class Worker : public engine::Node {
public:
    explicit Worker(SolverAssistant* owner) : mOwner(owner) {}
    void update(float dt) override {
        if (mOwner) mOwner->update(dt);
    }
    SolverAssistant* mOwner;
};

bool sameColumns(const std::vector<solver::TableCards::Column>& a,
                 const std::vector<solver::TableCards::Column>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.cards == y.cards && x.faceDown == y.faceDown;
    });
}

bool sameTable(const solver::TableCards& a, const solver::TableCards& b) {
    return sameColumns(a.columns, b.columns) && a.stock == b.stock && a.waste == b.waste &&
           a.stockPiles == b.stockPiles && a.cells == b.cells && a.foundations == b.foundations;
}

// The game's own move checker and mover for the rules a line is in.
template <class Visit>
auto withGame(solver::Rules rules, Visit visit) {
    switch (rules) {
        case solver::Rules::Spider1:
        case solver::Rules::Spider2:
        case solver::Rules::Spider4:
            return visit(solver::SpiderGame(solver::SpiderRules{solver::spiderSuits(rules)}));
        case solver::Rules::FreeCell:
            return visit(solver::FreeCellGame(solver::FreeCellRules{}));
        default:
            return visit(solver::KlondikeGame());
    }
}

constexpr int kButtonZOrder = 888;
// Frames after a change in which the table is read again, for changes the games make a
// little later by themselves (Spider's completed runs leave 0.25 s after the move).
constexpr int kSettleFrames = 45;

}  // namespace

SolverAssistant::SolverAssistant(KVGameScene& scene) : mScene(scene) {}

SolverAssistant::~SolverAssistant() {
    if (auto* worker = static_cast<Worker*>(mWorker)) {
        worker->mOwner = nullptr;
        worker->unscheduleUpdate();
    }
}

namespace {

// The player's choices on the Settings screen (on when never chosen).
bool finishWanted() { return Preferences::getInstance().getFinishButton(); }
bool noticeWanted() { return Preferences::getInstance().getNoWinningLineNotice(); }

}  // namespace

void SolverAssistant::ensureBuilt() {
    // The frame builds its table root first; the assistant's pieces join once it exists.
    if (mWorker || !mScene.mTableRoot) return;
    mWorker = mScene.addChild(std::make_unique<Worker>(this));
    auto button = mScene.createMenuWithCallback(
        "Finish", [this] { finish(); }, false);
    if (!button) return;
    mFinishButton = mScene.addChild(std::move(button), kButtonZOrder);
    // Centred in the band above the score, time and moves, where no card ever rests and no
    // other button lies, on every screen shape: the labels sit at the table's y 1140.
    const float labelsTop = mScene.mTableRoot->convertToWorldSpace({360, 1165}).y;
    const float top = engine::Director::getInstance().getWinSize().height;
    mFinishButton->setPosition(360, (labelsTop + top) / 2);
    mFinishButton->setVisible(false);
}

void SolverAssistant::wake() {
    ensureBuilt();
    if (!mWorker || mScheduled) return;
    mWorker->scheduleUpdate();
    mScheduled = true;
}

void SolverAssistant::tableChanged() {
    mDirty = true;
    mSettleFrames = kSettleFrames;
    wake();
}

void SolverAssistant::tableReplaced() {
    if (mFinishing) stopFinish();
    mHistory.clear();
    mAnnounced.clear();
    mTable.reset();
    tableChanged();
}

bool SolverAssistant::touchBegan() {
    if (!mFinishing) return false;
    stopFinish();
    return true;
}

SolverAssistant::Answer SolverAssistant::answer() const {
    if (mDirty || mPhase == Phase::Current) return Answer::Working;
    switch (mVerdict) {
        case solver::Verdict::Won:
            return Answer::Won;
        case solver::Verdict::Lost:
            return Answer::Lost;
        default:
            return Answer::Unknown;
    }
}

const char* SolverAssistant::answerName(Answer answer) {
    switch (answer) {
        case Answer::Working:
            return "working";
        case Answer::Won:
            return "won";
        case Answer::Lost:
            return "lost";
        case Answer::Unknown:
            break;
    }
    return "unknown";
}

bool SolverAssistant::finishShown() const { return mFinishButton && mFinishButton->isVisible(); }

void SolverAssistant::describe(nlohmann::json& out) const {
    out["solver"] = answerName(answer());
    if (!finishShown()) {
        out["finish"] = nullptr;
        return;
    }
    const engine::Vec2 centre = mFinishButton->getPosition();
    const engine::View* view = engine::Director::getInstance().getOpenGLView();
    const engine::Vec2 p = view ? view->designToWindow(centre) : centre;
    out["finish"] = {{"x", p.x}, {"y", p.y}};
}

void SolverAssistant::update(float dt) {
    if (mFinishing) {
        stepFinish(dt);
        return;
    }
    if (mDirty || mSettleFrames > 0) {
        mDirty = false;
        if (mSettleFrames > 0) --mSettleFrames;
        readTable();
    }
    advanceSearch();
    if (mPhase == Phase::Idle && mSettleFrames == 0 && !mDirty && mWorker) {
        // The table has its answer: nothing runs until it changes again.
        mWorker->unscheduleUpdate();
        mScheduled = false;
    }
}

void SolverAssistant::readTable() {
    if (!mScene.isPlaying()) {
        mSearch.cancel();
        mPhase = Phase::Idle;
        mVerdict = solver::Verdict::Idle;
        showFinish(false);
        return;
    }
    std::string error;
    std::optional<solver::TableCards> cards = cardsOf(mScene, error);
    if (!mRules) mRules = rulesOf(mScene);
    if (!cards || !mRules) {
        if (error != mLoggedError)
            engine::log("solver: the table is not a position: %s", error.c_str());
        mLoggedError = error;
        mSearch.cancel();
        mTable.reset();
        mPhase = Phase::Idle;
        mVerdict = solver::Verdict::Invalid;
        showFinish(false);
        return;
    }
    if (mTable && sameTable(*mTable, *cards)) return;
    mTable = std::move(cards);
    mDepth = int(mScene.mVecUndo.size());
    // The tables of earlier undo depths stay valid as long as the stack only grows and
    // shrinks at its top; a new deal or a game read back starts the record afresh.
    mHistory.resize(size_t(mDepth) + 1);
    std::optional<Earlier>& here = mHistory[size_t(mDepth)];
    if (here && sameTable(here->cards, *mTable)) {
        // Back on a table whose answer is known (an undo): no new search.
        mSearch.cancel();
        mPhase = Phase::Idle;
        mVerdict = here->verdict;
        if (mVerdict == solver::Verdict::Idle) {
            startCurrent();
        } else if (mVerdict == solver::Verdict::Won) {
            showFinish(nothingHidden(*mTable) && finishWanted());
        } else {
            showFinish(false);
        }
        return;
    }
    here = Earlier{*mTable, solver::Verdict::Idle};
    if (mDepth > kLookBack) mHistory[size_t(mDepth - kLookBack - 1)].reset();
    startCurrent();
}

void SolverAssistant::startCurrent() {
    showFinish(false);
    mPhase = Phase::Idle;
    mVerdict = solver::Verdict::Idle;
    const bool finishCounts = finishWanted() && nothingHidden(*mTable);
    if (!finishCounts && !noticeWanted()) {
        mSearch.cancel();
        return;
    }
    solver::Limits limits;
    limits.nodes = kNodesPerTable;
    // On a simulated clock only positions count, so that the answer never depends on how
    // busy the machine is.
    if (engine::Director::getInstance().isClockSimulated()) limits.seconds = 1e9;
    const solver::Verdict v = mSearch.start(*mRules, *mTable, limits);
    if (v == solver::Verdict::Invalid) {
        engine::log("solver: %s", mSearch.error().c_str());
        mVerdict = v;
        return;
    }
    mPhase = Phase::Current;
}

void SolverAssistant::advanceSearch() {
    if (mPhase == Phase::Idle) return;
    solver::Verdict v;
    if (engine::Director::getInstance().isClockSimulated()) {
        v = mSearch.step(kNodesPerFrame);
    } else {
        // Small steps with the clock read between them: a position of 104 cards can take
        // tens of microseconds, so a coarser check would overrun the frame's share.
        const auto deadline = std::chrono::steady_clock::now() + kSlice;
        do {
            v = mSearch.step(kNodesPerStep);
        } while (v == solver::Verdict::Searching && std::chrono::steady_clock::now() < deadline);
    }
    if (v == solver::Verdict::Searching) return;
    if (mPhase == Phase::Current)
        concludeCurrent();
    else
        concludeLookBack();
}

void SolverAssistant::concludeCurrent() {
    mVerdict = mSearch.verdict();
    mPhase = Phase::Idle;
    if (std::optional<Earlier>& here = mHistory[size_t(mDepth)]) here->verdict = mVerdict;
    if (mVerdict == solver::Verdict::Won) {
        mFinishLine = mSearch.line();
        showFinish(nothingHidden(*mTable) && finishWanted());
    }
    mSearch.cancel();
    if (mVerdict == solver::Verdict::Lost && noticeWanted()) {
        const bool told =
            std::any_of(mAnnounced.begin(), mAnnounced.end(),
                        [this](const solver::TableCards& t) { return sameTable(t, *mTable); });
        if (!told) lookBackFrom(mDepth - 1);
    }
}

void SolverAssistant::lookBackFrom(int depth) {
    // The newest earlier table not known lost: a known win answers at once, a table not on
    // record (older than the record, or before the game was read back) ends the look.
    for (; depth >= 0 && depth >= mDepth - kLookBack; --depth) {
        const std::optional<Earlier>& earlier = mHistory[size_t(depth)];
        if (!earlier) break;
        if (earlier->verdict == solver::Verdict::Lost) continue;
        if (earlier->verdict == solver::Verdict::Won) return announceLost(mDepth - depth);
        solver::Limits limits;
        limits.nodes = kNodesPerEarlierTable;
        if (engine::Director::getInstance().isClockSimulated()) limits.seconds = 1e9;
        if (mSearch.start(*mRules, earlier->cards, limits) != solver::Verdict::Searching) break;
        mLookDepth = depth;
        mPhase = Phase::LookBack;
        return;
    }
    announceLost(std::nullopt);
}

void SolverAssistant::concludeLookBack() {
    const solver::Verdict v = mSearch.verdict();
    mSearch.cancel();
    mPhase = Phase::Idle;
    if (std::optional<Earlier>& earlier = mHistory[size_t(mLookDepth)]) earlier->verdict = v;
    if (v == solver::Verdict::Won) return announceLost(mDepth - mLookDepth);
    if (v == solver::Verdict::Lost) return lookBackFrom(mLookDepth - 1);
    announceLost(std::nullopt);
}

void SolverAssistant::announceLost(std::optional<int> undos) {
    mAnnounced.push_back(*mTable);
    std::string text = "No winning line from here.";
    if (undos) {
        text += " Undo " + std::to_string(*undos) + (*undos == 1 ? " move" : " moves") +
                " to get back to one.";
    }
    mScene.showToast(text);
}

void SolverAssistant::showFinish(bool shown) {
    if (mFinishButton && mFinishButton->isVisible() != shown) mFinishButton->setVisible(shown);
}

// --- the finish ----------------------------------------------------------------------------

void SolverAssistant::finish() {
    if (!finishShown() || !mTable || !mRules) return;
    std::string error;
    mExpected = solver::toPosition(*mRules, *mTable, error);
    if (!mExpected) return;
    const size_t moves = std::visit([](const auto& line) { return line.size(); }, mFinishLine);
    if (moves == 0) return;
    showFinish(false);
    mFinishing = true;
    mFinishNext = 0;
    mFinishInterval = std::min(kMoveSeconds, kFinishSeconds / float(moves));
    mFinishClock = mFinishInterval;  // the first move at once
    wake();
}

void SolverAssistant::stepFinish(float dt) {
    mFinishClock += dt;
    while (mFinishing && mFinishClock >= mFinishInterval) {
        mFinishClock -= mFinishInterval;
        if (!playNextMove()) stopFinish();
    }
}

bool SolverAssistant::playNextMove() {
    return std::visit(
        [this](const auto& line) {
            if (mFinishNext >= line.size()) return false;
            const auto& move = line[mFinishNext];
            solver::Position expected = *mExpected;
            const bool applied = withGame(*mRules, [&](const auto& game) {
                using Game = std::decay_t<decltype(game)>;
                if constexpr (std::is_same_v<typename Game::Move, std::decay_t<decltype(move)>>) {
                    auto* state = std::get_if<typename Game::State>(&expected);
                    if (!state || !game.legal(*state, move)) return false;
                    game.apply(*state, move);
                    return true;
                } else {
                    return false;
                }
            });
            if (!applied || !playMove(mScene, move)) return false;
            // Spider sends a completed run home 0.25 s after a move; a finish moves faster,
            // so the runs its line counts on leave now, as the game's own check would send them.
            if (auto* spider = dynamic_cast<SpiderScene*>(&mScene)) {
                const auto& want = std::get<solver::SpiderPosition>(expected);
                for (int run = 0; run < 8; ++run) {
                    std::string error;
                    auto now = cardsOf(mScene, error);
                    auto live = now ? solver::toPosition(*mRules, *now, error) : std::nullopt;
                    if (!live || std::get<solver::SpiderPosition>(*live).runsHome >= want.runsHome)
                        break;
                    spider->checkWin();
                }
            }
            std::string error;
            auto now = cardsOf(mScene, error);
            auto live = now ? solver::toPosition(*mRules, *now, error) : std::nullopt;
            if (!live || !samePosition(*live, expected)) {
                engine::log("solver: the finish stopped: move %d did not play as expected",
                            int(mFinishNext) + 1);
                return false;
            }
            mExpected = std::move(expected);
            if (++mFinishNext == line.size()) mFinishing = false;  // the game's win check follows
            return true;
        },
        mFinishLine);
}

void SolverAssistant::stopFinish() {
    mFinishing = false;
    mExpected.reset();
    // The table is where the finish left it: its own answer comes as after any move.
    tableChanged();
}

}  // namespace assist
