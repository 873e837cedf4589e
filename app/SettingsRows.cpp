// The settings the screen offers, one row each. A new setting is one more entry here: its
// title, its dump key, its choices (the texts the button shows and the values the dump
// gives) and the Preferences accessors behind it.
#include "app/Preferences.h"
#include "app/SettingsScene.h"

namespace {

// An on/off switch row: "On" first when on is the default.
SettingsRow onOff(std::string title, std::string dumpKey, bool onFirst, std::function<bool()> get,
                  std::function<void(bool)> set) {
    SettingsRow row;
    row.title = std::move(title);
    row.dumpKey = std::move(dumpKey);
    row.choices = onFirst ? std::vector<SettingsChoice>{{"On", true}, {"Off", false}}
                          : std::vector<SettingsChoice>{{"Off", false}, {"On", true}};
    row.chosen = [get, onFirst] { return get() == onFirst ? size_t(0) : size_t(1); };
    row.choose = [set, onFirst](size_t i) { set((i == 0) == onFirst); };
    return row;
}

Preferences& preferences() { return Preferences::getInstance(); }

}  // namespace

std::vector<SettingsRow> settingsRows() {
    std::vector<SettingsRow> rows;
    rows.push_back(onOff(
        "Sound", "sound", true, [] { return preferences().getSound(); },
        [](bool on) { preferences().setSound(on); }));
    rows.push_back({"Card faces",
                    "cardFaces",
                    {{"Classic", Preferences::cardFacesName(CardFaces::Classic)},
                     {"Four colours", Preferences::cardFacesName(CardFaces::FourColour)}},
                    [] { return preferences().getCardFaces() == CardFaces::Classic ? 0u : 1u; },
                    [](size_t i) {
                        preferences().setCardFaces(i == 0 ? CardFaces::Classic
                                                          : CardFaces::FourColour);
                    }});
    rows.push_back(onOff(
        "Large corners", "largeCorners", false, [] { return preferences().getLargeCorners(); },
        [](bool on) { preferences().setLargeCorners(on); }));
    rows.push_back(onOff(
        "Finish button", "finishButton", true, [] { return preferences().getFinishButton(); },
        [](bool on) { preferences().setFinishButton(on); }));
    rows.push_back(onOff(
        "No winning line notice", "noWinningLineNotice", true,
        [] { return preferences().getNoWinningLineNotice(); },
        [](bool on) { preferences().setNoWinningLineNotice(on); }));
    return rows;
}
