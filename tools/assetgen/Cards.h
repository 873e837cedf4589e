#pragma once

#include "tools/assetgen/Paint.h"

namespace assetgen {

// Every card picture (faces, back, pile marker) has this size: it fits Klondike's columns
// at scale 0.85, FreeCell's at 0.8 and Spider's at 0.65.
constexpr int kCardWidth = 108;
constexpr int kCardHeight = 150;
constexpr double kCardRadius = 8;

// index 1..52: suit = (index - 1) / 13 + 1 (spades, clubs, diamonds, hearts), rank 1..13.
Surface drawCardFace(int index);
Surface drawCardBack();
Surface drawPileMarker();

// The card's outline, inset by half a pixel so its border line stays crisp.
void cardOutline(cairo_t* cr);

// Court figure of rank 11..13 (jack, queen, king), drawn in the upper half of a panel whose
// centre line is y = 0 and which spans x -halfWidth..halfWidth, y -height..0.
void drawCourtHalf(cairo_t* cr, int rank, int suit, double halfWidth, double height);

}  // namespace assetgen
