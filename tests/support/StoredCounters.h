#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "table/KVGameScene.h"

namespace scenetest {

// Stored counters at and around the ends of int, as a damaged or hand-edited store may hold
// them, and what a game shows once it has read them back, made one scoring move (5 points,
// one move) and run three more seconds.
struct StoredCounters {
    const char* name;
    int seconds, score, moves;                    // as stored
    int loadedSeconds, loadedScore, loadedMoves;  // as read back (a load adds one second)
    int scoreAfterMove, movesAfterMove;
    int secondsLater;
    const char* scoreLabel;  // after the move
    const char* timeLabel;   // three seconds later
};

inline const std::vector<StoredCounters>& storedCounterCases() {
    static const std::vector<StoredCounters> cases = {
        {"largest_int", INT_MAX, INT_MAX, INT_MAX,  //
         99'999'999, 99'999'999, 99'999'999,        //
         99'999'999, 99'999'999, 99'999'999,        //
         "Score : 99999999", "Time : 1666666:39"},
        {"just_below_the_top", 99'999'997, 99'999'997, 99'999'998,  //
         99'999'998, 99'999'997, 99'999'998,                        //
         99'999'999, 99'999'999, 99'999'999,                        //
         "Score : 99999999", "Time : 1666666:39"},
        {"negative", INT_MIN, -5, -1,  //
         1, 0, 0,                      //
         5, 1, 4,                      //
         "Score : 005", "Time : 00:04"},
        {"ordinary", 100, 40, 7,  //
         101, 40, 7,              //
         45, 8, 104,              //
         "Score : 045", "Time : 01:44"},
    };
    return cases;
}

inline void expectCounters(const KVGameScene* scene, int seconds, int score, int moves) {
    EXPECT_EQ(scene->getSeconds(), seconds);
    EXPECT_EQ(scene->getScore(), score);
    EXPECT_EQ(scene->getMoves(), moves);
}

// The text of the frame label beginning with `prefix` ("Score :", "Time :", "Moves :").
inline std::string frameLabel(const KVGameScene* scene, const std::string& prefix) {
    for (const engine::Node* child : scene->mTableRoot->getChildren()) {
        auto* label = dynamic_cast<const engine::Label*>(child);
        if (label && label->getString().rfind(prefix, 0) == 0) return label->getString();
    }
    return {};
}

}  // namespace scenetest
