// The Statistics screen's board: a title and one band of figures per mode.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/Common.h"
#include "collection/StatisticsScene.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using GameStatistics::ModeStatistics;

namespace {

const char* const kFont = "fonts/architep.ttf";
const engine::Color3B kGold(255, 214, 110);
const engine::Color3B kCaption(186, 214, 198);

// The board in design units from the screen's middle.
constexpr float kTitleY = 606;
// Band i has its middle at 460 - 226 * i, so a fifth band lies at -444, which is 196 on the
// screen. The step is 4 more than the band's height, and that is the gap between plates; change
// the two together.
constexpr float kFirstBandY = 460;
constexpr float kBandStep = 226;
constexpr float kBandWidth = 680, kBandHeight = 222;
constexpr float kInnerLeft = -318, kInnerRight = 318;
// Columns are 170 apart and a value may be 164 wide, which leaves at least 6 units between
// neighbours.
constexpr float kCellXs[] = {-255, -85, 85, 255};
constexpr float kCellWidth = 164;
// Middles of the two deal texts. At their limit of 320 each they span -326 to -6 and 6 to 326, so
// they can't meet.
constexpr float kSplitXs[] = {-166, 166};

// The order is shared with `values` in showFigures(), which pairs the two by index alone. The
// first four form the upper row, the rest the lower one.
const char* const kCaptions[] = {"Played",      "Won",       "Lost",       "Streak",
                                 "Best streak", "Best time", "Best score", "Fewest moves"};

// The parent owns the label; the returned pointer is for later changes of text. It is null when
// the label could not be made, which setFitted() accepts.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                        engine::Vec2 anchor = {0.5f, 0.5f},
                        engine::Color3B color = engine::Color3B::white()) {
    auto made = engine::Label::createWithTTF(text, kFont, size);
    if (!made) return nullptr;
    engine::Label* label = parent->addChild(std::move(made), 1);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setColor(color);
    return label;
}

// Shrinks a label whose text has grown wider than `width` (eight-digit counts).
void setFitted(engine::Label* label, const std::string& text, float width) {
    if (!label) return;
    label->setString(text);
    const float w = label->getContentSize().width;
    // The scale is set on every call, so a label once shrunk for a long text returns to full size
    // for a short one. A text 328 wide in a 164 cell gets 0.5.
    label->setScale(w > width ? width / w : 1.0f);
}

// Tests whether there is a value, not whether it is zero: a best of 0 is shown as a figure, and
// only a missing one becomes a dash.
std::string bestText(const std::optional<int>& value, bool time) {
    if (!value) return "\u2013";
    return time ? StatisticsScene::timeText(*value) : StatisticsScene::countText(*value);
}

std::string dealText(const char* deal, const GameStatistics::DealCounts& counts) {
    return std::string(deal) + ": won " + StatisticsScene::countText(counts.won) + " of " +
           StatisticsScene::countText(counts.played);
}

}  // namespace

// Negative counts are shown as 0.
std::string StatisticsScene::countText(int value) {
    const std::string digits = std::to_string(std::max(value, 0));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. The test on i keeps 123 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Hours appear only from 3600 seconds on: 65 gives 1:05, 3599 gives 59:59 and 3725 gives 1:02:05.
// Negative times count as 0.
std::string StatisticsScene::timeText(int seconds) {
    const int s = std::max(seconds, 0);
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    }
    return text;
}

void StatisticsScene::buildBoard() {
    // The title and each band are corrected for the screen's shape on their own, around
    // their own middles: on a tall phone the bands keep their places and the room between
    // them grows, rather than the whole board shrinking towards the middle.
    engine::Node* title = addChild(engine::Node::create());
    title->setPosition(360, 640 + kTitleY);
    Common::getInstance().autoScaleNode(title);
    addLabel(title, "Statistics", 46, {0, 0}, {0.5f, 0.5f}, kGold);
    // Bands are added in the order of mModes, and showFigures() relies on mFigures having that
    // same order.
    mBands.clear();
    for (size_t i = 0; i < mModes.size(); ++i) {
        mBands.push_back(buildBand(mModes[i], kFirstBandY - float(i) * kBandStep));
    }
}

// Creates the fixed texts for good and the changing ones empty; the returned Band holds pointers
// to the latter, for showFigures() to fill.
StatisticsScene::Band StatisticsScene::buildBand(const Mode& mode, float y) {
    engine::Node* node = addChild(engine::Node::create());
    node->setPosition(360, 640 + y);
    Common::getInstance().autoScaleNode(node);
    // The band works without its plate, only with no backing. The inner rectangle leaves a 12-unit
    // border on each side of the 64 x 64 picture.
    if (auto plate =
            engine::Scale9Sprite::create("stats_panel.png", {0, 0, 64, 64}, {12, 12, 40, 40})) {
        plate->setContentSize({kBandWidth, kBandHeight});
        node->addChild(std::move(plate));
    }
    Band band;
    addLabel(node, mode.name, 34, {kInnerLeft, 88}, {0, 0.5f}, kGold);
    // Anchored at its right end, so a longer rate grows towards the middle and not off the plate.
    band.winRate = addLabel(node, "", 32, {kInnerRight, 88}, {1, 0.5f});
    for (size_t c = 0; c < std::size(kCaptions); ++c) {
        // Four cells to a row: index 5, "Best time", lands in the second column at x = -85 of the
        // lower row, with its value 35 below the caption.
        const float x = kCellXs[c % 4];
        const float rowY = c < 4 ? 51 : -23;
        addLabel(node, kCaptions[c], 25, {x, rowY}, {0.5f, 0.5f}, kCaption);
        // Pushed even when null, so that cell c always belongs to caption c.
        band.cells.push_back(addLabel(node, "", 33, {x, rowY - 35}));
    }
    band.winningDeal = addLabel(node, "", 26, {kSplitXs[0], -94});
    band.randomDeal = addLabel(node, "", 26, {kSplitXs[1], -94});
    return band;
}

// Only rewrites texts, so it can run again whenever the figures change, but buildBoard() must have
// made the bands first. A band without a matching entry in mFigures keeps its old text.
void StatisticsScene::showFigures() {
    for (size_t i = 0; i < mBands.size() && i < mFigures.size(); ++i) {
        const Band& band = mBands[i];
        const ModeStatistics& f = mFigures[i];
        // With no games played there is no rate to work out, so a dash stands in for the
        // percentage.
        const std::string rate =
            f.played > 0 ? std::to_string(GameStatistics::winPercent(f.won, f.played)) + "%"
                         : "\u2013";
        setFitted(band.winRate, "Win rate " + rate, 260);
        const std::string values[] = {
            countText(f.played),
            countText(f.won),
            countText(f.lost),
            countText(f.streak),
            countText(f.bestStreak),
            bestText(f.bestSeconds, true),
            bestText(f.bestScore, false),
            bestText(f.fewestMoves, false),
        };
        for (size_t c = 0; c < band.cells.size() && c < std::size(values); ++c) {
            setFitted(band.cells[c], values[c], kCellWidth);
        }
        setFitted(band.winningDeal, dealText("Winning Deal", f.winningDeal), 320);
        setFitted(band.randomDeal, dealText("Random Deal", f.randomDeal), 320);
    }
}
