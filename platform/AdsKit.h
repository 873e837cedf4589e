#pragma once

#include <memory>
#include <string>

// What the game asks of an ads service: start, cache a named placement, show it, and tell
// the listener when a placement's ad has arrived.
class AdsKitListener {
public:
    virtual ~AdsKitListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) {}
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name,
                                                   const std::string& message) {}
    virtual void adViewWillPresentScreen(const std::string& name) {}
    virtual void adViewDidDismissScreen(const std::string& name) {}
    virtual void adViewWillDismissScreen(const std::string& name) {}
    virtual void adViewWillLeaveApplication(const std::string& name) {}
    virtual void onRewarded(const std::string& name, const std::string& currency, double amount) {}
    virtual void adViewDidFailToPresent(const std::string& name) {}
};

class AdsKit {
public:
    virtual ~AdsKit() = default;
    virtual void start() = 0;
    virtual void cache(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;

    void setListener(AdsKitListener* listener) { mListener = listener; }
    AdsKitListener* getListener() const { return mListener; }

    // The process-wide kit: a desktop kit that only logs, unless a host or a test installs
    // another. Installing keeps the registered listener.
    static AdsKit& current();
    static void install(std::unique_ptr<AdsKit> kit);

protected:
    AdsKitListener* mListener = nullptr;
};

// The desktop has no ads: it logs every request and reports each cached placement as
// arrived, so the start-up flow can be seen in the log.
class DesktopAdsKit : public AdsKit {
public:
    void start() override;
    void cache(const std::string& placement) override;
    void show(const std::string& placement) override;
};
