/*
 * Scrambles and restores bytes with a repeating key. encode and decode share transform and differ
 * only in the mixing function, readKey undoing writeKey step by step in reverse.
 */
#include "platform/KVEncryptFile.h"

#include "engine/Log.h"

KVEncryptFile* KVEncryptFile::sInstance = nullptr;

KVEncryptFile* KVEncryptFile::getInstance() {
    if (!sInstance) sInstance = new KVEncryptFile();
    return sInstance;
}

void KVEncryptFile::destroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

char KVEncryptFile::writeKey(char keyByte, char dataByte) {
    // Sums wrap at 256. With key byte 0x41, data 0x10 becomes 0x6B and then 0x2A; readKey turns
    // 0x2A into 0x6B and back into 0x10.
    return char(uint8_t(uint8_t(dataByte) + kMixAddend) ^ uint8_t(keyByte));
}

char KVEncryptFile::readKey(char keyByte, char dataByte) {
    return char(uint8_t((uint8_t(dataByte) ^ uint8_t(keyByte)) - kMixAddend));
}

std::vector<char> KVEncryptFile::stringToVecChar(const std::string& text) {
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    return bytes;
}

std::string KVEncryptFile::vecCharToString(const std::vector<char>& bytes) {
    // Keeps a terminating zero that stringToVecChar added, so "abc" comes back four characters
    // long.
    return std::string(bytes.begin(), bytes.end());
}

std::vector<char> KVEncryptFile::encode(const std::string& key,
                                        const std::vector<char>& bytes) const {
    return transform(key, bytes, &writeKey);
}

std::vector<char> KVEncryptFile::decode(const std::string& key,
                                        const std::vector<char>& bytes) const {
    return transform(key, bytes, &readKey);
}

std::vector<char> KVEncryptFile::transform(const std::string& key, const std::vector<char>& bytes,
                                           Mixer mix) const {
    if (key.empty()) {
        engine::log("KVEncryptFile: refused an empty key");
        return {};
    }
    // Only the key's own bytes are used, not the terminating zero.
    const std::vector<char> keyBytes = stringToVecChar(key);
    const size_t keyLength = key.size();
    std::vector<char> out = bytes;
    // Writing i + 1 < size avoids underflow on empty input. Five bytes under a three-byte key mix
    // positions 1, 2, 3 with key bytes 1, 2, 0.
    for (size_t i = 1; i + 1 < out.size(); ++i) out[i] = mix(keyBytes[i % keyLength], bytes[i]);
    return out;
}
