#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every node's actions once per frame. Actions and targets may be added or stopped from
// inside any action's own step (a call-back that stops its node's actions, removes its node
// or starts new actions): stopped actions are only destroyed once no step is running, and
// actions added during a frame are first stepped in the next one.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target and keeps it until it finishes or is stopped.
    Action* addAction(std::unique_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    // Forgets the target's actions without stopping them (the target is being destroyed).
    void dropAllActionsFromTarget(Node* target);
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void update(double dt);
    // Drops every action without stopping it (engine reset).
    void clear();

    // Smallest idle time of the running actions (0 if one may change the picture now,
    // infinity when none runs).
    double idleTime() const;
    // True when every action that may change the picture now is ambient, or runs on an
    // ambient node.
    bool onlyAmbientMoving() const;

private:
    struct Entry {
        Node* target;
        std::unique_ptr<Action> action;
        bool alive;
    };
    void stopEntry(size_t index);
    void sweep();

    std::vector<Entry> mEntries;
    int mLock = 0;
    int mAmbientSteps = 0;  // > 0 while an ambient action is being stepped  // > 0 while user code
                            // may be running on our entries
    bool mNeedsSweep = false;
};

}  // namespace engine
