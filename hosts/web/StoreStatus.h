#pragma once

#include <string>

// How the settings store came up, for the page's test hook.
struct StoreStatus {
    bool kept = false;     // the game is kept in the browser's storage
    std::string setAside;  // prefix of a damaged database's keys, set aside at start
    std::string error;     // why nothing is kept
};

StoreStatus& storeStatus();
