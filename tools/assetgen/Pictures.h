#pragma once

#include "tools/assetgen/Paint.h"

namespace assetgen {

Surface drawTableBackground();       // 720 x 1280 felt
Surface drawWinBanner();             // ribbon with "You Win!"
Surface drawPanel();                 // 64 x 64, stretchable centre (10, 10, 44, 44)
Surface drawFireworkFlash();         // 128 x 128
Surface drawStar();                  // 64 x 64 sparkle
Surface drawSuitParticle(int suit);  // 32 x 32
Surface drawFigurePanel();           // 64 x 64, stretchable centre (12, 12, 40, 40)
Surface drawQuestionPlate();         // 64 x 64, opaque, stretchable centre (12, 12, 40, 40)
Surface drawVeil();                  // 72 x 128, the dimming behind a question

}  // namespace assetgen
