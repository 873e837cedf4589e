/*
 * Keeps the process-wide kit, created on first use, and implements the desktop one, whose cache
 * calls the listener back before it returns.
 */
#include "platform/AdsKit.h"

#include "engine/Log.h"

namespace {
std::unique_ptr<AdsKit>& installedKit() {
    static std::unique_ptr<AdsKit> kit = std::make_unique<DesktopAdsKit>();
    return kit;
}
}  // namespace

AdsKit& AdsKit::current() { return *installedKit(); }

void AdsKit::install(std::unique_ptr<AdsKit> kit) {
    if (!kit) return;
    // The listener is carried over before the assignment destroys the old kit; references obtained
    // earlier from current() end with that kit.
    kit->setListener(installedKit()->getListener());
    installedKit() = std::move(kit);
}

void DesktopAdsKit::start() { engine::log("ads: start"); }

void DesktopAdsKit::cache(const std::string& placement) {
    engine::log("ads: cache \"%s\"", placement.c_str());
    if (mListener) mListener->adViewDidReceiveAd(placement);
}

void DesktopAdsKit::show(const std::string& placement) {
    engine::log("ads: show \"%s\" (no ads on this platform)", placement.c_str());
}
