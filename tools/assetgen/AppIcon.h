#pragma once

#include "tools/assetgen/Paint.h"

namespace assetgen {

// A square icon of size x size pixels. A maskable icon (the launcher cuts it to a circle,
// a rounded square or a drop) keeps the two cards inside its safe zone, the centred circle
// four fifths of its width across; the felt runs to every edge.
Surface drawAppIcon(int size, bool maskable = false);

}  // namespace assetgen
