// Reading a stored undo stack: a long real game's, and texts far longer than any game
// makes (a million characters of empty groups or of empty records), which are damage and
// must not cost seconds to read at start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "hosts/headless/HeadlessHost.h"
#include "table/KVCard.h"
#include "table/KVUndo.h"

namespace {

struct Deck {
    HeadlessHost host;
    std::vector<KVCard*> cards;
    Deck() {
        auto scene = engine::Scene::create();
        engine::Scene* raw = scene.get();
        host.runScene(std::move(scene));
        for (int index = 1; index <= 52; ++index) {
            auto card = KVCard::create();
            card->setIndexHidden(index);
            cards.push_back(raw->addChild(std::move(card)));
        }
    }
};

std::string text(int kind) {
    switch (kind) {
        case 0: {  // 3,000 moves of a card and the flip it uncovers
            std::string out;
            for (int g = 0; g < 3000; ++g) {
                if (g > 0) out += '#';
                out += std::to_string(g % 52 + 1) + ":4:4:3:5," + std::to_string((g + 7) % 52 + 1) +
                       ":3:4:3:3";
            }
            return out;
        }
        case 1:
            return std::string(1000000, '#');
        default:
            return std::string(1000000, ',');
    }
}

void BM_LoadUndoStack(benchmark::State& state) {
    Deck deck;
    const std::string stored = text(int(state.range(0)));
    size_t groups = 0;
    for (auto _ : state) {
        const KVUndoStack stack = loadUndoStack(stored, deck.cards);
        groups = stack.size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["chars"] = double(stored.size());
    state.counters["groups"] = double(groups);
}
// 0: a long real game; 1: a million '#'; 2: a million ','.
BENCHMARK(BM_LoadUndoStack)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
