// The looping decorations shared by the main menu and the game tables. Every random value is
// drawn once, when the effect is made, in the order the lines below take them, so a seeded
// session lays out the same decorations every time.
#include <string>

#include "app/Common.h"
#include "app/PXBaseScene.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using engine::Vec2;

// The container holds the place and the repeating timer, while the flash inside it moves and
// animates. Keeping the two apart lets the burst stop the flash's actions without stopping the
// timer.
void PXBaseScene::addEffectPhaohoa(engine::Node* parent, Vec2 pos, bool autoScale) {
    if (parent == nullptr) return;
    engine::Node* container = parent->addChild(engine::Node::create());
    container->setPosition(pos);
    container->setAmbient(true);  // a looping decoration: half rate is enough
    if (autoScale) Common::getInstance().autoScaleNode(container);

    engine::Sprite* flash = container->addChild(engine::Sprite::create("spine/tet_ef5.png"));
    // Invisible until the first burst, which comes only after a full period.
    flash->setScale(0.0f);
    flash->setOpacity(0);

    // A wait of 2 to 6 seconds, drawn once and kept for every repeat: a draw of 0.5 gives 4
    // seconds.
    const float period = 2.0f + 4.0f * Common::randomUnit();
    auto burst = engine::CallFunc::create([flash] {
        // Drawn anew at each burst, so the flash changes place and the shared sequence moves on
        // for as long as the effect runs.
        const float r1 = Common::randomUnit();
        const float r2 = Common::randomUnit();
        flash->setScale(0.0f);
        flash->setOpacity(0);
        // Each offset lies between -100 and -50 from the container; a draw of 0.5 gives -75.
        flash->setPosition(50.0f * r1 - 100.0f, 50.0f * r2 - 100.0f);
        // Clears what is left of the previous burst before the new fade and growth start, so that
        // two sets of actions never drive the flash together.
        flash->stopAllActions();
        // The two fades of 0.375 seconds together last as long as the growth of 0.75. They run on
        // the flash, so they add nothing to the container's period.
        flash->runAction(engine::Spawn::create(
            engine::Sequence::create(engine::FadeIn::create(0.375), engine::FadeOut::create(0.375)),
            engine::ScaleTo::create(0.75, 1.0f)));
    });
    container->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(period), std::move(burst))));
}

void PXBaseScene::addEffectLight(engine::Node* parent, Vec2 pos) {
    if (parent == nullptr) return;
    // The wait is 2 to 5 seconds and the twinkle takes 2 more, so a draw of 0.5 gives 3.5 seconds
    // of waiting in a cycle of 5.5.
    const float period = 2.0f + 3.0f * Common::randomUnit();
    engine::Sprite* star = parent->addChild(engine::Sprite::create("spine/res_stars10.png"), 0);
    star->setPosition(pos);
    star->setScale(0.0f);
    star->setAmbient(true);

    // A cycle ends at 180 degrees. Going back to 0 while the star has no size hides the jump and
    // lets the next turn to 90 run the same way as the first.
    auto reset = engine::CallFunc::create([star] {
        star->setScale(0.0f);
        star->setRotation(0.0f);
    });
    star->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(period), std::move(reset),
                                 engine::Spawn::create(engine::ScaleTo::create(1.0, 1.0f),
                                                       engine::RotateTo::create(1.0, 90.0f)),
                                 engine::Spawn::create(engine::ScaleTo::create(1.0, 0.0f),
                                                       engine::RotateTo::create(1.0, 180.0f)))));
}

void PXBaseScene::addEffectLight(engine::Node* parent, const std::vector<Vec2>& points) {
    // Returns before the seven draws, so a refused call does not shift the random values of later
    // effects.
    if (parent == nullptr || points.size() < 3) return;
    const Vec2 p0 = points[0], p1 = points[1], p2 = points[2];
    // One statement per draw: the order of the draws is part of the layout.
    const float r1 = Common::randomUnit();
    const float r2 = Common::randomUnit();
    const float r3 = Common::randomUnit();
    const float r4 = Common::randomUnit();
    const float r5 = Common::randomUnit();
    const float r6 = Common::randomUnit();
    const float r7 = Common::randomUnit();
    // The points are shifted by -60 to -30 in x and -80 to -40 in y. With both draws at 0.5, a
    // point at (100, 200) becomes (55, 140).
    const Vec2 start(p0.x + 30.0f * r1 - 60.0f, p0.y + 40.0f * r2 - 80.0f);
    const Vec2 middle(p1.x + 30.0f * r3 - 60.0f, p1.y + 40.0f * r4 - 80.0f);
    const Vec2 end(p2.x + 30.0f * r5 - 60.0f, p2.y + 40.0f * r6 - 80.0f);
    const float period = 3.0f + 4.0f * r7;

    engine::Sprite* star = parent->addChild(engine::Sprite::create("spine/res_stars10.png"), 0);
    star->setScale(0.0f);
    star->setRotation(0.0f);
    star->setAmbient(true);

    // Puts the star back at the start before each flight, since the last one left it at the far
    // end of the curve. It has no size at that moment, so the jump does not show.
    auto reset = engine::CallFunc::create([star, start] {
        star->setScale(0.0f);
        star->setRotation(0.0f);
        star->setPosition(start);
    });
    auto twinkle =
        engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(2.0, 1.0f),
                                                       engine::RotateTo::create(2.0, 90.0f)),
                                 engine::Spawn::create(engine::ScaleTo::create(2.0, 0.0f),
                                                       engine::RotateTo::create(2.0, 180.0f)));
    // The flight lasts 4 seconds, the same as the two halves of the twinkle, so the star is
    // largest midway and gone on arrival.
    auto flight = engine::BezierTo::create(4.0, engine::BezierConfig{start, middle, end});
    star->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(period), std::move(reset),
                                 engine::Spawn::create(std::move(flight), std::move(twinkle)))));
}

void PXBaseScene::runEffectGoals5(engine::Node* parent, Vec2 pos, int type, int z) {
    if (parent == nullptr) return;
    static const char* const kSuitPictures[] = {"particles/iconBich.png", "particles/iconTep.png",
                                                "particles/iconRo.png", "particles/iconCo.png"};
    auto& director = engine::Director::getInstance();
    engine::ValueMap description =
        director.getFileUtils().getValueMapFromFile("particles/effectBai.plist");
    // The picture comes from the suit, never from the one embedded in the description.
    description.erase("textureImageData");
    // Tested after the erase, so a description that held nothing but the picture also counts as
    // empty.
    if (description.empty()) return;
    auto system = engine::ParticleSystemQuad::create(description);

    if (type < 1 || type > 4) return;
    // Types start at 1 and the table at 0, so type 1 takes the first picture and type 4 the last.
    // The range check above has to come before this lookup.
    std::shared_ptr<engine::Texture> picture =
        director.getTextureCache().addImage(kSuitPictures[type - 1]);
    if (!picture || !system) return;
    system->setTexture(std::move(picture));
    // A finished burst removes itself, so repeated bursts do not pile up under their parent.
    system->setAutoRemoveOnFinish(true);
    system->setPosition(pos);
    parent->addChild(std::move(system), z);
}

void PXBaseScene::runEffectGoals9WithDelay(engine::Node* parent, Vec2 pos, int type, int z,
                                           float delay) {
    if (parent == nullptr) return;
    engine::Node* container = parent->addChild(engine::Node::create(), z);
    container->setPosition(pos);
    container->setAmbient(true);
    // Drawn once, so every repeat waits equally long: a delay of 1 and a draw of 0.25 give 2
    // seconds. The draw is taken even for a type that shows nothing.
    const float period = delay + 4.0f * Common::randomUnit();
    // The burst sits at `pos` inside a container that is itself at `pos`: it shows at twice
    // the offset, which the menu's layout counts on.
    auto burst = engine::CallFunc::create(
        [this, container, pos, type, z] { runEffectGoals5(container, pos, type, z); });
    // The repeating action holds raw pointers to the scene and the container, so the scene must
    // outlive the container's actions.
    container->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(period), std::move(burst))));
}
