/*
 * Turns plain C-style calls into static method calls on the host's service class. Each exported
 * function names a method and its signature, and callShareEngine looks the method up, makes the
 * call and releases the references created for it. The small helpers above the exports cover the
 * common shapes: no result, one text argument, or a yes/no answer. An absent method comes back as
 * an empty optional, which the exports turn into doing nothing, false or an empty text.
 */
#include "platform/NativeBridge.h"

#include <vector>

#include "engine/NativeRegistry.h"

namespace {

using engine::NativeRegistry;
using engine::NativeString;
using engine::NativeValue;

// One call through the native interface: look the method up, pass the arguments (texts as
// platform strings made for the call), release everything made on the way. Returns nothing
// when the method does not exist.
std::optional<NativeValue> callShareEngine(const char* method, const char* signature,
                                           std::vector<NativeValue> args = {},
                                           const char* text = nullptr) {
    auto& registry = NativeRegistry::getInstance();
    auto info = registry.getStaticMethodInfo(kShareEngineClass, method, signature);
    // Leaving here needs no clean-up, because the platform string is made only after the lookup
    // succeeds.
    if (!info) return std::nullopt;
    std::optional<NativeString> platformText;
    if (text) {
        platformText = registry.newStringUTF(text);
        args.push_back(*platformText);
    }
    NativeValue result = registry.callStaticMethod(*info, args);
    // Local references otherwise stay alive until control returns to the platform, so a long
    // native loop could pile them up. A reference held by the result itself is left to the caller.
    if (platformText) registry.deleteLocalRef(*platformText);
    registry.deleteLocalRef(info->classRef);
    return result;
}

void callVoid(const char* method, const char* signature) { callShareEngine(method, signature); }

// A missing text means there is nothing to send: the platform is not asked at all.
void callVoidWithText(const char* method, const char* text) {
    if (!text) return;
    callShareEngine(method, "(Ljava/lang/String;)V", {}, text);
}

// Accepts the answer as a bool or as an int, where any value but 0 counts as true. An absent
// method or a result of another type reads as false.
bool asBool(const std::optional<NativeValue>& result) {
    if (!result) return false;
    if (auto b = std::get_if<bool>(&*result)) return *b;
    if (auto i = std::get_if<int>(&*result)) return *i != 0;
    return false;
}

bool callBool(const char* method) { return asBool(callShareEngine(method, "()Z")); }

}  // namespace

extern "C" {

// Methods are found by the exact name and signature given as text. A mismatch with the host class
// does not fail the build; it only shows as a call that has no effect or returns the default.
void todoLoginWithFaceBookJNI() { callVoid("todoLoginWithFaceBook", "()V"); }
void googlePlusShareJNI() { callVoid("googlePlusShare", "()V"); }
void showGoogleAdmobJNI() { callVoid("showGoogleAdmob", "()V"); }
void moreGameJNI() { callVoid("moreGame", "()V"); }
bool tryIsInternetConnectionJNI() { return callBool("tryIsInternetConnection"); }
bool isEnableFaceBookSDKJNI() { return callBool("isEnableFaceBookSDK"); }
void tryShareFaceBookJNI(int a, int b, int c) {
    callShareEngine("tryShareFaceBook", "(III)V", {a, b, c});
}
bool isRateAppSuccessJNI() { return callBool("isRateAppSuccess"); }
void tryRateAppJNI() { callVoid("tryRateApp", "()V"); }
void processWhenAccBanedJNI(const char* text) { callVoidWithText("processWhenAccBaned", text); }
void processWhenAppUpdateJNI(const char* text) { callVoidWithText("processWhenAppUpdate", text); }
bool isAppInstalledJNI(const char* text) {
    // The two defaults differ: a null text gives true without a call, while a method the host
    // lacks gives false through asBool.
    if (!text) return true;
    return asBool(callShareEngine("isAppInstalled", "(Ljava/lang/String;)Z", {}, text));
}
void callbackInstallAppJNI(const char* text) { callVoidWithText("callbackInstallApp", text); }
void openURLJNI(const char* text) { callVoidWithText("openURL", text); }
void processWhenReiceiverIDBannerJNI(const char* text) {
    callVoidWithText("processWhenReiceiverIDBanner", text);
}
void processWhenReiceiverIDInterstitialJNI(const char* text) {
    callVoidWithText("processWhenReiceiverIDInterstitial", text);
}
void showNetworkOfflineAlertDialogJNI() { callVoid("showNetworkOfflineAlertDialogJNI", "()V"); }
void displayMessageJNI(const char* text) { callVoidWithText("displayMessage", text); }
void no_sdk_shareIMGJNI(const char* text) { callVoidWithText("no_sdk_shareIMG", text); }
void no_sdk_shareLinkJNI(const char* text) { callVoidWithText("no_sdk_shareLink", text); }
bool isReceiverGiftDaySuccessJNI() { return callBool("isReceiverGiftDaySuccess"); }

}  // extern "C"

std::string getEmailFaceBookJNI() {
    auto& registry = NativeRegistry::getInstance();
    auto result = callShareEngine("getEmailFaceBook", "()Ljava/lang/String;");
    if (!result) return {};
    auto platformText = std::get_if<NativeString>(&*result);
    // A result that is not a string is treated like an absent method.
    if (!platformText) return {};
    // The characters must be copied out before the reference is deleted on the next line.
    std::string text = registry.getStringUTFChars(*platformText);
    registry.deleteLocalRef(*platformText);
    return text;
}
