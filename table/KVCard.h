#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Sprite;
}

// The playing card shared by every game: a node with a face and a back picture, its
// identity, where it belongs on the table and the few animations the games use.
class KVCard : public engine::Node {
public:
    enum CARD_STATE {
        STATE_NONE = 0,
        STATE_STOCK = 1,
        STATE_WASTE = 2,  // FreeCell: a free cell
        STATE_COLUMN_CLOSED = 3,
        STATE_COLUMN_OPEN = 4,
        STATE_FOUNDATION = 5,
    };

    static std::unique_ptr<KVCard> create();
    bool init() override;

    // Identity. Indices outside 1..52 (or before the card is built) change nothing.
    void setIndex(int index);
    void setIndexHidden(int index);
    void setIndex(const std::string& index);
    void setIndexHidden(const std::string& index);
    void set(int rank, int suit);
    void setServerIndex(int index);
    bool IsOpen() const { return mOpen; }
    // The face picture is "cards_new/poker%d.png" for the classic deck, the same name in
    // another folder for the other looks the player may choose (Preferences::facePicture).
    // Shows the face in the look chosen now. Only the picture changes: the card's place,
    // pile, visibility, tint and any flight or flip running on it go on as they were.
    void refreshFace();

    // Face and back without animation.
    void show();
    void hiden();
    void ennableShadown(bool on);

    // Geometry for hit-tests, in world coordinates.
    engine::Size getKVContentSize() const;
    engine::Rect getBoundingBox() const override;
    engine::Vec2 getKVWorldPos() const;
    // The card's box where it rests: at its home position, in world coordinates. For a card
    // at rest it is getBoundingBox(); for a card on its way it is the box at its destination.
    engine::Rect getHomeBoundingBox() const;
    // Whether a touch at `point` (world coordinates) is on the card. Touches act on cards
    // where they rest: a card still flying to a new place answers there and not where it
    // is drawn, so a quick second tap means what the player sees the table become.
    bool hitTest(engine::Vec2 point) const { return getHomeBoundingBox().containsPoint(point); }

    // Animations (each stops the card's running actions first, except the flips).
    void runEffectFlipCard();
    void resetFlipCArd();
    void reset();
    void runEffectMoveCards(engine::Vec2 from, engine::Vec2 to);
    void runEffectdistributeForMe(engine::Vec2 from, engine::Vec2 to, float delay, float duration);
    void runEffectRestoreCardForMe(float duration);
    void runEffectMoveCardsWithCallBackZorder(engine::Vec2 from, engine::Vec2 to, int z);
    void runEffectMoveCardsWithCallBackZorderAndDelayTime(engine::Vec2 from, engine::Vec2 to, int z,
                                                          float delay);

    // A new home in the same pile (its column closing up or opening out): a resting card
    // glides there, a card on its way flies on to the new home and lands as it would have;
    // with `animate` false the card is put there at once.
    void moveHome(engine::Vec2 pos, bool animate);

    virtual engine::Vec2 getKVDefautlPos() const { return mHomePos; }
    virtual void setKVDefautlPos(engine::Vec2 pos) { mHomePos = pos; }
    virtual int getKVDefautlZOrder() const { return mHomeZ; }
    virtual void setKVDefautlZOrder(int z) { mHomeZ = z; }
    virtual int getIndex() const { return mIndex; }
    virtual int getNumCard() const { return mRank; }
    virtual void setNumCard(int rank) { mRank = rank; }
    virtual int getKindCard() const { return mSuit; }
    virtual void setKindCard(int suit) { mSuit = suit; }
    virtual const std::string& getNameCard() const { return mName; }
    virtual CARD_STATE getCARD_STATE() const { return mState; }
    virtual void setCARD_STATE(CARD_STATE state) { mState = state; }
    virtual int getCOL() const { return mCol; }
    virtual void setCOL(int col) { mCol = col; }
    virtual bool getEnableShadown() const { return mDimmed; }
    virtual float getDefaultScale() const { return mDefaultScale; }
    virtual void setDefaultScale(float scale) { mDefaultScale = scale; }

    engine::Sprite* getFacePicture() const { return mFace; }
    engine::Sprite* getBackPicture() const { return mBack; }

private:
    // The picture and identity for `index`, showing the face when `open`.
    void applyIndex(int index, bool open);
    // Ends a flip still running on the pictures and shows both flat again.
    void stopFlip();
    // Lifts the card to the flight z-order, flies it after `delay` and lands it at `z`.
    void runFlight(engine::Vec2 from, engine::Vec2 to, int z, float delay, double duration);

    bool mOpen = false;
    engine::Sprite* mFace = nullptr;
    engine::Sprite* mBack = nullptr;
    engine::Vec2 mHomePos;
    int mHomeZ = 0;
    int mIndex = 0;
    int mRank = 0;
    int mSuit = 0;
    std::string mName;
    CARD_STATE mState = STATE_NONE;
    int mCol = -1;
    bool mDimmed = false;
    float mDefaultScale = 0.85f;
};
