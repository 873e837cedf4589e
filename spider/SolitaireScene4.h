/*
 * A SpiderScene that differs only in its four-suit record.
 */
#pragma once

#include "spider/SpiderScene.h"

// "Spider 4 Suit".
class SolitaireScene4 : public SpiderScene {
public:
    SolitaireScene4() : SpiderScene(spider::kFourSuits) {}
};
