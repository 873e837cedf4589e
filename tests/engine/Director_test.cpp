/*
 * Exercises the director as a whole: what it puts in the draw list, how it swaps scenes, what it
 * tells a host about coming changes, and what a reset clears. Sprites made by the helpers carry
 * small opaque textures, and the tests read the resulting quads back in drawing order. The idle
 * and ambient tests depend on the order of calls, since drawing a frame settles earlier changes
 * and ticking moves timers and actions on. State lives in the one director instance that the
 * fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/DrawList.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class DirectorTest : public EngineFixture {};

// Filling all four channels with 255 gives opaque white; the buffer has to hold w * h * 4 bytes,
// 400 for a 10 x 10 picture.
std::shared_ptr<Texture> solid(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w * h * 4), 255);
    return std::make_shared<Texture>(std::move(image));
}

Sprite* addSprite(Node* parent, const std::string& name, int z) {
    auto s = Sprite::create();
    s->setTexture(solid(10, 10));
    s->setName(name);
    return parent->addChild(std::move(s), z);
}

// Joins the source names of the quads' textures in drawing order, so one-letter names give a
// string such as "bcad". Textures without a source name would not be told apart.
std::string drawnOrder(Director& d) {
    DrawList list;
    d.buildDrawList(list);
    std::string out;
    for (const DrawQuad& q : list.quads()) out += q.texture->getSource();
    return out;
}

}  // namespace

TEST_F(DirectorTest, DrawListFollowsDrawingOrderAndSkipsHiddenSubtrees) {
    // Swaps in a 1 x 1 texture that carries a source name, for drawnOrder() to read. The rest of
    // the sprite frame is copied and kept.
    auto named = [](Sprite* s, const char* n) {
        SpriteFrame f = s->getSpriteFrame();
        Image image;
        image.width = image.height = 1;
        image.rgba.assign(4, 255);
        f.texture = std::make_shared<Texture>(std::move(image), n);
        s->setSpriteFrame(f);
        return s;
    };
    Sprite* a = named(addSprite(mScene, "a", 1), "a");
    named(addSprite(mScene, "b", 0), "b");
    named(addSprite(a, "c", -1), "c");  // below its parent
    named(addSprite(a, "d", 0), "d");
    // b has the lowest z in the scene; then comes the subtree of a, with c at -1 before a itself
    // and d at 0 after it.
    EXPECT_EQ(drawnOrder(director()), "bcad");
    a->setVisible(false);
    // c and d are still visible by their own flags but vanish with their parent.
    EXPECT_EQ(drawnOrder(director()), "b");
}

TEST_F(DirectorTest, DrawQuadsCarryTheFullWorldTransform) {
    Node* table = mScene->addChild(Node::create());
    table->setPosition(100, 100);
    table->setScale(2.0f, 1.0f);  // non-uniform parent
    Sprite* card = addSprite(table, "card", 0);
    // The turn applies before the parent's stretch. Corner 0 lies at (-5, -5) from the centre,
    // turns to (-5, 5), stretches to (-10, 5) and lands on (90, 105). Stretching first would give
    // (95, 110).
    card->setRotation(90);
    DrawList list;
    director().buildDrawList(list);
    ASSERT_EQ(list.size(), 1u);
    const DrawQuad& q = list.quads()[0];
    // Local (0,0) of the 10 x 10 card, centred and turned clockwise, then stretched in x.
    EXPECT_NEAR(q.corners[0].x, 100 - 10, 1e-3);
    EXPECT_NEAR(q.corners[0].y, 100 + 5, 1e-3);
    EXPECT_NEAR(q.corners[2].x, 100 + 10, 1e-3);
    EXPECT_NEAR(q.corners[2].y, 100 - 5, 1e-3);
}

// Both a waiting action and a repeating timer would raise the count within the half second that
// follows, so 0 shows that the old scene's clocks are dead.
TEST_F(DirectorTest, ReplacedSceneStopsAtOnceAndDiesAfterTheEvent) {
    int called = 0;
    mScene->runAction(
        Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { ++called; })));
    mScene->schedule([&](float) { ++called; }, 0.05f, "t");
    director().replaceScene(Scene::create());
    // Read before the next tick, while the replaced scene can still be looked at; the test does
    // not touch mScene after this.
    EXPECT_FALSE(mScene->isRunning());
    frames(30);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(director().getRunningScene()->isRunning());
}

TEST_F(DirectorTest, IdleHostMaySleepUntilTheNextTimerOrWaitEnds) {
    DrawList list;
    // Draws once so that building the scene no longer counts as a change. With no timer and no
    // action left, the time until the next change is infinite.
    director().drawFrame();
    EXPECT_FALSE(director().pictureMayChange());
    EXPECT_TRUE(std::isinf(director().timeUntilNextChange()));

    mScene->schedule([](float) {}, 1.0f, "clock");
    // Two things are pending, the timer at 1.0 s and the end of the wait at 0.5 s; the nearer one
    // decides how long the host may sleep.
    mScene->runAction(Sequence::create(DelayTime::create(0.5), MoveTo::create(1, Vec2(5, 5))));
    EXPECT_FALSE(director().pictureMayChange());
    EXPECT_NEAR(director().timeUntilNextChange(), 0.5, 1e-9);
    frames(30);
    EXPECT_TRUE(director().pictureMayChange());  // the move runs now
    EXPECT_EQ(director().timeUntilNextChange(), 0);

    Node* n = mScene->addChild(Node::create());
    // Settles the new child with a drawn frame, and the next line ends the running move. What
    // makes the picture change after that is the new position alone, as the timer that is still
    // scheduled does not count.
    director().drawFrame();
    mScene->stopAllActions();
    n->setPosition(1, 1);
    EXPECT_TRUE(director().pictureMayChange());  // changed since the last frame
    director().drawFrame();
    EXPECT_FALSE(director().pictureMayChange());
}

// Quads of ambient and lifted nodes, and of their children, are marked floating, so a host
// with layers can draw them apart from the table; every other quad is not.
TEST_F(DirectorTest, DrawListMarksWhatFloats) {
    Sprite* felt = addSprite(mScene, "felt", -1);
    Sprite* star = addSprite(mScene, "star", 0);
    star->setAmbient(true);
    Sprite* sparkle = addSprite(star, "sparkle", 1);  // floats with its parent
    Sprite* card = addSprite(mScene, "card", 1);
    Sprite* pip = addSprite(card, "pip", 1);
    Sprite* other = addSprite(mScene, "other", 2);
    // Builds a fresh list per call and gives one character per quad, so a position in the string
    // is a place in the drawing order.
    const auto floating = [&] {
        DrawList list;
        director().buildDrawList(list);
        std::string out;
        for (const DrawQuad& q : list.quads()) out += q.floating ? 'F' : '-';
        return out;
    };
    // Drawing order: felt, star, sparkle, card, pip, other.
    EXPECT_EQ(floating(), "-FF---");
    card->setLifted(true);  // under the finger
    // Lifting the card takes its child along, and the marks change without moving any quad to
    // another place.
    EXPECT_EQ(floating(), "-FFFF-");
    card->setLifted(false);  // dropped
    EXPECT_EQ(floating(), "-FF---");
    (void)felt;
    (void)sparkle;
    (void)pip;
    (void)other;
}

// The answer is true while something moves and all of it is ambient, whether by the node, by an
// ancestor or by the action itself. One ordinary action in motion makes it false.
TEST_F(DirectorTest, OnlyAmbientMotionWhileDecorationsAloneMove) {
    Node* star = mScene->addChild(Node::create());
    star->setAmbient(true);
    Node* twinkle = star->addChild(Node::create());  // ambient by inheritance
    Node* card = mScene->addChild(Node::create());

    twinkle->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    EXPECT_TRUE(director().pictureMayChange());
    EXPECT_TRUE(director().onlyAmbientMotion());

    // An action marked ambient on an ordinary node, and what its call-back starts.
    Node* flash = mScene->addChild(Node::create());
    Action* loop = flash->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1),
                         CallFunc::create([flash] { flash->runAction(FadeOut::create(0.5)); }))));
    // Marked before the first tick, so the loop is already ambient when its call-back starts the
    // fade. The fade has no mark of its own and has to take it from the action that started it.
    loop->setAmbient(true);
    // 10 frames are 0.167 s: the call-back ran at 0.1 s and its fade lasts 0.5 s, so the loop and
    // the fade are both running.
    frames(10);  // the call-back has started its fade
    EXPECT_GT(director().getActionManager().getNumberOfRunningActionsInTarget(flash), 1u);
    EXPECT_TRUE(director().onlyAmbientMotion());

    // A card in flight brings the full rate back; a pending wait does not.
    card->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(0.2, Vec2(5, 5))));
    EXPECT_TRUE(director().onlyAmbientMotion());
    // One second uses up the wait and brings the move on. The 15 frames after the next check are
    // 0.25 s, more than the 0.2 s the move takes.
    frames(60);
    EXPECT_FALSE(director().onlyAmbientMotion());
    frames(15);
    EXPECT_TRUE(director().onlyAmbientMotion());

    // A stopped frame loop has no motion at all.
    director().stopAnimation();
    EXPECT_FALSE(director().onlyAmbientMotion());
    director().startAnimation();
}

// 0.1 s per picture is 6 frames. The checks fall after frames 1, 7 and 13, one past each switch,
// so rounding on the boundary cannot decide them. After 0.3 s the action is over and the last
// picture stays.
TEST_F(DirectorTest, AnimateShowsEachFrameForItsDelay) {
    auto animation = Animation::create();
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 3; ++i) {
        textures.push_back(solid(4 + i, 4));
        animation->addSpriteFrame(SpriteFrame{textures.back(), Rect(0, 0, float(4 + i), 4)});
    }
    animation->setDelayPerUnit(0.1f);
    Sprite* s = addSprite(mScene, "s", 0);
    s->runAction(Animate::create(animation));
    frames(1);
    EXPECT_EQ(s->getTexture(), textures[0]);
    frames(6);
    EXPECT_EQ(s->getTexture(), textures[1]);
    frames(6);
    EXPECT_EQ(s->getTexture(), textures[2]);
    frames(30);
    EXPECT_EQ(s->getTexture(), textures[2]);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

// Moves each setting away from its default first, so that a value left over from before reset()
// would show. The scene is gone afterwards, which makes mScene unusable here.
TEST_F(DirectorTest, ResetDropsEverythingAndRestoresDefaults) {
    mScene->runAction(MoveTo::create(1, Vec2(1, 1)));
    director().setAnimationInterval(0.5);
    director().stopAnimation();
    director().end();
    director().getSettings().setIntegerForKey("k", 3);
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(director().isAnimating());
    EXPECT_FALSE(director().isEnded());
    EXPECT_EQ(director().getSettings().getIntegerForKey("k"), 0);
    // The size the fixture set in SetUp(); a game would otherwise have to hand it over again.
    EXPECT_EQ(director().getWinSize(), Size(720, 1280));
}

TEST_F(DirectorTest, PlainSceneDescribesNothing) {
    // Starts as an empty object, so anything the scene wrote into it would make empty() false.
    nlohmann::json out = nlohmann::json::object();
    mScene->describe(out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(mScene->getContentSize(), Size(720, 1280));
}
