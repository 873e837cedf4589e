/*
 * Plays the celebration of a won game by flying the cards into a circle, a heart or a rectangular
 * frame, over and over. A loop running on the scene starts a figure every 4 seconds; each flight
 * takes 2.5, so a figure stands for about 1.5 seconds before the next one picks the cards up from
 * where they rest. The point lists are offsets around a centre, and the figures pair them with the
 * cards by index. Each figure ends by scheduling the banner and the bursts for the moment of
 * landing.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "app/Common.h"
#include "app/Sound.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "table/KVGameScene.h"

namespace {

constexpr double kFigureSeconds = 2.5;

// Face up, visible and still, ready to fly into a figure.
void prepare(KVCard* card) {
    card->show();
    card->setVisible(true);
    // show() stops actions on the two pictures only; this stops those of the card itself. It also
    // means that prepare() has to come before a figure's new actions are started.
    card->stopAllActions();
}

// Prepares the card and flies it to `target`, turning it upright; it takes `z` on arrival.
void flyInto(KVCard* card, engine::Vec2 target, int z) {
    prepare(card);
    // Runs beside the turn below for the same time, so the z-order changes as the card lands.
    // Turning to 0 undoes the tilt a circle left.
    card->runAction(engine::MoveTo::create(kFigureSeconds, target));
    card->runAction(
        engine::Sequence::create(engine::RotateTo::create(kFigureSeconds, 0),
                                 engine::CallFunc::create([card, z] { card->setLocalZOrder(z); })));
}

}  // namespace

void KVGameScene::runEffectGoals(engine::Vec2 pos, int type) {
    runEffectGoals5(mTableRoot, pos, type, 888);
}

void KVGameScene::runEffectWin() {
    Sound::getInstance().startSound(2);
    endWonGame();
    // Has to precede the runAction calls below, or it would cancel the new loop. A loop from an
    // earlier call ends here.
    stopAllActions();

    // One round lasts 8 seconds: the given figure at 0, the circle at 4, then again from the
    // start.
    auto figureThenCircle = [this](void (KVGameScene::*figure)()) {
        return engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([this, figure] { (this->*figure)(); }),
            engine::DelayTime::create(4), engine::CallFunc::create([this] { runEffectWin1(); }),
            engine::DelayTime::create(4)));
    };
    if (Common::randomUnit() < 0.33) {
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([this] { runEffectWin1(); }), engine::DelayTime::create(4))));
    } else if (Common::randomUnit() < 0.66) {
        runAction(figureThenCircle(&KVGameScene::runEffectWin2));
    } else {
        runAction(figureThenCircle(&KVGameScene::runEffectWin3));
    }
}

void KVGameScene::showBannerAndBursts(int every) {
    // A step of 0 would keep the loop below from ever ending.
    if (!mWinPicture || every <= 0) return;
    mWinPicture->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFigureSeconds), engine::Show::create(),
        engine::CallFunc::create([this, every] {
            // Positions are read after the delay, not when the figure starts. With 52 cards, a
            // step of 4 gives 13 bursts and a step of 3 gives 18.
            for (size_t i = 0; i < mVec52Cards.size(); i += size_t(every)) {
                KVCard* card = mVec52Cards[i];
                runEffectGoals(card->getPosition(), card->getKindCard());
            }
        })));
}

void KVGameScene::runEffectWin1() {
    const int n = int(mVec52Cards.size());
    if (n == 0) return;
    // Nearly a full turn shared out among the cards: about 0.121 radians, or 6.9 degrees, for 52.
    const float spacing = 6.28f / float(n);
    for (int i = 0; i < n; ++i) {
        KVCard* card = mVec52Cards[size_t(i)];
        const float turned = float(i) * spacing;
        const double theta = double(turned) - 0.785;
        prepare(card);

        engine::BezierConfig path;
        // The control points trail the end point by 45 and 22.5 degrees. The second lies farther
        // out (280 times the square root of 2), so the card swings in from outside the circle.
        path.controlPoint1 = {float(360 + 280 * std::sin(theta - 0.785)),
                              float(640 + 280 * std::cos(theta - 0.785))};
        path.controlPoint2 = {float(360 + 395.97979736328125 * std::sin(theta - 0.3925)),
                              float(640 + 395.97979736328125 * std::cos(theta - 0.3925))};
        path.endPosition = {float(360 + 280 * std::sin(theta)), float(640 + 280 * std::cos(theta))};
        card->runAction(engine::BezierTo::create(kFigureSeconds, path));

        // RotateBy adds to the current angle, so without this each round would tilt the cards
        // further.
        card->setRotation(0);
        const int z = n - i;
        card->runAction(engine::Sequence::create(
            engine::RotateBy::create(kFigureSeconds, float(theta * 57.29578)),
            engine::CallFunc::create([card, z] { card->setLocalZOrder(z); })));

        card->setColor(engine::Color3B(192, 192, 192));
        card->runAction(engine::TintTo::create(kFigureSeconds, engine::Color3B::white()));
    }
    showBannerAndBursts(4);
}

std::vector<engine::Vec2> KVGameScene::heartPoints(int cardCount) {
    std::vector<engine::Vec2> points;
    const int half = cardCount / 2;
    if (half <= 0) return points;
    // For 52 cards the step is 2.1 / 26, about 0.081, so t takes 13 values and yields exactly 52
    // points. A step of 2.0 / 26 would end almost on 0, where float rounding decides whether a
    // 14th value joins in.
    const float step = (cardCount == 52 ? 2.1f : 2.0f) / float(half);
    for (float t = -1; t <= 0; t += step) {
        const double tt = double(t) * double(t);
        // The cube root is taken of the square, since pow of a negative t with a fractional
        // exponent gives NaN.
        const double a = std::pow(tt, 1.0 / 3.0);
        const double b = std::pow(1 - tt, 0.5);
        const float x = 280 * t;
        const float y1 = float(200 * (a - b));
        const float y2 = float(200 * (a + b));
        points.push_back({x, y1});
        points.push_back({x, y2});
        points.push_back({-x, y1});
        points.push_back({-x, y2});
    }
    return points;
}

std::vector<engine::Vec2> KVGameScene::framePoints(int cardCount) {
    std::vector<engine::Vec2> points;
    const int q = cardCount / 4;
    if (q <= 0) return points;
    // For 52 cards q is 13 and f and g are both 6, so x runs from -270 to 270 and y from -150 to
    // 150. Both loops include the corners, so each corner is listed twice.
    const float f = float(q - 1) * 0.5f;
    const float g = float(q - 1) - f;
    const float sx = 585.0f / float(q);
    const float sy = 325.0f / float(q);
    for (int m = 0; m < q; ++m) {
        const float x = (float(m) - f) * sx;
        points.push_back({x, g * sy});
        points.push_back({x, -f * sy});
    }
    for (int c = 0; c < q; ++c) {
        const float y = (float(c) - f) * sy;
        points.push_back({g * sx, y});
        points.push_back({-f * sx, y});
    }
    return points;
}

void KVGameScene::runEffectWin2() {
    const int n = int(mVec52Cards.size());
    const int half = n / 2;
    const std::vector<engine::Vec2> points = heartPoints(n);
    const int m = int(points.size());
    engine::log("pVecPos size : %d", m);
    const engine::Vec2 centre(360, 520);

    // The first half takes points from the front of the list, the second half from its back. If
    // the list is longer than the deck, the points left over are in the middle. With 52 of each, z
    // runs from 52 down to 27 here and from 1 up to 26 below, so earlier cards lie on top.
    for (int i = 0; i < half && i < m; ++i) {
        flyInto(mVec52Cards[size_t(i)], centre + points[size_t(i)], n - i);
    }
    for (int k = 0; n - 1 - k >= half && m - 1 - k >= 0; ++k) {
        flyInto(mVec52Cards[size_t(n - 1 - k)], centre + points[size_t(m - 1 - k)], k + 1);
    }
    showBannerAndBursts(3);
}

void KVGameScene::runEffectWin3() {
    const int n = int(mVec52Cards.size());
    const std::vector<engine::Vec2> points = framePoints(n);
    const int m = int(points.size());
    engine::log("pVecPos size : %d", m);
    const engine::Vec2 centre(360, 640);

    // The list holds a multiple of four points, so up to three cards of another deck size would
    // stay where they are.
    for (int i = 0; i < n && i < m; ++i) {
        flyInto(mVec52Cards[size_t(i)], centre + points[size_t(i)], i);
    }
    showBannerAndBursts(3);
}
