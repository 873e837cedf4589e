// The win test a quarter of a second after the last change, and what the win ends.
#include <algorithm>

#include "FreeCellFixture.h"

using namespace freecelltest;

namespace {

using Win = FreeCellFixture;

// A table one tap from the win: 51 cards are home and the king of hearts lies alone in column 0.
// The clock starts at 50 seconds.
Stored oneCardShort() {
    return Stored{
        .goals = {goalUpTo('S', 13), goalUpTo('C', 13), goalUpTo('D', 13), goalUpTo('H', 12)},
        .cols = {openCol({card(13, 'H')})},
        .seconds = 50};
}

int winSounds(HeadlessHost& host) {
    const auto& played = host.audio().played();
    const std::string name = "sounds/_win.mp3";
    // Matches the end of the path, so the folder the assets come from does not matter. The length
    // test must come first: the subtraction is unsigned and would wrap on a shorter path.
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const std::string& p) {
        return p.size() >= name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0;
    }));
}

TEST_F(Win, TwelveCardsOnOneFoundationIsNoWin) {
    start(oneCardShort());
    host->advance(1);
    EXPECT_TRUE(scene->mPlaying);
    EXPECT_EQ(winSounds(*host), 0);
}

TEST_F(Win, FiresAQuarterSecondAfterTheLastCardArrives) {
    start(oneCardShort());
    // Taps through the host because the fixture's own tap lets enough time pass for the win to
    // fire.
    host->tap(at(top(0)));
    ASSERT_EQ(goal(3).size(), 13u);
    // Fourteen frames stay just short of the quarter second; the single step after them makes
    // 15/60, which is 0.25.
    host->advance(14.0 / 60);
    EXPECT_TRUE(scene->mPlaying);
    host->step();
    EXPECT_FALSE(scene->mPlaying);
    EXPECT_EQ(winSounds(*host), 1);

    const int seconds = scene->getSeconds();
    host->advance(3);
    EXPECT_EQ(scene->getSeconds(), seconds) << "the timer stopped";
    EXPECT_TRUE(scene->mWinPicture->isVisible());

    pressHint();
    EXPECT_FALSE(scene->mHintGhost->isVisible());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(Win, LastCardFromAFreeCellCelebratesOnce) {
    Stored table = oneCardShort();
    table.cols.clear();
    table.cells = std::to_string(card(13, 'H'));
    start(table);
    tapAt(at(cells()[0]));
    EXPECT_FALSE(scene->mPlaying);
    EXPECT_EQ(winSounds(*host), 1);
}

// Leaving the won position must arm the win test again, so the second arrival plays a second
// sound.
TEST_F(Win, ACardTakenBackAndSentHomeAgainCelebratesAgain) {
    start(oneCardShort());
    tap(top(0));
    ASSERT_FALSE(scene->mPlaying);
    tapAt(goalPoint(3));  // the king of hearts goes back to a column
    ASSERT_EQ(goal(3).size(), 12u);
    tap(top(0));
    host->advance(0.5);
    EXPECT_EQ(winSounds(*host), 2);
}

TEST_F(Win, ReturningFromTheBackgroundAfterAWinDealsAgain) {
    start(oneCardShort());
    tap(top(0));
    ASSERT_FALSE(scene->mPlaying);
    scene->didEnterBackground();
    // The default is true, so a flag that was never written would fail here.
    EXPECT_FALSE(host->settings().getBoolForKey("kKeyPlayingFreecell", true));
    EXPECT_EQ(host->settings().getStringForKey("kKeyGoalsFreecell"),
              joinRow(oneCardShort().goals, 4))
        << "only the flag is written after a win";
    scene->willEnterForeground();
    EXPECT_TRUE(scene->mPlaying);
    // All 52 cards in the columns also means that none is left in a free cell.
    size_t dealt = 0;
    for (auto& c : scene->mVec7Cols) dealt += c.size();
    EXPECT_EQ(dealt, 52u);
    for (auto& g : scene->mVecGoals) EXPECT_TRUE(g.empty());
}

}  // namespace
