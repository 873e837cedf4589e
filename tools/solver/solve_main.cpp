// lumorra-solve: how a position of one of the games ends with best play, from a saved game,
// from the game's own deal code or from a classic numbered FreeCell deal. See README.md.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "collection/AppDelegate.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "hosts/headless/HeadlessHost.h"
#include "tools/solver/MsDeal.h"
#include "tools/solver/game/Modes.h"
#include "tools/solver/game/ScriptWriter.h"
#include "tools/solver/game/Table.h"

namespace {

const char* const kUsage =
    "usage: lumorra-solve --game klondike|spider1|spider2|spider4|freecell\n"
    "                     |freecell-textbook|klondike-textbook\n"
    "                     (--store FILE | --deal random|winning --seed N | --ms-deal N\n"
    "                      | --launch-seed N)\n"
    "                     [--write-store FILE] [--script FILE --size WxH]\n"
    "                     [--nodes N] [--seconds S] [--solvitaire-deal FILE]\n"
    "Prints one JSON line: {\"result\": \"won\"|\"lost\"|\"unknown\", \"moves\", \"nodes\", "
    "\"seconds\", ...}.\n"
    "The search knows every card, face-down and stock cards included.\n"
    "--deal KIND --seed N: the game's generator seeded with N, then its first deal (KIND\n"
    "winning) or its \"Random Deal\" after it (KIND random): the deals of the reports.\n"
    "--launch-seed N: the deal `lumorra --seed N` gives on first opening the game from the\n"
    "main menu (the browser's ?seed=N).\n"
    "--write-store writes a new settings database holding the deal as the game's saved game;\n"
    "--script writes a `lumorra --headless` script that opens the game from the main menu on\n"
    "that saved game (or on --store; with --launch-seed on a launch with --seed N, no store)\n"
    "and plays the winning line with taps and drags.\n"
    "--solvitaire-deal writes a Klondike deal as Solvitaire's deal JSON (the cross-check).\n";

// Exit code 2 marks a command line that cannot be used and comes with the usage text; fail() below
// returns 1 for a run that started and could not finish.
int usage(const std::string& message) {
    std::fprintf(stderr, "lumorra-solve: %s\n%s", message.c_str(), kUsage);
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "lumorra-solve: %s\n", message.c_str());
    return 1;
}

// An empty string or an empty optional means that the option was not given. main checks the
// combinations before takePosition runs, and takePosition relies on that when it dereferences the
// mode and the seed.
struct Options {
    std::optional<solver::Mode> mode;
    std::string store, deal, writeStore, script, solvitaireDeal;
    std::optional<unsigned> seed, msDeal, launchSeed;
    std::optional<engine::Size> size;
    solver::Budget budget{.nodes = 2'000'000, .seconds = 60};
};

// The digit check comes first because strtoull would accept leading spaces and a sign, and turn
// "-1" into a huge number. A number too long for the type becomes its maximum, so callers that
// need a narrower range test the upper bound themselves.
std::optional<unsigned long long> whole(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::strtoull(text.c_str(), nullptr, 10);
}

// "411x846" splits at the first 'x' into 411 and 846. A second 'x' stays in the height's text,
// where whole() refuses it. The limit of 10000 keeps both sides exactly representable as floats.
std::optional<engine::Size> frameSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = whole(text.substr(0, x)), h = whole(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 10000 || *h > 10000) return std::nullopt;
    return engine::Size(float(*w), float(*h));
}

// The position, read back from the game after it was dealt or loaded; the store holding it
// as the game's saved game is copied to `keepStore` when that is set.
std::optional<solver::Position> takePosition(const Options& o, std::string& error) {
    // This path returns before the working store is made, so it has no saved game to copy; main
    // therefore refuses --write-store together with a launch seed.
    if (o.launchSeed) {
        // Launched as a player launches it, the main menu's button tapped.
        AppDelegate app;
        return solver::dealOnLaunch(*o.mode, *o.launchSeed, app,
                                    o.size.value_or(engine::Size(411, 846)), error);
    }
    namespace fs = std::filesystem;
    HeadlessHost::Options hostOptions;
    std::error_code ec;
    // The process id in the name keeps two runs at the same time from sharing a working store.
    const fs::path dir =
        fs::temp_directory_path() / ("lumorra-solve-in-" + std::to_string(::getpid()));
    fs::create_directories(dir, ec);
    const fs::path working = dir / "store.sqlite3";
    // The game runs on a copy, so whatever the scene writes while it is open does not reach the
    // user's file.
    if (!o.store.empty()) {
        fs::copy_file(o.store, working, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot read the store " + o.store + ": " + ec.message();
            return std::nullopt;
        }
    }
    hostOptions.storePath = working.string();
    std::optional<solver::Position> position;
    {
        // The inner block ends the host's life before the working file is copied and its directory
        // removed. Only the position, held outside, outlives it; the scene pointer must not be
        // used after the block.
        HeadlessHost host(hostOptions);
        engine::Scene* scene = nullptr;
        if (!o.store.empty()) {
            // This has to be asked before the scene is built: with no stored game, makeScene would
            // deal a new one, and the answer would be about a deal the store never held.
            if (!host.settings().getBoolForKey(solver::playingKey(*o.mode), false)) {
                error = std::string("the store holds no ") + solver::menuText(*o.mode) +
                        " game in progress";
            } else {
                if (auto built = solver::makeScene(*o.mode))
                    scene = host.runScene(std::move(built));
            }
        } else if (o.msDeal) {
            // The deal goes into the store first because the scene picks up its saved game while
            // it is being built. It is then read back from the table like any other game.
            solver::storeFreeCell(host, solver::msDeal(*o.msDeal));
            if (auto built = solver::makeScene(*o.mode)) scene = host.runScene(std::move(built));
        } else {
            scene = solver::dealOnHost(host, *o.mode, o.deal == "winning", *o.seed);
        }
        // An error set earlier, such as a store without a game in progress, is more exact and is
        // kept.
        if (!scene && error.empty()) error = "the game's scene could not be built";
        if (scene) {
            position = solver::readTable(*o.mode, *scene, error);
            // A dealt game is saved into the working store so that --write-store can copy it. With
            // --store there is nothing to save, as that option and --write-store exclude each
            // other.
            if (position && o.store.empty()) solver::saveScene(*scene);
        }
    }
    // A table that could not be read produces no store. A failed copy drops the position, which is
    // how main learns of the failure and ends with the error text.
    if (position && !o.writeStore.empty()) {
        fs::copy_file(working, o.writeStore, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot write the store " + o.writeStore + ": " + ec.message();
            position.reset();
        }
    }
    fs::remove_all(dir, ec);
    return position;
}

// The deal in Solvitaire's JSON: columns bottom card first, a face-down card's suit in
// lower case; the stock with the next card turned last (its top). Suits 1-4 are written S,
// C, D, H (black, black, red, red).
std::string solvitaireDeal(const solver::KlondikePosition& s) {
    // Ranks and suits count from 1, hence the two subtractions. A face-down card of rank 10 and
    // suit 3 becomes "10d", and the same card face up "10D".
    auto name = [](int card, bool down) {
        static const char* const ranks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                            "8", "9", "10", "J", "Q", "K"};
        return std::string("\"") + ranks[CardRules::rankOfIndex(card) - 1] +
               (down ? "scdh" : "SCDH")[CardRules::suitOfIndex(card) - 1] + "\"";
    };
    std::string out = "{\"tableau piles\": [";
    for (int c = 0; c < 7; ++c) {
        out += c ? ", [" : "[";
        for (int i = 0; i < s.columns[c].size; ++i)
            out += (i ? ", " : "") + name(s.columns[c].at(i), i < s.columns[c].down);
        out += "]";
    }
    out += "], \"stock\": [";
    // The round as the textbook rules take it: the waste's cards first, then the stock's.
    const solver::TextbookKlondikePosition t = solver::textbookOf(s);
    // The round is walked backwards because its first card is the next one turned and has to be
    // written last: a round a, b, c comes out as c, b, a. The separator is skipped for the highest
    // index, the first one written, and an empty round gives an empty list.
    for (int i = t.round.size - 1; i >= 0; --i)
        out += (i < t.round.size - 1 ? ", " : "") + name(t.round.at(i), false);
    return out + "]}\n";
}

}  // namespace

// Checks the whole command line before it touches a file, then takes the position, writes the
// Solvitaire deal if asked, solves, prints the answer, and last writes the script. The later steps
// rely on the earlier checks for their dereferences.
int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    // The index moves twice per option, once for the name and once for its value. Help is the
    // exception and ends the run as soon as it is met. An option given twice keeps its last value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= args.size()) return usage(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--game") {
            o.mode = solver::parseMode(v);
            if (!o.mode) return usage("unknown game '" + v + "'");
        } else if (a == "--store") {
            o.store = v;
        } else if (a == "--deal") {
            if (v != "random" && v != "winning") return usage("--deal is random or winning");
            o.deal = v;
        } else if (a == "--seed") {
            const auto n = whole(v);
            // The bound is the largest 32-bit value, so the cast below loses nothing: 4294967296
            // is refused here instead of turning into seed 0.
            if (!n || *n > 0xffffffffULL) return usage("--seed needs a whole number");
            o.seed = static_cast<unsigned>(*n);
        } else if (a == "--launch-seed") {
            const auto n = whole(v);
            if (!n || *n > 0xffffffffULL) return usage("--launch-seed needs a whole number");
            o.launchSeed = static_cast<unsigned>(*n);
        } else if (a == "--ms-deal") {
            const auto n = whole(v);
            if (!n || *n < 1 || *n > 0x7fffffffULL) return usage("--ms-deal needs a deal number");
            o.msDeal = static_cast<unsigned>(*n);
        } else if (a == "--write-store") {
            o.writeStore = v;
        } else if (a == "--solvitaire-deal") {
            o.solvitaireDeal = v;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--size") {
            o.size = frameSize(v);
            if (!o.size) return usage("--size is WxH in pixels");
        } else if (a == "--nodes") {
            const auto n = whole(v);
            if (!n || *n < 1) return usage("--nodes needs a positive number");
            o.budget.nodes = *n;
        } else if (a == "--seconds") {
            char* end = nullptr;
            o.budget.seconds = std::strtod(v.c_str(), &end);
            // Three cases are refused: no number at all, text left over as in "10s", and a value
            // not above zero. The negated comparison also catches NaN, for which "<= 0" would be
            // false.
            if (end == v.c_str() || *end || !(o.budget.seconds > 0))
                return usage("--seconds needs a positive number");
        } else {
            return usage("unknown option " + a);
        }
    }
    if (!o.mode) return usage("--game is required");
    // Each test counts as 0 or 1, so the sum is the number of sources given. --seed is not among
    // them, as it only completes --deal.
    const int sources =
        !o.store.empty() + !o.deal.empty() + o.msDeal.has_value() + o.launchSeed.has_value();
    if (sources != 1) return usage("give exactly one of --store, --deal, --ms-deal, --launch-seed");
    // Together with the next check this ties --deal and --seed to each other, which lets
    // takePosition use the seed without testing it.
    if (!o.deal.empty() && !o.seed) return usage("--deal needs --seed");
    if (o.seed && o.deal.empty()) return usage("--seed goes with --deal");
    if (o.msDeal && !solver::isFreeCell(*o.mode)) return usage("--ms-deal is a FreeCell deal");
    if (!o.writeStore.empty() && (!o.store.empty() || o.launchSeed))
        return usage("--write-store goes with --deal or --ms-deal");
    // Taps and drags are aimed at points in the window, so a script fits only the size it was made
    // for.
    if (!o.script.empty() && !o.size) return usage("--script needs --size WxH");
    if (!o.solvitaireDeal.empty() && !solver::isKlondike(*o.mode))
        return usage("--solvitaire-deal writes Klondike deals");
    if (!o.script.empty() && solver::isTextbook(*o.mode))
        return usage("textbook rules are not the game's: their lines cannot be played in it");
    // A --deal or --ms-deal alone leaves its saved game in the temporary directory, which is gone
    // by the time a script would open it.
    if (!o.script.empty() && o.store.empty() && o.writeStore.empty() && !o.launchSeed)
        return usage(
            "--script plays from a saved game (--store or --write-store) or from a launch "
            "(--launch-seed)");

    std::string error;
    const auto position = takePosition(o, error);
    if (!position) return fail(error);
    // Written before the search, so the file is there for a cross-check even when the search ends
    // without an answer. std::get throws on another game's position, which the isKlondike check
    // above rules out.
    if (!o.solvitaireDeal.empty()) {
        std::ofstream out(o.solvitaireDeal, std::ios::binary);
        out << solvitaireDeal(std::get<solver::KlondikePosition>(*position));
        // One test after the write also covers a file that could not be opened, since writing to a
        // failed stream leaves it failed.
        if (!out) return fail("cannot write " + o.solvitaireDeal);
    }
    const solver::Answer answer = solver::solvePosition(*o.mode, *position, o.budget);
    // The answer is printed and flushed before the script is tried, so a caller has the JSON line
    // even if the game then fails to follow the moves.
    std::puts(solver::answerJson(*o.mode, answer).c_str());
    std::fflush(stdout);

    if (!o.script.empty()) {
        // A lost or unknown deal is an error only when a script was asked for; without one, the
        // exit code is 0 for all three results.
        if (answer.outcome != solver::Outcome::Won) return fail("no winning line, so no script");
        std::ofstream out(o.script, std::ios::binary);
        if (!out) return fail("cannot write " + o.script);
        AppDelegate app;
        // The values follow the field order of ScriptRequest. With a launch seed both paths are
        // empty, and the script's run starts on an empty store; otherwise the path is the given
        // store or the one just written.
        solver::ScriptRequest request{*o.mode, o.store.empty() ? o.writeStore : o.store, *o.size,
                                      &app, o.launchSeed};
        if (!solver::writeScript(request, *position, answer, out, error))
            return fail("the game did not follow the line: " + error);
    }
    return 0;
}
