/*
 * Maps class, method and signature to a callable and counts the platform objects handed out on the
 * way. A caller looks a method up, passes the result to callStaticMethod, and then releases the
 * class reference and any strings it made. Strings and class references draw their ids from one
 * counter that clear() does not reset, so an old id never matches a newer object.
 */
#include "engine/NativeRegistry.h"

namespace engine {

NativeRegistry& NativeRegistry::getInstance() {
    static NativeRegistry registry;
    return registry;
}

void NativeRegistry::registerStaticMethod(const std::string& className, const std::string& method,
                                          const std::string& signature, Method fn) {
    Key key{className, method, signature};
    auto found = mMethodIds.find(key);
    if (found != mMethodIds.end()) {
        // Registering the same triple again swaps the function in place, so method ids already
        // handed out stay valid and reach the new one.
        mMethods[size_t(found->second)] = std::move(fn);
        return;
    }
    // The id is the index the function is about to get, so it must be taken before push_back: the
    // first method gets 0, the next 1.
    mMethodIds.emplace(key, int(mMethods.size()));
    mMethods.push_back(std::move(fn));
}

void NativeRegistry::clear() {
    mMethodIds.clear();
    mMethods.clear();
    mStrings.clear();
    mClassRefs.clear();
}

std::optional<NativeMethodInfo> NativeRegistry::getStaticMethodInfo(const std::string& className,
                                                                    const std::string& method,
                                                                    const std::string& signature) {
    auto found = mMethodIds.find(Key{className, method, signature});
    if (found == mMethodIds.end()) return std::nullopt;
    // Every successful lookup makes a new reference, even for the same class, and each needs its
    // own release. A failed lookup makes none.
    NativeClassRef ref{mNextId++};
    mClassRefs.emplace(ref.id, className);
    return NativeMethodInfo{ref, found->second};
}

NativeValue NativeRegistry::callStaticMethod(const NativeMethodInfo& info,
                                             const std::vector<NativeValue>& args) {
    if (info.methodId < 0 || size_t(info.methodId) >= mMethods.size()) return {};
    // A copy: the method may register or clear methods while it runs.
    Method fn = mMethods[size_t(info.methodId)];
    return fn ? fn(args) : NativeValue{};
}

void NativeRegistry::deleteLocalRef(NativeClassRef ref) { mClassRefs.erase(ref.id); }

NativeString NativeRegistry::newStringUTF(const std::string& text) {
    NativeString s{mNextId++};
    mStrings.emplace(s.id, text);
    return s;
}

std::string NativeRegistry::getStringUTFChars(NativeString s) const {
    auto found = mStrings.find(s.id);
    return found == mStrings.end() ? std::string() : found->second;
}

void NativeRegistry::deleteLocalRef(NativeString s) { mStrings.erase(s.id); }

}  // namespace engine
