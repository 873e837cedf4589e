/*
 * Forwards the game's requests to the bridge functions, handing std::string arguments on as C
 * text. Login, interstitial ads and the two rating calls first ask the host whether there is a
 * network; the other requests go straight to the bridge. No state is kept here, so each connection
 * check is a fresh call into the host.
 */
#include "platform/KvEngine.h"

#include "engine/Log.h"
#include "platform/KVSDKAdmob.h"
#include "platform/NativeBridge.h"

bool KvEngine::tryIsInternetConnection() { return tryIsInternetConnectionJNI(); }

void KvEngine::todoLoginWithFaceBook() {
    if (tryIsInternetConnection()) todoLoginWithFaceBookJNI();
}

// Goes through KVSDKAdmob and not through the bridge's showGoogleAdmobJNI, so changing that export
// does not affect this path.
void KvEngine::showGoogleAdmob() {
    if (tryIsInternetConnection()) KVSDKAdmob::getInstance().showInterstitialAds();
}

void KvEngine::moreGame() { moreGameJNI(); }

void KvEngine::tryShareFaceBook(int a, int b, int c) { tryShareFaceBookJNI(a, b, c); }

void KvEngine::processWhenAccBaned(const std::string& text) {
    processWhenAccBanedJNI(text.c_str());
}

// Offline the host is not asked, so false can also mean that there was no connection.
bool KvEngine::isRateAppSuccess() { return tryIsInternetConnection() && isRateAppSuccessJNI(); }

bool KvEngine::isEnableFaceBookSDK() { return isEnableFaceBookSDKJNI(); }

void KvEngine::tryRateApp() {
    if (tryIsInternetConnection()) tryRateAppJNI();
}

bool KvEngine::isAppInstalled(const std::string& text) { return isAppInstalledJNI(text.c_str()); }

void KvEngine::callbackInstallApp(const std::string& text) { callbackInstallAppJNI(text.c_str()); }

void KvEngine::processWhenAppUpdate(const std::string& text) {
    processWhenAppUpdateJNI(text.c_str());
}

void KvEngine::openURL(const std::string& text) { openURLJNI(text.c_str()); }

void KvEngine::processWhenReiceiverIDBanner(const std::string& text) {
    processWhenReiceiverIDBannerJNI(text.c_str());
}

void KvEngine::processWhenReiceiverIDInterstitial(const std::string& text) {
    engine::log("processWhenReiceiverIDInterstitial : %s", text.c_str());
    processWhenReiceiverIDInterstitialJNI(text.c_str());
}

std::string KvEngine::getEmailFaceBook() { return getEmailFaceBookJNI(); }

void KvEngine::showNetworkOfflineAlertDialog() { showNetworkOfflineAlertDialogJNI(); }

void KvEngine::displayMessage(const std::string& text) { displayMessageJNI(text.c_str()); }

bool KvEngine::isReceiverGiftDaySuccess() { return isReceiverGiftDaySuccessJNI(); }
