#include <algorithm>

#include "tests/klondike/KlondikeFixture.h"

namespace klondiketest {
namespace {

class WinTest : public KlondikeFixture {
protected:
    int winSounds() {
        const auto& played = host->audio().played();
        return int(std::count_if(played.begin(), played.end(), [](const std::string& path) {
            return path.ends_with("sounds/_win.mp3");
        }));
    }
};

// The suit's cards from the ace up to `top`, as a foundation text.
std::string foundation(int suit, int top) {
    std::string out;
    for (int rank = 1; rank <= top; ++rank) {
        if (rank > 1) out += ',';
        out += std::to_string(card(rank, suit));
    }
    return out;
}

// Everything home but the king of hearts, which lies alone in column 2.
Stored oneToGo() {
    Stored s;
    s.goals = {foundation(S, 13), foundation(C, 13), foundation(D, 13), foundation(H, 12)};
    s.cols[2] = std::to_string(card(13, H)) + ":1";
    return s;
}

TEST_F(WinTest, LastCardHomeStartsTheCelebrationAQuarterSecondLater) {
    start(oneToGo());
    host->advance(0.5);
    EXPECT_TRUE(scene->isPlaying());  // 51 cards home is no win
    host->tap(at(byIndex(card(13, H))));
    ASSERT_EQ(goal(3).size(), 13u);
    host->advance(14.0 / 60);
    EXPECT_TRUE(scene->isPlaying());
    EXPECT_EQ(winSounds(), 0);
    host->advance(1.0 / 60);
    EXPECT_FALSE(scene->isPlaying());
    EXPECT_EQ(winSounds(), 1);
    // The piles still hold the cards; the banner shows once the figure has formed.
    EXPECT_EQ(goal(3).size(), 13u);
    host->advance(2.6);
    EXPECT_TRUE(scene->mWinPicture->isVisible());
    // The clock stopped with the win.
    const int seconds = scene->getSeconds();
    host->advance(3);
    EXPECT_EQ(scene->getSeconds(), seconds);
}

TEST_F(WinTest, AfterAWinAFoundationKingCanLeaveAndComeBackForAnotherWin) {
    start(oneToGo());
    tap(byIndex(card(13, H)));
    ASSERT_FALSE(scene->isPlaying());
    const int moves = scene->getMoves();
    tapAt(markerPoint(0));
    EXPECT_EQ(indices(col(0)), std::vector<int>{card(13, S)});
    EXPECT_EQ(scene->getMoves(), moves + 1);
    // Undo is off after a win, but a tap still plays the king home.
    tap(byIndex(card(13, S)));
    EXPECT_EQ(goal(0).size(), 13u);
    host->advance(0.3);
    EXPECT_EQ(winSounds(), 2);
}

TEST_F(WinTest, ANewDealEndsTheCelebration) {
    start(oneToGo());
    tap(byIndex(card(13, H)));
    host->advance(3);
    ASSERT_TRUE(scene->mWinPicture->isVisible());
    host->tap({210, 50});  // "Random Deal"
    host->advance(9);
    EXPECT_TRUE(scene->isPlaying());
    EXPECT_FALSE(scene->mWinPicture->isVisible());
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    for (KVCard* c : scene->mVec52Cards) {
        EXPECT_TRUE(near(c->getPosition(), c->getKVDefautlPos())) << c->getNameCard();
        EXPECT_EQ(c->getRotation(), 0);
    }
}

}  // namespace
}  // namespace klondiketest
