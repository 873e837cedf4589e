/*
 * Counts wins, replaced games and moves in the stored statistics. An event passes its rule to
 * countStatistics, which reads the mode's totals, lets the rule change them and mGameRecord, and
 * writes both back under the same suffix.
 */
#include "engine/Director.h"
#include "engine/Settings.h"
#include "table/KVGameScene.h"
#include "table/StatisticsStore.h"

namespace GS = GameStatistics;

template <class Rule>
void KVGameScene::countStatistics(Rule rule) {
    engine::SettingsStore& store = engine::Director::getInstance().getSettings();
    const std::string suffix = keySuffix();
    GS::ModeStatistics stats = StatisticsStore::read(store, suffix);
    // The rule gets both by reference; when it returns false nothing is written or flushed.
    if (!rule(stats, mGameRecord)) return;
    StatisticsStore::write(store, suffix, stats);
    StatisticsStore::writeGame(store, suffix, mGameRecord);
    // A failed flush keeps the writes pending; the next save carries them.
    store.flush();
}

void KVGameScene::endWonGame() {
    const GS::Result result{mSeconds, mScore, mMoves};
    countStatistics([result](GS::ModeStatistics& stats, GS::GameRecord& game) {
        return GS::countWin(stats, game, result);
    });
    stopTimer();
    mPlaying = false;
}

void KVGameScene::dealByButton(GS::DealKind kind) {
    // The old game is counted first, because the next line replaces its record.
    countStatistics(GS::countReplaced);
    mGameRecord = GS::nextGame(mGameRecord, kind);
    if (kind == GS::DealKind::Winning) {
        onStartWinDeal();
    } else {
        onStartRandomDeal();
    }
}

void KVGameScene::countMove() { countStatistics(GS::countMove); }
