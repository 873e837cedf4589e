/*
 * Checks the byte scrambler from outside: encode keeps the length and the first and last byte and
 * mixes the bytes between them with the key, and decode with the same key gives the input back.
 * One parameterised test makes the round trip over several lengths and keys; the others pin the
 * mixing formula, wrong and empty keys, the string helpers and the life of the shared instance.
 */
#include "platform/KVEncryptFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 37 is odd, so any 256 bytes in a row take every value once, zero and those above 127 included.
// Byte 0 is 11, byte 1 is 48, and byte 7 wraps from 270 to 14.
std::vector<char> sampleBytes(size_t n) {
    std::vector<char> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = char((i * 37 + 11) & 0xff);
    return bytes;
}

struct RoundTripCase {
    size_t length;
    std::string key;
};

class ScramblerRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ScramblerRoundTrip, DecodeRestoresAndEndsStayUnchanged) {
    const auto& c = GetParam();
    auto* scrambler = KVEncryptFile::getInstance();
    const auto input = sampleBytes(c.length);
    const auto scrambled = scrambler->encode(c.key, input);
    ASSERT_EQ(scrambled.size(), input.size());
    EXPECT_EQ(scrambler->decode(c.key, scrambled), input);
    if (!input.empty()) {
        EXPECT_EQ(scrambled.front(), input.front());
        EXPECT_EQ(scrambled.back(), input.back());
    }
    if (input.size() <= 2) {
        EXPECT_EQ(scrambled, input);
    }
}

// Lengths around the key length L = 3 ("k3y") and the edges 0, 1, 2.
INSTANTIATE_TEST_SUITE_P(Lengths, ScramblerRoundTrip,
                         ::testing::Values(RoundTripCase{0, "k3y"}, RoundTripCase{1, "k3y"},
                                           RoundTripCase{2, "k3y"}, RoundTripCase{3, "k3y"},
                                           RoundTripCase{4, "k3y"}, RoundTripCase{1000, "k3y"},
                                           RoundTripCase{1000, "a"},
                                           RoundTripCase{1000, std::string("\xff\x00z", 3)}));

TEST(KVEncryptFile, MiddleBytesAreMixedWithKeyByteIModL) {
    const std::string key = "AB";
    const std::vector<char> input = {'x', 'y', 'z', 'w'};
    const auto out = KVEncryptFile::getInstance()->encode(key, input);
    // Byte 1 uses key byte 1 % 2 = 'B', byte 2 uses key byte 0 = 'A'.
    EXPECT_EQ(out[1], KVEncryptFile::writeKey('B', 'y'));
    EXPECT_EQ(out[2], KVEncryptFile::writeKey('A', 'z'));
    EXPECT_EQ(uint8_t(out[1]), uint8_t((uint8_t('y') + KVEncryptFile::kMixAddend) ^ uint8_t('B')));
}

TEST(KVEncryptFile, DifferentKeyDoesNotRestoreTheMiddle) {
    auto* scrambler = KVEncryptFile::getInstance();
    const auto input = sampleBytes(64);
    const auto scrambled = scrambler->encode("right", input);
    const auto wrong = scrambler->decode("wrong", scrambled);
    EXPECT_EQ(wrong.front(), input.front());
    EXPECT_EQ(wrong.back(), input.back());
    // The two keys differ in each of their five places, so all 62 middle bytes meet a different
    // key byte.
    EXPECT_NE(std::vector<char>(wrong.begin() + 1, wrong.end() - 1),
              std::vector<char>(input.begin() + 1, input.end() - 1));
}

// The key position i % L has no value when L is 0. Empty input gives an empty result too, so the
// result alone does not tell a refusal.
TEST(KVEncryptFile, EmptyKeyIsRefusedWithEmptyResult) {
    auto* scrambler = KVEncryptFile::getInstance();
    EXPECT_TRUE(scrambler->encode("", sampleBytes(10)).empty());
    EXPECT_TRUE(scrambler->decode("", sampleBytes(10)).empty());
}

// The added zero does not count in L: with the key "AB" above, byte 2 uses 'A', not the zero.
TEST(KVEncryptFile, KeyBytesAreFollowedByAZero) {
    EXPECT_EQ(KVEncryptFile::stringToVecChar("ab"), (std::vector<char>{'a', 'b', '\0'}));
    EXPECT_EQ(KVEncryptFile::vecCharToString({'a', '\0', 'b'}), std::string("a\0b", 3));
}

TEST(KVEncryptFile, InstanceCanBeDestroyedWithoutUseAndRecreated) {
    KVEncryptFile::destroyInstance();
    KVEncryptFile::destroyInstance();  // nothing to destroy: harmless
    auto* first = KVEncryptFile::getInstance();
    EXPECT_EQ(first, KVEncryptFile::getInstance());
    KVEncryptFile::destroyInstance();
    // Only non-null is asked: the new instance may get the freed one's address, so comparing it
    // with `first` would prove nothing.
    EXPECT_NE(KVEncryptFile::getInstance(), nullptr);
    KVEncryptFile::destroyInstance();
}

}  // namespace
