#pragma once

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"

// A running empty scene on a freshly reset director, stepped at 60 frames per second.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        // What the game hands the engine at start-up.
        engine::Director::getInstance().setDesignSize(engine::Size(720, 1280));
        auto scene = engine::Scene::create();
        mScene = scene.get();
        engine::Director::getInstance().runWithScene(std::move(scene));
    }
    void TearDown() override { engine::Director::getInstance().reset(); }

    static constexpr double kFrame = 1.0 / 60.0;
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().tick(kFrame);
    }
    engine::Director& director() { return engine::Director::getInstance(); }

    engine::Scene* mScene = nullptr;
};
