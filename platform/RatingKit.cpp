/*
 * Holds the single rating kit in use, at first a desktop one that only logs, until install
 * replaces it.
 */
#include "platform/RatingKit.h"

#include "engine/Log.h"

namespace {
std::unique_ptr<RatingKit>& installedKit() {
    static std::unique_ptr<RatingKit> kit = std::make_unique<DesktopRatingKit>();
    return kit;
}
}  // namespace

RatingKit& RatingKit::current() { return *installedKit(); }

// The listener is carried over before the old kit is destroyed. References taken earlier from
// current() dangle afterwards.
void RatingKit::install(std::unique_ptr<RatingKit> kit) {
    if (!kit) return;
    kit->setListener(installedKit()->getListener());
    installedKit() = std::move(kit);
}

void DesktopRatingKit::start() { engine::log("rating: start"); }

void DesktopRatingKit::showPrompt(bool force) {
    engine::log("rating: prompt%s (no store on this platform)", force ? " now" : "");
}

void DesktopRatingKit::openStorePage() {
    engine::log("rating: store page (no store on this platform)");
}
