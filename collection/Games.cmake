# The folders of the games, each building lumorra_<folder>; the registry (Games.cpp) links
# them all. Read by the native and the browser build alike.
set(LUMORRA_GAME_DIRS klondike spider freecell)
