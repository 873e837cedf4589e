/*
 * Runs the ads and rating drivers against fake kits that write each request into a log, so that a
 * test can compare the requests and their order. Events go the other way: the test calls the
 * current kit's listener, as a kit would. Both tests fetch the driver before they install the
 * fake, and the driver must still be the listener afterwards.
 */
#include "platform/KVSDKAdmob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KVSDKReview.h"

namespace {

// Records what the driver asks of the kit.
class FakeAdsKit : public AdsKit {
public:
    explicit FakeAdsKit(std::vector<std::string>* log) : mLog(log) {}
    void start() override { mLog->push_back("start"); }
    void cache(const std::string& p) override { mLog->push_back("cache " + p); }
    void show(const std::string& p) override { mLog->push_back("show " + p); }

private:
    // Borrowed from the test, which still has to read the log once install has taken the kit.
    std::vector<std::string>* mLog;
};

class FakeRatingKit : public RatingKit {
public:
    explicit FakeRatingKit(std::vector<std::string>* log) : mLog(log) {}
    void start() override { mLog->push_back("start"); }
    void showPrompt(bool force) override { mLog->push_back(force ? "prompt now" : "prompt"); }
    void openStorePage() override { mLog->push_back("store"); }

private:
    std::vector<std::string>* mLog;
};

TEST(KVSDKAdmob, HomeFlowShowsHomeWhenItArrivesAndIgnoresOthers) {
    std::vector<std::string> log;
    auto& driver = KVSDKAdmob::getInstance();  // registers itself as the listener
    AdsKit::install(std::make_unique<FakeAdsKit>(&log));
    ASSERT_EQ(AdsKit::current().getListener(), &driver);

    driver.initPlugin();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "cache home"}));

    // Neither another placement nor a failed load leads to a new request: the log stays at two
    // entries.
    AdsKit::current().getListener()->adViewDidReceiveAd("other");
    AdsKit::current().getListener()->adViewDidFailToReceiveAdWithError("home", "no fill");
    EXPECT_EQ(log.size(), 2u);

    // Each arrival shows the ad again; nothing limits it to one show.
    AdsKit::current().getListener()->adViewDidReceiveAd("home");
    AdsKit::current().getListener()->adViewDidReceiveAd("home");
    EXPECT_EQ(log, (std::vector<std::string>{"start", "cache home", "show home", "show home"}));
}

TEST(KVSDKReview, StartsThePromptKitAndForwardsRequests) {
    std::vector<std::string> log;
    auto& driver = KVSDKReview::getInstance();
    RatingKit::install(std::make_unique<FakeRatingKit>(&log));
    EXPECT_EQ(RatingKit::current().getListener(), &driver);
    driver.initPlugin();
    // startReview sets force, hence "prompt now" and not "prompt".
    driver.startReview();
    driver.gotoStores();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "prompt now", "store"}));
}

}  // namespace
