// The preferences store seen from the frame: what a frame's try of the store costs with
// nothing owed and while another program holds the lock (bounded by the frame's budget), and
// what one update costs when the lock is free (a whole atomic write, synced).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace fletch {
namespace {

namespace fs = std::filesystem;

fs::path benchDir() {
  fs::path dir = fs::temp_directory_path() / ("fletch-bench-store-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void BM_StoreFrameTry(benchmark::State& state) {
  const bool held = state.range(0) != 0;
  fs::path dir = benchDir();
  Log log;
  log.setEcho(false);
  {
    Prefs prefs(dir, log);
    int fd = ::open((dir / "prefs.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (held) ::flock(fd, LOCK_EX);
    prefs.addInt("PlayerCoins", 100);  // waits while the lock is held, stored at once if not
    for (auto _ : state) prefs.pump(Prefs::kFrameBudget);
    ::close(fd);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StoreFrameTry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StoreAdd(benchmark::State& state) {
  fs::path dir = benchDir();
  Log log;
  log.setEcho(false);
  {
    Prefs prefs(dir, log);
    for (auto _ : state) prefs.addInt("PlayerCoins", 1);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StoreAdd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
