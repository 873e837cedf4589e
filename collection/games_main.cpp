// lumorra-games: the registry of the games as one JSON line per game, in menu order, for the
// programs that are not C++ (the browser test): {"id", "menuText", "sceneName", "keySuffix"}.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "collection/Games.h"

int main() {
    for (const GameInfo& game : games()) {
        const nlohmann::json line{{"id", game.id},
                                  {"menuText", game.menuText},
                                  {"sceneName", game.sceneName},
                                  {"keySuffix", game.keySuffix}};
        std::puts(line.dump().c_str());
    }
    return 0;
}
