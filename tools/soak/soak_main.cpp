// lumorra-soak: random play across the five modes on the headless host, checking the table
// after every settled step. See README.md.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assist/SolverAssistant.h"
#include "collection/AppDelegate.h"
#include "collection/Games.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/TableCheck.h"
#include "table/KVGameScene.h"
#include "tools/solver/game/Modes.h"
#include "tools/solver/game/ScriptWriter.h"
#include "tools/solver/game/Table.h"

using engine::Vec2;
using solver::Mode;

namespace {

// The games of the registry with the solver's mode of each, in menu order.
struct SoakMode {
    const GameInfo* game;
    Mode mode;
};
const std::vector<SoakMode>& soakModes() {
    static const std::vector<SoakMode> modes = [] {
        std::vector<SoakMode> out;
        for (const GameInfo& g : games()) out.push_back({&g, *solver::parseMode(g.id)});
        return out;
    }();
    return modes;
}
Mode modeOf(int m) { return soakModes()[static_cast<size_t>(m)].mode; }
int modeCount() { return static_cast<int>(soakModes().size()); }

// The frame's buttons, in design units.
const Vec2 kUndo{650, 50}, kHint{550, 50}, kRandomDeal{210, 50}, kWinningDeal{405, 50},
    kBack{60, 50};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Options {
    double seconds = 120;
    long actions = 0;  // 0: until the time is up
    unsigned seed = 1;
    int reportEvery = 20;    // seconds between progress lines
    std::vector<int> modes;  // which the menu opens, by index in soakModes(); empty: all
};

struct ModeTally {
    long actions = 0, games = 0, wins = 0, solved = 0;
    long finishes = 0, finishesWon = 0, notices = 0;
};

class Soak {
public:
    explicit Soak(const Options& o) : mOptions(o), mRandom(o.seed) {
        HeadlessHost::Options options;
        options.seed = o.seed;
        mHost = std::make_unique<HeadlessHost>(options);
        mHost->launch(mApp);
        mHost->advance(0.5);
    }

    int run() {
        const auto began = std::chrono::steady_clock::now();
        auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        };
        double nextReport = 0;
        mMemory.push_back({0, residentKb()});
        while ((mOptions.actions == 0 || mActions < mOptions.actions) &&
               (mOptions.actions > 0 || elapsed() < mOptions.seconds)) {
            step();
            if (elapsed() >= nextReport) {
                mMemory.push_back({mActions, residentKb()});
                std::printf("%7.0f s  %9ld actions  %5ld wins  %ld violations  rss %ld kB\n",
                            elapsed(), mActions, totalWins(), mViolations, residentKb());
                std::fflush(stdout);
                nextReport += mOptions.reportEvery;
            }
            if (mHost->ended()) break;
        }
        mMemory.push_back({mActions, residentKb()});
        report(elapsed());
        return mViolations == 0 && !mHost->ended() ? 0 : 1;
    }

private:
    KVGameScene* game() const { return dynamic_cast<KVGameScene*>(mHost->runningScene()); }
    int modeIndex(const KVGameScene& scene) const {
        for (int m = 0; m < modeCount(); ++m)
            if (scene.getSceneName() == soakModes()[static_cast<size_t>(m)].game->sceneName)
                return m;
        return -1;
    }
    long totalWins() const {
        long n = 0;
        for (const ModeTally& t : mTally) n += t.wins;
        return n;
    }
    size_t deckSize(const KVGameScene& scene) const { return scene.mVec52Cards.size(); }

    void settle(double seconds) { mHost->advance(seconds); }

    void step() {
        ++mActions;
        KVGameScene* scene = game();
        if (!scene) {
            enterMode();
            return;
        }
        const int m = modeIndex(*scene);
        ++mTally[m].actions;
        // While a winning line is being played the other actions come rarely, so that games
        // do get won; they still come, in the middle of deep positions.
        double r = std::uniform_real_distribution<double>(0, 1)(mRandom);
        if (mPlan && coin(0.95)) r = 0;
        bool undoPress = false;
        if (r < 0.62) {
            aimedMove(*scene, m);
        } else if (r < 0.70) {
            tapAnyCard(*scene);
        } else if (r < 0.74) {
            mHost->tap(kHint);
            mHost->step();
            if (scene->mHintCard && coin(0.5)) tapCard(*scene->mHintCard);
        } else if (r < 0.80) {
            tapStock(*scene);
        } else if (r < 0.87) {
            mHost->tap(kUndo);
            undoPress = true;
        } else if (r < 0.89) {
            randomTouch();
        } else if (r < 0.893) {
            mHost->tap(kRandomDeal);
            newGame(m);
        } else if (r < 0.896) {
            mHost->tap(kWinningDeal);
            newGame(m);
        } else if (r < 0.898) {
            mHost->tap(kBack);
            mPlan.reset();
            settle(0.3);
            return;  // the menu is not a table
        } else if (r < 0.915) {
            mHost->background();
            mHost->advance(0.1);
            mHost->foreground();
        } else if (r < 0.92) {
            fullUndoCheck(*scene);
        } else {
            aimedMove(*scene, m);
        }
        settle(0.35);
        scene = game();
        if (!scene) return;
        checkTable(*scene, undoPress);
        noteWin(*scene, m);
        if (!mWon) checkAssistant(*scene, m);
    }

    // The solver at the table must never be wrong: a Finish that shows wins when tapped
    // (tried on some of them, so that games still get played), and each "no winning line"
    // notice is counted.
    void checkAssistant(KVGameScene& scene, int m) {
        auto* assistant = dynamic_cast<assist::SolverAssistant*>(scene.assistant());
        if (!assistant) return;
        const size_t toasts = noticesIn(scene);
        if (toasts > mNoticesSeen) mTally[m].notices += long(toasts - mNoticesSeen);
        mNoticesSeen = toasts;
        if (!assistant->finishShown() || !coin(0.1)) return;
        ++mTally[m].finishes;
        assistant->finish();
        settle(assist::SolverAssistant::kFinishSeconds + 1.5);
        noteWin(scene, m);
        if (mWon)
            ++mTally[m].finishesWon;
        else
            violation(scene, "the Finish did not win: " + piles(scene).dump());
        mPlan.reset();
    }

    size_t noticesIn(const KVGameScene& scene) {
        nlohmann::json out;
        scene.describe(out);
        size_t n = 0;
        for (const auto& t : out.value("toasts", nlohmann::json::array()))
            n += t.get<std::string>().starts_with("No winning line");
        return n;
    }

    bool coin(double p) { return std::uniform_real_distribution<double>(0, 1)(mRandom) < p; }

    // The menu opens one of the modes with the fewest wins so far (wins divided by the
    // mode's soak weight), at random among them: a mode whose games are hard to win (Spider
    // with four suits) gets the time it needs to reach its win path too, instead of the time
    // going to the modes that win quickly.
    void enterMode() {
        double fewest = -1;
        std::vector<int> candidates;
        for (int m : mOptions.modes) {
            const double wins = static_cast<double>(mTally[m].wins) /
                                soakModes()[static_cast<size_t>(m)].game->soakWeight;
            if (fewest < 0 || wins < fewest) {
                fewest = wins;
                candidates.clear();
            }
            if (wins == fewest) candidates.push_back(m);
        }
        const int m =
            candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(mRandom)];
        nlohmann::json dump;
        mHost->runningScene()->describe(dump);
        for (const auto& b : dump.value("buttons", nlohmann::json::array())) {
            if (b.value("text", "") == solver::menuText(modeOf(m))) {
                mHost->tap(Vec2(b.value("x", 0.f), b.value("y", 0.f)));
            }
        }
        settle(1.0);
        if (KVGameScene* scene = game()) {
            ++mTally[modeIndex(*scene)].games;
            mWon = !scene->isPlaying();
            mNoticesSeen = 0;
            mPlan.reset();
            mBaseline.reset();
        }
    }

    void newGame(int m) {
        ++mTally[m].games;
        mWon = false;
        mPlan.reset();
        mBaseline.reset();
    }

    // A move the game's rules allow: the next move of a winning line the solver found from
    // the live table, when it finds one; otherwise a tap on a face-up card, which the game
    // sends where it fits.
    void aimedMove(KVGameScene& scene, int m) {
        if (!scene.isPlaying()) {
            mHost->tap(coin(0.5) ? kWinningDeal : kRandomDeal);
            newGame(m);
            return;
        }
        std::string error;
        auto now = solver::readTable(modeOf(m), scene, error);
        if (!now) {
            tapAnyCard(scene);
            return;
        }
        // The line holds only from the table it was found for, moved on by its own moves.
        if (mPlan && piles(scene) != mPlanTable) mPlan.reset();
        if (!mPlan || mPlanStep >= lineSize(mPlan->line)) {
            mPlan.reset();
            // A search that found nothing is not repeated for a while: taps change the table
            // meanwhile, and the soak's time goes to playing.
            if (mActions < mNextSolve) {
                tapAnyCard(scene);
                return;
            }
            const solver::Answer answer =
                solver::solvePosition(modeOf(m), *now, solver::Budget{100'000, 0.5});
            if (answer.outcome != solver::Outcome::Won) {
                mNextSolve = mActions + 60;
                tapAnyCard(scene);
                return;
            }
            ++mTally[m].solved;
            mPlan = answer;
            mPlanStep = 0;
        }
        mPlanTable = piles(scene);
        std::ostringstream commands;
        const solver::Line one = oneMove(mPlan->line, mPlanStep);
        if (solver::playOnHost(*mHost, scene, modeOf(m), *now, one, commands, error)) {
            ++mPlanStep;
            mPlanTable = piles(scene);
        } else {
            mPlan.reset();
        }
    }

    static size_t lineSize(const solver::Line& line) {
        return std::visit([](const auto& moves) { return moves.size(); }, line);
    }
    static solver::Line oneMove(const solver::Line& line, size_t i) {
        return std::visit(
            [i](const auto& moves) -> solver::Line {
                using V = std::decay_t<decltype(moves)>;
                return V{moves[i]};
            },
            line);
    }

    // The point of a card that the game's touch search meets first: the strip a card on it
    // leaves visible, or its middle.
    std::optional<Vec2> visiblePoint(const KVGameScene& scene, const KVCard& card) {
        const engine::Rect box = card.getHomeBoundingBox();
        for (int k = 1; k < 16; ++k) {
            const Vec2 p(box.getMidX(), box.getMaxY() - box.size.height * float(k) / 16.f);
            for (const KVCard* other : scene.mVec52Cards) {
                if (!other->hitTest(p)) continue;
                if (other == &card) return p;
                break;
            }
        }
        return std::nullopt;
    }

    void tapCard(const KVCard& card) {
        KVGameScene* scene = game();
        if (!scene) return;
        if (auto p = visiblePoint(*scene, card)) mHost->tap(*p);
    }

    void tapAnyCard(KVGameScene& scene) {
        std::vector<KVCard*> open;
        for (KVCard* card : scene.mVec52Cards) {
            const int s = card->getCARD_STATE();
            if (s == KVCard::STATE_COLUMN_OPEN || s == KVCard::STATE_WASTE ||
                s == KVCard::STATE_FOUNDATION)
                open.push_back(card);
        }
        if (open.empty()) return;
        tapCard(*open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(mRandom)]);
    }

    void tapStock(KVGameScene& scene) {
        for (KVCard* card : scene.mVec52Cards) {  // highest first: the stock's top card
            if (card->getCARD_STATE() == KVCard::STATE_STOCK) {
                const engine::Rect box = card->getHomeBoundingBox();
                mHost->tap(Vec2(box.getMidX(), box.getMidY()));
                return;
            }
        }
    }

    void randomTouch() {
        std::uniform_real_distribution<float> x(0, 720), y(100, 1280);
        if (coin(0.5)) {
            mHost->tap(Vec2(x(mRandom), y(mRandom)));
        } else {
            mHost->drag(Vec2(x(mRandom), y(mRandom)), Vec2(x(mRandom), y(mRandom)), 0.2);
        }
    }

    static nlohmann::json piles(const KVGameScene& scene) {
        nlohmann::json dump;
        scene.describe(dump);
        nlohmann::json p = dump["piles"];
        p.erase("Undo");
        return p;
    }

    // Undo back to the deal (or the last reload), compare, then put the game back as it was.
    void fullUndoCheck(KVGameScene& scene) {
        if (!mBaseline || !scene.isPlaying()) return;
        scene.doSaveData();
        for (int i = 0; i < 5000 && scene.mButtonUndo->getOpacity() == 255; ++i) {
            mHost->tap(kUndo);
            mHost->advance(0.05);
        }
        settle(0.5);
        ++mFullUndos;
        if (piles(scene) != *mBaseline) {
            violation(scene, "a full undo does not return to the deal: " + piles(scene).dump() +
                                 " vs " + mBaseline->dump());
        }
        // Back to the game as it was; a stack that is not stored (Spider) starts anew here.
        scene.doLoadData();
        mPlan.reset();
    }

    void checkTable(KVGameScene& scene, bool undoPress) {
        const TableCheck::Options strict{.wholeDeck = true, .playedOrder = true};
        for (const std::string& fault : TableCheck::violations(scene, strict)) {
            violation(scene, fault);
        }
        // The table with nothing to undo is where a full undo must come back to.
        const bool stackEmpty = scene.mButtonUndo->getOpacity() != 255;
        if (stackEmpty && scene.isPlaying()) {
            if (undoPress && mBaseline && piles(scene) != *mBaseline) {
                violation(scene, "undoing the last move does not return to the deal");
            }
            mBaseline = piles(scene);
        }
    }

    void noteWin(KVGameScene& scene, int m) {
        if (mWon || scene.isPlaying()) return;
        size_t home = 0;
        for (const KVCard* card : scene.mVec52Cards)
            home += card->getCARD_STATE() == KVCard::STATE_FOUNDATION;
        if (home == deckSize(scene)) {
            mWon = true;
            ++mTally[m].wins;
        }
    }

    void violation(const KVGameScene& scene, const std::string& what) {
        ++mViolations;
        if (mViolations <= 20) {
            std::fprintf(stderr, "violation after action %ld in %s: %s\n", mActions,
                         scene.getSceneName().c_str(), what.c_str());
        }
    }

    void report(double seconds) {
        nlohmann::json out;
        out["seconds"] = int(seconds);
        out["actions"] = mActions;
        out["violations"] = mViolations;
        out["fullUndoChecks"] = mFullUndos;
        out["audioRecordKept"] = mHost->audio().played().size();
        out["audioPlayed"] = mHost->audio().playedCount();
        for (int m = 0; m < modeCount(); ++m) {
            out["modes"][solver::modeName(modeOf(m))] = {
                {"actions", mTally[m].actions},   {"games", mTally[m].games},
                {"wins", mTally[m].wins},         {"solved", mTally[m].solved},
                {"finishes", mTally[m].finishes}, {"finishesWon", mTally[m].finishesWon},
                {"notices", mTally[m].notices}};
        }
        nlohmann::json curve = nlohmann::json::array();
        for (const auto& [actions, kb] : mMemory) curve.push_back({actions, kb});
        out["rssKb"] = curve;
        std::printf("%s\n", out.dump().c_str());
    }

    Options mOptions;
    std::mt19937 mRandom;
    AppDelegate mApp;
    std::unique_ptr<HeadlessHost> mHost;
    long mActions = 0, mViolations = 0, mFullUndos = 0;
    std::vector<ModeTally> mTally = std::vector<ModeTally>(soakModes().size());
    bool mWon = false;
    size_t mNoticesSeen = 0;  // in the scene's toasts, which a new scene starts afresh
    std::optional<solver::Answer> mPlan;
    size_t mPlanStep = 0;
    long mNextSolve = 0;
    nlohmann::json mPlanTable;
    std::optional<nlohmann::json> mBaseline;
    std::vector<std::pair<long, long>> mMemory;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seconds") {
            o.seconds = std::atof(value());
        } else if (a == "--actions") {
            o.actions = std::atol(value());
        } else if (a == "--seed") {
            o.seed = unsigned(std::strtoul(value(), nullptr, 10));
        } else if (a == "--report-every") {
            o.reportEvery = std::atoi(value());
        } else if (a == "--modes") {
            // A comma-separated list of klondike, spider1, spider2, spider4, freecell.
            o.modes.clear();
            std::stringstream list(value());
            std::string name;
            while (std::getline(list, name, ',')) {
                for (int m = 0; m < modeCount(); ++m)
                    if (name == soakModes()[static_cast<size_t>(m)].game->id) o.modes.push_back(m);
            }
            if (o.modes.empty()) {
                std::string known;
                for (const GameInfo& g : games())
                    known += std::string(known.empty() ? "" : ", ") + g.id;
                std::fprintf(stderr, "--modes: none of %s\n", known.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: lumorra-soak [--seconds S] [--actions N] [--seed N] "
                         "[--report-every S] [--modes a,b,...]\n");
            return 2;
        }
    }
    if (o.modes.empty())
        for (int m = 0; m < modeCount(); ++m) o.modes.push_back(m);
    Soak soak(o);
    return soak.run();
}
