// lumorra-deal-report: how often the games' "Random Deal" and "Winning Deal" can be won,
// written as a Markdown report. See README.md.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/solver/Anchor.h"
#include "tools/solver/game/Report.h"

namespace {

// Shares are fractions, so a value of 0.5 with bounds 0.469 and 0.531 prints as "50.0 %
// (46.9–53.1)".
std::string percent(const solver::Share& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %% (%.1f–%.1f)", 100 * s.value, 100 * s.low,
                  100 * s.high);
    return text;
}

// The format must take exactly one double; a result longer than 31 characters is cut to fit the
// buffer.
std::string fixed(double v, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

const char* const kUsage =
    "usage: lumorra-deal-report [--out FILE] [--deals N] [--jobs N] [--nodes N] [--seconds S]\n"
    "                           [--games klondike,spider1,...] [--curve N] [--append FILE]\n"
    "--curve N: the unknown share of each game's \"Random Deal\" seeds 1..N at 10^4, 10^5\n"
    "and 10^6 positions; --append FILE: Markdown added at the end (the cross-checks).\n";

}  // namespace

// Runs in a fixed order: options, the games' samples, the textbook sample, the optional curve, the
// anchor, and then the report. The output file is opened only after the searches, so a report from
// an earlier run stays as it was until the new numbers are complete.
int main(int argc, char** argv) {
    std::string out = "docs/deal-quality.md";
    unsigned deals = 1000;
    // The library may return 0 when it cannot tell the number of threads; the check after the
    // options then prints the usage unless --jobs gives a count.
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    solver::Budget budget{.nodes = 200'000, .seconds = 10};
    unsigned curve = 0;
    std::string append;
    std::vector<solver::Mode> modes;  // every game of the registry, in menu order
    // The optional is dereferenced directly, so an id added to the registry must also be a name
    // that parseMode accepts.
    for (const GameInfo& game : games()) modes.push_back(*solver::parseMode(game.id));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so a name standing last on the line ends in the usage text
        // with exit code 2.
        if (i + 1 >= argc) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--out") {
            out = v;
        } else if (a == "--deals") {
            deals = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--jobs") {
            jobs = std::atoi(v.c_str());
        } else if (a == "--nodes") {
            budget.nodes = std::strtoull(v.c_str(), nullptr, 10);
        } else if (a == "--seconds") {
            budget.seconds = std::strtod(v.c_str(), nullptr);
        } else if (a == "--curve") {
            curve = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--append") {
            append = v;
        } else if (a == "--games") {
            // The list replaces the default one instead of adding to it. The report's rows follow
            // the order given here, and a name given twice is sampled twice.
            modes.clear();
            std::stringstream list(v);
            std::string name;
            while (std::getline(list, name, ',')) {
                const auto m = solver::parseMode(name);
                if (!m) {
                    std::fprintf(stderr, "lumorra-deal-report: unknown game '%s'\n", name.c_str());
                    return 2;
                }
                modes.push_back(*m);
            }
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // The number conversions yield 0 for text without digits, so "--deals abc" stops here, before
    // a long run begins. A curve of 0 is valid and means that no curve is made.
    if (deals < 1 || jobs < 1 || budget.nodes < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    std::ostringstream table;
    table << "| game | deal | deals | won | lost | unknown | median moves | median ms |\n"
             "|---|---|---:|---|---|---|---:|---:|\n";
    std::ostringstream details;
    double totalWall = 0;
    // Every "lost" passed the plain re-proof; these count what it changed.
    std::size_t lostTotal = 0, disagreed = 0, unconfirmed = 0;
    // Called for the games' samples and the textbook one but not for the curve's, so that the
    // report's paragraph on double proofs counts the deals of its tables and nothing else.
    auto tally = [&](const solver::DealSample& sample) {
        for (const auto& d : sample.deals) {
            lostTotal += d.outcome == solver::Outcome::Lost;
            disagreed += d.disagreed;
            unconfirmed += d.unconfirmed;
        }
    };
    for (solver::Mode mode : modes) {
        // Both deal buttons start from the same first seed and take the same number of deals, so
        // the two rows of a game rest on equal sample sizes.
        for (bool winning : {false, true}) {
            const auto sample = solver::sampleDeals(mode, winning, 1, deals, jobs, budget);
            totalWall += sample.wallSeconds;
            tally(sample);
            std::size_t won = 0, lost = 0, unknown = 0;
            // Moves are gathered from won deals alone, since the others have no winning line to
            // measure, while solve times come from all deals. The two medians of a row may
            // therefore rest on different numbers of deals.
            std::vector<double> moves, seconds;
            for (const auto& d : sample.deals) {
                won += d.outcome == solver::Outcome::Won;
                lost += d.outcome == solver::Outcome::Lost;
                unknown += d.outcome == solver::Outcome::Unknown;
                if (d.outcome == solver::Outcome::Won) moves.push_back(double(d.moves));
                seconds.push_back(d.seconds);
            }
            const std::size_t n = sample.deals.size();
            // The cells must keep the order of the header written above the loop. Seconds are
            // multiplied by 1000 for the last column, so a median of 0.0123 s prints as 12.3.
            table << "| " << solver::menuText(mode) << " | "
                  << (winning ? "Winning Deal" : "Random Deal") << " | " << n << " | "
                  << percent(solver::wilson(won, n)) << " | " << percent(solver::wilson(lost, n))
                  << " | " << percent(solver::wilson(unknown, n)) << " | "
                  << fixed(solver::median(moves), "%.0f") << " | "
                  << fixed(1000 * solver::median(seconds), "%.1f") << " |\n";
            // Progress goes to stderr, which leaves stdout with nothing but the finished table
            // printed at the end.
            std::fprintf(stderr, "%s %s: %zu won, %zu lost, %zu unknown in %.1f s\n",
                         solver::modeName(mode), winning ? "winning" : "random", won, lost, unknown,
                         sample.wallSeconds);
        }
    }

    // Textbook Klondike on the game's own uniform "Random Deal" layouts, beside the
    // published figure for that rule set.
    std::string textbook;
    {
        const auto sample =
            solver::sampleDeals(solver::Mode::KlondikeTextbook, false, 1, deals, jobs, budget);
        totalWall += sample.wallSeconds;
        tally(sample);
        std::size_t won = 0, lost = 0, unknown = 0;
        for (const auto& d : sample.deals) {
            won += d.outcome == solver::Outcome::Won;
            lost += d.outcome == solver::Outcome::Lost;
            unknown += d.outcome == solver::Outcome::Unknown;
        }
        const std::size_t n = sample.deals.size();
        // The second interval counts unknown deals as wins, which gives the highest share the
        // sample allows. With 1000 deals, 780 won and 60 unknown, the row's range reads 78.0–84.0
        // %: the true share of the sample lies between the two whatever the unknown deals turn out
        // to be.
        const auto w = solver::wilson(won, n), u = solver::wilson(won + unknown, n);
        textbook = "| textbook Klondike, 3 cards turned, unlimited passes | " + std::to_string(n) +
                   " | " + percent(w) + " | " + percent(solver::wilson(lost, n)) + " | " +
                   percent(solver::wilson(unknown, n)) + " | " + fixed(100 * w.value, "%.1f") +
                   "–" + fixed(100 * u.value, "%.1f") + " % | about 82 % (81.96 %, 2019) |\n";
        std::fprintf(stderr, "klondike-textbook: %zu won, %zu lost, %zu unknown in %.1f s\n", won,
                     lost, unknown, sample.wallSeconds);
    }

    // The budget -> unknown-share curve.
    std::ostringstream curveTable;
    if (curve > 0) {
        // A copy takes the extra textbook mode, leaving the list of the registry's or the user's
        // games as it was.
        std::vector<solver::Mode> curveModes = modes;
        curveModes.push_back(solver::Mode::KlondikeTextbook);
        curveTable << "| game (\"Random Deal\") |";
        const std::uint64_t budgets[] = {10'000, 100'000, 1'000'000};
        for (auto b : budgets) curveTable << " " << b << " positions |";
        curveTable << "\n|---|";
        // A Markdown table needs as many separator cells as header cells: one for the name and one
        // per budget, which makes four for three budgets. Taking the count from the array keeps
        // both in step when a budget is added.
        for (std::size_t i = 0; i < std::size(budgets); ++i) curveTable << "---|";
        curveTable << "\n";
        for (solver::Mode mode : curveModes) {
            curveTable << "| " << solver::modeName(mode) << " |";
            for (auto b : budgets) {
                // The position limits of the curve replace --nodes, and 600 seconds per deal
                // replace --seconds. The seeds are again 1 and up, the same for the three budgets,
                // so a row shows the effect of the budget on one fixed set of deals.
                const auto sample =
                    solver::sampleDeals(mode, false, 1, curve, jobs, solver::Budget{b, 600});
                // The curve's time is added to the total printed at the end of the report; the
                // anchor's is not, as it is printed in its own section.
                totalWall += sample.wallSeconds;
                std::size_t unknown = 0;
                for (const auto& d : sample.deals) unknown += d.outcome == solver::Outcome::Unknown;
                curveTable << " " << percent(solver::wilson(unknown, sample.deals.size())) << " |";
                std::fprintf(stderr, "curve %s %llu: %zu unknown\n", solver::modeName(mode),
                             static_cast<unsigned long long>(b), unknown);
            }
            curveTable << "\n";
        }
    }

    // The anchor has its own deals and budget, and takes only the thread count from the command
    // line. The range 1–32000 is repeated as plain text in the report below, so a change here has
    // to be made there too.
    const auto anchor = solver::runAnchor(1, 32000, jobs, solver::Budget{20'000'000, 600});
    // Opening the file empties an existing one. Binary mode keeps the line ends as plain "\n" on
    // every platform.
    std::ofstream file(out, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "lumorra-deal-report: cannot write %s\n", out.c_str());
        return 1;
    }
    std::time_t now = std::time(nullptr);
    // The formatted date takes 20 characters and its end mark, well within the buffer. It is built
    // from gmtime, which is what makes the "UTC" in the text true.
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    // The prose describes how the numbers came about, such as the interval, the budget and the
    // meaning of "unknown", so it must change along with the sampling code. Thread count and
    // budget are printed from the variables and follow the options by themselves.
    file << "# How winnable our deals are\n\n"
         << "Written by `make deal-report` (`lumorra-deal-report`) on " << date << ", seeds 1–"
         << deals << " of each game and deal button, " << jobs << " threads, a budget of "
         << budget.nodes << " positions and " << budget.seconds
         << " s per deal. The deals come from the games' own deal code (see `tools/solver`); "
            "the search knows every card, face-down and stock cards included, so \"won\" means "
            "a winning line exists for a player who could see everything. Shares carry their "
            "95 % Wilson score interval; \"unknown\" deals ran out of budget before the search "
            "either found a win or proved there is none. Median moves are over won deals (the "
            "lines are the search's, not the shortest); median solve time in milliseconds over all "
            "deals.\n\n"
         << table.str() << "\n"
         << "## Textbook Klondike beside the published figure\n\n"
         << "The same search on the textbook rules (three cards turned at a time, only the "
            "waste's top card playable, unlimited passes through the stock, foundation cards "
            "playable back), on the layouts of the game's own \"Random Deal\" (a uniform "
            "shuffle). The true share lies between the won share and won + unknown.\n\n"
         << "| rules | deals | won | lost | unknown | won to won + unknown | published |\n"
            "|---|---:|---|---|---|---|---|\n"
         << textbook << "\n"
         << "## Every \"lost\" proven twice\n\n"
         << "A deal is \"lost\" only when the sound search (automatic moves and equivalences "
            "proven not to lose a line, see `solver/README.md`) exhausted its positions and a "
            "second, plain search with the transposition table alone (no automatic move, no "
            "pruning) exhausted them too. Over the tables above: "
         << lostTotal << " deals lost and proven twice; " << disagreed
         << " where the plain search found a win the sound search had missed; " << unconfirmed
         << " where the plain search ran out of budget first (counted unknown).\n\n"
         << "## Anchor: textbook FreeCell on the classic deals\n\n"
         << "Deals 1–32000, four free cells, runs limited by free cells and empty columns: "
         << anchor.lost.size() << " lost (";
    // The comma goes before all but the first number: a single lost deal gives "1 lost (#11982)",
    // and no lost deal leaves the brackets empty.
    for (size_t i = 0; i < anchor.lost.size(); ++i)
        file << (i ? ", " : "") << "#" << anchor.lost[i];
    // Without --curve the conditional adds an empty string, so the whole section is left out,
    // heading included. Both branches have to be std::string for the expression to have one type.
    file << "), " << anchor.unknown.size() << " unknown, " << anchor.badReplay.size()
         << " solutions refused by the move checker; " << fixed(anchor.seconds, "%.1f") << " s on "
         << jobs << " threads. The published figure: only #11982 cannot be won.\n\n"
         << (curve > 0 ? "## Budget and unknown share\n\nThe share of \"unknown\" among seeds "
                         "1–" +
                             std::to_string(curve) +
                             " of each game's \"Random Deal\" (textbook Klondike on the same "
                             "layouts) as the budget in positions grows, time unlimited:\n\n" +
                             curveTable.str() + "\n"
                       : std::string())
         << "Sampling and solving the games took " << fixed(totalWall, "%.0f")
         << " s of wall time. The machine is shared with other engineers, so times vary "
            "from run to run.\n";
    // The extra text is read after the report proper has been written. When it cannot be opened,
    // the run ends with exit code 1 and the table is not printed to stdout, though the report's
    // own sections are already in the file.
    if (!append.empty()) {
        std::ifstream extra(append, std::ios::binary);
        if (!extra) {
            std::fprintf(stderr, "lumorra-deal-report: cannot read %s\n", append.c_str());
            return 1;
        }
        file << "\n" << extra.rdbuf();
    }
    // Only the games' table is repeated here; the textbook, curve and anchor results are in the
    // file.
    std::cout << table.str();
    return 0;
}
