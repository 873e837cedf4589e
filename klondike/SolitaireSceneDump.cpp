/*
 * Describes the table as JSON, using the same pile texts that doSaveData stores, plus the undo
 * stack.
 */
#include <nlohmann/json.hpp>

#include "klondike/SolitaireScene.h"

void SolitaireScene::describePiles(nlohmann::json& out) const {
    out["Goals"] = goalsText();
    out["ViewHiden"] = viewHidenText();
    out["ViewShow"] = viewShowText();
    out["7Cols"] = sevenColsText();
    out["Undo"] = saveUndoStack(mVecUndo);
}
