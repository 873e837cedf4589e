#pragma once

#include <string>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Suits.h"

namespace assetgen {

// Every card picture (faces, back, pile marker) has this size: it fits Klondike's columns
// at scale 0.85, FreeCell's at 0.8 and Spider's at 0.65.
constexpr int kCardWidth = 108;
constexpr int kCardHeight = 150;
constexpr double kCardRadius = 8;

// The looks of the faces the player can choose: the classic two inks or four, and the corner
// index at its classic size or about one and a half times as large (rank beside suit, so the
// strip a squeezed column leaves in sight still shows both; the middle of the card is drawn
// smaller to make room). The defaults are the classic deck.
struct FaceStyle {
    Inks inks = Inks::Two;
    bool largeCorners = false;
};
// The four styles, classic first.
inline constexpr FaceStyle kFaceStyles[] = {
    {Inks::Two, false}, {Inks::Four, false}, {Inks::Two, true}, {Inks::Four, true}};
// The asset folder holding face `index` (1..52) of a style: "cards_new" (classic),
// "cards_four", "cards_large", "cards_four_large". Four inks change only the clubs and the
// diamonds, so the four-ink folders hold those 26 and a four-ink spade or heart is the
// two-ink picture of the same corner size. The back and the pile marker are only in
// "cards_new".
std::string faceFolder(FaceStyle style, int index);

// index 1..52: suit = (index - 1) / 13 + 1 (spades, clubs, diamonds, hearts), rank 1..13.
Surface drawCardFace(int index, FaceStyle style = {});
Surface drawCardBack();
Surface drawPileMarker();

// The card's outline, inset by half a pixel so its border line stays crisp.
void cardOutline(cairo_t* cr);

// Court figure of rank 11..13 (jack, queen, king), drawn in the upper half of a panel whose
// centre line is y = 0 and which spans x -halfWidth..halfWidth, y -height..0.
void drawCourtHalf(cairo_t* cr, int rank, int suit, double halfWidth, double height, Inks inks);

}  // namespace assetgen
