#pragma once

#include <string>

// The game's door to the host application's services. Operations that need the network ask
// first and do nothing offline.
class KvEngine {
public:
    static bool tryIsInternetConnection();
    static void todoLoginWithFaceBook();
    static void showGoogleAdmob();
    static void moreGame();
    static void tryShareFaceBook(int a, int b, int c);
    static void processWhenAccBaned(const std::string& text);
    static bool isRateAppSuccess();
    static bool isEnableFaceBookSDK();
    static void tryRateApp();
    static bool isAppInstalled(const std::string& text);
    static void callbackInstallApp(const std::string& text);
    static void processWhenAppUpdate(const std::string& text);
    static void openURL(const std::string& text);
    static void processWhenReiceiverIDBanner(const std::string& text);
    static void processWhenReiceiverIDInterstitial(const std::string& text);
    static std::string getEmailFaceBook();
    static void showNetworkOfflineAlertDialog();
    static void displayMessage(const std::string& text);
    static bool isReceiverGiftDaySuccess();

    // Kept for callers of the service class; this build offers none of them.
    static void sdkCaptureAndShare() {}
    static void sdkShareLink() {}
    static void sdkInvite() {}
    static void sdkUpdate() {}
    static void getMyInfo() {}
    static void googlePlusShare() {}
    static void no_sdk_shareIMG(const std::string&) {}
    static void no_sdk_shareLink(const std::string&) {}
};
