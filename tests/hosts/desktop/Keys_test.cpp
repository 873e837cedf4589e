/*
 * Drives the desktop key handling without a window: which action a key and its modifiers give,
 * whether an action does the same as a tap on its button, and when a new deal needs a second
 * press. The scene tests go through session(), which deals from a fixed seed, prepares the table,
 * runs one action and returns the resulting scene as JSON, so two runs can be compared whole. Host
 * and app are new in each session, but the sound list and the random generator belong to the
 * process and must be reset there.
 */
#include "hosts/desktop/Keys.h"

#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/Common.h"
#include "app/Sound.h"
#include "collection/AppDelegate.h"
#include "engine/Director.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVGameScene.h"

using nlohmann::json;

// An empty action means the key does nothing with those modifiers. The same key can have two
// meanings: W alone asks for a winning deal, while Ctrl+W quits. Shift leaves H unchanged, but
// Ctrl, Alt or the GUI key turns a plain letter off.
TEST(Keys, EachKeyHasItsActionAndOnlyWithTheRightModifiers) {
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        std::optional<KeyAction> action;
    };
    const Case cases[] = {
        {SDLK_z, KMOD_LCTRL, KeyAction::Undo},
        {SDLK_z, KMOD_NONE, std::nullopt},
        {SDLK_h, KMOD_NONE, KeyAction::Hint},
        {SDLK_h, KMOD_LSHIFT, KeyAction::Hint},
        {SDLK_h, KMOD_RCTRL, std::nullopt},
        {SDLK_n, KMOD_NONE, KeyAction::RandomDeal},
        // Lock states are not modifiers the player holds.
        {SDLK_n, KMOD_NUM | KMOD_CAPS, KeyAction::RandomDeal},
        {SDLK_n, KMOD_LALT, std::nullopt},
        {SDLK_w, KMOD_NONE, KeyAction::WinningDeal},
        {SDLK_w, KMOD_RCTRL, KeyAction::Quit},
        {SDLK_q, KMOD_LCTRL, KeyAction::Quit},
        {SDLK_q, KMOD_NONE, std::nullopt},
        {SDLK_ESCAPE, KMOD_NONE, KeyAction::Back},
        {SDLK_BACKSPACE, KMOD_NONE, KeyAction::Back},
        {SDLK_m, KMOD_NONE, KeyAction::ToggleSound},
        {SDLK_s, KMOD_NONE, KeyAction::Statistics},
        {SDLK_s, KMOD_LCTRL, std::nullopt},
        {SDLK_m, KMOD_LGUI, std::nullopt},
        {SDLK_F11, KMOD_NONE, KeyAction::ToggleFullscreen},
        {SDLK_a, KMOD_NONE, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " mod " + std::to_string(c.mod));
        EXPECT_EQ(keyAction(c.key, c.mod), c.action);
    }
}

namespace {

// A Klondike deal from a fixed seed, `prepare` played on it, then `act`; what the scene
// looks like two seconds later, with the sounds `act` started.
json session(const std::function<void(HeadlessHost&, KVGameScene&)>& prepare,
             const std::function<void(HeadlessHost&)>& act) {
    HeadlessHost::Options options;
    options.seed = 21;
    HeadlessHost host(options);
    AppDelegate app;
    EXPECT_TRUE(host.launch(app));
    // Has to come before the tap that deals; otherwise a second session would continue the first
    // one's random sequence and get different cards.
    Common::seedRandom(21);  // the generator is the process's, seeded at its first use
    host.tap({360, 835});    // "Basic Mode"
    host.advance(3);
    auto* scene = dynamic_cast<KVGameScene*>(host.runningScene());
    // EXPECT with a return, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(scene, nullptr);
    if (!scene) return {};
    prepare(host, *scene);
    // Empties the list of sounds from the menu and the preparation, leaving only those of the
    // action to be reported.
    Sound::getInstance().takeStartedIds();
    act(host);
    host.advance(2);
    json out;
    // Fetched again because the action may have replaced the scene, as Back does; the earlier
    // pointer must not be used from here on.
    auto* now = dynamic_cast<PXBaseScene*>(host.runningScene());
    if (now) now->describe(out);
    out["scene"] = now ? now->getSceneName() : "";
    out["sounds"] = Sound::getInstance().takeStartedIds();
    return out;
}

// Tap-to-move on the card the hint names: a move, so Undo has a record.
void playTheHint(HeadlessHost& host, KVGameScene& scene) {
    KVCard* card = scene.mHintCard;
    ASSERT_NE(card, nullptr) << "the deal has a move";
    // The card's position is relative to its parent, while the host taps in world coordinates.
    host.tap(card->getParent()->convertToWorldSpace(card->getPosition()));
    host.advance(1);
    ASSERT_FALSE(scene.mVecUndo.empty());
}

void nothing(HeadlessHost&, KVGameScene&) {}

// Gives the same text that session() reports for the columns, so a value taken before the action
// can be compared with its result.
std::string columns(const KVGameScene& scene) {
    json out;
    scene.describe(out);
    return out["piles"]["7Cols"];
}

}  // namespace

// Runs each case twice from the same deal, once by finger and once by key, and compares the full
// descriptions, including scene name and sounds.
TEST(Keys, AButtonsKeyDoesExactlyWhatATapOnTheButtonDoes) {
    struct Case {
        const char* name;
        KeyAction key;
        engine::Vec2 button;  // where the finger taps it, in design units
        void (*prepare)(HeadlessHost&, KVGameScene&);
        bool pressed;  // whether the button takes it (its sound plays)
    };
    const Case cases[] = {
        {"Undo after a move", KeyAction::Undo, {650, 50}, playTheHint, true},
        {"Undo with nothing to undo", KeyAction::Undo, {650, 50}, nothing, false},
        {"Hint", KeyAction::Hint, {550, 50}, nothing, true},
        {"Random Deal", KeyAction::RandomDeal, {210, 50}, nothing, true},
        {"Winning Deal", KeyAction::WinningDeal, {405, 50}, playTheHint, true},
        {"Back", KeyAction::Back, {60, 50}, playTheHint, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json tapped = session(c.prepare, [&](HeadlessHost& host) { host.tap(c.button); });
        // A tap lifts one frame after it lands; the key comes at the same moment, so the
        // decorations' random draws line up too.
        const json keyed = session(c.prepare, [&](HeadlessHost& host) {
            host.step();
            EXPECT_TRUE(pressSceneButton(c.key));
        });
        EXPECT_EQ(keyed, tapped);
        // A button that takes the press starts sound 3 once. Undo with no record starts none, by
        // tap or by key.
        EXPECT_EQ(keyed["sounds"], c.pressed ? json({3}) : json::array());
    }
    // The comparison above would also hold if both ways did nothing, so this run shows that Back
    // really leaves the table.
    const json back =
        session(playTheHint, [](HeadlessHost&) { pressSceneButton(KeyAction::Back); });
    EXPECT_EQ(back["scene"], "MainMenu");
}

TEST(Keys, OnTheMenuButtonKeysDoNothing) {
    HeadlessHost host;
    AppDelegate app;
    ASSERT_TRUE(host.launch(app));
    host.step();
    engine::Scene* menu = host.runningScene();
    for (KeyAction key : {KeyAction::Back, KeyAction::Undo, KeyAction::RandomDeal}) {
        EXPECT_FALSE(pressSceneButton(key));
    }
    // Gives a scene change, had one been asked for, a frame to take effect before the pointers are
    // compared.
    host.step();
    EXPECT_EQ(host.runningScene(), menu);
    EXPECT_TRUE(Sound::getInstance().takeStartedIds().empty());
}

// A repeat of the same key deals if it comes soon enough: 1.9 seconds after the question is
// accepted, 2.1 is too late and asks again. Switching from N to W starts a new question. Each
// question shows one toast, so the toast list tells how often the player was asked.
TEST(Keys, NAndWAskFirstWhileAGameWithAMoveIsInProgress) {
    struct Press {
        KeyAction key;
        // Handed straight to the key handler, so the cases need no real waiting.
        double at;  // seconds on the key's clock
    };
    struct Case {
        const char* name;
        void (*prepare)(HeadlessHost&, KVGameScene&);
        std::vector<Press> presses;
        bool dealt;
        std::vector<std::string> toasts;
    };
    const std::string n = "Press N again for a new deal", w = "Press W again for a winning deal";
    const Case cases[] = {
        {"no move yet: at once", nothing, {{KeyAction::RandomDeal, 0}}, true, {}},
        {"after a move: asked", playTheHint, {{KeyAction::RandomDeal, 0}}, false, {n}},
        {"asked, then again",
         playTheHint,
         {{KeyAction::RandomDeal, 0}, {KeyAction::RandomDeal, 1.9}},
         true,
         {n}},
        {"asked, too late",
         playTheHint,
         {{KeyAction::RandomDeal, 0}, {KeyAction::RandomDeal, 2.1}},
         false,
         {n, n}},
        {"W asks in its own words",
         playTheHint,
         {{KeyAction::WinningDeal, 0}, {KeyAction::WinningDeal, 0.5}},
         true,
         {w}},
        {"N then W: W asks again",
         playTheHint,
         {{KeyAction::RandomDeal, 0}, {KeyAction::WinningDeal, 0.5}},
         false,
         {n, w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before;
        const json out = session(
            [&](HeadlessHost& host, KVGameScene& scene) {
                c.prepare(host, scene);
                before = columns(scene);
            },
            [&](HeadlessHost&) {
                // New for each case, so that a question left open by one cannot be answered by the
                // next.
                DealKeys keys;
                for (const Press& p : c.presses) keys.press(p.key, p.at);
            });
        EXPECT_EQ(out["scene"], "SolitaireScene");
        // Before the first move the count is 0 with or without a deal, so in that case only the
        // changed columns prove that cards were dealt.
        EXPECT_EQ(out["piles"]["7Cols"] != before, c.dealt);
        EXPECT_EQ(out["moves"] == 0, c.dealt);
        std::vector<std::string> toasts = out["toasts"];
        EXPECT_EQ(toasts, c.toasts);
    }
}

// Half a second would be soon enough to confirm, yet after forget() the second press only asks
// again: two toasts, and the columns stay as they were.
TEST(Keys, AKeyInBetweenDropsTheQuestion) {
    std::string before;
    const json out = session(
        [&](HeadlessHost& host, KVGameScene& scene) {
            playTheHint(host, scene);
            before = columns(scene);
        },
        [](HeadlessHost&) {
            DealKeys keys;
            keys.press(KeyAction::RandomDeal, 0);
            keys.forget();  // H, M, a touch...
            keys.press(KeyAction::RandomDeal, 0.5);
        });
    EXPECT_EQ(out["piles"]["7Cols"], before);
    EXPECT_EQ(out["toasts"].size(), 2u);
}
