/*
 * Registers as listener on construction, before initPlugin caches, so an arrival reported inside
 * cache still leads to show.
 */
#include "platform/KVSDKAdmob.h"

KVSDKAdmob::KVSDKAdmob() { AdsKit::current().setListener(this); }

void KVSDKAdmob::initPlugin() {
    AdsKit::current().start();
    AdsKit::current().cache(kHomePlacement);
}

void KVSDKAdmob::adViewDidReceiveAd(const std::string& name) {
    if (name == kHomePlacement) AdsKit::current().show(kHomePlacement);
}
