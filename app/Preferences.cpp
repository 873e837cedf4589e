/*
 * Reads and writes the player's choices in the settings store and turns them into picture paths.
 * Nothing is cached here, so each getter asks the store again, except for sound, whose current
 * state is held by Sound. A change of card look is written first and then announced to the running
 * scene.
 */
#include "app/Preferences.h"

#include <string>

#include "app/PXBaseScene.h"
#include "app/Sound.h"
#include "engine/Director.h"
#include "engine/Settings.h"

namespace {

engine::SettingsStore& store() { return engine::Director::getInstance().getSettings(); }

// A switch stored as 0 or 1; anything else (another number, a text, nothing) is `fallback`.
bool storedSwitch(const char* key, bool fallback) {
    // A missing key reads as -1, which is neither 0 nor 1 and so gives the fallback, as a stored 2
    // does.
    const int value = store().getIntegerForKey(key, -1);
    return value == 0 || value == 1 ? value == 1 : fallback;
}

void keep(const char* key, bool on) {
    store().setIntegerForKey(key, on ? 1 : 0);
    store().flush();
}

}  // namespace

bool Preferences::getSound() const { return !Sound::getInstance().getSoundOff(); }

void Preferences::setSound(bool on) {
    Sound::getInstance().setSoundOff(!on);
    // The key stores "off", so the value is inverted: sound on is kept as 0.
    keep(kKeySoundOff, !on);
}

void Preferences::applyStoredSound() {
    if (storedSwitch(kKeySoundOff, false)) Sound::getInstance().setSoundOff(true);
}

const char* Preferences::cardFacesName(CardFaces faces) {
    return faces == CardFaces::FourColour ? "four-colour" : "classic";
}

CardFaces Preferences::getCardFaces() const {
    const std::string name = store().getStringForKey(kKeyCardFaces);
    return name == cardFacesName(CardFaces::FourColour) ? CardFaces::FourColour
                                                        : CardFaces::Classic;
}

void Preferences::setCardFaces(CardFaces faces) {
    // Compared before the write, because getCardFaces reads the same store and would afterwards
    // always match.
    const bool changed = faces != getCardFaces();
    store().setStringForKey(kKeyCardFaces, cardFacesName(faces));
    store().flush();
    if (changed) cardLookChanged();
}

bool Preferences::getLargeCorners() const { return storedSwitch(kKeyLargeCorners, false); }

void Preferences::setLargeCorners(bool large) {
    const bool changed = large != getLargeCorners();
    keep(kKeyLargeCorners, large);
    // Told only after the store holds the new value, since facePicture reads it from there.
    if (changed) cardLookChanged();
}

bool Preferences::getFinishButton() const { return storedSwitch(kKeyFinishButton, true); }
void Preferences::setFinishButton(bool on) { keep(kKeyFinishButton, on); }

bool Preferences::getNoWinningLineNotice() const {
    return storedSwitch(kKeyNoWinningLineNotice, true);
}
void Preferences::setNoWinningLineNotice(bool on) { keep(kKeyNoWinningLineNotice, on); }

std::string Preferences::facePicture(int index) const {
    // Thirteen pictures per suit: 13 gives suit 1, 14 gives 2 and 39 gives 3. An index below 1 or
    // above 52 is not caught.
    const int suit = (index - 1) / 13 + 1;
    const bool clubsOrDiamonds = suit == 2 || suit == 3;
    const bool fourInks = getCardFaces() == CardFaces::FourColour && clubsOrDiamonds;
    const char* folder = getLargeCorners() ? (fourInks ? "cards_four_large" : "cards_large")
                                           : (fourInks ? "cards_four" : "cards_new");
    return std::string(folder) + "/poker" + std::to_string(index) + ".png";
}

void Preferences::cardLookChanged() {
    // The cast gives null when no scene runs or it is of another kind, and then nobody is told.
    if (auto* scene = dynamic_cast<PXBaseScene*>(engine::Director::getInstance().getRunningScene()))
        scene->cardLookChanged();
}
