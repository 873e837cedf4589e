#pragma once

#include <string>

// Plain functions, exported with unmangled names, that call the static methods of the host
// application's service class. A host that provides no such method makes every call return
// its default: nothing, false, or the empty text.
extern "C" {
void todoLoginWithFaceBookJNI();
void googlePlusShareJNI();
void showGoogleAdmobJNI();
void moreGameJNI();
bool tryIsInternetConnectionJNI();
bool isEnableFaceBookSDKJNI();
void tryShareFaceBookJNI(int a, int b, int c);
bool isRateAppSuccessJNI();
void tryRateAppJNI();
void processWhenAccBanedJNI(const char* text);
void processWhenAppUpdateJNI(const char* text);
// A missing text counts as installed, so nothing is offered for installation by mistake.
bool isAppInstalledJNI(const char* text);
void callbackInstallAppJNI(const char* text);
void openURLJNI(const char* text);
void processWhenReiceiverIDBannerJNI(const char* text);
void processWhenReiceiverIDInterstitialJNI(const char* text);
void showNetworkOfflineAlertDialogJNI();
void displayMessageJNI(const char* text);
void no_sdk_shareIMGJNI(const char* text);
void no_sdk_shareLinkJNI(const char* text);
bool isReceiverGiftDaySuccessJNI();
}

// The platform's text, copied; the platform string is freed before returning. C++ linkage:
// a function returning std::string cannot have C linkage.
std::string getEmailFaceBookJNI();

// Where the host's service class is found.
inline constexpr const char* kShareEngineClass = "org/lumorra/solitaire/PXShareEngine";
