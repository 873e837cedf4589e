/*
 * Checks a card table by comparing two accounts of it: the pile texts the scene puts in its
 * description, and the state, column and index each card holds. The texts are parsed into piles
 * first, then both sides are counted under the same keys and compared in both directions. Options
 * add stricter rules for tables reached by play and for decks that must lie on the table whole.
 * Each disagreement becomes one line of text and checking goes on after it, so a single damaged
 * pile can yield several lines.
 */
#include "hosts/headless/TableCheck.h"

#include <map>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "collection/Games.h"
#include "table/Counters.h"
#include "table/KVGameScene.h"

namespace {

// Where a card can be, as its pile state and column say; a waste card's column is its slot
// (checked for played tables only).
struct Place {
    int state;  // a column's two states are one place; open/closed is the entry's flag
    int pile;
    // Orders places by state and then by pile, which std::map needs to use them as keys.
    auto operator<=>(const Place&) const = default;
};

// Gives one piece more than there are separators, so empty piles keep their position. getline
// drops an empty last piece, and the line after the loop puts it back: "5##" gives "5", "" and "",
// and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) out.push_back(piece);
    if (text.empty() || text.back() == separator) out.emplace_back();
    return out;
}

// Outside columns the flag stays -1, the same value compareWithCards() uses for cards that lie
// there.
struct Entry {
    int index = 0;
    int flag = -1;  // column entries: 1 open, 0 closed
};

// A pile text the game wrote itself: every entry is a number (and a flag in columns).
bool parsePile(const std::string& text, bool column, std::vector<Entry>& out) {
    out.clear();
    // An empty pile is valid. It has to be caught here because split() would return one empty
    // piece, which is refused as a number below.
    if (text.empty()) return true;
    for (const std::string& item : split(text, ',')) {
        Entry e;
        std::string number = item;
        if (column) {
            const auto colon = item.find(':');
            if (colon == std::string::npos) return false;
            const std::string flag = item.substr(colon + 1);
            if (flag != "0" && flag != "1") return false;
            // For "12:1" the index is 12 and the flag 1. The split is at the first colon, so
            // "12:1:0" has the flag "1:0" and was refused above.
            e.flag = flag == "1";
            number = item.substr(0, colon);
        }
        // At most three digits and nothing else, so stoi can neither throw nor overflow. A
        // trailing comma leaves an empty piece, which is refused here too.
        if (number.empty() || number.size() > 3 ||
            number.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        e.index = std::stoi(number);
        out.push_back(e);
    }
    return true;
}

// Meant for one run() per object: the faults, and the waste piles, are appended to and not
// cleared.
class Checker {
public:
    Checker(const KVGameScene& scene, TableCheck::Options options)
        : mScene(scene), mOptions(options) {}

    std::vector<std::string> run() {
        nlohmann::json dump;
        mScene.describe(dump);
        const GameInfo* game = gameWithScene(mScene.getSceneName());
        // A scene that belongs to no known game has no layout to check against, so the empty
        // result here does not mean that its table was compared.
        if (game == nullptr) return {};
        const TableShape& layout = game->shape;
        const nlohmann::json& piles = dump["piles"];
        // A pile name missing from the description reads as an empty text, which counts as one
        // empty pile.
        auto text = [&](const char* name) { return piles.value(name, std::string()); };

        readRow(text("Goals"), layout.goals, KVCard::STATE_FOUNDATION, false, "Goals");
        // The texts must all be read before the comparison, which takes a pile not yet stored for
        // one that holds nothing.
        if (layout.stockRow) {
            readRow(text("ViewHiden"), layout.stockPiles, KVCard::STATE_STOCK, false, "ViewHiden");
        } else {
            // Without a stock row the whole stock is a single pile, stored as pile 0.
            readRow(text("ViewHiden"), 1, KVCard::STATE_STOCK, false, "ViewHiden");
        }
        // A game without waste slots has no text to read here; a card that still claims to lie in
        // the waste is reported by compareWithCards().
        if (layout.wasteSlots > 0) readWaste(text("ViewShow"), layout.wasteSlots);
        readRow(text("7Cols"), layout.columns, KVCard::STATE_COLUMN_OPEN, true, "7Cols");

        compareWithCards(layout);
        if (mOptions.playedOrder) checkOrder(layout);
        checkCounters(dump);
        return mFaults;
    }

private:
    void fault(const std::string& line) { mFaults.push_back(line); }

    void readRow(const std::string& text, int count, int state, bool column, const char* name) {
        const std::vector<std::string> pieces = split(text, '#');
        // With a wrong number of piles it is unclear which text belongs to which column, so none
        // is stored. The cards that say they lie in this row are then reported as well.
        if (int(pieces.size()) != count) {
            fault(std::string(name) + " has " + std::to_string(pieces.size()) + " piles, not " +
                  std::to_string(count) + ": '" + text + "'");
            return;
        }
        for (int p = 0; p < count; ++p) {
            std::vector<Entry> entries;
            if (!parsePile(pieces[size_t(p)], column, entries)) {
                fault(std::string(name) + " pile " + std::to_string(p) + " does not read back: '" +
                      pieces[size_t(p)] + "'");
                continue;
            }
            // A column is stored under the open state whatever its cards show; compareWithCards()
            // splits it by flag later.
            mPiles[Place{state, p}] = entries;
        }
    }

    // The waste is one list, its card at position s in slot s.
    void readWaste(const std::string& text, int slots) {
        std::vector<Entry> entries;
        if (!parsePile(text, false, entries)) {
            fault("ViewShow does not read back: '" + text + "'");
            return;
        }
        // Play keeps the slots filled from the left, one card each; an undo stack read from
        // a damaged store may shift them, which the looser check lets pass.
        if (mOptions.playedOrder && int(entries.size()) > slots) {
            fault("ViewShow holds " + std::to_string(entries.size()) + " cards in " +
                  std::to_string(slots) + " slots");
        }
        // In played order "5,9,2" puts card 9 alone in slot 1. Otherwise all entries share pile 0,
        // and the cards' columns are ignored in the same way when they are counted.
        for (size_t s = 0; s < entries.size(); ++s) {
            mPiles[Place{KVCard::STATE_WASTE, mOptions.playedOrder ? int(s) : 0}].push_back(
                entries[s]);
        }
    }

    // The piles' texts and the cards' own states must tell the same story, card by card:
    // the same indices (each index as often) in each place, faces included.
    void compareWithCards(const TableShape& layout) {
        using Key = std::tuple<int, int, int, int>;  // state, pile, index, flag
        std::map<Key, int> fromPiles, fromCards;
        for (const auto& [place, entries] : mPiles) {
            for (const Entry& e : entries) {
                // A closed entry moves to the closed state so that a wrong face shows. If the text
                // of column 2 says "12:0" while card 12 is face up there, the keys differ, and
                // both loops at the end report it: the pile names a card that is not there, and
                // the card names a pile that does not hold it.
                const int state = place.state == KVCard::STATE_COLUMN_OPEN && e.flag == 0
                                      ? KVCard::STATE_COLUMN_CLOSED
                                      : place.state;
                ++fromPiles[{state, place.pile, e.index, e.flag}];
            }
        }
        for (const KVCard* card : mScene.mVec52Cards) {
            const int state = card->getCARD_STATE();
            const int col = card->getCOL();
            const int index = card->getIndex();
            const std::string who = "card " + std::to_string(index) + " (state " +
                                    std::to_string(state) + ", column " + std::to_string(col) + ")";
            switch (state) {
                // Such a card is left out of the counts, so a pile text that names it is still
                // reported.
                case KVCard::STATE_NONE:
                    if (mOptions.wholeDeck) fault(who + " lies in no pile");
                    continue;
                case KVCard::STATE_STOCK:
                    if (!layout.stockRow && col != -1) fault(who + ": a stock card has column -1");
                    // All stock cards count as pile 0 when there is no stock row, to match the
                    // single pile that run() reads.
                    ++fromCards[{state, layout.stockRow ? col : 0, index, -1}];
                    break;
                case KVCard::STATE_WASTE:
                    if (layout.wasteSlots == 0) fault(who + ": this game has no waste");
                    ++fromCards[{state, mOptions.playedOrder ? col : 0, index, -1}];
                    break;
                case KVCard::STATE_COLUMN_CLOSED:
                case KVCard::STATE_COLUMN_OPEN:
                    // The comparison gives 1 or 0, the same numbers an entry's flag has.
                    ++fromCards[{state, col, index, state == KVCard::STATE_COLUMN_OPEN}];
                    break;
                case KVCard::STATE_FOUNDATION:
                    ++fromCards[{state, col, index, -1}];
                    break;
                default:
                    fault(who + ": no such state");
                    // Without a known place the card cannot be counted; a pile that names it gives
                    // a second fault.
                    continue;
            }
        }
        // Covers each key that the texts contain, with 0 for one that no card has.
        for (const auto& [key, n] : fromPiles) {
            const auto found = fromCards.find(key);
            const int m = found == fromCards.end() ? 0 : found->second;
            if (m != n) {
                const auto& [state, pile, index, flag] = key;
                fault("pile (state " + std::to_string(state) + ", " + std::to_string(pile) +
                      ") names card " + std::to_string(index) + " " + std::to_string(n) +
                      " time(s) but " + std::to_string(m) + " card(s) say they lie there");
            }
        }
        for (const auto& [key, m] : fromCards) {
            // Only keys unknown to the texts are left to report, since shared ones were compared
            // above; a wrong count is therefore not listed twice.
            if (!fromPiles.count(key)) {
                const auto& [state, pile, index, flag] = key;
                fault("card " + std::to_string(index) + " says it lies in (state " +
                      std::to_string(state) + ", " + std::to_string(pile) +
                      ") but that pile does not hold it");
            }
        }
    }

    // Entries are taken in text order, from the bottom of the pile up. An empty foundation has
    // nothing to check and is passed over.
    void checkOrder(const TableShape& layout) {
        for (const auto& [place, entries] : mPiles) {
            if (place.state == KVCard::STATE_COLUMN_OPEN) {
                bool seenOpen = false;
                for (const Entry& e : entries) {
                    if (e.flag == 1) seenOpen = true;
                    // "3:0,4:0,9:1" passes and "9:1,3:0" does not. One fault per column is enough,
                    // so the search stops at the first.
                    if (e.flag == 0 && seenOpen) {
                        fault("column " + std::to_string(place.pile) +
                              ": a face-down card lies on a face-up one");
                        break;
                    }
                }
            } else if (place.state == KVCard::STATE_FOUNDATION && !entries.empty()) {
                const std::string where = "foundation " + std::to_string(place.pile);
                if (layout.spiderGoals) {
                    // A completed run, king at the bottom down to the ace, one suit.
                    bool ok = entries.size() == 13;
                    // Indexes run through a suit from ace to king, so (index - 1) % 13 is 0 for an
                    // ace and 12 for a king. A run that starts at 26 gives 25 % 13 = 12, a king,
                    // and must go down by one to 14, the ace of the same suit. With the length
                    // fixed at 13, the king at the bottom is all that needs testing by rank.
                    for (size_t i = 0; ok && i < entries.size(); ++i) {
                        ok = entries[i].index == entries[0].index - int(i) &&
                             (entries[0].index - 1) % 13 == 12;
                    }
                    if (!ok) fault(where + " is not a completed run from king to ace");
                } else {
                    // The other games build upwards: the bottom index must be an ace and each card
                    // one higher than the last, as in 14, 15, 16.
                    bool ok = (entries[0].index - 1) % 13 == 0;
                    for (size_t i = 1; ok && i < entries.size(); ++i) {
                        ok = entries[i].index == entries[0].index + int(i);
                    }
                    if (!ok) fault(where + " is not one suit from the ace up");
                }
            }
        }
    }

    void checkCounters(const nlohmann::json& dump) {
        for (const char* name : {"score", "moves", "seconds"}) {
            // A counter missing from the description reads as -1 and so is reported as out of
            // range.
            const long long value = dump.value(name, -1LL);
            if (value < 0 || value > Counters::kMax) {
                fault(std::string(name) + " out of range: " + std::to_string(value));
            }
        }
    }

    const KVGameScene& mScene;
    TableCheck::Options mOptions;
    // Filled from the pile texts alone; the cards' own account is gathered separately, so that
    // neither side can hide a fault in the other.
    std::map<Place, std::vector<Entry>> mPiles;
    std::vector<std::string> mFaults;
};

}  // namespace

// Builds a new Checker for each call, so no piles or faults carry over from one table to the next.
std::vector<std::string> TableCheck::violations(const KVGameScene& scene, Options options) {
    return Checker(scene, options).run();
}
