#pragma once

#include <nlohmann/json_fwd.hpp>

// Help a game scene can be given beside play (the solver's Finish button and its notice when
// no winning line is left). The frame tells it when the table may have changed and when a
// touch begins; what it looks at and shows is its own business.
class TableAssistant {
public:
    virtual ~TableAssistant() = default;
    // The table may have changed by a move or an undo.
    virtual void tableChanged() = 0;
    // A new table: a new deal, or a game read back from the store.
    virtual void tableReplaced() = 0;
    // A finger came down on the table. True when that stopped something the assistant was
    // doing with the table (the touch then plays no card).
    virtual bool touchBegan() = 0;
    // What the script mode's dump reports of it.
    virtual void describe(nlohmann::json& out) const = 0;
};
