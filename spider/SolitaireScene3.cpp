/*
 * Starts the shared Spider scene with the two-suit record.
 */
#include "spider/SolitaireScene3.h"

SolitaireScene3::SolitaireScene3() : SpiderScene(spider::kTwoSuits) {}
