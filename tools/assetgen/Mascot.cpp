/*
 * Builds a jointed card figure as three files that must agree: a picture atlas, a text listing its
 * regions and a skeleton with one dance animation. The table kRegions ties them together, since it
 * places the painting, fills the text and gives the attachment sizes. Each painter works in
 * coordinates local to its region, with y down, while the skeleton has y up. Moving a box
 * therefore needs a change in the table alone, but resizing one also means adjusting its painter
 * and its attachment offset.
 */
#include "tools/assetgen/Mascot.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Suits.h"

namespace assetgen {

namespace {

constexpr int kAtlasSize = 256;

// The name does triple duty: it selects the painter, labels the region in the atlas text and is
// the attachment name in the skeleton.
struct Region {
    const char* name;
    int x, y, w, h;
};

// Packed by hand; every region keeps a pixel of clear margin inside its box.
const std::vector<Region> kRegions = {
    {"shadow", 96, 114, 80, 16}, {"legL", 160, 2, 30, 48},  {"legR", 192, 2, 30, 48},
    {"armL", 96, 52, 36, 60},    {"armR", 134, 52, 36, 60}, {"body", 2, 2, 92, 126},
    {"hat", 96, 2, 62, 48},
};

// An unknown name yields the first entry, the shadow, so a misspelt name gives a wrong size rather
// than an error.
const Region& region(const std::string& name) {
    for (const Region& r : kRegions)
        if (name == r.name) return r;
    return kRegions.front();
}

constexpr Rgba kOutline{0.12, 0.08, 0.10};
constexpr Rgba kCardRed{0.84, 0.12, 0.18};

// Uses up the current path, so a shape needed again afterwards has to be rebuilt.
void strokeOutline(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    setColor(cr, kOutline);
    cairo_stroke(cr);
}

void drawBody(cairo_t* cr) {
    // The card spans 2 to 90 by 2 to 124 in a box of 92 by 126. The outline reaches 1.25 beyond
    // that, which still fits inside the border of 2.
    roundedRect(cr, 2, 2, 88, 122, 10);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 124);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.99, 0.95);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.91, 0.82);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    strokeOutline(cr, 2.5);
    roundedRect(cr, 7, 7, 78, 112, 6);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, kCardRed);
    cairo_stroke(cr);
    // Card corners: an ace of hearts.
    selectFont(cr, Font::SansBold, 15);
    setColor(cr, kCardRed);
    centredText(cr, "A", 16, 18);
    drawSuit(cr, Hearts, 16, 32, 10);
    cairo_save(cr);
    // Together with the half turn this maps (x, y) to (92 - x, 126 - y), so the letter at (16, 18)
    // lands upside down at (76, 108) in the opposite corner.
    cairo_translate(cr, 92, 126);
    cairo_rotate(cr, M_PI);
    setColor(cr, kCardRed);
    centredText(cr, "A", 16, 18);
    drawSuit(cr, Hearts, 16, 32, 10);
    cairo_restore(cr);
    // Big friendly eyes.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = 46 + side * 14, ey = 50;
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        // The scale turns the circle into an ellipse of 9 by 11.7. It is undone before stroking,
        // otherwise the outline would be thicker at the top and bottom than at the sides.
        cairo_scale(cr, 1.0, 1.3);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        strokeOutline(cr, 2);
        // The pupil offset is not multiplied by side, so both eyes look the same way instead of
        // crossing or diverging.
        cairo_arc(cr, ex + 1.5, ey + 2, 5, 0, 2 * M_PI);
        setColor(cr, kOutline);
        cairo_fill(cr);
        cairo_arc(cr, ex + 3, ey, 1.8, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        // Eyebrows raised in delight.
        cairo_move_to(cr, ex - 7, ey - 17);
        cairo_curve_to(cr, ex - 3, ey - 21, ex + 3, ey - 21, ex + 7, ey - 17);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeOutline(cr, 2.2);
    }
    // Open smile with a tongue.
    cairo_move_to(cr, 28, 72);
    cairo_curve_to(cr, 32, 96, 60, 96, 64, 72);
    cairo_close_path(cr);
    setColor(cr, {0.45, 0.05, 0.10});
    cairo_fill_preserve(cr);
    strokeOutline(cr, 2.2);
    // The mouth path was used up by the outline, so it is built again as a clip. The curve bottoms
    // out at y = 90 and the tongue's circle starts at y = 82, so just its top 8 units show. The
    // restore is what lifts the clip again for the cheeks.
    cairo_save(cr);
    cairo_move_to(cr, 28, 72);
    cairo_curve_to(cr, 32, 96, 60, 96, 64, 72);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_arc(cr, 46, 92, 10, 0, 2 * M_PI);
    setColor(cr, {0.95, 0.45, 0.50});
    cairo_fill(cr);
    cairo_restore(cr);
    // Heart-shaped cheeks.
    cairo_save(cr);
    suitPath(cr, Hearts, 22, 72, 9);
    suitPath(cr, Hearts, 70, 72, 9);
    setColor(cr, {0.95, 0.45, 0.5, 0.7});
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawHat(cairo_t* cr) {
    // Brim, crown, and a red band with a tiny spade.
    cairo_save(cr);
    // The squashed circle becomes a brim 28 by 7.84 in radius; as with the eyes, the scale is gone
    // before the outline is stroked. The crown comes next and hides the middle of the brim.
    cairo_translate(cr, 31, 40);
    cairo_scale(cr, 1, 0.28);
    cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, {0.14, 0.12, 0.18});
    cairo_fill_preserve(cr);
    strokeOutline(cr, 1.5);
    cairo_move_to(cr, 14, 40);
    cairo_line_to(cr, 17, 6);
    cairo_curve_to(cr, 24, 2, 38, 2, 45, 6);
    cairo_line_to(cr, 48, 40);
    cairo_curve_to(cr, 38, 44, 24, 44, 14, 40);
    cairo_close_path(cr);
    // The lightest stop lies at x = 25.9, left of the middle, which makes the flat crown look
    // round.
    cairo_pattern_t* g = cairo_pattern_create_linear(14, 0, 48, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.09, 0.13);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.30, 0.28, 0.36);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.07, 0.10);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    strokeOutline(cr, 1.5);
    // The band's corners stay a little over half a unit inside the crown's slanted sides, so it
    // follows their taper.
    cairo_move_to(cr, 15.5, 30);
    cairo_curve_to(cr, 25, 33, 37, 33, 46.5, 30);
    cairo_line_to(cr, 47.2, 37);
    cairo_curve_to(cr, 37, 40, 25, 40, 14.8, 37);
    cairo_close_path(cr);
    setColor(cr, kCardRed);
    cairo_fill(cr);
    cairo_save(cr);
    suitPath(cr, Spades, 31, 19, 11);
    setColor(cr, {0.95, 0.80, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
}

// An arm raised outwards: shoulder at the lower inner corner, gloved hand at the top.
void drawArm(cairo_t* cr, bool left) {
    cairo_save(cr);
    if (left) {
        // Mirrors x to 36 - x, where 36 is the region's width: the shoulder goes from (4, 54) to
        // (32, 54). A new arm width must be changed here too.
        cairo_translate(cr, 36, 0);
        cairo_scale(cr, -1, 1);
    }
    // Drawn as the right arm: shoulder at (4, 54), hand at (26, 13).
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 4, 54);
    cairo_curve_to(cr, 16, 48, 22, 34, 26, 18);
    // The same path is stroked twice, dark at 6.5 and then lighter at 3.5, which leaves a 1.5
    // outline along both sides of the sleeve.
    cairo_set_line_width(cr, 6.5);
    setColor(cr, kOutline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, {0.22, 0.20, 0.26});
    cairo_stroke(cr);
    // Glove with a cuff.
    cairo_arc(cr, 26, 12, 8.5, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    strokeOutline(cr, 1.8);
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 32, 20);
    strokeOutline(cr, 1.5);
    cairo_move_to(cr, 24, 5);
    cairo_line_to(cr, 24, 10);
    cairo_move_to(cr, 28, 5);
    cairo_line_to(cr, 28, 10);
    strokeOutline(cr, 1.0);
    cairo_restore(cr);
}

// A leg from the hip (top centre) to a shoe pointing outwards.
void drawLeg(cairo_t* cr, bool left) {
    cairo_save(cr);
    if (left) {
        // Mirrors within the region's width of 30. The leg runs down the middle at x = 15 and
        // stays put, so the flip affects just the shoe.
        cairo_translate(cr, 30, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 15, 3);
    cairo_line_to(cr, 15, 36);
    cairo_set_line_width(cr, 6.5);
    setColor(cr, kOutline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, {0.22, 0.20, 0.26});
    cairo_stroke(cr);
    // The shoe is painted after the leg and covers its lower end.
    cairo_move_to(cr, 9, 46);
    cairo_curve_to(cr, 8, 36, 20, 34, 28, 40);
    cairo_curve_to(cr, 30, 42, 29, 46, 26, 46);
    cairo_close_path(cr);
    setColor(cr, kCardRed);
    cairo_fill_preserve(cr);
    strokeOutline(cr, 1.6);
    cairo_restore(cr);
}

void drawShadow(cairo_t* cr) {
    cairo_save(cr);
    // The origin moves to the middle of the 80 by 16 box. The gradient is set while the scale is
    // active, so it flattens with the circle to a radius of 38 by 6.84.
    cairo_translate(cr, 40, 8);
    cairo_scale(cr, 1, 0.18);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 38);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 38, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace

Surface drawMascotAtlas() {
    Surface s = newSurface(kAtlasSize, kAtlasSize);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    for (const Region& r : kRegions) {
        cairo_save(cr);
        // The clip is set in atlas coordinates before the origin moves to the box, so no painter
        // can spill into a neighbour. The restore at the end of the pass resets clip, origin, font
        // and line settings for the next region.
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        // A name without a branch here is painted as a shadow, so a new region needs its own case.
        const std::string n = r.name;
        if (n == "body")
            drawBody(cr);
        else if (n == "hat")
            drawHat(cr);
        else if (n == "armL")
            drawArm(cr, true);
        else if (n == "armR")
            drawArm(cr, false);
        else if (n == "legL")
            drawLeg(cr, true);
        else if (n == "legR")
            drawLeg(cr, false);
        else
            drawShadow(cr);
        cairo_restore(cr);
    }
    return s;
}

namespace {

// The first line must match the picture name used in writeMascot. Size and orig are equal and the
// offset is zero because the regions are packed untrimmed.
std::string atlasText() {
    std::ostringstream out;
    out << "orvint.png\n"
        << "size: " << kAtlasSize << "," << kAtlasSize << "\n"
        << "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Region& r : kRegions) {
        out << r.name << "\n"
            << "  rotate: false\n"
            << "  xy: " << r.x << ", " << r.y << "\n"
            << "  size: " << r.w << ", " << r.h << "\n"
            << "  orig: " << r.w << ", " << r.h << "\n"
            << "  offset: 0, 0\n"
            << "  index: -1\n";
    }
    return out.str();
}

using Json = nlohmann::ordered_json;

// A null parent leaves the key out, which marks the root. The position is relative to the parent
// bone.
Json bone(const char* name, const char* parent, double x, double y, double length) {
    Json b = {{"name", name}};
    if (parent) b["parent"] = parent;
    b["x"] = x;
    b["y"] = y;
    b["rotation"] = 0;
    b["scaleX"] = 1;
    b["scaleY"] = 1;
    b["length"] = length;
    return b;
}

// x and y place the picture's centre relative to its bone; width and height come from the atlas
// table.
Json attachment(const std::string& name, double x, double y) {
    const Region& r = region(name);
    return {{"x", x},      {"y", y},       {"rotation", 0}, {"scaleX", 1},
            {"scaleY", 1}, {"width", r.w}, {"height", r.h}};
}

Json rotate(std::initializer_list<std::pair<double, double>> keys) {
    Json list = Json::array();
    for (auto [t, a] : keys) list.push_back({{"time", t}, {"angle", a}});
    return list;
}

struct Key3 {
    double t, x, y;
};
Json keys3(std::initializer_list<Key3> keys) {
    Json list = Json::array();
    for (const Key3& k : keys) list.push_back({{"time", k.t}, {"x", k.x}, {"y", k.y}});
    return list;
}

std::string skeletonJson() {
    Json j;
    j["skeleton"] = {{"width", 124}, {"height", 212}};
    // Origin between the feet, y up; every setup rotation is 0 and the raised arms are
    // drawn into their pictures, so the pose does not hinge on angle conventions.
    j["bones"] = Json::array({
        bone("root", nullptr, 0, 0, 0),
        bone("hip", "root", 0, 46, 10),
        bone("body", "hip", 0, 0, 124),
        bone("hat", "body", 0, 122, 30),
        bone("armL", "body", -42, 78, 50),
        bone("armR", "body", 42, 78, 50),
        bone("legL", "root", -16, 46, 44),
        bone("legR", "root", 16, 46, 44),
    });
    j["slots"] = Json::array();
    // Slots are drawn in this order, so the limbs lie behind the card and the hat in front. The
    // shadow and the legs hang from the root, not the hip, and so stay on the ground while the hip
    // lifts the card, arms and hat.
    const char* slots[][2] = {{"shadow", "root"}, {"legL", "legL"}, {"legR", "legR"},
                              {"armL", "armL"},   {"armR", "armR"}, {"body", "body"},
                              {"hat", "hat"}};
    for (auto& s : slots)
        j["slots"].push_back({{"name", s[0]}, {"bone", s[1]}, {"attachment", s[0]}});
    Json skin;
    skin["shadow"]["shadow"] = attachment("shadow", 0, 2);
    skin["legL"]["legL"] = attachment("legL", -2, -22);
    skin["legR"]["legR"] = attachment("legR", 2, -22);
    // The offset puts the painted shoulder on the bone, so the arm turns about it. In the 36 by 60
    // picture the left shoulder is 14 right of and 24 below the centre, hence -14 and 24; the
    // right arm mirrors x.
    skin["armL"]["armL"] = attachment("armL", -14, 24);
    skin["armR"]["armR"] = attachment("armR", 14, 24);
    skin["body"]["body"] = attachment("body", 0, 61);
    skin["hat"]["hat"] = attachment("hat", 0, 18);
    j["skins"]["default"] = skin;

    // One second of dancing: two bounces with a sway, waving arms and a bobbing hat.
    Json bones;
    // In each track the key at 1 repeats the key at 0, so the loop has no jump.
    bones["hip"]["translate"] =
        keys3({{0, 0, 0}, {0.25, 0, 10}, {0.5, 0, 0}, {0.75, 0, 10}, {1, 0, 0}});
    // The tilt changes side from one bounce to the next, so a full sway takes two bounces. The
    // scale keys below squash the card at the low points and stretch it at the high ones.
    bones["body"]["rotate"] = rotate({{0, 0}, {0.25, 6}, {0.5, 0}, {0.75, -6}, {1, 0}});
    bones["body"]["scale"] = keys3({{0, 1.05, 0.95},
                                    {0.25, 0.98, 1.03},
                                    {0.5, 1.05, 0.95},
                                    {0.75, 0.98, 1.03},
                                    {1, 1.05, 0.95}});
    bones["armL"]["rotate"] = rotate({{0, 0}, {0.25, 22}, {0.5, 0}, {0.75, 22}, {1, 0}});
    bones["armR"]["rotate"] = rotate({{0, 0}, {0.25, -22}, {0.5, 0}, {0.75, -22}, {1, 0}});
    // The hat inherits the card's tilt and turns against it: 6 - 12 leaves it leaning about 6
    // degrees the other way.
    bones["hat"]["rotate"] = rotate({{0, 0}, {0.25, -12}, {0.5, 0}, {0.75, 12}, {1, 0}});
    bones["hat"]["translate"] =
        keys3({{0, 0, 0}, {0.25, 0, 7}, {0.5, 0, 0}, {0.75, 0, 7}, {1, 0, 0}});
    bones["legL"]["rotate"] = rotate({{0, 0}, {0.25, -8}, {0.5, 0}, {0.75, 4}, {1, 0}});
    bones["legR"]["rotate"] = rotate({{0, 0}, {0.25, -4}, {0.5, 0}, {0.75, 8}, {1, 0}});
    j["animations"]["animation"]["bones"] = bones;
    return j.dump(1, '\t') + "\n";
}

}  // namespace

bool writeMascot(const std::string& dir) {
    Surface atlas = drawMascotAtlas();
    // Stops at the first failure and leaves files already written in place. At 65536 pixels the
    // atlas is below the limit for stored pictures, so writePng compresses it.
    return writePng(atlas, dir + "/orvint.png") && writeText(dir + "/orvint.atlas", atlasText()) &&
           writeText(dir + "/orvint.json", skeletonJson());
}

}  // namespace assetgen
