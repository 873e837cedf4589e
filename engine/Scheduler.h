#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-target repeating timers and per-frame update() calls. Like the action manager it is
// safe against scheduling and unscheduling from inside a callback; timers scheduled during a
// frame first count in the next one.
class Scheduler {
public:
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                  float interval);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool hasUpdates() const;
    // Whether a node that is not ambient (see Node::setAmbient) gets per-frame updates.
    bool hasNonAmbientUpdates() const;

    void update(double dt);
    void clear();

    // Seconds until the next timer fires (infinity when none is scheduled).
    double timeUntilNextTimer() const;

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        double interval;
        double elapsed;
        bool alive;
    };
    struct Updater {
        Node* target;
        bool alive;
    };
    void sweep();

    std::vector<Timer> mTimers;
    std::vector<Updater> mUpdaters;
    int mLock = 0;
    bool mNeedsSweep = false;
};

}  // namespace engine
