#pragma once

#include <cstddef>
#include <vector>

#include "app/Singleton.h"

// Short sound effects by number (0 click, 1 game over, 2 win, 3 button, 4 coins, 5 fail,
// 6 rotation, 7 next).
class Sound : public Singleton<Sound> {
public:
    void startSound(int id);
    void preLoadSound() {}
    virtual bool getSoundOff() const { return mSoundOff; }
    virtual void setSoundOff(bool off) { mSoundOff = off; }

    // Ids started since the last call (the script mode's dump reports them), at most the
    // newest 1024.
    std::vector<int> takeStartedIds();

private:
    friend class Singleton<Sound>;
    Sound() = default;
    bool mSoundOff = false;
    static constexpr size_t kKeptIds = 1024;
    std::vector<int> mStarted;
};
