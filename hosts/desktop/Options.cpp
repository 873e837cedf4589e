/*
 * Turns the command line into an Options value, or into a one-line error. A single pass over the
 * words fills the fields, with small lambdas fetching or refusing each option's value, and number
 * and size texts are checked by the helpers at the top. The first bad word ends the parse. Rules
 * that link two options are checked after the pass, so the order of options does not matter; when
 * one that takes a value is repeated, the last one wins.
 */
#include "hosts/desktop/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Frames beyond this are surely a typo and would only make the window system refuse.
constexpr long long kMaxFramePixels = 16384;

// long long, not long: where long has 32 bits (WebAssembly) the seed's upper bound would not fit.
std::optional<long long> wholeNumber(const std::string& text, long long lo, long long hi) {
    // strtoll would skip leading spaces, accept a sign and stop quietly at the first other
    // character, so only plain digits get through: "-1", "+5" and "12px" are all refused.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<engine::Size> frameSize(const std::string& text) {
    // Splits at the first x only. "411x846x2" leaves "846x2" as the height, which is refused for
    // its x, and "411x" leaves an empty height, refused too.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = wholeNumber(text.substr(0, x), 1, kMaxFramePixels);
    auto h = wholeNumber(text.substr(x + 1), 1, kMaxFramePixels);
    if (!w || !h) return std::nullopt;
    return engine::Size(float(*w), float(*h));
}

}  // namespace

std::string Options::usage() {
    return "Usage: lumorra [options]\n"
           "  --size WxH        window size in pixels (default 411x846)\n"
           "  --store FILE      settings database (default "
           "$XDG_DATA_HOME/lumorra/settings.sqlite3)\n"
           "  --assets DIR      asset folder (default: found beside the program)\n"
           "  --mute            no sound\n"
           "  --verbose         print the log on standard error too (it always goes to\n"
           "                    $XDG_STATE_HOME/lumorra/lumorra.log)\n"
           "  --seed N          seed of the random generator, for a reproducible session\n"
           "  --headless        no window; needs --script\n"
           "  --script FILE|-   run the commands of FILE (or standard input) on a simulated "
           "clock\n"
           "  -h, --help        this text\n"
           "  --version         the program's version\n"
           "Keys in the window:\n"
           "  Ctrl+Z            Undo\n"
           "  H                 Hint\n"
           "  N                 Random Deal (once a move is made: press twice)\n"
           "  W                 Winning Deal (once a move is made: press twice)\n"
           "  Escape, Backspace Back (on the menu: nothing)\n"
           "  Ctrl+Q, Ctrl+W    quit (the game is saved, as closing the window does)\n"
           "  S                 Statistics (on the menu)\n"
           "  M                 sound on / off (remembered)\n"
           "  F11               fullscreen on / off\n";
}

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name is cut at "=" below while the error for an unknown option
        // quotes the word as typed.
        std::string name = args[i];
        // The one short option every command answers.
        if (name == "-h") name = "--help";
        // Holds the part after the first "=", so "--store=a=b" gives "a=b". It is set but empty
        // for "--store=", which differs from having no "=" at all.
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // Call this at most once per option: without an inline value it moves i on to the next
        // word, so the loop does not read that word as an option. The word is taken as it stands,
        // which lets "-" reach --script.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // Even "--mute=" is refused, since an empty inline value still counts as given.
        auto noValue = [&]() {
            if (!inlineValue) return true;
            error = name + " takes no value";
            return false;
        };

        if (name == "--size") {
            auto text = value();
            auto size = text ? frameSize(*text) : std::nullopt;
            if (!size) {
                error =
                    "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384 (for example 411x846)";
                return std::nullopt;
            }
            options.size = size;
        } else if (name == "--store" || name == "--assets" || name == "--script") {
            auto text = value();
            // Empty text is refused because an empty field means that the option was not given.
            if (!text || text->empty()) {
                error = name + (name == "--assets" ? " needs a folder" : " needs a file name");
                return std::nullopt;
            }
            (name == "--store"    ? options.store
             : name == "--assets" ? options.assets
                                  : options.script) = *text;
        } else if (name == "--seed") {
            auto text = value();
            auto seed =
                text ? wholeNumber(*text, 0, std::numeric_limits<unsigned>::max()) : std::nullopt;
            if (!seed) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            // The range check above makes this cast lossless.
            options.seed = unsigned(*seed);
        } else if (name == "--mute" || name == "--verbose" || name == "--headless" ||
                   name == "--help" || name == "--version") {
            if (!noValue()) return std::nullopt;
            if (name == "--mute") options.mute = true;
            if (name == "--verbose") options.verbose = true;
            if (name == "--headless") options.headless = true;
            if (name == "--help") options.help = true;
            if (name == "--version") options.version = true;
        } else {
            // No value has been fetched on this path, so i still points at the offending word.
            // Words without dashes end up here as well.
            error = "unknown option '" + args[i] + "' (try --help)";
            return std::nullopt;
        }
    }
    // Help and version skip the pairing rules below, so "--headless --help" succeeds without a
    // script. A bad word anywhere on the line has already failed by then.
    if (options.help || options.version) return options;
    // --headless and --script are accepted only together. An empty script field reliably means
    // that none was given, as the loop refuses an empty name.
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE (or - for standard input)";
        return std::nullopt;
    }
    if (!options.script.empty() && !options.headless) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    return options;
}
