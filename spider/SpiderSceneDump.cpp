/*
 * Writes the foundations, stock and columns as text into one JSON object.
 */
#include <nlohmann/json.hpp>

#include "spider/SpiderScene.h"

void SpiderScene::describePiles(nlohmann::json& out) const {
    out["Goals"] = goalsText();
    out["ViewHiden"] = stockText();
    out["7Cols"] = columnsText();
}
