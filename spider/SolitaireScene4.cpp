/*
 * Starts the shared Spider scene with the four-suit record.
 */
#include "spider/SolitaireScene4.h"

SolitaireScene4::SolitaireScene4() : SpiderScene(spider::kFourSuits) {}
