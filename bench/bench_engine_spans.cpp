// The software renderer's loop for turned cards: one 108 x 150 card face (transparent
// rounded corners, opaque inside) drawn turned and enlarged onto a 1080 x 1920 frame, as a
// celebration draws a hundred of them a frame. Reported per covered pixel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/backends/pixman/QuadSpans.h"

namespace {

using namespace engine;

void turnedCard(benchmark::State& state, uint32_t tint, uint8_t alpha) {
    constexpr int kW = 108, kH = 150, kFrameW = 1080, kFrameH = 1920;
    std::vector<uint32_t> card(size_t(kW) * kH, 0xff405060u);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
            if (edge < 2) card[size_t(y) * kW + size_t(x)] = edge == 0 ? 0 : 0x80203040u;
        }
    }
    std::vector<uint32_t> frame(size_t(kFrameW) * kFrameH, 0xff106020u);
    const spans::Pixels target{frame.data(), kFrameW, kFrameW, kFrameH};
    const spans::ConstPixels source{card.data(), kW, kW, kH};
    spans::Blend blend;
    blend.tint = tint;
    blend.alpha = alpha;
    // Texel = inverse of (turn by 25 degrees, enlarge 1.4 times) around (540, 960).
    const double angle = 25 * M_PI / 180, scale = 1.4;
    const double c = std::cos(angle) / scale, s = std::sin(angle) / scale;
    spans::Stepping map{};
    map.m[0][0] = int64_t(std::lround(c * 65536));
    map.m[0][1] = int64_t(std::lround(s * 65536));
    map.m[1][0] = int64_t(std::lround(-s * 65536));
    map.m[1][1] = int64_t(std::lround(c * 65536));
    map.m[0][2] = int64_t(std::lround((kW / 2.0 - c * 540 - s * 960) * 65536));
    map.m[1][2] = int64_t(std::lround((kH / 2.0 + s * 540 - c * 960) * 65536));
    const int box = 260;
    for (auto _ : state) {
        spans::drawMapped(target, 540 - box / 2, 960 - box / 2, box, box, source, map, blend);
        benchmark::DoNotOptimize(frame.data());
    }
    const double covered = kW * kH * scale * scale;
    state.counters["ns_per_pixel"] =
        benchmark::Counter(covered * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TurnedCard(benchmark::State& s) { turnedCard(s, 0xffffff, 255); }
void BM_TurnedCardTinted(benchmark::State& s) { turnedCard(s, 0xa0a0a0, 255); }
void BM_TurnedCardTintedFaded(benchmark::State& s) { turnedCard(s, 0xa0a0a0, 160); }
BENCHMARK(BM_TurnedCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedCardTinted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedCardTintedFaded)->Unit(benchmark::kMicrosecond);

}  // namespace
