#pragma once

#include "tools/assetgen/Paint.h"

namespace assetgen {

// A square icon of size x size pixels.
Surface drawAppIcon(int size);

}  // namespace assetgen
