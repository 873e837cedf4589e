// What the script mode's dump reports about the piles: their stored text forms.
#include <nlohmann/json.hpp>

#include "freecell/SolitaireScene5.h"

void SolitaireScene5::describePiles(nlohmann::json& out) const {
    out["Goals"] = goalsText();
    out["ViewHiden"] = viewHidenText();
    out["ViewShow"] = viewShowText();
    out["7Cols"] = cols7Text();
    out["Undo"] = saveUndoStack(mVecUndo);
}
