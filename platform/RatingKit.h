#pragma once

#include <memory>

// What the game asks of a rate-this-app service: start, show the prompt now, open the
// store page; and the events it reports.
class RatingKitListener {
public:
    virtual ~RatingKitListener() = default;
    virtual void onDisplayAlert() {}
    virtual void onDeclineToRate() {}
    virtual void onRate() {}
    virtual void onRemindLater() {}
};

class RatingKit {
public:
    virtual ~RatingKit() = default;
    // Starts with the default configuration.
    virtual void start() = 0;
    virtual void showPrompt(bool force) = 0;
    virtual void openStorePage() = 0;

    void setListener(RatingKitListener* listener) { mListener = listener; }
    RatingKitListener* getListener() const { return mListener; }

    static RatingKit& current();
    static void install(std::unique_ptr<RatingKit> kit);

protected:
    RatingKitListener* mListener = nullptr;
};

class DesktopRatingKit : public RatingKit {
public:
    void start() override;
    void showPrompt(bool force) override;
    void openStorePage() override;
};
