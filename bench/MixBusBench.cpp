// The cost of the mix bus on the mixer's thread, per buffer the device asks for (1,024 stereo
// frames at 44.1 kHz, 23 ms of sound): the limiter over the whole mix, and the duck over one
// music voice. A phone's budget for the whole mix is that 23 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/MixBus.h"

namespace fletch {
namespace {

// A loud buffer (a sine past the ceiling once made up), so that the limiter works.
std::vector<int16_t> loudBuffer() {
  std::vector<int16_t> s(2048);
  for (size_t f = 0; f < 1024; ++f)
    s[2 * f] = s[2 * f + 1] = int16_t(20000 * std::sin(0.06 * double(f)));
  return s;
}

void BM_MixBusLimitBuffer(benchmark::State& state) {
  MixBus bus(44100, 2, 16);
  const std::vector<int16_t> loud = loudBuffer();
  std::vector<int16_t> buffer = loud;
  for (auto _ : state) {
    buffer = loud;  // a 4 KB copy: a few per cent of the figure
    bus.finish(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetLabel("1,024 stereo frames, limiting");
}
BENCHMARK(BM_MixBusLimitBuffer);

void BM_MixBusDuckBuffer(benchmark::State& state) {
  MixBus bus(44100, 2, 16);
  bus.setEffectsSounding(true);
  const std::vector<int16_t> loud = loudBuffer();
  std::vector<int16_t> buffer = loud;
  for (auto _ : state) {
    buffer = loud;  // a 4 KB copy: a few per cent of the figure
    bus.duck(0, buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetLabel("1,024 stereo frames of one music voice");
}
BENCHMARK(BM_MixBusDuckBuffer);

}  // namespace
}  // namespace fletch
