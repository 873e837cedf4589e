/*
 * A SpiderScene that differs only in its one-suit record.
 */
#pragma once

#include "spider/SpiderScene.h"

// "Spider 1 Suit".
class SolitaireScene2 : public SpiderScene {
public:
    SolitaireScene2() : SpiderScene(spider::kOneSuit) {}
};
