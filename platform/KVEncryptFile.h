#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Scrambles bytes with a caller's key and back. The first and last bytes stay as they are;
// byte i of the middle is mixed with key byte i mod L.
class KVEncryptFile {
public:
    static KVEncryptFile* getInstance();
    static void destroyInstance();

    // An empty key is refused: the result is empty and the refusal is logged.
    std::vector<char> encode(const std::string& key, const std::vector<char>& bytes) const;
    std::vector<char> decode(const std::string& key, const std::vector<char>& bytes) const;

    static char writeKey(char keyByte, char dataByte);
    static char readKey(char keyByte, char dataByte);

    static std::vector<char> stringToVecChar(const std::string& text);
    static std::string vecCharToString(const std::vector<char>& bytes);

    // The fixed addend mixed into every scrambled byte.
    static constexpr uint8_t kMixAddend = 0x5B;

private:
    using Mixer = char (*)(char, char);
    std::vector<char> transform(const std::string& key, const std::vector<char>& bytes,
                                Mixer mix) const;
    static KVEncryptFile* sInstance;
};
