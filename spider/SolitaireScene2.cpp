/*
 * Starts the shared Spider scene with the one-suit record.
 */
#include "spider/SolitaireScene2.h"

SolitaireScene2::SolitaireScene2() : SpiderScene(spider::kOneSuit) {}
