/*
 * Turns a solved line into touches on a headless game and writes them down as a script while they
 * are carried out. openFromMenu starts the game on a private store and taps through the menu to
 * its scene; playFrom then checks that the table holds the solved position and picks the routine
 * for that game. Each routine supplies a function that aims one move, and playLine repeats it
 * until the table matches what the solver's rules make of the move. A difference that remains
 * stops the run, because the later moves would be aimed at the wrong cards.
 */
#include "tools/solver/game/ScriptWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include "assist/LiveTable.h"

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/View.h"
#include "freecell/SolitaireScene5.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/Script.h"
#include "hosts/headless/ScriptRunner.h"
#include "klondike/SolitaireScene.h"
#include "spider/SpiderScene.h"
#include "tools/solver/game/Table.h"

namespace solver {

namespace {

using engine::Rect;
using engine::Vec2;

// Callers also pass a single game's state, which converts to the Position variant on the way in.
bool samePosition(const Position& a, const Position& b) { return assist::samePosition(a, b); }

// Gives commands to the game and writes them down: every command is carried out by the
// script mode's own runner, so the written script replays exactly what happened here.
class Player {
public:
    Player(HeadlessHost& host, std::ostream& out)
        : mHost(host), mRunner(host, mSink, mSink), mOut(out) {}

    // The line is written once it parses and before it runs: text that does not parse leaves no
    // trace, while a command that fails in the runner is already in the output.
    bool command(const std::string& line) {
        std::string error;
        auto script = Script::parse(line + "\n", error);
        if (!script) return false;
        mOut << line << '\n';
        return mRunner.run(*script) == 0;
    }
    bool wait(double seconds) { return command("wait " + number(seconds)); }
    bool tap(Vec2 world) { return command("tap " + pixels(world)); }
    bool drag(Vec2 from, Vec2 to) {
        return command("drag " + pixels(from) + " " + pixels(to) + " 0.2");
    }
    nlohmann::json dump() { return mRunner.dump(); }

private:
    // Two decimals keep the waits used here exact, such as 0.25.
    static std::string number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }
    // The aiming code works in world points and the script in window pixels, so each touch is
    // converted here. Without a view the numbers pass through unchanged.
    std::string pixels(Vec2 world) const {
        const engine::View* view = engine::Director::getInstance().getOpenGLView();
        const Vec2 p = view ? view->designToWindow(world) : world;
        char text[64];
        std::snprintf(text, sizeof text, "%.1f %.1f", p.x, p.y);
        return text;
    }

    HeadlessHost& mHost;
    // Takes the runner's own output, so that mOut receives only the commands. It must stay
    // declared before mRunner, which is constructed with it, because members are built in the
    // order of declaration.
    std::ostringstream mSink;
    ScriptRunner mRunner;
    std::ostream& mOut;
};

// A point on `card` that the game's touch search, walking the cards topmost first, meets on
// `card` before any other card: on a column card, the strip the card above leaves visible.
std::optional<Vec2> pickPoint(const KVGameScene& scene, const KVCard* card, int attempt) {
    const Rect box = card->getHomeBoundingBox();
    std::vector<Vec2> candidates;
    // Tries 23 points from the top edge down: on a card 96 high they lie 4, 8 and so on to 92
    // below the top. An odd attempt moves the whole row a fifth of the width to the right, in case
    // the middle did not work.
    for (int k = 1; k < 24; ++k)
        candidates.push_back({box.getMidX() + (attempt % 2 ? box.size.width * 0.2f : 0),
                              box.getMaxY() - box.size.height * float(k) / 24.f});
    for (Vec2 p : candidates) {
        // The order of mVec52Cards stands for the order of the touch search, so the first card hit
        // decides. If it is another card, this point is given up and the next lower one is tried.
        for (const KVCard* other : scene.mVec52Cards) {
            if (!other->hitTest(p)) continue;
            if (other == card) return p;
            break;
        }
    }
    return std::nullopt;
}

// A point on `card` that no other card covers, except those in `alike` (a pile stacked in
// one place, where any of them answers as the one meant).
std::optional<Vec2> lonePoint(const KVGameScene& scene, const KVCard* card,
                              const std::vector<KVCard*>& alike, int attempt) {
    const Rect box = card->getHomeBoundingBox();
    std::vector<Vec2> candidates;
    // Lays a grid of 7 by 7 points inside the card, leaving out its edges.
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j)
            candidates.push_back({box.getMinX() + box.size.width * float(i) / 8.f,
                                  box.getMinY() + box.size.height * float(j) / 8.f});
    const Vec2 mid(box.getMidX(), box.getMidY());
    // Points nearest the middle come first. The sort is stable, so points at equal distance keep
    // their order and the same attempt picks the same point each time.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](Vec2 a, Vec2 b) { return (a - mid).length() < (b - mid).length(); });
    int found = 0;
    for (Vec2 p : candidates) {
        bool alone = true;
        for (const KVCard* other : scene.mVec52Cards) {
            if (other == card || !other->hitTest(p)) continue;
            if (std::find(alike.begin(), alike.end(), other) == alike.end()) {
                alone = false;
                break;
            }
        }
        // Only free points are counted, since the right side runs only when alone holds. Attempt 0
        // takes the free point nearest the middle and attempt 1 the next one; with too few free
        // points the result is empty.
        if (alone && found++ == attempt) return p;
    }
    return std::nullopt;
}

// Where to let go of cards for column `col`: on its top card, a little lower with each new
// attempt, or on its empty place.
Vec2 dropPoint(const KVGameScene& scene, const std::vector<KVCard*>& column, Vec2 emptyPlace,
               int attempt) {
    if (!column.empty()) {
        const Rect box = column.back()->getHomeBoundingBox();
        // On a card 100 high, attempts 0 to 3 aim 0, 15, 30 and 45 below its middle.
        return {box.getMidX(), box.getMidY() - box.size.height * 0.15f * float(attempt)};
    }
    // The empty place is given in the table's own coordinates, whereas the touches need world
    // points.
    const Vec2 p = scene.mTableRoot->convertToWorldSpace(emptyPlace);
    return {p.x, p.y - 20.f * float(attempt)};
}

// Plays one game's line: `act` gives the touches for a move (false: nothing to aim at).
template <class Game, class State, class Move>
bool playLine(Player& player, KVGameScene& scene, Mode mode, const Game& game, State state,
              const std::vector<Move>& line,
              const std::function<bool(const Move&, int attempt)>& act, std::string& error) {
    // Here state is the last position confirmed on the table. A move begins only after the one
    // before it was seen to arrive, so the error names the move that went astray.
    for (size_t i = 0; i < line.size(); ++i) {
        const Move& move = line[i];
        // The move is applied to a copy, because the old position is still needed below to
        // recognise a touch that did nothing.
        State expected = state;
        game.apply(expected, move);
        bool done = false;
        for (int attempt = 0; attempt < 4 && !done; ++attempt) {
            // With nothing to aim at, further attempts are pointless, so the move is reported as
            // not played. The results of the touch and the waits are not looked at: the table read
            // below decides.
            if (!act(move, attempt)) break;
            player.wait(0.3);
            // Reads the table up to 16 times, first 0.3 seconds after the touch and then every
            // 0.25, so the last read comes at 4.05 seconds. This leaves time for a move that is
            // still under way.
            for (int w = 0; w < 16; ++w) {
                std::string readError;
                auto now = readTable(mode, scene, readError);
                if (!now) {
                    error = "move " + std::to_string(i + 1) + ": " + readError;
                    return false;
                }
                if (samePosition(std::get<State>(*now), expected)) {
                    done = true;
                    break;
                }
                // Only the first read may take an unchanged table for a missed touch and go on to
                // the next attempt. A table that is neither old nor new is given more time, as a
                // second touch could disturb a move in progress.
                if (w == 0 && samePosition(std::get<State>(*now), state))
                    break;  // no-op: aim again
                player.wait(0.25);
            }
        }
        if (!done) {
            error = "move " + std::to_string(i + 1) + " of " + std::to_string(line.size()) +
                    " did not play as the solver expects";
            return false;
        }
        state = expected;
    }
    return true;
}

bool playKlondike(Player& player, SolitaireScene& scene, const KlondikePosition& start,
                  const std::vector<KlondikeMove>& line, std::string& error) {
    auto act = [&](const KlondikeMove& m, int attempt) -> bool {
        std::optional<Vec2> p;
        switch (m.kind) {
            case KlondikeMove::StockTap:
                // The tap needs a hidden card as its target; without one the move fails at once.
                if (scene.mVecViewHiden.empty()) return false;
                // The whole pile is passed as alike, since its cards cover one another and a touch
                // on one of them serves as well as a touch on the front card.
                p = lonePoint(scene, scene.mVecViewHiden.front(), scene.mVecViewHiden, attempt);
                return p && player.tap(*p);
            case KlondikeMove::WasteTap:
                // Here m.from is an index into the shown cards, and one past the end is refused
                // before it is used.
                if (m.from >= scene.mVecViewShow.size()) return false;
                p = lonePoint(scene, scene.mVecViewShow[m.from], {}, attempt);
                return p && player.tap(*p);
            case KlondikeMove::ColumnToFoundation:
                // The column must hold a card. playLine has matched the table with the state
                // before this move, so a line that is legal for that state meets this.
                p = pickPoint(scene, scene.mVec7Cols[m.from].back(), attempt);
                return p && player.tap(*p);
            case KlondikeMove::FoundationToColumn:
                // The pile is found by its top card and not by its place, so the scene's order of
                // piles need not agree with the solver's. Without a match p stays empty and the
                // move fails.
                for (auto& goal : scene.mVecGoals)
                    if (!goal.empty() && goal.back()->getIndex() == m.card)
                        p = lonePoint(scene, goal.back(), goal, attempt);
                return p && player.tap(*p);
            case KlondikeMove::ColumnToColumn: {
                const auto& col = scene.mVec7Cols[m.from];
                // Grabs the lowest-index card of the group that moves: with 7 cards and a count of
                // 3 that is index 4. Halving the attempt gives 0, 0, 1, 1 for the grab while the
                // drop point gets 0, 1, 2, 3, so each grab position is tried with two different
                // drops.
                p = pickPoint(scene, col[col.size() - m.count], attempt / 2);
                const Vec2 to = dropPoint(scene, scene.mVec7Cols[m.to],
                                          scene.columnPos(m.to, scene.mColTopY), attempt);
                return p && player.drag(*p, to);
            }
        }
        return false;
    };
    return playLine<KlondikeGame, KlondikePosition, KlondikeMove>(
        player, scene, Mode::Klondike, KlondikeGame{}, start, line, act, error);
}

bool playSpider(Player& player, SpiderScene& scene, Mode mode, const SpiderPosition& start,
                const std::vector<SpiderMove>& line, std::string& error) {
    auto act = [&](const SpiderMove& m, int attempt) -> bool {
        if (m.kind == SpiderMove::Deal) {
            // The piles are joined into one list, so that the last card of the last pile that is
            // not empty becomes the target and the other stock cards count as alike.
            std::vector<KVCard*> stock;
            for (const auto& pile : scene.mVecViewHiden)
                stock.insert(stock.end(), pile.begin(), pile.end());
            if (stock.empty()) return false;
            const auto p = lonePoint(scene, stock.back(), stock, attempt);
            return p && player.tap(*p);
        }
        const auto& col = scene.mVec7Cols[m.from];
        // As in Klondike, the grab point changes on every second attempt and the drop point on
        // each one.
        const auto p = pickPoint(scene, col[col.size() - m.count], attempt / 2);
        const Vec2 to = dropPoint(scene, scene.mVec7Cols[m.to], scene.columnPos(m.to), attempt);
        return p && player.drag(*p, to);
    };
    // The suit count must come from the mode, because the expected positions are worked out with
    // these rules.
    return playLine<SpiderGame, SpiderPosition, SpiderMove>(
        player, scene, mode, SpiderGame{SpiderRules{spiderSuits(mode)}}, start, line, act, error);
}

bool playFreeCell(Player& player, SolitaireScene5& scene, Mode mode, const FreeCellPosition& start,
                  const std::vector<FreeCellMove>& line, std::string& error) {
    // Looks a parked card up by its index, since the slot it lies in is not needed to touch it.
    // The result is null when the card is not in a cell.
    auto cellCard = [&](int index) -> KVCard* {
        for (KVCard* card : scene.mVecViewShow)
            if (card->getIndex() == index) return card;
        return nullptr;
    };
    auto act = [&](const FreeCellMove& m, int attempt) -> bool {
        std::optional<Vec2> p;
        switch (m.kind) {
            case FreeCellMove::ColumnToColumn: {
                const auto& col = scene.mVec7Cols[m.from];
                p = pickPoint(scene, col[col.size() - m.count], attempt / 2);
                const Vec2 to =
                    dropPoint(scene, scene.mVec7Cols[m.to], scene.columnPos(m.to, 0), attempt);
                return p && player.drag(*p, to);
            }
            case FreeCellMove::ColumnToCell: {
                // The number of parked cards serves as the next free slot: with three in the cells
                // the card is dropped on slot 3, and with four the move is refused.
                const int slot = static_cast<int>(scene.mVecViewShow.size());
                if (slot >= 4) return false;
                p = pickPoint(scene, scene.mVec7Cols[m.from].back(), attempt);
                // The target is the same on each attempt; only the grab point changes.
                const Vec2 to = scene.mTableRoot->convertToWorldSpace(scene.cellPos(slot));
                return p && player.drag(*p, to);
            }
            case FreeCellMove::ColumnToFoundation:
                p = pickPoint(scene, scene.mVec7Cols[m.from].back(), attempt);
                return p && player.tap(*p);
            case FreeCellMove::CellToColumn:
            case FreeCellMove::CellToFoundation:
                // Both moves are the same tap, which carries no destination. Whether the card went
                // where the solver meant it to go shows only in playLine's comparison.
                if (KVCard* card = cellCard(m.card)) p = lonePoint(scene, card, {}, attempt);
                return p && player.tap(*p);
            case FreeCellMove::FoundationToColumn:
                for (auto& goal : scene.mVecGoals)
                    if (!goal.empty() && goal.back()->getIndex() == m.card)
                        p = lonePoint(scene, goal.back(), goal, attempt);
                return p && player.tap(*p);
        }
        return false;
    };
    // The flag selects the textbook rules, so that the expected positions follow the same rule set
    // as the mode.
    return playLine<FreeCellGame, FreeCellPosition, FreeCellMove>(
        player, scene, mode, FreeCellGame{FreeCellRules{mode == Mode::FreeCellTextbook}}, start,
        line, act, error);
}

bool playFrom(Player& player, KVGameScene& scene, Mode mode, const Position& start,
              const Answer& answer, std::string& error) {
    auto now = readTable(mode, scene, error);
    if (!now) return false;
    // The variant indexes are compared first, so the visit runs only when both hold the same kind
    // of state; std::get would throw otherwise.
    const bool same =
        now->index() == start.index() && std::visit(
                                             [&](const auto& s) {
                                                 using S = std::decay_t<decltype(s)>;
                                                 return samePosition(s, std::get<S>(start));
                                             },
                                             *now);
    if (!same) {
        error = "the saved game does not hold the position that was solved";
        return false;
    }
    // The scene's class and the kind of line must both fit the mode: a dynamic_cast to a reference
    // and std::get each throw on a mismatch instead of returning false.
    if (mode == Mode::Klondike)
        return playKlondike(player, dynamic_cast<SolitaireScene&>(scene),
                            std::get<KlondikePosition>(start),
                            std::get<std::vector<KlondikeMove>>(answer.line), error);
    if (isSpider(mode))
        return playSpider(player, dynamic_cast<SpiderScene&>(scene), mode,
                          std::get<SpiderPosition>(start),
                          std::get<std::vector<SpiderMove>>(answer.line), error);
    return playFreeCell(player, dynamic_cast<SolitaireScene5&>(scene), mode,
                        std::get<FreeCellPosition>(start),
                        std::get<std::vector<FreeCellMove>>(answer.line), error);
}

}  // namespace

namespace {

// Launches `app` on a headless host (a copy of `storePath`, or an empty store seeded as
// `lumorra --seed N` is), waits on the main menu and taps the mode's button, writing the
// commands to `out`; then `then` carries on with the game scene it opened.
bool openFromMenu(Mode mode, const std::string& storePath, std::optional<unsigned> seed,
                  engine::Application* app, engine::Size frame, std::ostream& out,
                  std::string& error,
                  const std::function<bool(HeadlessHost&, Player&, KVGameScene&)>& then) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The process id in the name keeps runs in different processes apart.
    const fs::path dir =
        fs::temp_directory_path() / ("lumorra-solve-" + std::to_string(::getpid()));
    fs::create_directories(dir, ec);
    const fs::path copy = dir / "store.sqlite3";
    // Clears what an earlier call may have left, so that an empty storePath starts without a
    // store.
    fs::remove(copy, ec);
    if (!storePath.empty()) {
        // The game works on this copy, so playing the line does not change the caller's store.
        fs::copy_file(storePath, copy, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy the store " + storePath + ": " + ec.message();
            return false;
        }
    }
    bool ok = false;
    {
        HeadlessHost::Options options;
        options.frameSize = frame;
        options.storePath = copy.string();
        options.mute = true;
        options.seed = seed;
        HeadlessHost host(options);
        // The game's generator is made once a process; a launched game seeds it at launch.
        if (seed) seedGame(*seed);
        if (app == nullptr || !host.launch(*app)) {
            error = "the game could not start";
        } else {
            // The player exists from the first wait on, so the script also holds the steps through
            // the menu and can start from a fresh launch.
            Player player(host, out);
            player.wait(0.5);
            std::optional<Vec2> button;
            // The button is found by its text, at the place the dump reports. This dump is asked
            // of the runner directly and adds no line to the script.
            for (const auto& b : player.dump().value("buttons", nlohmann::json::array()))
                if (b.value("text", "") == menuText(mode))
                    button = Vec2(b.value("x", 0.f), b.value("y", 0.f));
            KVGameScene* scene = nullptr;
            if (button) {
                player.tap(*button);
                player.wait(1.5);
                // Stays null when the running scene is no card game, for example if the menu is
                // still showing.
                scene = dynamic_cast<KVGameScene*>(host.runningScene());
            }
            if (!button)
                error = std::string("the main menu has no \"") + menuText(mode) + "\" button";
            else if (!scene)
                error = "the button did not open a game";
            else
                ok = then(host, player, *scene);
        }
    }
    // The block above has closed, so the host is destroyed before the folder with its store is
    // deleted.
    fs::remove_all(dir, ec);
    return ok;
}

}  // namespace

// The table is read inside the callback, while the host and its scene still exist, and the
// position is copied out. The result of openFromMenu can be ignored, as an empty position tells
// the caller the same; the commands go to a stream that is thrown away.
std::optional<Position> dealOnLaunch(Mode mode, unsigned seed, engine::Application& app,
                                     engine::Size frame, std::string& error) {
    std::optional<Position> position;
    std::ostringstream unused;
    openFromMenu(mode, "", seed, &app, frame, unused, error,
                 [&](HeadlessHost&, Player&, KVGameScene& scene) {
                     position = readTable(mode, scene, error);
                     return position.has_value();
                 });
    return position;
}

bool writeScript(const ScriptRequest& request, const Position& start, const Answer& answer,
                 std::ostream& out, std::string& error) {
    // Checked before the first write, so a refused request leaves out untouched. A failure later
    // on leaves the heading and the commands given so far in it.
    if (answer.outcome != Outcome::Won) {
        error = "there is no winning line to play";
        return false;
    }
    out << "# " << modeName(request.mode) << ": " << answer.moves
        << " moves found by lumorra-solve, "
        << (request.storePath.empty() ? "played from a launch with --seed " +
                                            std::to_string(request.launchSeed.value_or(0))
                                      : std::string("played from the saved game"))
        << "\n";
    return openFromMenu(request.mode, request.storePath, request.launchSeed, request.app,
                        request.frame, out, error,
                        [&](HeadlessHost&, Player& player, KVGameScene& scene) {
                            if (!playFrom(player, scene, request.mode, start, answer, error))
                                return false;
                            // Gives the game a moment to notice the win before it is asked below.
                            player.wait(1.0);
                            // Sent as a command, unlike the dump in openFromMenu, so it becomes
                            // part of the script and a replay ends with the final state too.
                            player.command("dump");
                            // Asks the game itself: the line counts as played out only if the game
                            // also regards the deal as over.
                            if (scene.isPlaying()) {
                                error = "the game did not celebrate a win after the last move";
                                return false;
                            }
                            return true;
                        });
}

bool playOnHost(HeadlessHost& host, KVGameScene& scene, Mode mode, const Position& start,
                const Line& line, std::ostream& out, std::string& error) {
    Player player(host, out);
    // Only the line is filled in, because playFrom reads nothing else of the answer. No win is
    // asked for at the end, so a line that stops partway can be played as well.
    Answer part;
    part.line = line;
    return playFrom(player, scene, mode, start, part, error);
}

}  // namespace solver
