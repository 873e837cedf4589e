/*
 * Checks TableCheck::violations(), which returns one text per fault found on a card table and an
 * empty list for a sound one. The fixture's build() starts a game scene on a host and lets a
 * second pass. Tests then check the table as dealt, after spoiling one card, or after loading it
 * from prepared settings. Plain options ask only that the cards lie where they say; wholeDeck and
 * playedOrder add stricter demands.
 */
#include "hosts/headless/TableCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Settings.h"
#include "freecell/SolitaireScene5.h"
#include "hosts/headless/HeadlessHost.h"
#include "klondike/SolitaireScene.h"
#include "spider/SolitaireScene2.h"
#include "spider/SolitaireScene4.h"

namespace {

constexpr TableCheck::Options kStrict{.wholeDeck = true, .playedOrder = true};

class TableCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessHost::Options options;
        // A fixed seed, so that every run starts the engine alike.
        options.seed = 5;
        host = std::make_unique<HeadlessHost>(options);
    }
    void TearDown() override { host.reset(); }

    // Makes and initialises a game scene, gives it to the host and runs 60 frames before anyone
    // looks at the table. The plain pointer is taken before the move, because made is empty
    // afterwards; the host owns the scene.
    template <class Scene>
    Scene* build() {
        auto made = std::make_unique<Scene>();
        Scene* scene = made.get();
        EXPECT_TRUE(made->init());
        host->runScene(std::move(made));
        host->advance(1.0);
        return scene;
    }

    // Returns the first card in deck order with the given state, or null if there is none. Callers
    // use the result directly, so they ask only for states a fresh deal of their game contains.
    static KVCard* first(KVGameScene* scene, KVCard::CARD_STATE state) {
        for (KVCard* card : scene->mVec52Cards) {
            if (card->getCARD_STATE() == state) return card;
        }
        return nullptr;
    }

    std::unique_ptr<HeadlessHost> host;
};

TEST_F(TableCheckTest, EveryFreshDealIsSound) {
    struct Case {
        const char* name;
        std::function<KVGameScene*()> build;
    } cases[] = {
        {"Klondike", [&] { return build<SolitaireScene>(); }},
        {"Spider 1 suit", [&] { return build<SolitaireScene2>(); }},
        {"Spider 4 suits", [&] { return build<SolitaireScene4>(); }},
        {"FreeCell", [&] { return build<SolitaireScene5>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVGameScene* scene = c.build();
        // Comparing with an empty list, instead of testing empty(), makes a failure print the
        // faults themselves.
        EXPECT_EQ(TableCheck::violations(*scene, kStrict), std::vector<std::string>{});
    }
}

// Each fault is made on a sound Klondike deal and must be reported.
TEST_F(TableCheckTest, ReportsACardOutOfItsPile) {
    struct Case {
        const char* name;
        std::function<void(KVGameScene*)> spoil;
        TableCheck::Options options;
    } cases[] = {
        {"a column card claims a foundation",
         [](KVGameScene* s) {
             // Only what the card says about itself is changed; nothing here moves it, so its
             // claim and its place disagree.
             KVCard* card = first(s, KVCard::STATE_COLUMN_OPEN);
             card->setCARD_STATE(KVCard::STATE_FOUNDATION);
             card->setCOL(0);
         },
         {}},
        {"a column card claims another column",
         [](KVGameScene* s) {
             KVCard* card = first(s, KVCard::STATE_COLUMN_CLOSED);
             // Adding one modulo 7 gives a different but valid column: column 6 becomes 0. The
             // fault is thus a wrong place, not a number out of range.
             card->setCOL((card->getCOL() + 1) % 7);
         },
         {}},
        {"a stock card claims a column number",
         [](KVGameScene* s) { first(s, KVCard::STATE_STOCK)->setCOL(3); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVGameScene* scene = build<SolitaireScene>();
        // Every case starts from a new deal that must pass first, so the report after spoil() can
        // only come from that fault.
        ASSERT_TRUE(TableCheck::violations(*scene, c.options).empty());
        c.spoil(scene);
        EXPECT_FALSE(TableCheck::violations(*scene, c.options).empty());
    }
}

// With two decks an index names two cards; moving one of them must still show.
TEST_F(TableCheckTest, CountsTwinCardsOfTwoDecks) {
    KVGameScene* scene = build<SolitaireScene2>();
    KVCard* card = first(scene, KVCard::STATE_STOCK);
    // Again a different number that stays in range, here 0 to 4.
    card->setCOL((card->getCOL() + 1) % 5);
    EXPECT_FALSE(TableCheck::violations(*scene).empty());
}

// Tables read from a damaged store: sound as far as every card lies where it says, but not
// a table that play could have made.
TEST_F(TableCheckTest, DamagedStoresOnlyFailTheStricterChecks) {
    struct Case {
        const char* name;
        const char* goals;
        const char* columns;
        TableCheck::Options strict;
    } cases[] = {
        {"a two with no ace under it", "2###", "######", {.playedOrder = true}},
        {"a face-down card on a face-up one", "###", "1:1,2:0######", {.playedOrder = true}},
        {"cards the texts leave off the table", "###", "1:1######", {.wholeDeck = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SettingsStore& store = engine::Director::getInstance().getSettings();
        // The settings must be written before build(), so that the scene takes up this table. A
        // fresh deal would pass the strict check and fail the last expectation.
        store.setBoolForKey("kKeyPlaying", true);
        store.setStringForKey("kKeyGoals", c.goals);
        store.setStringForKey("kKeyViewHiden", "");
        store.setStringForKey("kKey7Cols", c.columns);
        KVGameScene* scene = build<SolitaireScene>();
        EXPECT_EQ(TableCheck::violations(*scene), std::vector<std::string>{});
        // Each case switches on a single stricter option, which shows that this option is the one
        // that catches the damage.
        EXPECT_FALSE(TableCheck::violations(*scene, c.strict).empty());
    }
}

}  // namespace
