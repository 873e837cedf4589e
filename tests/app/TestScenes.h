#pragma once

#include <string>
#include <vector>

#include "app/PXBaseScene.h"
#include "engine/Director.h"

// A scene that writes what happened to it into a shared journal, with whether the frame loop
// was running at that moment.
class RecordingScene : public PXBaseScene {
public:
    RecordingScene(std::string name, std::vector<std::string>& journal, bool buildOk = true)
        : mName(std::move(name)), mJournal(journal), mBuildOk(buildOk) {}

    bool init() override {
        if (!PXBaseScene::init()) return false;
        mJournal.push_back(mName + " init");
        return mBuildOk;
    }
    void didEnterBackground() override { note("background"); }
    void willEnterForeground() override { note("foreground"); }
    std::string getSceneName() const override { return mName; }

private:
    void note(const std::string& what) {
        const bool running = engine::Director::getInstance().isAnimating();
        mJournal.push_back(mName + " " + what + (running ? " (loop running)" : " (loop stopped)"));
    }
    std::string mName;
    std::vector<std::string>& mJournal;
    bool mBuildOk;
};
