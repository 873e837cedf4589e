#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Synthesised mono samples (-1..1) of one effect, by file stem ("_click", "_win", ...).
// Empty for an unknown name.
std::vector<float> synthesiseEffect(const std::string& name);
// Every effect the game plays, in its sound-table order.
const std::vector<std::string>& effectNames();

// Encodes mono 44.1 kHz samples as a constant-bit-rate MP3 without tags, so the same
// samples always give the same bytes.
bool writeMp3(const std::vector<float>& samples, const std::string& path);

}  // namespace assetgen
