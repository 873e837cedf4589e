#include "engine/FrameDamage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Texture.h"

using namespace engine;

namespace {

constexpr Size kDesign(720, 1280);

std::shared_ptr<Texture> picture(int w = 10, int h = 10) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w * h * 4), 255);
    return std::make_shared<Texture>(std::move(image));
}

// An upright w x h quad drawn 1:1 with its bottom left at (x, y).
DrawQuad quadAt(const Texture* t, float x, float y, float w = 10, float h = 10) {
    DrawQuad q;
    q.texture = t;
    q.corners[0] = {x, y};
    q.corners[1] = {x + w, y};
    q.corners[2] = {x + w, y + h};
    q.corners[3] = {x, y + h};
    q.uv = Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh()));
    return q;
}

DrawList listOf(std::vector<DrawQuad> quads) {
    DrawList list;
    for (DrawQuad& q : quads) list.add(q);
    return list;
}

bool covers(const std::vector<Rect>& rects, const Rect& box) {
    for (const Rect& r : rects) {
        if (r.getMinX() <= box.getMinX() && r.getMinY() <= box.getMinY() &&
            r.getMaxX() >= box.getMaxX() && r.getMaxY() >= box.getMaxY()) {
            return true;
        }
    }
    return false;
}

TEST(FrameDamage, FirstFrameAndInvalidationAreFull) {
    auto t = picture();
    FrameDamage damage;
    const DrawList list = listOf({quadAt(t.get(), 100, 100)});
    damage.update(list, kDesign);
    EXPECT_TRUE(damage.isFull());
    damage.update(list, kDesign);
    EXPECT_FALSE(damage.isFull());
    EXPECT_TRUE(damage.rects().empty());  // nothing changed: nothing to draw
    EXPECT_EQ(damage.coverage(), 0.0f);
    damage.invalidate();
    damage.update(list, kDesign);
    EXPECT_TRUE(damage.isFull());
    damage.update(list, Size(360, 640));  // another frame shape
    EXPECT_TRUE(damage.isFull());
}

// Each case: the previous frame, the next one, and the boxes that must be redrawn.
TEST(FrameDamage, DamagesOldAndNewPlacesOfWhatChanged) {
    auto a = picture(), b = picture(), c = picture();
    const DrawQuad qa = quadAt(a.get(), 100, 100), qb = quadAt(b.get(), 300, 300),
                   qc = quadAt(c.get(), 500, 500);
    DrawQuad moved = qb;
    for (Vec2& p : moved.corners) p = p + Vec2(40, 0);
    DrawQuad faded = qb;
    faded.color.a = 128;
    DrawQuad glowing = qb;
    glowing.additive = true;
    const Rect boxA(100, 100, 10, 10), boxB(300, 300, 10, 10), boxC(500, 500, 10, 10);
    const Rect boxMoved(340, 300, 10, 10);
    struct Case {
        const char* name;
        std::vector<DrawQuad> before, after;
        std::vector<Rect> mustCover, mustNotCover;
    };
    const std::vector<Case> cases = {
        {"moved", {qa, qb, qc}, {qa, moved, qc}, {boxB, boxMoved}, {boxA, boxC}},
        {"faded", {qa, qb, qc}, {qa, faded, qc}, {boxB}, {boxA, boxC}},
        {"blend changed", {qa, qb, qc}, {qa, glowing, qc}, {boxB}, {boxA, boxC}},
        {"appeared", {qa, qc}, {qa, qb, qc}, {boxB}, {boxA, boxC}},
        {"disappeared", {qa, qb, qc}, {qa, qc}, {boxB}, {boxA, boxC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDamage damage;
        damage.update(listOf(c.before), kDesign);
        damage.update(listOf(c.after), kDesign);
        ASSERT_FALSE(damage.isFull());
        for (const Rect& r : c.mustCover) EXPECT_TRUE(covers(damage.rects(), r));
        for (const Rect& r : c.mustNotCover) EXPECT_FALSE(covers(damage.rects(), r));
    }
    // Two quads that swap places in the drawing order: one of them is redrawn, with
    // whatever lies under and over it.
    FrameDamage damage;
    damage.update(listOf({qa, qb, qc}), kDesign);
    damage.update(listOf({qa, qc, qb}), kDesign);
    EXPECT_TRUE(covers(damage.rects(), boxB) || covers(damage.rects(), boxC));
    EXPECT_FALSE(covers(damage.rects(), boxA));
}

TEST(FrameDamage, ManyChangesMergeIntoFewRectanglesAndMostOfTheFrameIsFull) {
    auto t = picture();
    std::vector<DrawQuad> before, after;
    for (int i = 0; i < 40; ++i) {
        before.push_back(quadAt(t.get(), float(17 * i), float(31 * i)));
        after.push_back(quadAt(t.get(), float(17 * i) + 3, float(31 * i)));
    }
    FrameDamage damage;
    damage.update(listOf(before), kDesign);
    damage.update(listOf(after), kDesign);
    ASSERT_FALSE(damage.isFull());
    EXPECT_LE(damage.rects().size(), FrameDamage::kMaxRects);
    for (size_t i = 1; i < after.size(); ++i) {  // the first one reaches past the frame
        EXPECT_TRUE(covers(damage.rects(), quadFootprint(after[i])));
    }

    // A picture over the whole frame that moves: one full pass.
    const DrawQuad table = quadAt(t.get(), 0, 0, 720, 1280);
    DrawQuad shifted = table;
    for (Vec2& p : shifted.corners) p = p + Vec2(1, 0);
    damage.update(listOf({table}), kDesign);
    damage.update(listOf({shifted}), kDesign);
    EXPECT_TRUE(damage.isFull());
}

TEST(FrameDamage, MagnifiedPicturesReachHalfATexelPastTheirEdge) {
    auto tiny = picture(2, 2);
    const Rect box = quadFootprint(quadAt(tiny.get(), 100, 100, 40, 40));  // 20 units a texel
    EXPECT_FLOAT_EQ(box.getMinX(), 90);
    EXPECT_FLOAT_EQ(box.getMaxX(), 150);
}

TEST(FrameDamage, RectanglesFollowWhatMovesRatherThanBoxingItAll) {
    auto t = picture(), face = picture(80, 120);
    // Two sparkles at opposite corners and a card sliding by a pixel in the middle.
    const DrawQuad a = quadAt(t.get(), 20, 20), b = quadAt(t.get(), 680, 1240);
    const DrawQuad card = quadAt(face.get(), 300, 600, 80, 120);
    DrawQuad slid = card;
    for (Vec2& p : slid.corners) p = p + Vec2(1, 0);
    DrawQuad aFaded = a, bFaded = b;
    aFaded.color.a = bFaded.color.a = 100;
    FrameDamage damage;
    damage.update(listOf({a, card, b}), kDesign);
    damage.update(listOf({aFaded, slid, bFaded}), kDesign);
    ASSERT_FALSE(damage.isFull());
    // One rectangle each: the card's old and new places are one, the sparkles stay apart.
    ASSERT_EQ(damage.rects().size(), 3u);
    float drawn = 0;
    for (const Rect& r : damage.rects()) drawn += r.size.width * r.size.height;
    EXPECT_LT(drawn, 1.2f * (81 * 120 + 2 * 10 * 10));
    for (const DrawQuad& q : {a, b, card, slid})
        EXPECT_TRUE(covers(damage.rects(), quadFootprint(q)));
}

TEST(FrameDamage, CrossingChangesStayTwoRectangles) {
    // A long bar across and one down, crossing: one box over both would draw 24 times more.
    auto wide = picture(400, 10), tall = picture(10, 600);
    const DrawQuad across = quadAt(wide.get(), 100, 500, 400, 10);
    const DrawQuad down = quadAt(tall.get(), 300, 200, 10, 600);
    DrawQuad acrossFaded = across, downFaded = down;
    acrossFaded.color.a = downFaded.color.a = 50;
    FrameDamage damage;
    damage.update(listOf({across, down}), kDesign);
    damage.update(listOf({acrossFaded, downFaded}), kDesign);
    ASSERT_EQ(damage.rects().size(), 2u);
    EXPECT_TRUE(covers(damage.rects(), quadFootprint(across)));
    EXPECT_TRUE(covers(damage.rects(), quadFootprint(down)));
}

}  // namespace
