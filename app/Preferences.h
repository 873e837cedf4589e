#pragma once

#include <string>

#include "app/Singleton.h"

// How the game's cards look.
enum class CardFaces { Classic, FourColour };

// The player's choices from the Settings screen, kept in the settings store beside the games.
// Reads go to the store every time, so whichever store the engine holds is the truth; a key
// that is missing or holds anything but a value written here reads as the default. Every
// change is stored and flushed at once and takes effect at once.
class Preferences : public Singleton<Preferences> {
public:
    // 1: sound off, 0: on (the desktop's M key flips the same key).
    static constexpr const char* kKeySoundOff = "kKeyDesktopSoundOff";
    // "classic" or "four-colour".
    static constexpr const char* kKeyCardFaces = "kKeyCardFaces";
    // 1: large corner indices, 0: classic.
    static constexpr const char* kKeyLargeCorners = "kKeyLargeCorners";
    // 1 (the default): the solver's Finish button shows; 0: never.
    static constexpr const char* kKeyFinishButton = "kKeyFinishButton";
    // 1 (the default): a toast says when no winning line is left; 0: never.
    static constexpr const char* kKeyNoWinningLineNotice = "kKeyNoWinningLineNotice";

    // Sound on (the default) or off: what Sound plays now, stored for the next start.
    bool getSound() const;
    void setSound(bool on);
    // At launch: sound off when the store says so (a session started muted stays muted).
    void applyStoredSound();

    CardFaces getCardFaces() const;
    void setCardFaces(CardFaces faces);
    bool getLargeCorners() const;
    void setLargeCorners(bool large);
    // The help the solver gives at the table; each read when a table gets its answer.
    bool getFinishButton() const;
    void setFinishButton(bool on);
    bool getNoWinningLineNotice() const;
    void setNoWinningLineNotice(bool on);

    // The stored and dumped names of the card faces: "classic", "four-colour".
    static const char* cardFacesName(CardFaces faces);
    // Face picture `index` (1..52) in the chosen look: "cards_new/poker14.png" for the
    // classic deck, the same name in "cards_large", "cards_four" or "cards_four_large" for
    // the others. Four inks change only the clubs and the diamonds, so a four-ink spade or
    // heart is the two-ink picture (the asset generator draws each picture once).
    std::string facePicture(int index) const;

private:
    friend class Singleton<Preferences>;
    Preferences() = default;
    // Tells the running scene that the cards' look changed, so a table re-skins in place.
    static void cardLookChanged();
};
