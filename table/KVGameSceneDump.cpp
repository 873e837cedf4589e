/*
 * Writes the table's state into a JSON object and takes ownership of the assistant that can add to
 * it. The base scene fills the object first, then the counters, buttons, hint, toasts, preferences
 * and piles follow, and the assistant writes last into the same object.
 */
#include <nlohmann/json.hpp>

#include "app/Preferences.h"
#include "engine/Button.h"
#include "table/KVGameScene.h"

void KVGameScene::describe(nlohmann::json& out) const {
    PXBaseScene::describe(out);
    out["score"] = mScore;
    out["moves"] = mMoves;
    out["seconds"] = mSeconds;
    out["playing"] = mPlaying;
    // A missing button reports 0, which differs from the 150 of a dimmed button and the 255 of a
    // lit one.
    out["undoOpacity"] = mButtonUndo ? int(mButtonUndo->getOpacity()) : 0;
    out["hintOpacity"] = mButtonHint ? int(mButtonHint->getOpacity()) : 0;
    out["hint"] = {
        {"fromState", mHintFromState},
        {"toState", mHintToState},
        {"fromCol", mHintFromCol},
        {"toIndex", mHintToIndex},
        {"card", mHintCard ? mHintCard->getIndex() : 0},
    };
    out["toasts"] = mToastsShown;
    const Preferences& preferences = Preferences::getInstance();
    out["cardFaces"] = Preferences::cardFacesName(preferences.getCardFaces());
    out["largeCorners"] = preferences.getLargeCorners();
    nlohmann::json piles = nlohmann::json::object();
    describePiles(piles);
    out["piles"] = std::move(piles);
    if (mAssistant) mAssistant->describe(out);
}

void KVGameScene::setAssistant(std::unique_ptr<TableAssistant> assistant) {
    // The assignment destroys the previous assistant, so the notice below goes out with the new
    // one already in place.
    mAssistant = std::move(assistant);
    noteTableReplaced();
}
