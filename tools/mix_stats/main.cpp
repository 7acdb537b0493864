// mix_stats: reads what SDL's disk audio driver wrote (raw 16-bit stereo at 44.1 kHz, the
// format the game opens its device in) and prints what a listener would notice: the level
// (RMS), the peak, the samples at full scale and the bursts they come in, and the loud moments
// of the match with their level, so that the loudest can be named. tools/measure_sound runs
// a match and calls it; it also reads a file by hand:
//   build/release/mix_stats FILE [--offset S] [--log GAME_LOG] [--threshold DB]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// A loud moment is measured over 0.4 s, about what the ear sums into one impression of loudness.
constexpr double kWindow = 0.4;
constexpr double kHop = 0.05;
// Full-scale samples closer than this belong to one burst.
constexpr double kBurstGap = 0.25;

double dB(double amplitude) {
  return amplitude > 0 ? 20 * std::log10(amplitude) : -200;
}

bool fullScale(int16_t s) {
  return s == INT16_MAX || s == INT16_MIN;
}

// One line of the game's --log-time output: "[frame clock] text".
struct LogLine {
  double clock;
  std::string text;
};

std::vector<LogLine> readLog(const std::string& path) {
  std::vector<LogLine> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    long frame = 0;
    double clock = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "[%ld %lf] %n", &frame, &clock, &used) == 2 && used > 0)
      lines.push_back({clock, line.substr(size_t(used))});
  }
  return lines;
}

// The last thing the game said before `t` (a moment starts a little after its cause).
std::string causeOf(const std::vector<LogLine>& log, double t) {
  std::string said;
  for (const LogLine& l : log)
    if (l.clock <= t + 0.05) said = l.text;
  return said.size() > 48 ? said.substr(0, 45) + "..." : said;
}

struct Moment {
  double start = 0;
  double loudestAt = 0;
  double rms = 0;  // loudest 0.4 s window
  double peak = 0;
  long clipped = 0;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Level, peak and full-scale samples of a raw 16-bit stereo 44.1 kHz mix."};
  std::string file, logFile;
  double offset = 0;
  double threshold = 12;
  app.add_option("file", file, "raw samples as SDL's disk audio driver writes them")->required();
  app.add_option("--offset", offset, "seconds of the game's clock at the file's first sample");
  app.add_option("--log", logFile, "the game's --log-time output, to name each moment's cause");
  app.add_option("--threshold", threshold,
                 "dB above the median 0.4 s level that makes a moment loud")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mix_stats: cannot read %s\n", file.c_str());
    return 1;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> s(bytes.size() / 2);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1]) << 8));
  const size_t frames = s.size() / kChannels;
  if (frames == 0) {
    std::fprintf(stderr, "mix_stats: %s holds no sound\n", file.c_str());
    return 1;
  }
  auto level = [](int16_t v) { return std::abs(double(v)) / 32768.0; };

  double sumSquares = 0, peak = 0;
  long clipped = 0, bursts = 0;
  double lastClip = -1e9;
  for (size_t i = 0; i < s.size(); ++i) {
    double v = level(s[i]);
    sumSquares += v * v;
    peak = std::max(peak, v);
    if (fullScale(s[i])) {
      double t = double(i / kChannels) / kRate;
      if (t - lastClip > kBurstGap) ++bursts;
      lastClip = t;
      ++clipped;
    }
  }

  // The 0.4 s level every 50 ms, from running sums of squares.
  std::vector<double> prefix(frames + 1, 0);
  for (size_t f = 0; f < frames; ++f) {
    double l = level(s[2 * f]), r = level(s[2 * f + 1]);
    prefix[f + 1] = prefix[f] + (l * l + r * r) / 2;
  }
  const size_t win = size_t(kWindow * kRate), hop = size_t(kHop * kRate);
  std::vector<double> windows;
  for (size_t f = 0; f + win <= frames; f += hop)
    windows.push_back(std::sqrt((prefix[f + win] - prefix[f]) / double(win)));
  if (windows.empty()) windows.push_back(std::sqrt(prefix[frames] / double(frames)));
  std::vector<double> sorted = windows;
  std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  // Above the bed (the music, or silence) by the threshold, and never quieter than -40 dBFS.
  const double gate = std::max(median * std::pow(10.0, threshold / 20), std::pow(10.0, -2.0));

  // A moment is a window louder than the gate and than every window within half a second of
  // it: the end jingle and the fanfare after it are two moments, not one long one.
  const size_t reach = size_t(0.5 / kHop);
  std::vector<Moment> moments;
  for (size_t w = 0; w < windows.size(); ++w) {
    if (windows[w] < gate) continue;
    size_t from = w > reach ? w - reach : 0, to = std::min(windows.size(), w + reach + 1);
    bool top = true;
    for (size_t o = from; o < to && top; ++o)
      top = windows[o] < windows[w] || (windows[o] == windows[w] && o >= w);
    if (!top) continue;
    Moment m;
    m.loudestAt = m.start = double(w * hop) / kRate;
    m.rms = windows[w];
    // Its peak and full-scale samples: from a little before its loudest 0.4 s to a little after.
    size_t first = size_t(std::max(0.0, m.start - 0.25) * kRate) * kChannels;
    size_t last = std::min(s.size(), size_t((m.start + kWindow + 0.25) * kRate) * kChannels);
    for (size_t i = first; i < last; ++i) {
      m.peak = std::max(m.peak, level(s[i]));
      if (fullScale(s[i])) ++m.clipped;
    }
    moments.push_back(m);
  }

  const std::vector<LogLine> log = logFile.empty() ? std::vector<LogLine>{} : readLog(logFile);
  std::printf("mix: %.1f s, 16-bit stereo at %d Hz\n", double(frames) / kRate, kRate);
  std::printf("RMS %.1f dBFS, peak %.2f dBFS, %ld samples at full scale in %ld bursts\n",
              dB(std::sqrt(sumSquares / double(s.size()))), dB(peak), clipped, bursts);
  std::printf("bed (median 0.4 s level) %.1f dBFS; moments louder than %.1f dBFS:\n", dB(median),
              dB(gate));
  std::printf("  %8s %8s %8s %8s  %s\n", "at s", "RMS dB", "peak dB", "clipped",
              log.empty() ? "" : "after the log line");
  size_t loudest = 0;
  for (size_t i = 0; i < moments.size(); ++i) {
    const Moment& m = moments[i];
    if (m.rms > moments[loudest].rms) loudest = i;
    std::printf("  %8.2f %8.1f %8.2f %8ld  %s\n", m.start + offset, dB(m.rms), dB(m.peak),
                m.clipped, log.empty() ? "" : causeOf(log, m.start + offset).c_str());
  }
  if (!moments.empty()) {
    const Moment& m = moments[loudest];
    // Louder by how much than the next loudest moment.
    double second = 0;
    for (size_t i = 0; i < moments.size(); ++i)
      if (i != loudest) second = std::max(second, moments[i].rms);
    std::printf(
        "loudest moment at %.2f s: %.1f dBFS (%.1f dB above the next)%s%s\n", m.loudestAt + offset,
        dB(m.rms), second > 0 ? dB(m.rms) - dB(second) : 0.0,
        log.empty() ? "" : ", after: ", log.empty() ? "" : causeOf(log, m.start + offset).c_str());
  }
  return 0;
}
