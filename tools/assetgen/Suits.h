#pragma once

#include <cairo.h>

#include "tools/assetgen/Paint.h"

namespace assetgen {

// Suits in card-index order: 1 spades, 2 clubs, 3 diamonds, 4 hearts.
enum Suit { Spades = 1, Clubs = 2, Diamonds = 3, Hearts = 4 };

inline bool isRed(int suit) { return suit == Diamonds || suit == Hearts; }

// Ink colours of the faces: a warm red and a deep blue-black that stay apart even when
// the cards are small or dimmed.
Rgba suitInk(int suit);

// Adds the suit's outline to the path: centred on (cx, cy), `height` tall, upside down when
// `flipped` (as the lower pips of a face are drawn).
void suitPath(cairo_t* cr, int suit, double cx, double cy, double height, bool flipped = false);
// Width of the suit's outline for a given height.
double suitWidth(int suit, double height);

// Fills the suit in its ink with a faint highlight, as on the faces.
void drawSuit(cairo_t* cr, int suit, double cx, double cy, double height, bool flipped = false);

}  // namespace assetgen
