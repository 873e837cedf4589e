/*
 * Runs the engine's frame cycle around one scene. tick() advances actions and timers, drawFrame()
 * flattens the node tree into quads, compares them with the previous frame and hands the renderer
 * what differs, and touches go to the dispatcher. Nodes given to deferRelease() wait in a list
 * until the end of a tick or touch call, after its callbacks have returned. A flag set by
 * markPictureChanged() and cleared by drawFrame(), together with two flags from the last tree
 * walk, helps tell a host whether a new frame is needed.
 */
#include "engine/Director.h"

#include <ctime>
#include <limits>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Animation.h"
#include "engine/DirectorState.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MemorySettingsStore.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/TouchDispatcher.h"
#include "engine/View.h"

namespace engine {

namespace {

bool gDirectorAlive = false;
// Starts true so the first frame counts as a change. It lives outside the director, so marking a
// change does not build one.
bool gPictureChanged = true;

class SilentAudioPlayer : public AudioPlayer {
public:
    int play2d(const std::string&, bool, float) override { return -1; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
};

}  // namespace

bool directorAlive() { return gDirectorAlive; }
void markPictureChanged() { gPictureChanged = true; }

struct Director::Impl {
    // Declared first so they outlive every node below that unregisters from them.
    ActionManager actions;
    Scheduler scheduler;
    TouchDispatcher touch;
    FileUtils files;
    TextureCache textures;
    SpriteFrameCache frames;
    std::unique_ptr<SettingsStore> settings = std::make_unique<MemorySettingsStore>();
    std::unique_ptr<AudioPlayer> audio = std::make_unique<SilentAudioPlayer>();
    std::unique_ptr<Scene> scene;
    std::vector<std::unique_ptr<Node>> removed;
    std::optional<unsigned> timeSeed;
    // Both flags describe the last buildDrawList(), so a node that starts to animate by itself
    // shows up here only after the next build.
    bool selfAnimatingOnScreen = false;
    bool busySelfAnimatingOnScreen = false;  // a self-animating node that is not ambient
    DrawList frameList;
    FrameDamage damage;
};

Director& Director::getInstance() {
    // Never destroyed: at exit the other singletons the scene's nodes may use are gone in an
    // unknown order. Hosts reset() the director when they shut down cleanly.
    static Director* instance = new Director;
    return *instance;
}

Director::Director() : mImpl(std::make_unique<Impl>()) { gDirectorAlive = true; }

Director::~Director() {
    reset();
    gDirectorAlive = false;
}

// --- scenes -------------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (mImpl->scene) {
        replaceScene(std::move(scene));
        return;
    }
    mImpl->scene = std::move(scene);
    mImpl->scene->setRunningRecursive(true);
    markPictureChanged();
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    std::unique_ptr<Scene> old = std::move(mImpl->scene);
    // The new scene is installed before the old one is stopped, so code run by that cleanup
    // already gets the new one from getRunningScene().
    mImpl->scene = std::move(scene);
    if (old) {
        // The old scene may be the one whose callback asked for this; it leaves the tree now
        // and is destroyed after the current frame or event.
        old->setRunningRecursive(false);
        old->cleanupRecursive();
        deferRelease(std::move(old));
    }
    mImpl->scene->setRunningRecursive(true);
    markPictureChanged();
}

Scene* Director::getRunningScene() const { return mImpl->scene.get(); }

void Director::end() { mEnded = true; }

// --- frame loop ---------------------------------------------------------------------------

void Director::stopAnimation() { mAnimating = false; }

void Director::startAnimation() {
    mAnimating = true;
    markPictureChanged();
}

void Director::tick(double dt) {
    // A zero or negative dt advances nothing. Actions go before timers, so a timer callback sees
    // nodes already moved by this dt.
    if (mAnimating && dt > 0) {
        mTotalTime += dt;
        mImpl->actions.update(dt);
        mImpl->scheduler.update(dt);
    }
    releaseRemovedNodes();
}

bool Director::pictureMayChange() const {
    if (!mAnimating) return false;
    if (gPictureChanged || mImpl->selfAnimatingOnScreen || mImpl->scheduler.hasUpdates()) {
        return true;
    }
    // A longer idle time means the running actions are only waiting. Pending timers do not count
    // here; timeUntilNextChange() covers them.
    return mImpl->actions.idleTime() <= kTimeEpsilon;
}

bool Director::onlyAmbientMotion() const {
    if (!mAnimating || mImpl->busySelfAnimatingOnScreen ||
        mImpl->scheduler.hasNonAmbientUpdates()) {
        return false;
    }
    return mImpl->actions.onlyAmbientMoving();
}

double Director::timeUntilNextChange() const {
    if (!mAnimating) return std::numeric_limits<double>::infinity();
    if (pictureMayChange()) return 0;
    // The earlier one wins: a timer due in 0.8 s and a wait with 0.3 s left give 0.3.
    return std::min(mImpl->scheduler.timeUntilNextTimer(), mImpl->actions.idleTime());
}

// --- view ---------------------------------------------------------------------------------

void Director::setOpenGLView(std::unique_ptr<View> view) {
    mView = std::move(view);
    // A view that brings its own design resolution keeps it; otherwise it takes the program's,
    // unless that is still empty.
    if (mView && !mView->hasDesignResolution() && mDesignSize.width > 0 && mDesignSize.height > 0)
        mView->setDesignResolutionSize(mDesignSize.width, mDesignSize.height,
                                       ResolutionPolicy::ExactFit);
    mImpl->damage.invalidate();
    markPictureChanged();
}

void Director::setDesignSize(Size design) {
    mDesignSize = design;
    if (mView)
        mView->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ExactFit);
    // No invalidate() is needed here: FrameDamage::update() compares design sizes and takes the
    // whole frame when they differ.
    markPictureChanged();
}

Size Director::getWinSize() const {
    if (mView && mView->hasDesignResolution()) return mView->getDesignResolutionSize();
    return mDesignSize;
}

// --- drawing ------------------------------------------------------------------------------

namespace {

// Depth-first walk that adds quads from back to front. Transform, opacity and colour come down as
// arguments, while the two flags gather over the whole tree.
struct Visitor {
    DrawList& out;
    bool selfAnimating = false;
    bool busySelfAnimating = false;

    void visit(const Node* node, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor, bool parentCascadesOpacity, bool parentCascadesColor,
               bool parentFloats = false) {
        // Skips the whole subtree, so a hidden self-animating node does not keep the host drawing.
        if (!node->isVisible()) return;
        const bool floats = parentFloats || node->isMarkedAmbient() || node->isLifted();
        const AffineTransform world = parentWorld * node->getNodeToParentTransform();
        uint8_t opacity = node->getOpacity();
        // Integer scaling with 255 as one: 128 under a parent at 128 gives 128 * 128 / 255 = 64,
        // and 255 under 255 stays 255.
        if (parentCascadesOpacity) opacity = uint8_t(unsigned(opacity) * parentOpacity / 255u);
        Color3B color = node->getColor();
        if (parentCascadesColor) {
            color = Color3B(uint8_t(unsigned(color.r) * parentColor.r / 255u),
                            uint8_t(unsigned(color.g) * parentColor.g / 255u),
                            uint8_t(unsigned(color.b) * parentColor.b / 255u));
        }
        // Children receive this node's displayed values but apply them only if it cascades;
        // otherwise they start again from their own.
        const bool cascadeOpacity = node->isCascadeOpacityEnabled();
        const bool cascadeColor = node->isCascadeColorEnabled();
        const auto& children = node->getChildren();
        size_t i = 0;
        // Children with a negative z order lie behind the node itself. The loop stops at the first
        // one at 0 or above, so the children must already be sorted; a negative one further on
        // would be drawn in front.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
            visit(children[i], world, opacity, color, cascadeOpacity, cascadeColor, floats);
        }
        const size_t first = out.size();
        node->draw(out, world, Color4B{color.r, color.g, color.b, opacity});
        // Marks only the quads this node just added; its children inherit the state and mark their
        // own.
        if (floats) out.markFloating(first);
        if (node->animatesByItself()) {
            selfAnimating = true;
            if (!node->isAmbient()) busySelfAnimating = true;
        }
        for (; i < children.size(); ++i) {
            visit(children[i], world, opacity, color, cascadeOpacity, cascadeColor, floats);
        }
    }
};

}  // namespace

void Director::buildDrawList(DrawList& out) {
    out.clear();
    Visitor v{out};
    if (mImpl->scene) {
        v.visit(mImpl->scene.get(), AffineTransform::identity(), 255, Color3B::white(), false,
                false);
    }
    mImpl->selfAnimatingOnScreen = v.selfAnimating;
    mImpl->busySelfAnimatingOnScreen = v.busySelfAnimating;
}

void Director::drawFrame() {
    if (!mAnimating) return;
    buildDrawList(mImpl->frameList);
    const Size design = getWinSize();
    FrameDamage& damage = mImpl->damage;
    // Runs without a renderer too: it keeps this frame as the one the next is compared with, and
    // getFrameDamage() reports its result.
    damage.update(mImpl->frameList, design);
    if (mRenderer) {
        if (damage.isFull()) {
            mRenderer->render(mImpl->frameList, design);
        } else if (!damage.rects().empty()) {
            mRenderer->renderDamaged(mImpl->frameList, design, damage.rects());
        }
    }
    gPictureChanged = false;
}

void Director::invalidateFrame() {
    mImpl->damage.invalidate();
    // The comparison sees only quads, not pixels, so a lost picture has to be announced to both
    // sides.
    if (mRenderer) mRenderer->pictureLost();
}

const FrameDamage& Director::getFrameDamage() const { return mImpl->damage; }

// --- input --------------------------------------------------------------------------------

void Director::touchBegan(Vec2 location) {
    mImpl->touch.touchBegan(mImpl->scene.get(), location);
    // The dispatcher has returned, so a button whose callback removed it or replaced its scene can
    // now be destroyed.
    releaseRemovedNodes();
}

void Director::touchMoved(Vec2 location) {
    mImpl->touch.touchMoved(location);
    releaseRemovedNodes();
}

void Director::touchEnded(Vec2 location) {
    mImpl->touch.touchEnded(location);
    releaseRemovedNodes();
}

void Director::touchCancelled() {
    mImpl->touch.touchCancelled();
    releaseRemovedNodes();
}

// --- services -----------------------------------------------------------------------------

ActionManager& Director::getActionManager() { return mImpl->actions; }
Scheduler& Director::getScheduler() { return mImpl->scheduler; }
TouchDispatcher& Director::getTouchDispatcher() { return mImpl->touch; }
FileUtils& Director::getFileUtils() { return mImpl->files; }
TextureCache& Director::getTextureCache() { return mImpl->textures; }
SpriteFrameCache& Director::getSpriteFrameCache() { return mImpl->frames; }
SettingsStore& Director::getSettings() { return *mImpl->settings; }
AudioPlayer& Director::getAudio() { return *mImpl->audio; }

void Director::setSettings(std::unique_ptr<SettingsStore> store) {
    // A null store brings back the in-memory one, so getSettings() has something to dereference.
    // References taken earlier die with the old store.
    mImpl->settings = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
}

void Director::setAudio(std::unique_ptr<AudioPlayer> audio) {
    mImpl->audio = audio ? std::move(audio) : std::make_unique<SilentAudioPlayer>();
}

void Director::setImageDecoder(std::unique_ptr<ImageDecoder> decoder) {
    mImageDecoder = std::move(decoder);
}

void Director::setFontRasteriser(std::unique_ptr<FontRasteriser> rasteriser) {
    mFontRasteriser = std::move(rasteriser);
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    mRenderer = std::move(renderer);
    mImpl->damage.invalidate();  // a new renderer holds no picture yet
}

unsigned Director::getLaunchSeed() const {
    if (mLaunchSeed) return *mLaunchSeed;
    // Read once and kept until reset(), so repeated calls agree even as the clock moves on.
    if (!mImpl->timeSeed) mImpl->timeSeed = unsigned(std::time(nullptr));
    return *mImpl->timeSeed;
}

// The scene goes first, while the managers and textures its nodes may use still exist. It is
// destroyed right here and not after the current event, so this must not be called from a callback
// of the scene's own nodes. Backends and the launch seed are dropped too, so a host installs them
// again afterwards.
void Director::reset() {
    if (std::unique_ptr<Scene> scene = std::move(mImpl->scene)) {
        scene->setRunningRecursive(false);
        scene->cleanupRecursive();
        deferRelease(std::move(scene));
    }
    releaseRemovedNodes();
    mImpl->actions.clear();
    mImpl->scheduler.clear();
    mImpl->touch.clear();
    mImpl->textures.removeAllTextures();
    mImpl->frames.removeAll();
    mImpl->files.setAssetRoot(".");
    mImpl->settings = std::make_unique<MemorySettingsStore>();
    mImpl->audio = std::make_unique<SilentAudioPlayer>();
    mImpl->timeSeed.reset();
    mImpl->selfAnimatingOnScreen = false;
    mImpl->busySelfAnimatingOnScreen = false;
    // These quads hold plain pointers to textures that the cache has just let go.
    mImpl->frameList.clear();
    mImpl->damage = FrameDamage();
    mView.reset();
    mImageDecoder.reset();
    mFontRasteriser.reset();
    mRenderer.reset();
    mLaunchSeed.reset();
    mInterval = 1.0 / 60.0;
    mClockSimulated = false;
    mTotalTime = 0;
    mAnimating = true;
    mEnded = false;
    mDisplayStats = false;
    mKeepScreenOn = false;
    gPictureChanged = true;
    resetLogOnce();
}

void Director::releaseRemovedNodes() {
    // Destroying a node can run code that removes more nodes; repeat until none is left.
    while (!mImpl->removed.empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        // Moved aside first: a destructor may call deferRelease(), which must append to the member
        // and not to the vector being cleared.
        batch.swap(mImpl->removed);
        batch.clear();
    }
}

void Director::deferRelease(std::unique_ptr<Node> node) {
    if (node) mImpl->removed.push_back(std::move(node));
}

}  // namespace engine
