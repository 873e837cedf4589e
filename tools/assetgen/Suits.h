#pragma once

#include <cairo.h>

#include "tools/assetgen/Paint.h"

namespace assetgen {

// Suits in card-index order: 1 spades, 2 clubs, 3 diamonds, 4 hearts.
enum Suit { Spades = 1, Clubs = 2, Diamonds = 3, Hearts = 4 };

inline bool isRed(int suit) { return suit == Diamonds || suit == Hearts; }

// How many inks the faces use: the classic two (red and black), or four, each suit its own
// (spades black, hearts red, diamonds blue, clubs green) so that no suit is told from another
// by the shape of its symbol alone.
enum class Inks { Two, Four };

// Ink colours of the faces: a warm red and a deep blue-black that stay apart even when
// the cards are small or dimmed; with four inks also a deep blue and a deep green, as dark
// against the paper as the red.
Rgba suitInk(int suit, Inks inks = Inks::Two);

// Adds the suit's outline to the path: centred on (cx, cy), `height` tall, upside down when
// `flipped` (as the lower pips of a face are drawn).
void suitPath(cairo_t* cr, int suit, double cx, double cy, double height, bool flipped = false);
// Width of the suit's outline for a given height.
double suitWidth(int suit, double height);

// Fills the suit in its ink with a faint highlight, as on the faces.
void drawSuit(cairo_t* cr, int suit, double cx, double cy, double height, bool flipped = false);
// The same in a given ink.
void drawSuitInk(cairo_t* cr, int suit, Rgba ink, double cx, double cy, double height,
                 bool flipped = false);

}  // namespace assetgen
