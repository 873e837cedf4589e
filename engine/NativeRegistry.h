#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// Stand-in for the platform's native interface: a host may provide static methods by class,
// method name and signature. Texts cross the boundary as platform strings that are made
// and freed explicitly, and class lookups hand out references that must be released, so
// callers can be checked for leaks exactly as on the phone.
struct NativeString {
    int id = 0;
};
struct NativeClassRef {
    int id = 0;
};

using NativeValue = std::variant<std::monostate, bool, int, NativeString>;

struct NativeMethodInfo {
    NativeClassRef classRef;
    int methodId = 0;
};

class NativeRegistry {
public:
    using Method = std::function<NativeValue(const std::vector<NativeValue>& args)>;

    static NativeRegistry& getInstance();

    void registerStaticMethod(const std::string& className, const std::string& method,
                              const std::string& signature, Method fn);
    // Forgets every method, string and reference (hosts and tests between sessions).
    void clear();

    // Finds a static method; on success the caller owns info.classRef and releases it.
    std::optional<NativeMethodInfo> getStaticMethodInfo(const std::string& className,
                                                        const std::string& method,
                                                        const std::string& signature);
    NativeValue callStaticMethod(const NativeMethodInfo& info,
                                 const std::vector<NativeValue>& args);
    void deleteLocalRef(NativeClassRef ref);

    NativeString newStringUTF(const std::string& text);
    std::string getStringUTFChars(NativeString s) const;
    void deleteLocalRef(NativeString s);

    // Platform objects currently alive; zero after every well-behaved call.
    size_t liveStrings() const { return mStrings.size(); }
    size_t liveClassRefs() const { return mClassRefs.size(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, int> mMethodIds;
    std::vector<Method> mMethods;
    std::map<int, std::string> mStrings;
    std::map<int, std::string> mClassRefs;
    int mNextId = 1;
};

}  // namespace engine
