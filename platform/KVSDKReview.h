#pragma once

#include "engine/Singleton.h"
#include "platform/RatingKit.h"

// Drives the rate-this-app prompt. Nothing in the game asks for the prompt yet; the kit is
// started so that its own schedule can.
class KVSDKReview : public Singleton<KVSDKReview>, public RatingKitListener {
public:
    void initPlugin();
    void startReview();
    void gotoStores();

private:
    friend class Singleton<KVSDKReview>;
    KVSDKReview();
};
