/*
 * A SpiderScene that differs only in its two-suit record.
 */
#pragma once

#include "spider/SpiderScene.h"

// "Spider 2 Suit".
class SolitaireScene3 : public SpiderScene {
public:
    SolitaireScene3() : SpiderScene(spider::kTwoSuits) {}
};
