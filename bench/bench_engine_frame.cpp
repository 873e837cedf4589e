// One frame of a busy table: 105 card-sized sprites all flying, tinting and turning at once
// (a win celebration with every card moving). Measures stepping the actions and building the
// draw list, which includes every world transform.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

// Every byte is 255, so the picture is opaque white and a tint multiplied onto it shows at full
// strength.
std::shared_ptr<Texture> cardTexture() {
    Image image;
    image.width = 108;
    image.height = 150;
    image.rgba.assign(size_t(108 * 150 * 4), 255);
    return std::make_shared<Texture>(std::move(image), "card");
}

void BM_EngineFrame105MovingCards(benchmark::State& state) {
    Director& director = Director::getInstance();
    director.reset();
    auto scene = Scene::create();
    // Taken before the move below, which leaves `scene` empty.
    Scene* root = scene.get();
    director.runWithScene(std::move(scene));
    Node* table = root->addChild(Node::create());
    table->setPosition(360, 600);
    // The uneven scale shears a turning card, so its world transform is more than a rotation and
    // an offset.
    table->setScale(1.0f, 0.9f);

    const auto texture = cardTexture();
    for (int i = 0; i < 105; ++i) {
        auto card = Sprite::create();
        card->setTexture(texture);
        // Seven columns by fifteen rows: card 104 is in column 6, row 14, at (300, 220).
        card->setPosition(float(i % 7) * 100 - 300, float(i / 7) * 30 - 200);
        Sprite* c = table->addChild(std::move(card), i);
        const Vec2 a = c->getPosition(), b(float(i % 5) * 120 - 240, 400 - float(i % 9) * 80);
        // The outward leg lasts 0.70 to 0.79 s by `i % 10`, so the cards drift out of step; the
        // way back ends at `a`, so each loop starts where the last one did.
        c->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(0.7 + 0.01 * (i % 10), b), MoveTo::create(0.7, a))));
        c->runAction(RepeatForever::create(Sequence::create(
            TintTo::create(0.5, Color3B(255, 120, 120)), TintTo::create(0.5, Color3B::white()))));
        c->runAction(RepeatForever::create(RotateBy::create(1.0 + 0.05 * (i % 4), 360)));
    }

    // Room for more than the 105 quads, set aside before timing starts.
    DrawList list;
    list.reserve(128);
    for (auto _ : state) {
        director.tick(1.0 / 60.0);
        director.buildDrawList(list);
        benchmark::DoNotOptimize(list.quads().data());
    }
    // Looks at the last frame's list, outside the timed loop; another count would mean a different
    // load was measured.
    if (list.size() != 105) state.SkipWithError("expected one quad per card");
    director.reset();
}
BENCHMARK(BM_EngineFrame105MovingCards)->Unit(benchmark::kMicrosecond);

}  // namespace
