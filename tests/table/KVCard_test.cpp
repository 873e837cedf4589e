/*
 * Exercises a playing card as a node in a headless scene whose time the tests move forward with
 * advance and step. A card is added through addCard, given an identity or an effect, and then read
 * back through its pictures, position, scale and z-order. An index from 1 to 52 determines rank,
 * suit, name and face picture together. Effects run over several frames, so the tests look at
 * moments before, during and after them, and also interrupt them to check that the card still ends
 * in a settled state.
 */
#include "table/KVCard.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "hosts/headless/HeadlessHost.h"

namespace {

using engine::Vec2;

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>(HeadlessHost::Options{});
        auto scene = engine::Scene::create();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        mScene = scene.get();
        host->runScene(std::move(scene));
    }

    // Gives back a card that lies face down at its default scale. The parent owns it, so the
    // pointer is good only while the card stays in the scene.
    KVCard* addCard(engine::Node* parent, int index, int z = 0) {
        auto card = KVCard::create();
        card->setIndexHidden(index);
        KVCard* raw = parent->addChild(std::move(card), z);
        raw->setScale(raw->getDefaultScale());
        return raw;
    }

    std::unique_ptr<HeadlessHost> host;
    // Does not own the scene, which was handed to the host.
    engine::Scene* mScene = nullptr;
};

TEST_F(CardTest, BuildsFaceDownWithTheBackAndAnEmptyFaceAbove) {
    KVCard* card = addCard(mScene, 1);
    EXPECT_FLOAT_EQ(card->getDefaultScale(), 0.85f);
    EXPECT_TRUE(card->isCascadeOpacityEnabled());
    EXPECT_FALSE(card->IsOpen());
    ASSERT_NE(card->getBackPicture(), nullptr);
    ASSERT_NE(card->getFacePicture(), nullptr);
    EXPECT_TRUE(card->getBackPicture()->isVisible());
    EXPECT_FALSE(card->getFacePicture()->isVisible());
    const auto& children = card->getChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], card->getBackPicture());  // the face draws above the back
    // This size is the unscaled one; the 0.85 default scale is not applied to it.
    EXPECT_EQ(card->getKVContentSize(), engine::Size(108, 150));
    // A second build must not add a second pair of pictures.
    EXPECT_TRUE(card->init());
    EXPECT_EQ(card->getChildren().size(), 2u);
}

TEST_F(CardTest, IndexGivesRankSuitNameAndPicture) {
    struct Case {
        int index, rank, suit;
        const char* name;
    };
    // Each suit takes 13 consecutive indices: the rank is (index - 1) % 13 + 1 and the suit (index
    // - 1) / 13 + 1. For 40 that is 39 % 13 + 1 = 1 and 39 / 13 + 1 = 4. The cases sit on the
    // edges of the suits, where an error of one would show.
    const Case cases[] = {
        {1, 1, 1, "1BICH"}, {13, 13, 1, "13BICH"}, {14, 1, 2, "1TEP"},
        {27, 1, 3, "1RO"},  {40, 1, 4, "1CO"},     {52, 13, 4, "13CO"},
    };
    KVCard* card = addCard(mScene, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        card->setIndex(c.index);
        EXPECT_EQ(card->getIndex(), c.index);
        EXPECT_EQ(card->getNumCard(), c.rank);
        EXPECT_EQ(card->getKindCard(), c.suit);
        EXPECT_EQ(card->getNameCard(), c.name);
        EXPECT_TRUE(card->IsOpen());
        EXPECT_TRUE(card->getFacePicture()->isVisible());
        EXPECT_FALSE(card->getBackPicture()->isVisible());
        ASSERT_TRUE(card->getFacePicture()->getTexture());
        const std::string file = "cards_new/poker" + std::to_string(c.index) + ".png";
        const std::string& source = card->getFacePicture()->getTexture()->getSource();
        // Only the end of the path is compared, so a leading directory makes no difference.
        EXPECT_TRUE(source.ends_with(file)) << source;
    }
    // The hidden form also turns down a card that was open, while rank, suit and name still follow
    // the new index.
    card->setIndexHidden(14);
    EXPECT_EQ(card->getNameCard(), "1TEP");
    EXPECT_FALSE(card->IsOpen());
    EXPECT_FALSE(card->getFacePicture()->isVisible());
    EXPECT_TRUE(card->getBackPicture()->isVisible());
}

TEST_F(CardTest, RankAndSuitSelectTheIndex) {
    KVCard* card = addCard(mScene, 2);
    // The reverse of the split above: (4 - 1) * 13 + 1 = 40.
    card->set(1, 4);
    EXPECT_EQ(card->getIndex(), 40);
    card->set(13, 1);
    EXPECT_EQ(card->getIndex(), 13);
    card->setIndex(std::string("27"));
    EXPECT_EQ(card->getIndex(), 27);
    card->setIndexHidden(std::string("5"));
    EXPECT_EQ(card->getIndex(), 5);
}

TEST_F(CardTest, IndicesOutsideTheDeckChangeNothing) {
    KVCard* card = addCard(mScene, 5);
    // A bad index is refused as a whole: the old identity stays, and setIndex does not open the
    // card either.
    for (int bad : {0, 53, -1, 1000}) {
        card->setIndex(bad);
        card->setIndexHidden(bad);
    }
    // The last string is too large for an int, so the conversion must fail quietly instead of
    // wrapping or throwing.
    for (const char* bad : {"", "abc", "0", "53", "99999999999999999999"}) {
        card->setIndex(std::string(bad));
    }
    EXPECT_EQ(card->getIndex(), 5);
    EXPECT_EQ(card->getNameCard(), "5BICH");
    EXPECT_FALSE(card->IsOpen());
    EXPECT_FALSE(card->getFacePicture()->isVisible());
}

TEST_F(CardTest, ResetClearsIdentityAndTurnsTheCardDown) {
    KVCard* card = addCard(mScene, 30);
    card->setIndex(30);
    card->ennableShadown(true);
    EXPECT_TRUE(card->getEnableShadown());
    // Dimming tints the face to about three quarters of full brightness, 191 of 255.
    EXPECT_EQ(card->getFacePicture()->getColor(), engine::Color3B(191, 191, 191));
    // Starts a flight so that reset has a running action to stop.
    card->runEffectMoveCards({0, 0}, {100, 100});
    card->reset();
    EXPECT_EQ(card->getIndex(), 0);
    EXPECT_EQ(card->getNumCard(), 0);
    EXPECT_EQ(card->getKindCard(), 0);
    EXPECT_FALSE(card->IsOpen());
    EXPECT_FALSE(card->getEnableShadown());
    EXPECT_EQ(card->getFacePicture()->getColor(), engine::Color3B::white());
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(card->getBackPicture()->isVisible());
}

TEST_F(CardTest, FlipShowsTheBackTurningAwayThenTheFaceTurningIn) {
    KVCard* card = addCard(mScene, 8);
    card->runEffectFlipCard();
    // The card counts as open as soon as the flip starts, while the picture still shows the back.
    // Game logic can rely on IsOpen without waiting for the animation.
    EXPECT_TRUE(card->IsOpen());
    EXPECT_TRUE(card->getBackPicture()->isVisible());
    EXPECT_FALSE(card->getFacePicture()->isVisible());
    host->advance(0.1);
    EXPECT_LT(card->getBackPicture()->getOrbitScale().x, 1.0f);
    host->advance(0.2);  // 0.3 s: the face is turning in
    EXPECT_FALSE(card->getBackPicture()->isVisible());
    EXPECT_TRUE(card->getFacePicture()->isVisible());
    EXPECT_LT(card->getFacePicture()->getOrbitScale().x, 1.0f);
    // By 0.55 s the flip is over and the face has its full width again.
    host->advance(0.25);
    EXPECT_NEAR(card->getFacePicture()->getOrbitScale().x, 1.0f, 1e-5);
    EXPECT_TRUE(card->getFacePicture()->isVisible());
}

TEST_F(CardTest, TurningDownDuringAFlipStaysDown) {
    // An undo may turn the uncovered card back while its flip is still running.
    KVCard* card = addCard(mScene, 8);
    card->runEffectFlipCard();
    host->advance(0.1);
    card->resetFlipCArd();
    // Runs well past the end of a flip: had the second half not been stopped, it would have shown
    // the face by now.
    host->advance(1.0);
    EXPECT_FALSE(card->IsOpen());
    EXPECT_TRUE(card->getBackPicture()->isVisible());
    EXPECT_FALSE(card->getFacePicture()->isVisible());
    // Stopping the flip midway must also undo the narrowing, or the back would stay squeezed.
    EXPECT_FLOAT_EQ(card->getBackPicture()->getOrbitScale().x, 1.0f);
}

TEST_F(CardTest, ACardInFlightDrawsAboveRestingCardsAndLandsAtItsZ) {
    KVCard* resting[3];
    for (int i = 0; i < 3; ++i) resting[i] = addCard(mScene, i + 1, 40 + i);
    KVCard* flying = addCard(mScene, 10, 5);
    flying->runEffectMoveCardsWithCallBackZorder({100, 100}, {300, 500}, 7);
    EXPECT_EQ(flying->getKVDefautlZOrder(), 7);  // the home z-order is set at once
    // While flying, a card is drawn at 444, above the resting cards at 40 to 42, although its own
    // home is lower.
    EXPECT_EQ(flying->getLocalZOrder(), 444);
    EXPECT_EQ(mScene->getChildren().back(), flying);
    // Eleven frames of 1/60 s are about 0.183 s, just short of the 0.2 s flight; the single step
    // after it completes the flight.
    host->advance(11.0 / 60);
    EXPECT_EQ(flying->getLocalZOrder(), 444);
    EXPECT_NE(flying->getPosition(), Vec2(300, 500));
    host->step();  // 0.2 s
    EXPECT_EQ(flying->getPosition(), Vec2(300, 500));
    EXPECT_EQ(flying->getLocalZOrder(), 7);
    EXPECT_EQ(flying->getKVDefautlZOrder(), 7);
    EXPECT_LT(flying->getLocalZOrder(), resting[0]->getLocalZOrder());
}

TEST_F(CardTest, TheDelayedFlightWaitsThenTakesAQuarterSecond) {
    KVCard* card = addCard(mScene, 10);
    card->runEffectMoveCardsWithCallBackZorderAndDelayTime({0, 0}, {250, 0}, 12, 0.5f);
    host->advance(0.5);
    EXPECT_EQ(card->getPosition(), Vec2(0, 0));
    // The card is lifted at once, not only when the delay ends.
    EXPECT_EQ(card->getLocalZOrder(), 444);
    host->advance(6 / 60.0);
    // The speed is even: 6 frames are 0.1 s of the 0.25 s flight, which is 0.4 of 250.
    EXPECT_NEAR(card->getPositionX(), 100, 1e-3);
    host->advance(9 / 60.0);
    EXPECT_EQ(card->getPosition(), Vec2(250, 0));
    EXPECT_EQ(card->getLocalZOrder(), 12);
}

TEST_F(CardTest, ANewMoveCancelsTheRunningOne) {
    // Every first move runs long enough to be interrupted by a flight that lands at once.
    using Start = void (*)(KVCard*);
    const Start firstMoves[] = {
        [](KVCard* c) {
            c->runEffectMoveCards({0, 0}, {500, 500});
        },
        [](KVCard* c) {
            c->runEffectdistributeForMe({0, 0}, {500, 500}, 0.1f, 0.5f);
        },
        [](KVCard* c) {
            // This effect takes no target and flies to the stored home position, so that must be
            // set first.
            c->setKVDefautlPos({500, 500});
            c->runEffectRestoreCardForMe(0.5f);
        },
        [](KVCard* c) {
            c->runEffectMoveCardsWithCallBackZorder({0, 0}, {500, 500}, 3);
        },
        [](KVCard* c) {
            c->runEffectMoveCardsWithCallBackZorderAndDelayTime({0, 0}, {500, 500}, 3, 0.1f);
        },
    };
    for (size_t i = 0; i < std::size(firstMoves); ++i) {
        SCOPED_TRACE(i);
        KVCard* card = addCard(mScene, 1);
        firstMoves[i](card);
        host->advance(0.1);
        // The new flight starts where the interrupted one left the card. If the first move were
        // still alive, it would pull the card towards (500, 500) or give it z-order 3, which the
        // checks below would catch.
        card->runEffectMoveCardsWithCallBackZorder(card->getPosition(), {40, 60}, 9);
        host->advance(1.0);
        EXPECT_EQ(card->getPosition(), Vec2(40, 60));
        EXPECT_EQ(card->getLocalZOrder(), 9);
        EXPECT_EQ(card->getKVDefautlZOrder(), 9);
    }
}

TEST_F(CardTest, DistributeWaitsThenMovesAndScalesTogether) {
    KVCard* card = addCard(mScene, 1);
    card->setVisible(false);
    // Starts hidden and small, so the test shows that the effect itself reveals the card and grows
    // it to the default scale.
    card->setScale(0.2f);
    card->runEffectdistributeForMe({10, 10}, {110, 210}, 0.5f, 0.5f);
    EXPECT_TRUE(card->isVisible());
    host->advance(0.5);
    EXPECT_EQ(card->getPosition(), Vec2(10, 10));
    host->advance(0.5);
    EXPECT_EQ(card->getPosition(), Vec2(110, 210));
    EXPECT_FLOAT_EQ(card->getScale(), 0.85f);
}

TEST_F(CardTest, RestoreReturnsHomeThenTakesTheHomeZ) {
    KVCard* card = addCard(mScene, 1, 140);
    card->setKVDefautlPos({200, 300});
    card->setKVDefautlZOrder(40);
    card->runEffectRestoreCardForMe(0.15f);
    host->advance(0.1);
    // The card keeps its raised z-order until it arrives, so it does not slip under other cards on
    // the way.
    EXPECT_EQ(card->getLocalZOrder(), 140);
    host->advance(0.05);
    EXPECT_EQ(card->getPosition(), Vec2(200, 300));
    EXPECT_EQ(card->getLocalZOrder(), 40);
}

TEST_F(CardTest, BoundingBoxIsInWorldCoordinatesThroughAScaledTable) {
    auto table = engine::Node::create();
    engine::Node* root = mScene->addChild(std::move(table));
    root->setPosition(100, 50);
    root->setScale(2.0f);
    KVCard* card = addCard(root, 1);
    card->setPosition(30, 40);
    const engine::Rect box = card->getBoundingBox();
    const float w = 108 * 0.85f * 2, h = 150 * 0.85f * 2;
    // The card's (30, 40) is doubled by the table and shifted by (100, 50), which gives (160,
    // 130). The size carries both scales, 0.85 and 2.
    EXPECT_NEAR(box.getMidX(), 160, 1e-3);
    EXPECT_NEAR(box.getMidY(), 130, 1e-3);
    EXPECT_NEAR(box.size.width, w, 1e-3);
    EXPECT_NEAR(box.size.height, h, 1e-3);
    EXPECT_EQ(card->getKVWorldPos(), Vec2(160, 130));
    EXPECT_TRUE(box.containsPoint({160 + w / 2 - 0.01f, 130}));
    EXPECT_FALSE(box.containsPoint({160 + w / 2 + 0.5f, 130}));
}

TEST_F(CardTest, ACardInFlightIsHitWhereItWillRest) {
    auto table = engine::Node::create();
    engine::Node* root = mScene->addChild(std::move(table));
    root->setPosition(100, 50);
    root->setScale(1.0f, 0.5f);  // squashed, as on a tall screen
    KVCard* card = addCard(root, 1);
    const Vec2 from(30, 40), to(300, 600);
    // Hit tests use the home position, not the drawn one, so it is set to the flight's target.
    card->setKVDefautlPos(to);
    card->runEffectMoveCardsWithCallBackZorder(from, to, 10);
    host->advance(0.05);
    // A quarter of the way along, the drawn spot is far from the target. The table halves y, so
    // the resting place is (400, 350) in world coordinates.
    const Vec2 drawn = card->getKVWorldPos(), rest = root->convertToWorldSpace(to);
    EXPECT_FALSE(card->hitTest(drawn));
    EXPECT_TRUE(card->hitTest(rest));
    host->advance(0.3);
    // Once the card has landed, its home box and its drawn box must be the same.
    EXPECT_EQ(card->getHomeBoundingBox(), card->getBoundingBox());
    EXPECT_TRUE(card->hitTest(card->getKVWorldPos()));
}

}  // namespace
