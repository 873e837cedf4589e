// Choosing another card look while a game is on the table re-skins every card where it is:
// the same session played twice, once with the look changed in the middle of moves still in
// flight, leaves the very same game (dump, piles, counters, undo, every card's place, drawing
// order, face and tint), and undo goes on working.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Common.h"
#include "app/Preferences.h"
#include "collection/Games.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVCard.h"
#include "table/KVGameScene.h"

namespace {

using engine::Vec2;

void collectCards(engine::Node* node, std::vector<KVCard*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* card = dynamic_cast<KVCard*>(child)) {
            out.push_back(card);
        } else {
            collectCards(child, out);
        }
    }
}

struct Session {
    nlohmann::json dump;             // the scene's dump, the look's own fields taken out
    nlohmann::json cards;            // every card's state as drawn
    std::vector<std::string> faces;  // every card's face picture
};

nlohmann::json cardState(const KVCard* c) {
    const engine::Color3B tint = c->getColor();
    return {c->getIndex(),
            c->getPositionX(),
            c->getPositionY(),
            c->getLocalZOrder(),
            c->getKVDefautlZOrder(),
            c->isVisible(),
            c->IsOpen(),
            c->getFacePicture()->isVisible(),
            c->getBackPicture()->isVisible(),
            c->getOpacity(),
            c->getScaleX(),
            c->getScaleY(),
            c->getRotation(),
            tint.r + 256 * tint.g + 65536 * tint.b,
            c->getNumberOfRunningActions()};
}

Session snapshot(KVGameScene* scene) {
    Session s;
    scene->describe(s.dump);
    s.dump.erase("cardFaces");
    s.dump.erase("largeCorners");
    std::vector<KVCard*> cards;
    collectCards(scene, cards);
    for (const KVCard* c : cards) {
        s.cards.push_back(cardState(c));
        const auto& texture = c->getFacePicture()->getTexture();
        s.faces.push_back(texture ? texture->getSource() : "");
    }
    return s;
}

// Taps the top strip of every face-up card in turn, leaving most moves in flight, and
// changes the look halfway when `reskin` says so; then Undo twice.
std::vector<Session> play(const GameInfo& game, bool reskin) {
    HeadlessHost::Options options;
    options.seed = 9;
    HeadlessHost host(options);
    Preferences::getInstance().setCardFaces(CardFaces::Classic);
    Preferences::getInstance().setLargeCorners(false);
    Common::seedRandom(9);  // both sessions deal the same cards
    auto made = game.make();
    KVGameScene* scene = made.get();
    EXPECT_TRUE(made->init());
    host.runScene(std::move(made));
    host.advance(2.0);

    std::vector<KVCard*> cards;
    collectCards(scene, cards);
    int taps = 0;
    for (int round = 0; round < 2; ++round) {
        for (KVCard* card : cards) {
            if (!card->IsOpen() || !card->isVisible()) continue;
            const engine::Rect box = card->getBoundingBox();
            host.tap(Vec2(box.getMidX(), box.getMaxY() - 8));
            host.advance(0.05);
            if (reskin && ++taps == 6) {
                Preferences::getInstance().setCardFaces(CardFaces::FourColour);
                Preferences::getInstance().setLargeCorners(true);
            }
        }
    }
    std::vector<Session> out;
    out.push_back(snapshot(scene));
    host.advance(1.0);
    out.push_back(snapshot(scene));
    for (int i = 0; i < 2; ++i) {
        host.tap(Vec2(650, 50));  // Undo
        host.advance(1.0);
        out.push_back(snapshot(scene));
    }
    Preferences::getInstance().setCardFaces(CardFaces::Classic);
    Preferences::getInstance().setLargeCorners(false);
    return out;
}

TEST(CardLook, ChangingItMidGameKeepsTheGameAndOnlyChangesThePictures) {
    for (const GameInfo& game : games()) {
        SCOPED_TRACE(game.id);
        const std::vector<Session> plain = play(game, false);
        const std::vector<Session> reskinned = play(game, true);
        ASSERT_EQ(plain.size(), reskinned.size());
        EXPECT_GT(plain[1].dump["moves"].get<int>(), 0) << "the session made moves";
        EXPECT_NE(plain[2].dump["piles"], plain[1].dump["piles"]) << "Undo took one back";
        for (size_t i = 0; i < plain.size(); ++i) {
            SCOPED_TRACE("snapshot " + std::to_string(i));
            EXPECT_EQ(reskinned[i].dump, plain[i].dump);
            EXPECT_EQ(reskinned[i].cards, plain[i].cards);
            ASSERT_EQ(reskinned[i].faces.size(), plain[i].faces.size());
            for (size_t c = 0; c < plain[i].faces.size(); ++c) {
                // The same card in the large-corner look, in four inks for clubs and diamonds.
                const int index = plain[i].cards[c][0].get<int>();
                const int suit = (index - 1) / 13 + 1;
                const std::string name = "/poker" + std::to_string(index) + ".png";
                EXPECT_EQ(plain[i].faces[c], "cards_new" + name);
                EXPECT_EQ(reskinned[i].faces[c],
                          (suit == 2 || suit == 3 ? "cards_four_large" : "cards_large") + name);
            }
        }
    }
}

}  // namespace
