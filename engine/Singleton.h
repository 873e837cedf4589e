#pragma once

// Process-wide services (Common, Sound, the ads and rating drivers) derive from this and are
// reached through getInstance(). The instance is built on first use and lives until the
// process ends; onCreate() runs once, on the first getInstance() call of each type.
template <class T>
class Singleton {
public:
    static T& getInstance() {
        static T instance;
        static bool firstRun = true;
        if (firstRun) {
            firstRun = false;
            instance.onCreate();
        }
        return instance;
    }

    virtual void onCreate() {}

protected:
    Singleton() = default;
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};
