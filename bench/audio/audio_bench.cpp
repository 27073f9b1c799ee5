// SPDX-License-Identifier: LGPL-2.1-or-later
// Measures the cues of the real program as a listener hears them: テノ runs
// on a pseudo-terminal, keys are typed into it, and the sound server's
// monitor of the sink is recorded with the time of every frame. A first run
// with the cue log gives each key's nominal melody; the recording is then
// matched against it cue by cue. Prints the figures as a table.
//
//   audio_bench TENO WORK_DIR COUNTER_LIBRARY
//
// The sound server is the caller's (PULSE_SERVER, PULSE_SOURCE): the
// recording is ALSA's "pulse" capture device, the program plays on
// TENO_BEEPER=alsa:pulse.

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr double kFramesPerMs = kRate / 1000.0;
// Typed one at a time: every sixth dot key completes a cell (a key tick and
// the character cue back to back), RETURN writes a cell or ends the line.
constexpr const char* kKeys[] = {
    "1", "2", "3", "4", "5", "6", "1", "\r", "1", "2", "3", "4", "5", "6", "4", "\r", "\r",
    "1", "2", "3", "4", "5", "6", "2", "\r", "1", "2", "3", "4", "5", "6", "5", "\r", "\r",
    "1", "2", "3", "4", "5", "6", "3", "\r", "1", "2", "3", "4", "5", "6", "6", "\r",
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr int kSettleMs = 250;         // after a key's last nominal sound
constexpr int kStartupSlackMs = 2500;  // a sound server may start a stream late

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void SleepMs(double ms) {
  if (ms <= 0) return;
  timespec pause{static_cast<time_t>(ms / 1000), static_cast<long>(std::fmod(ms, 1000.0) * 1e6)};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "audio_bench: %s\n", why.c_str());
  std::exit(2);
}

// ---- the program on a pseudo-terminal ----

class Program {
 public:
  Program(const std::string& teno, const std::string& directory,
          const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) Fail("forkpty failed");
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm", 1);
      for (const std::string& assignment : environment) putenv(strdup(assignment.c_str()));
      execl(teno.c_str(), teno.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The screen must be read, or the program blocks on a full terminal.
    reader_ = std::thread([this] {
      char bytes[4096];
      while (read(master_, bytes, sizeof bytes) > 0) {
      }
    });
  }
  ~Program() {
    Quit();
    reader_.join();
    close(master_);
  }

  void Type(const char* key) const {
    if (write(master_, key, std::strlen(key)) < 0) Fail("cannot type into the program");
  }
  pid_t Pid() const { return pid_; }

  // Peak resident memory so far, in kB.
  long PeakRssKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
  }

  void Quit() {
    if (exited_) return;
    Type("\x1b");
    for (int tries = 0; tries < 60; ++tries) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return;
      }
      if (tries == 40) kill(pid_, SIGTERM);
      SleepMs(50);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::thread reader_;
};

// ---- the nominal melody of each key, from the cue log ----

struct Segment {  // from one cue mark to the next
  int cue = 0;    // 0 for sound before any mark
  int64_t start_ms = 0;
  int64_t end_ms = 0;
  std::vector<uint8_t> sounding;  // a flag per frame
  bool Audible() const { return std::find(sounding.begin(), sounding.end(), 1) != sounding.end(); }
  long FirstOn() const { return std::find(sounding.begin(), sounding.end(), 1) - sounding.begin(); }
  long LastOn() const {
    return static_cast<long>(sounding.size()) - 1 -
           (std::find(sounding.rbegin(), sounding.rend(), 1) - sounding.rbegin());
  }
};

struct Batch {  // what one key (or the start) played
  std::vector<Segment> segments;
  int64_t start_ms = 0;
  int64_t end_ms = 0;
  double LengthMs() const { return static_cast<double>(end_ms - start_ms); }
};

Batch ParseBatch(const std::string& lines) {
  Batch batch;
  std::istringstream in(lines);
  int64_t at = 0;
  std::string kind;
  std::string value;
  bool first = true;
  bool sounding = false;
  int hz = 0;
  while (in >> at >> kind >> value) {
    if (first) batch.start_ms = at;
    first = false;
    if (kind == "cue" || batch.segments.empty()) {
      if (!batch.segments.empty()) batch.segments.back().end_ms = at;
      Segment segment;
      segment.cue = kind == "cue" ? std::atoi(value.c_str() + 1) : 0;
      segment.start_ms = at;
      batch.segments.push_back(segment);
    }
    Segment& segment = batch.segments.back();
    if (kind == "tone") {
      hz = std::atoi(value.c_str());
      sounding = hz > 0;
    } else if (kind == "stop") {
      sounding = false;
    } else if (kind == "wait") {
      const long frames = std::max(0, std::atoi(value.c_str())) * kRate / 1000;
      segment.sounding.insert(segment.sounding.end(), frames, sounding ? 1 : 0);
      batch.end_ms = at + std::max(0, std::atoi(value.c_str()));
    }
  }
  if (!batch.segments.empty()) batch.segments.back().end_ms = batch.end_ms;
  return batch;
}

std::vector<Batch> ParseLog(const std::string& log, const std::vector<size_t>& ends) {
  std::vector<Batch> batches;
  size_t begin = 0;
  for (size_t end : ends) {
    // "stop" lines carry no value: give them one so every line has three words.
    std::string lines;
    std::istringstream in(log.substr(begin, end - begin));
    std::string line;
    while (std::getline(in, line)) lines += line + (line.ends_with(" stop") ? " -\n" : "\n");
    batches.push_back(ParseBatch(lines));
    begin = end;
  }
  return batches;
}

size_t FileSize(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Waits until the log has stopped growing; returns its size.
size_t WaitForQuietLog(const std::string& path) {
  size_t size = FileSize(path);
  double quiet_since = NowMs();
  const double start = NowMs();
  while (NowMs() - quiet_since < 200 || size == 0) {
    SleepMs(10);
    const size_t now = FileSize(path);
    if (now != size) {
      size = now;
      quiet_since = NowMs();
    }
    if (NowMs() - start > 10000) Fail("the cue log stays empty: did the program start?");
  }
  return size;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- the recording of the sink's monitor ----

class Recorder {
 public:
  Recorder() {
    int error = snd_pcm_open(&pcm_, "pulse", SND_PCM_STREAM_CAPTURE, 0);
    if (error < 0) Fail(std::string("cannot record from ALSA \"pulse\": ") + snd_strerror(error));
    error = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 0,
                               100'000);
    if (error < 0) Fail(std::string("the recording refuses 48 kHz mono: ") + snd_strerror(error));
    samples_.reserve(static_cast<size_t>(kRate) * 180);
    thread_ = std::thread([this] { Run(); });
  }
  ~Recorder() {
    Stop();
    snd_pcm_close(pcm_);
  }
  void Stop() {
    if (!running_.exchange(false)) return;
    thread_.join();
  }

  const std::vector<int16_t>& Samples() const { return samples_; }
  int Overruns() const { return overruns_; }
  // The monotonic time of a frame. No frame reaches us before it was
  // played, so the earliest arrival of the reads around it dates it best;
  // only nearby reads count, as a sink that falls behind skips frames.
  double FrameToMs(double frame) const { return LocalStartMs(frame) + frame / kFramesPerMs; }
  double MsToFrame(double ms) const {
    double frame = 0;
    for (int pass = 0; pass < 3; ++pass) frame = (ms - LocalStartMs(frame)) * kFramesPerMs;
    return frame;
  }

 private:
  void Run() {
    int16_t block[96];
    while (running_) {
      const snd_pcm_sframes_t got = snd_pcm_readi(pcm_, block, 96);
      const double now = NowMs();
      if (got < 0) {
        ++overruns_;
        snd_pcm_recover(pcm_, static_cast<int>(got), 1);
        continue;
      }
      std::lock_guard lock(mutex_);
      samples_.insert(samples_.end(), block, block + got);
      reads_.push_back({static_cast<double>(samples_.size()), now});
    }
  }

  double LocalStartMs(double frame) const {
    constexpr double kAround = kRate / 2.0;
    const auto first = std::lower_bound(reads_.begin(), reads_.end(), frame - kAround,
                                        [](const Read& read, double f) { return read.frames < f; });
    double start = 1e18;
    for (auto read = first; read != reads_.end() && read->frames <= frame + kAround; ++read) {
      start = std::min(start, read->ms - read->frames / kFramesPerMs);
    }
    if (start == 1e18 && !reads_.empty()) return LocalStartMs(reads_.back().frames);
    return start;
  }

  struct Read {
    double frames;  // recorded so far
    double ms;      // when the read returned
  };
  snd_pcm_t* pcm_ = nullptr;
  std::vector<int16_t> samples_;
  std::vector<Read> reads_;
  std::mutex mutex_;
  std::atomic<bool> running_{true};
  int overruns_ = 0;
  std::thread thread_;
};

// ---- matching a recording to the nominal melody ----

struct Placed {
  long at = 0;  // recording frame of the segment's first frame
  bool measured = false;
};

long Agreement(const std::vector<uint8_t>& heard, long at, const Segment& segment) {
  long agree = 0;
  const long length = static_cast<long>(segment.sounding.size());
  for (long i = 0; i < length; ++i) {
    const long frame = at + i;
    const uint8_t on = frame >= 0 && frame < static_cast<long>(heard.size()) ? heard[frame] : 0;
    agree += on == segment.sounding[i];
  }
  return agree;
}

// The placement of `segment` between `from` and `to` that agrees best with
// what was heard, trying the frames where its first edge would fall on an
// edge of the recording.
Placed Place(const std::vector<uint8_t>& heard, const Segment& segment, long from, long to,
             long expected) {
  Placed best{expected, false};
  if (!segment.Audible()) return best;
  const long first_on = segment.FirstOn();
  long first_off = -1;
  for (long i = first_on; i < static_cast<long>(segment.sounding.size()); ++i) {
    if (!segment.sounding[i]) {
      first_off = i;
      break;
    }
  }
  std::vector<long> candidates{expected};
  const long end = std::min<long>(to + static_cast<long>(segment.sounding.size()),
                                  static_cast<long>(heard.size()) - 1);
  for (long frame = std::max(1L, from); frame < end; ++frame) {
    if (heard[frame] && !heard[frame - 1] && frame - first_on >= from && frame - first_on <= to) {
      candidates.push_back(frame - first_on);
    }
    if (first_off > 0 && !heard[frame] && heard[frame - 1] && frame - first_off >= from &&
        frame - first_off <= to) {
      candidates.push_back(frame - first_off);
    }
  }
  // Of the placements that agree about as well as the best, the earliest: a
  // cue's tail may look like the next cue's start.
  std::vector<long> scores;
  long best_score = -1;
  for (long at : candidates) {
    scores.push_back(Agreement(heard, at, segment));
    best_score = std::max(best_score, scores.back());
  }
  const long close_enough = best_score - static_cast<long>(segment.sounding.size()) / 50;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (scores[i] >= close_enough && (!best.measured || candidates[i] < best.at)) {
      best = {candidates[i], true};
    }
  }
  // Not heard at all where it fits best: a cue that is missing.
  long sounding = 0;
  long heard_sounding = 0;
  for (long i = 0; i < static_cast<long>(segment.sounding.size()); ++i) {
    if (!segment.sounding[i]) continue;
    ++sounding;
    const long frame = best.at + i;
    heard_sounding += frame >= 0 && frame < static_cast<long>(heard.size()) && heard[frame];
  }
  best.measured = 2 * heard_sounding >= sounding;
  return best;
}

struct Figures {
  std::vector<double> latency_ms;     // key to first frame heard
  std::vector<double> gap_ms;         // silence added between back-to-back cues
  std::vector<double> length_err_ms;  // audible length of a cue less its nominal one
  std::vector<double> wrong_frames;   // frames of a cue that differ from nominal
  std::vector<double> batch_err_ms;   // a key's whole melody, heard less nominal
  int missing_cues = 0;               // sounding in the melody, silent in the recording
  std::map<std::string, double> worst_gap_pair;
};

std::string CueName(int cue) {
  char name[8];
  std::snprintf(name, sizeof name, cue == 0 ? "(tones)" : "T%02d", cue);
  return name;
}

void Measure(const Batch& batch, const std::vector<uint8_t>& heard, long from, long window,
             double key_ms, const Recorder& recorder, Figures& figures) {
  // The key's whole melody first, so a short cue is not taken for another.
  Segment whole;
  for (const Segment& segment : batch.segments) {
    whole.sounding.insert(whole.sounding.end(), segment.sounding.begin(), segment.sounding.end());
  }
  const Placed start = Place(heard, whole, from, from + window, from);
  long expected = start.measured ? start.at : from;
  const Segment* previous = nullptr;
  Placed previous_place;
  double first_heard_ms = -1;
  double first_nominal_ms = 0;
  double last_heard_frame = -1;
  double first_heard_frame = -1;
  for (const Segment& segment : batch.segments) {
    const long length = static_cast<long>(segment.sounding.size());
    const long slack = static_cast<long>(60 * kFramesPerMs);
    const Placed place = Place(heard, segment, expected - slack / 30, expected + slack, expected);
    if (segment.Audible() && !place.measured) ++figures.missing_cues;
    if (place.measured) {
      const long agree = Agreement(heard, place.at, segment);
      figures.wrong_frames.push_back(static_cast<double>(length - agree));
      // The heard span inside the placed segment.
      long heard_first = -1;
      long heard_last = -1;
      for (long i = 0; i < length; ++i) {
        const long frame = place.at + i;
        if (frame >= 0 && frame < static_cast<long>(heard.size()) && heard[frame]) {
          if (heard_first < 0) heard_first = i;
          heard_last = i;
        }
      }
      if (heard_first >= 0) {
        figures.length_err_ms.push_back(
            ((heard_last - heard_first) - (segment.LastOn() - segment.FirstOn())) / kFramesPerMs);
        if (first_heard_frame < 0) {
          first_heard_frame = static_cast<double>(place.at + heard_first);
          first_nominal_ms = static_cast<double>(segment.start_ms - batch.start_ms) +
                             segment.FirstOn() / kFramesPerMs;
          first_heard_ms = recorder.FrameToMs(first_heard_frame) - first_nominal_ms;
        }
        last_heard_frame = static_cast<double>(place.at + heard_last);
      }
      if (previous != nullptr && previous->Audible() && previous_place.measured) {
        const double gap = (place.at - expected) / kFramesPerMs;
        figures.gap_ms.push_back(gap);
        const std::string pair = CueName(previous->cue) + " to " + CueName(segment.cue);
        auto [entry, added] = figures.worst_gap_pair.try_emplace(pair, gap);
        if (!added && std::fabs(gap) > std::fabs(entry->second)) entry->second = gap;
      }
    }
    expected = (place.measured ? place.at : expected) + length;
    previous = &segment;
    previous_place = place;
  }
  if (first_heard_ms >= 0 && key_ms >= 0) figures.latency_ms.push_back(first_heard_ms - key_ms);
  if (first_heard_frame >= 0) {
    double nominal_first = -1;
    double nominal_last = -1;
    for (const Segment& segment : batch.segments) {
      if (!segment.Audible()) continue;
      const double base = static_cast<double>(segment.start_ms - batch.start_ms) * kFramesPerMs;
      if (nominal_first < 0) nominal_first = base + segment.FirstOn();
      nominal_last = base + segment.LastOn();
    }
    figures.batch_err_ms.push_back(
        ((last_heard_frame - first_heard_frame) - (nominal_last - nominal_first)) / kFramesPerMs);
  }
}

// ---- the runs ----

class Counter {
 public:
  explicit Counter(const std::string& path) : path_(path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ftruncate(fd, sizeof(uint64_t)) != 0) Fail("cannot make " + path);
    void* shared = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (shared == MAP_FAILED) Fail("cannot map " + path);
    value_ = static_cast<std::atomic<uint64_t>*>(shared);
  }
  uint64_t Read() const { return value_->load(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::atomic<uint64_t>* value_;
};

struct Run {
  std::vector<double> allocations;  // per key
  long peak_rss_kb = 0;
  std::vector<double> key_ms;  // when each key was typed
  double spawn_ms = 0;
};

// Types the keys with time for each key's melody; counts allocations per key.
Run TypeKeys(const std::string& teno, const std::string& directory, const std::string& beeper,
             const std::string& counter_library, const std::vector<Batch>& batches) {
  Counter counter(directory + "/allocations");
  Run run;
  run.spawn_ms = NowMs();
  Program program(teno, directory,
                  {"TENO_BEEPER=" + beeper, "LD_PRELOAD=" + counter_library,
                   "TENO_BENCH_ALLOCS=" + counter.Path()});
  SleepMs(batches[0].LengthMs() + kStartupSlackMs);
  for (int i = 0; i < kKeyCount; ++i) {
    const uint64_t before = counter.Read();
    run.key_ms.push_back(NowMs());
    program.Type(kKeys[i]);
    SleepMs(batches[i + 1].LengthMs() + kSettleMs);
    run.allocations.push_back(static_cast<double>(counter.Read() - before));
  }
  run.peak_rss_kb = program.PeakRssKb();
  program.Quit();
  return run;
}

double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
  double worst = 0;
  for (double value : values) worst = std::fabs(value) > std::fabs(worst) ? value : worst;
  return values.empty() ? NAN : worst;
}

void Row(const char* what, const std::vector<double>& values, const char* goal) {
  std::printf("| %-44s | %4zu | %9.2f | %9.2f | %-10s |\n", what, values.size(), Median(values),
              Worst(values), goal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: audio_bench TENO WORK_DIR COUNTER_LIBRARY");
  const std::string teno = argv[1];
  const std::string directory = argv[2];
  const std::string counter_library = argv[3];

  // 1. The nominal melodies: the cue log, key by key.
  const std::string log_path = directory + "/cues.log";
  std::vector<size_t> ends;
  long log_rss_kb = 0;
  {
    Program program(teno, directory, {"TENO_BEEPER=log:" + log_path});
    ends.push_back(WaitForQuietLog(log_path));
    for (const char* key : kKeys) {
      program.Type(key);
      ends.push_back(WaitForQuietLog(log_path));
    }
    log_rss_kb = program.PeakRssKb();
  }
  const std::vector<Batch> batches = ParseLog(ReadFile(log_path), ends);
  int cue_count = 0;
  for (size_t i = 1; i < batches.size(); ++i) {
    for (const Segment& segment : batches[i].segments) cue_count += segment.cue != 0;
  }

  // 2. Without sound, for the allocations and memory of everything but the beeper.
  const Run silent = TypeKeys(teno, directory, "none", counter_library, batches);

  // 3. On the sound server, recorded.
  Recorder recorder;
  SleepMs(300);
  const Run sounded = TypeKeys(teno, directory, "alsa:pulse", counter_library, batches);
  SleepMs(300);
  recorder.Stop();

  {
    // Kept beside the log for a closer look (sox -t raw -r 48000 -e signed -b 16 -c 1).
    std::ofstream raw(directory + "/recording.raw", std::ios::binary);
    raw.write(reinterpret_cast<const char*>(recorder.Samples().data()),
              static_cast<std::streamsize>(recorder.Samples().size() * sizeof(int16_t)));
    std::ofstream keys(directory + "/keys.txt");
    for (int i = 0; i < kKeyCount; ++i) keys << recorder.MsToFrame(sounded.key_ms[i]) << "\n";
  }
  std::vector<uint8_t> heard(recorder.Samples().size());
  for (size_t i = 0; i < heard.size(); ++i) heard[i] = recorder.Samples()[i] != 0;
  Figures figures;
  Measure(batches[0], heard, std::max(0L, static_cast<long>(recorder.MsToFrame(sounded.spawn_ms))),
          static_cast<long>((batches[0].LengthMs() + kStartupSlackMs) * kFramesPerMs), -1, recorder,
          figures);
  for (int i = 0; i < kKeyCount; ++i) {
    const long from = static_cast<long>(recorder.MsToFrame(sounded.key_ms[i]) - kFramesPerMs);
    Measure(batches[i + 1], heard, from, static_cast<long>(150 * kFramesPerMs), sounded.key_ms[i],
            recorder, figures);
  }

  double alsa_allocations = 0;
  double silent_allocations = 0;
  for (int i = 0; i < kKeyCount; ++i) {
    alsa_allocations += sounded.allocations[i];
    silent_allocations += silent.allocations[i];
  }
  std::vector<double> per_cue{(alsa_allocations - silent_allocations) / std::max(1, cue_count)};

  std::printf("\n%d keys, %d cues; recording: %zu frames, %d overruns\n\n", kKeyCount, cue_count,
              heard.size(), recorder.Overruns());
  std::printf("| %-44s | %4s | %9s | %9s | %-10s |\n", "figure", "n", "median", "worst", "goal");
  std::printf("|%s|------|-----------|-----------|------------|\n", std::string(46, '-').c_str());
  Row("key to first frame heard (ms)", figures.latency_ms, "<= 5");
  Row("silence added between back-to-back cues (ms)", figures.gap_ms, "<= 0.5");
  Row("cue audible length error (ms)", figures.length_err_ms, "< 1 period");
  Row("a key's whole melody, length error (ms)", figures.batch_err_ms, "");
  Row("frames differing from nominal, per cue", figures.wrong_frames, "0");
  Row("cues not heard at all", {static_cast<double>(figures.missing_cues)}, "0");
  Row("allocations per key, alsa:pulse", sounded.allocations, "");
  Row("allocations per key, none", silent.allocations, "");
  Row("allocations per cue, the beeper's share", per_cue, "0");
  std::printf("\npeak RSS: log %ld kB, none %ld kB, alsa:pulse %ld kB\n", log_rss_kb,
              silent.peak_rss_kb, sounded.peak_rss_kb);
  std::printf("\nworst gap per pair of cues (ms):");
  for (const auto& [pair, gap] : figures.worst_gap_pair)
    std::printf("  %s %.2f;", pair.c_str(), gap);
  std::printf("\n");
  return 0;
}
