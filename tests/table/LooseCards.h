#pragma once

#include <memory>
#include <vector>

#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVCard.h"

// A headless host running a bare scene that holds one card for each given index.
struct LooseCards {
    explicit LooseCards(const std::vector<int>& indices) {
        host = std::make_unique<HeadlessHost>(HeadlessHost::Options{});
        auto scene = engine::Scene::create();
        engine::Scene* raw = scene.get();
        host->runScene(std::move(scene));
        for (int index : indices) {
            auto card = KVCard::create();
            card->setIndexHidden(index);
            cards.push_back(raw->addChild(std::move(card)));
        }
    }

    std::unique_ptr<HeadlessHost> host;
    std::vector<KVCard*> cards;
};
