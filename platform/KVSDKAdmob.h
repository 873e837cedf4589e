#pragma once

#include <string>

#include "engine/Singleton.h"
#include "platform/AdsKit.h"

// Drives the ads kit: starts it at launch, caches the "home" placement and shows it whenever
// it arrives.
class KVSDKAdmob : public Singleton<KVSDKAdmob>, public AdsKitListener {
public:
    void initPlugin();
    // Interstitials are not shown by this game.
    void showInterstitialAds() {}

    void adViewDidReceiveAd(const std::string& name) override;

    static constexpr const char* kHomePlacement = "home";

private:
    friend class Singleton<KVSDKAdmob>;
    KVSDKAdmob();
};
