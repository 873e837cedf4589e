/*
 * Tests the bridge functions against an in-process registry that plays the platform side. A test
 * registers static methods under the share class by name and signature, calls the bridge or the
 * KvEngine facade above it, and checks which methods ran, what they were given and how their
 * results came back. The registry is one shared object, so the fixture clears it around each test
 * and checks that no string or class reference is left.
 */
#include "platform/NativeBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NativeRegistry.h"
#include "platform/KvEngine.h"

namespace {

using engine::NativeRegistry;
using engine::NativeString;
using engine::NativeValue;

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { NativeRegistry::getInstance().clear(); }
    // The counts are read before clear(), so that clearing cannot hide a leak.
    void TearDown() override {
        // Every call must release what it made.
        EXPECT_EQ(registry().liveStrings(), 0u);
        EXPECT_EQ(registry().liveClassRefs(), 0u);
        registry().clear();
    }
    static NativeRegistry& registry() { return NativeRegistry::getInstance(); }

    // Registers a method that records its call and returns `result`.
    void provide(const std::string& name, const std::string& signature, NativeValue result = {}) {
        // The handler outlives this call, so it holds its own copies of the name and result. It
        // also holds `this`, which is why TearDown must clear the registry before the fixture
        // goes. Registering the same name and signature again replaces the handler.
        registry().registerStaticMethod(
            kShareEngineClass, name, signature,
            [this, name, result](const std::vector<NativeValue>& args) {
                calls.push_back(name);
                lastArgs = args;
                // Platform strings die after the call: read now.
                lastTexts.clear();
                for (const auto& a : args)
                    if (auto s = std::get_if<NativeString>(&a))
                        lastTexts.push_back(registry().getStringUTFChars(*s));
                return result;
            });
    }
    // Counts text arguments only: after a call with an int and then a text, the text is number 0.
    // Throws when the last call had no such text.
    std::string textArg(size_t i) const { return lastTexts.at(i); }

    std::vector<std::string> calls;
    std::vector<NativeValue> lastArgs;
    std::vector<std::string> lastTexts;
};

// SetUp left the registry empty, so each lookup fails: void calls just return, the others give
// false or an empty string.
TEST_F(NativeBridgeTest, WithoutAHostEveryCallReturnsItsDefault) {
    todoLoginWithFaceBookJNI();
    tryRateAppJNI();
    openURLJNI("https://example.org");
    EXPECT_FALSE(tryIsInternetConnectionJNI());
    EXPECT_FALSE(isEnableFaceBookSDKJNI());
    EXPECT_FALSE(isRateAppSuccessJNI());
    EXPECT_FALSE(isReceiverGiftDaySuccessJNI());
    EXPECT_FALSE(isAppInstalledJNI("org.example"));
    EXPECT_EQ(getEmailFaceBookJNI(), "");
}

struct VoidCase {
    void (*call)();
    const char* method;
};

TEST_F(NativeBridgeTest, VoidFunctionsCallTheirMethodByNameAndSignature) {
    // The method is the function's name without its JNI ending, except in the last row, which
    // keeps it; so the names are spelled out.
    const VoidCase cases[] = {
        {todoLoginWithFaceBookJNI, "todoLoginWithFaceBook"},
        {googlePlusShareJNI, "googlePlusShare"},
        {showGoogleAdmobJNI, "showGoogleAdmob"},
        {moreGameJNI, "moreGame"},
        {tryRateAppJNI, "tryRateApp"},
        {showNetworkOfflineAlertDialogJNI, "showNetworkOfflineAlertDialogJNI"},
    };
    for (const auto& c : cases) {
        // Methods of earlier rows stay registered, so a call that reached one of them would show
        // here under the wrong name.
        calls.clear();
        provide(c.method, "()V");
        c.call();
        EXPECT_EQ(calls, std::vector<std::string>{c.method}) << c.method;
    }
}

struct TextCase {
    void (*call)(const char*);
    const char* method;
};

TEST_F(NativeBridgeTest, TextFunctionsPassTheirTextAndSkipAMissingOne) {
    const TextCase cases[] = {
        {processWhenAccBanedJNI, "processWhenAccBaned"},
        {processWhenAppUpdateJNI, "processWhenAppUpdate"},
        {callbackInstallAppJNI, "callbackInstallApp"},
        {openURLJNI, "openURL"},
        {processWhenReiceiverIDBannerJNI, "processWhenReiceiverIDBanner"},
        {processWhenReiceiverIDInterstitialJNI, "processWhenReiceiverIDInterstitial"},
        {displayMessageJNI, "displayMessage"},
        {no_sdk_shareIMGJNI, "no_sdk_shareIMG"},
        {no_sdk_shareLinkJNI, "no_sdk_shareLink"},
    };
    for (const auto& c : cases) {
        calls.clear();
        // Registered directly and not through provide(), so that the text is compared inside the
        // call, while the platform string is alive. The é takes two bytes in UTF-8, which shows
        // whether text beyond ASCII comes through whole.
        registry().registerStaticMethod(
            kShareEngineClass, c.method, "(Ljava/lang/String;)V",
            [&](const std::vector<NativeValue>& args) {
                calls.push_back(c.method);
                EXPECT_EQ(args.size(), 1u);
                EXPECT_EQ(registry().getStringUTFChars(std::get<NativeString>(args.at(0))),
                          "héllo");
                return NativeValue{};
            });
        c.call("héllo");
        // Must not reach the platform: a second entry in calls would fail the check below.
        c.call(nullptr);
        EXPECT_EQ(calls, std::vector<std::string>{c.method}) << c.method;
    }
}

struct BoolCase {
    bool (*call)();
    const char* method;
};

TEST_F(NativeBridgeTest, BooleanResultsAreTrueForAnyNonZeroValue) {
    const BoolCase cases[] = {
        {tryIsInternetConnectionJNI, "tryIsInternetConnection"},
        {isEnableFaceBookSDKJNI, "isEnableFaceBookSDK"},
        {isRateAppSuccessJNI, "isRateAppSuccess"},
        {isReceiverGiftDaySuccessJNI, "isReceiverGiftDaySuccess"},
    };
    for (const auto& c : cases) {
        // 7 and not 1, since a bridge that compared the result with 1 would report false here.
        provide(c.method, "()Z", 7);
        EXPECT_TRUE(c.call()) << c.method;
        provide(c.method, "()Z", false);
        EXPECT_FALSE(c.call()) << c.method;
    }
}

// The name matches and the handler would return true, but the bridge looks for "()Z". It gets the
// default false and the handler never runs.
TEST_F(NativeBridgeTest, AWrongSignatureIsNotFound) {
    provide("tryIsInternetConnection", "()V", true);
    EXPECT_FALSE(tryIsInternetConnectionJNI());
    EXPECT_TRUE(calls.empty());
}

// Three different numbers, so that any swap shows.
TEST_F(NativeBridgeTest, ShareFaceBookPassesItsThreeIntsInOrder) {
    provide("tryShareFaceBook", "(III)V");
    tryShareFaceBookJNI(1, 2, 3);
    ASSERT_EQ(lastArgs.size(), 3u);
    EXPECT_EQ(std::get<int>(lastArgs[0]), 1);
    EXPECT_EQ(std::get<int>(lastArgs[1]), 2);
    EXPECT_EQ(std::get<int>(lastArgs[2]), 3);
}

// A null text gives true although this host would answer false, and although a lookup that fails
// gives false. A real text is asked about, and the host's false comes through.
TEST_F(NativeBridgeTest, IsAppInstalledWithAMissingTextIsTrueWithoutAsking) {
    provide("isAppInstalled", "(Ljava/lang/String;)Z", false);
    EXPECT_TRUE(isAppInstalledJNI(nullptr));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(isAppInstalledJNI("org.example"));
    EXPECT_EQ(textArg(0), "org.example");
}

// The handler makes the string and hands it over, so releasing it is the bridge's task once the
// text is copied.
TEST_F(NativeBridgeTest, EmailTextIsCopiedAndThePlatformStringFreed) {
    registry().registerStaticMethod(
        kShareEngineClass, "getEmailFaceBook", "()Ljava/lang/String;",
        [](const std::vector<NativeValue>&) {
            return NativeValue{NativeRegistry::getInstance().newStringUTF("a@b.org")};
        });
    EXPECT_EQ(getEmailFaceBookJNI(), "a@b.org");
    // TearDown checks that no platform string is left.
}

TEST_F(NativeBridgeTest, FacadeAsksForTheNetworkFirst) {
    bool online = false;
    // Captures `online` by reference, so the later assignment changes the answer without
    // registering again. It leaves no entry in calls, which therefore lists only the methods
    // behind the network check.
    registry().registerStaticMethod(
        kShareEngineClass, "tryIsInternetConnection", "()Z",
        [&](const std::vector<NativeValue>&) { return NativeValue{online}; });
    provide("tryRateApp", "()V");
    provide("todoLoginWithFaceBook", "()V");
    provide("isRateAppSuccess", "()Z", true);
    provide("showGoogleAdmob", "()V");

    KvEngine::tryRateApp();
    KvEngine::todoLoginWithFaceBook();
    KvEngine::showGoogleAdmob();
    // False although the host would say true: offline, the facade does not ask it.
    EXPECT_FALSE(KvEngine::isRateAppSuccess());
    EXPECT_TRUE(calls.empty());

    online = true;
    KvEngine::tryRateApp();
    KvEngine::todoLoginWithFaceBook();
    KvEngine::showGoogleAdmob();  // reaches the ads driver, never the platform method
    EXPECT_TRUE(KvEngine::isRateAppSuccess());
    EXPECT_EQ(calls, (std::vector<std::string>{"tryRateApp", "todoLoginWithFaceBook",
                                               "isRateAppSuccess"}));
}

TEST_F(NativeBridgeTest, FacadeForwardsTextsAndResults) {
    provide("openURL", "(Ljava/lang/String;)V");
    // No network method is registered here, so the connection check would give false; openURL goes
    // through all the same. The space must arrive unescaped.
    KvEngine::openURL("https://example.org/a b");
    EXPECT_EQ(textArg(0), "https://example.org/a b");
    EXPECT_EQ(KvEngine::getEmailFaceBook(), "");
}

}  // namespace
