// SPDX-License-Identifier: LGPL-2.1-or-later
// Measures the cues of the real program as a listener hears them: テノ runs
// on a pseudo-terminal, keys are typed into it, and the sound server's
// monitor of the sink is recorded with the time of every frame. A first run
// with the cue log gives each key's nominal melody; the recording is then
// matched against it cue by cue. Prints the figures as a table.
//
//   audio_bench TENO WORK_DIR COUNTER_LIBRARY REFERENCE TITLE
//
// The sound server is the caller's (PULSE_SERVER, PULSE_SOURCE): the
// recording is ALSA's "pulse" capture device. Three clients play in turn:
// テノ on the sound server (TENO_BEEPER=pulse), テノ through ALSA's pulse
// device, and REFERENCE, the plainest client, for comparison. Each is then
// left at rest and measured, with the server (TENO_BENCH_SERVER_PIDS).
// TENO_BENCH_LOADED puts a busy loop on every core; TENO_BENCH_RUNS says
// how many times (3) each client plays, TENO_BENCH_CLIENTS (words) which;
// TENO_BENCH_RECORD_MS the latency the recording asks for (100 ms).

#include <alsa/asoundlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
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
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr double kFramesPerMs = kRate / 1000.0;
// Typed one at a time: every sixth dot key completes a cell (a key tick and
// the character cue back to back), RETURN writes a cell or ends the line.
constexpr const char* kKeys[] = {
    "1", "2", "3", "4", "5", "6", "1", "\r", "1", "2", "3", "4", "5", "6", "4", "\r", "\r",  //
    "1", "2", "3", "4", "5", "6", "2", "\r", "1", "2", "3", "4", "5", "6", "5", "\r", "\r",  //
    "1", "2", "3", "4", "5", "6", "3", "\r", "1", "2", "3", "4", "5", "6", "6", "\r",        //
    "1", "4",  // after a rest
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr int kSettleMs = 150;  // after a key's last nominal sound
// Every tenth key comes after a pause in typing, longer than a client
// keeps its stream going after a cue (1 s), so both kinds of key count.
constexpr int kPauseEvery = 10;
constexpr int kPauseMs = 1500;
// The last keys come after a rest: longer than a client keeps its stream
// going after a cue (1 s) and than a desktop keeps an idle sink awake (5 s).
constexpr int kRestPausesMs[] = {5200, 6000};
constexpr int kRestedKeys = sizeof kRestPausesMs / sizeof kRestPausesMs[0];

int PauseBeforeMs(int key) {
  if (key >= kKeyCount - kRestedKeys) return kRestPausesMs[key - (kKeyCount - kRestedKeys)];
  return key % kPauseEvery == 0 ? kPauseMs : 0;
}
bool AfterRest(int key) { return key >= kKeyCount - kRestedKeys; }
// Each key is typed a little later than the last one's melody and settle
// ask, by a spread over more than a server's cycle (PipeWire's 5.3 ms), so
// the keys land at every phase of it: typed at even steps they landed
// 0.55 ms further into it each, and a run's median moved by a millisecond
// with where the first one fell.
constexpr double kPhaseSpreadMs = 5.5;
double PhaseDelayMs(int key) {
  constexpr double kGolden = 0.6180339887;
  return std::fmod(key * kGolden, 1.0) * kPhaseSpreadMs;
}
constexpr int kStartupSlackMs = 2500;  // a sound server may start a stream late
constexpr long kPlaceSlackFrames = 4;  // placements this close in agreement are alike
// Above the sound server's threads and any the program raises.
constexpr int kBenchPriority = 50;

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

// The bench's own threads (typing, recording) run ahead of the load where
// the system allows it, so a busy machine delays the program measured, not
// the measuring; what it starts runs as any program does.
bool MeasureAhead() {
  sched_param priority{};
  priority.sched_priority = kBenchPriority;
  return sched_setscheduler(0, SCHED_FIFO, &priority) == 0;
}

void RunAsAnyProgram() {
  sched_param priority{};
  sched_setscheduler(0, SCHED_OTHER, &priority);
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
      RunAsAnyProgram();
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
  explicit Recorder(int latency_ms) {
    int error = snd_pcm_open(&pcm_, "pulse", SND_PCM_STREAM_CAPTURE, 0);
    if (error < 0) Fail(std::string("cannot record from ALSA \"pulse\": ") + snd_strerror(error));
    error = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 0,
                               latency_ms * 1000);
    if (error < 0) Fail(std::string("the recording refuses 48 kHz mono: ") + snd_strerror(error));
    samples_.reserve(static_cast<size_t>(kRate) * 180);
    thread_ = std::thread([this] { Run(); });
  }
  ~Recorder() { Stop(); }
  // Ends the recording and closes its stream, which keeps the sink awake.
  void Stop() {
    if (!running_.exchange(false)) return;
    thread_.join();
    snd_pcm_close(pcm_);
  }

  const std::vector<int16_t>& Samples() const { return samples_; }
  int Overruns() const { return overruns_; }
  // The monotonic time of a frame. No frame reaches us before it was
  // played, so the earliest arrival of the reads around it dates it best;
  // only nearby reads count, as a sink that falls behind skips frames.
  double FrameToMs(double frame) const { return LocalStartMs(frame) + frame / kFramesPerMs; }
  // When the read that brought a frame returned: no earlier than it was
  // played, whatever the dating above makes of a sink that skips.
  double ArrivalMs(double frame) const {
    const auto read = std::upper_bound(reads_.begin(), reads_.end(), frame,
                                       [](double f, const Read& r) { return f < r.frames; });
    return read == reads_.end() ? NAN : read->ms;
  }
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
  // cue's tail may look like the next cue's start. Only a few frames less:
  // a placement n frames off disagrees in about n frames, so a looser
  // measure would take a cue heard late for one cut short.
  std::vector<long> scores;
  long best_score = -1;
  for (long at : candidates) {
    scores.push_back(Agreement(heard, at, segment));
    best_score = std::max(best_score, scores.back());
  }
  const long close_enough = best_score - kPlaceSlackFrames;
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
  std::vector<int> latency_key;       // the key of each
  std::vector<double> arrival_ms;     // key to the recording's read of that frame
  std::vector<double> gap_ms;         // silence added between back-to-back cues
  std::vector<double> length_err_ms;  // audible length of a cue less its nominal one
  std::vector<double> wrong_frames;   // frames of a cue that differ from nominal
  std::vector<int> wrong_frames_key;  // the key of each
  std::vector<std::string> faults;    // which cue of which key, for TENO_BENCH_VERBOSE
  int key = 0;                        // the key being measured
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
      figures.wrong_frames_key.push_back(figures.key);
      if (agree != length) {
        std::string where;
        for (long i = 0; i < length; ++i) {
          const long frame = place.at + i;
          const uint8_t on = frame >= 0 && frame < static_cast<long>(heard.size()) && heard[frame];
          if (on != segment.sounding[i] &&
              (i == 0 || (frame > 0 && heard[frame - 1]) == segment.sounding[i - 1])) {
            where += " " + std::to_string(i) + (on ? "+" : "-");
          }
        }
        figures.faults.push_back(CueName(segment.cue) + " of key " + std::to_string(figures.key) +
                                 ": " + std::to_string(length - agree) + " of " +
                                 std::to_string(length) + " frames wrong, from" + where);
      }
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
  if (first_heard_ms >= 0 && key_ms >= 0) {
    figures.latency_ms.push_back(first_heard_ms - key_ms);
    figures.arrival_ms.push_back(recorder.ArrivalMs(first_heard_frame) - key_ms);
    figures.latency_key.push_back(figures.key);
  }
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
    if (fd < 0 || ftruncate(fd, 2 * sizeof(uint64_t)) != 0) Fail("cannot make " + path);
    void* shared = mmap(nullptr, 2 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (shared == MAP_FAILED) Fail("cannot map " + path);
    values_ = static_cast<std::atomic<uint64_t>*>(shared);
  }
  uint64_t Ours() const { return values_[0].load(); }
  uint64_t Library() const { return values_[1].load(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::atomic<uint64_t>* values_;  // [others, a sound library's]
};

// CPU time and wake-ups of processes, every thread of each.
struct Usage {
  double cpu_ns = 0;
  double wakeups = 0;
};

Usage UsageOf(const std::vector<pid_t>& pids) {
  Usage usage;
  for (pid_t pid : pids) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) continue;
    while (dirent* entry = readdir(directory)) {
      if (entry->d_name[0] == '.') continue;
      const std::string task = tasks + "/" + entry->d_name;
      std::ifstream schedstat(task + "/schedstat");
      double ns = 0;
      if (schedstat >> ns) usage.cpu_ns += ns;
      std::ifstream status(task + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
          usage.wakeups += std::atof(line.c_str() + 24);
      }
    }
    closedir(directory);
  }
  return usage;
}

constexpr double kRestMeasureMs = 5000;
// After the last key, before measuring: longer than the program waits
// before it pauses its stream on PipeWire (5 s).
constexpr double kRestSettleMs = 6000;

// Percent of a core and wake-ups a second over kRestMeasureMs.
std::pair<double, double> AtRest(const std::vector<pid_t>& pids) {
  const Usage before = UsageOf(pids);
  SleepMs(kRestMeasureMs);
  const Usage after = UsageOf(pids);
  return {(after.cpu_ns - before.cpu_ns) / (kRestMeasureMs * 1e6) * 100,
          (after.wakeups - before.wakeups) / (kRestMeasureMs / 1000)};
}

// Streams the sound server opened while it runs, as `pactl subscribe` tells.
class StreamCount {
 public:
  StreamCount() {
    int ends[2];
    if (pipe(ends) != 0) Fail("cannot make a pipe");
    pid_ = fork();
    if (pid_ == 0) {
      RunAsAnyProgram();
      dup2(ends[1], STDOUT_FILENO);
      close(ends[0]);
      close(ends[1]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
      execlp("pactl", "pactl", "subscribe", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    output_ = fdopen(ends[0], "r");
    thread_ = std::thread([this] {
      char line[256];
      while (std::fgets(line, sizeof line, output_) != nullptr) {
        if (std::strstr(line, "'new' on sink-input") != nullptr) ++opened_;
      }
    });
    SleepMs(200);
  }
  ~StreamCount() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    thread_.join();
    std::fclose(output_);
  }
  int Opened() const { return opened_; }

 private:
  pid_t pid_;
  FILE* output_;
  std::atomic<int> opened_{0};
  std::thread thread_;
};

// The machine loaded: a busy loop on every core, for the life of this. The
// loops are one session, as a parallel build started in another terminal
// is: where the kernel groups sessions for fairness, the load competes as
// one program, not inside the bench's (or the sound server's) own group.
class Hog {
 public:
  Hog() {
    leader_ = fork();
    if (leader_ != 0) return;
    RunAsAnyProgram();
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the bench
    setsid();
    for (long core = 1; core < sysconf(_SC_NPROCESSORS_ONLN); ++core) {
      if (fork() == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        break;
      }
    }
    for (;;) asm volatile("" ::: "memory");  // spins, never optimised away
  }
  ~Hog() {
    kill(-leader_, SIGKILL);  // the session's group: the leader and its loops
    kill(leader_, SIGKILL);   // (its loops end with it, had it not yet set up)
    waitpid(leader_, nullptr, 0);
  }

 private:
  pid_t leader_;
};

struct Run {
  std::vector<double> key_ms;  // when each key was typed
  double spawn_ms = 0;
  double allocations_ours = 0;
  double allocations_library = 0;
  double rest_cpu_percent = 0;
  double rest_wakeups = 0;
  double server_cpu_percent = 0;
  double server_wakeups = 0;
  int streams_opened = 0;
};

// Types the keys with time for each key's melody, then stops the
// recording and leaves the program at rest, and measures it and the
// server: the recording itself would keep the sink from sleeping.
Run TypeKeys(const std::string& program_path, const std::string& directory,
             const std::string& beeper, const std::string& counter_library,
             const std::vector<Batch>& batches, const std::vector<pid_t>& server,
             Recorder& recorder) {
  Counter counter(directory + "/allocations");
  StreamCount streams;
  Run run;
  run.spawn_ms = NowMs();
  Program program(program_path, directory,
                  {"TENO_BEEPER=" + beeper, "LD_PRELOAD=" + counter_library,
                   "TENO_BENCH_ALLOCS=" + counter.Path()});
  SleepMs(batches[0].LengthMs() + kStartupSlackMs);
  const uint64_t ours = counter.Ours();
  const uint64_t library = counter.Library();
  for (int i = 0; i < kKeyCount; ++i) {
    SleepMs(PauseBeforeMs(i) + PhaseDelayMs(i));
    run.key_ms.push_back(NowMs());
    program.Type(kKeys[i]);
    SleepMs(batches[i + 1].LengthMs() + kSettleMs);
  }
  run.allocations_ours = static_cast<double>(counter.Ours() - ours);
  run.allocations_library = static_cast<double>(counter.Library() - library);
  recorder.Stop();
  SleepMs(kRestSettleMs);
  const Usage server_before = UsageOf(server);
  std::tie(run.rest_cpu_percent, run.rest_wakeups) = AtRest({program.Pid()});
  const Usage server_after = UsageOf(server);
  run.server_cpu_percent =
      (server_after.cpu_ns - server_before.cpu_ns) / (kRestMeasureMs * 1e6) * 100;
  run.server_wakeups = (server_after.wakeups - server_before.wakeups) / (kRestMeasureMs / 1000);
  run.streams_opened = streams.Opened();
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

// What one client's run gave, figure by figure.
using Figureset = std::map<std::string, double>;

// The figures of the goals, in the order of the table.
struct Goal {
  const char* figure;
  const char* target;
  bool (*met)(double value, double baseline);
};

const Goal kGoals[] = {
    {"key to first frame, median (ms)", "<= 1", [](double v, double) { return v <= 1; }},
    {"key to first frame, worst at rest (ms)", "<= 3", [](double v, double) { return v <= 3; }},
    {"key to first frame, worst loaded (ms)", "<= 5", [](double v, double) { return v <= 5; }},
    {"frames of a cue lost or added, worst", "0", [](double v, double) { return v == 0; }},
    {"cues not heard", "0", [](double v, double) { return v == 0; }},
    {"silence added between cues, worst (ms)", "0", [](double v, double) { return v == 0; }},
    {"streams reopened", "0", [](double v, double) { return v == 0; }},
    {"after a rest: key to first frame, worst (ms)", "", nullptr},
    {"after a rest: frames lost or added, worst", "", nullptr},
    {"allocations per cue, ours", "0", [](double v, double) { return v == 0; }},
    {"allocations per cue, the library's", "", nullptr},
    {"at rest, % of a core", "<= 0.1", [](double v, double) { return v <= 0.1; }},
    {"at rest, wake-ups a second", "<= 10", [](double v, double) { return v <= 10; }},
    {"server at rest, % of a core", "as idle",
     [](double v, double b) { return v <= b * 1.2 + 0.05; }},
    {"server at rest, wake-ups a second", "as idle",
     [](double v, double b) { return v <= b * 1.2 + 2; }},
};

// The figures of the keys typed after a rest.
std::vector<double> OfRestedKeys(const std::vector<double>& values, const std::vector<int>& keys) {
  std::vector<double> rested;
  for (size_t i = 0; i < values.size(); ++i) {
    if (AfterRest(keys[i])) rested.push_back(values[i]);
  }
  return rested;
}

// The per-run figures of a sounded run of テノ.
Figureset TenoFigures(const Figures& figures, const Run& run, int cue_count, bool loaded) {
  Figureset set;
  set["key to first frame, median (ms)"] = Median(figures.latency_ms);
  set[loaded ? "key to first frame, worst loaded (ms)" : "key to first frame, worst at rest (ms)"] =
      Worst(figures.latency_ms);
  set["frames of a cue lost or added, worst"] = Worst(figures.wrong_frames);
  set["after a rest: key to first frame, worst (ms)"] =
      Worst(OfRestedKeys(figures.latency_ms, figures.latency_key));
  set["after a rest: frames lost or added, worst"] =
      Worst(OfRestedKeys(figures.wrong_frames, figures.wrong_frames_key));
  set["cues not heard"] = figures.missing_cues;
  set["silence added between cues, worst (ms)"] = Worst(figures.gap_ms);
  set["allocations per cue, ours"] = run.allocations_ours / std::max(1, cue_count);
  set["allocations per cue, the library's"] = run.allocations_library / std::max(1, cue_count);
  return set;
}

void AddRest(Figureset& set, const Run& run) {
  set["streams reopened"] = std::max(0, run.streams_opened - 1);
  set["at rest, % of a core"] = run.rest_cpu_percent;
  set["at rest, wake-ups a second"] = run.rest_wakeups;
  set["server at rest, % of a core"] = run.server_cpu_percent;
  set["server at rest, wake-ups a second"] = run.server_wakeups;
}

// Key to the first frame heard after it, for a client whose sound is not
// a melody of the cue log.
std::vector<double> FirstFrames(const std::vector<uint8_t>& heard, const Run& run,
                                const Recorder& recorder, std::vector<int>& keys) {
  std::vector<double> latencies;
  for (int key = 0; key < static_cast<int>(run.key_ms.size()); ++key) {
    const double key_ms = run.key_ms[key];
    const long from = std::max(0L, static_cast<long>(recorder.MsToFrame(key_ms) - kFramesPerMs));
    const long to = std::min<long>(from + static_cast<long>(100 * kFramesPerMs), heard.size());
    for (long frame = from; frame < to; ++frame) {
      if (heard[frame]) {
        latencies.push_back(recorder.FrameToMs(static_cast<double>(frame)) - key_ms);
        keys.push_back(key);
        break;
      }
    }
  }
  return latencies;
}

std::vector<pid_t> PidsOf(const char* list) {
  std::vector<pid_t> pids;
  std::istringstream in(list == nullptr ? "" : list);
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) Fail("usage: audio_bench TENO WORK_DIR COUNTER_LIBRARY REFERENCE TITLE");
  const std::string teno = argv[1];
  const std::string directory = argv[2];
  const std::string counter_library = argv[3];
  const std::string reference = argv[4];
  const std::string title = argv[5];
  const bool loaded = std::getenv("TENO_BENCH_LOADED") != nullptr;
  const int runs =
      std::max(1, std::atoi(std::getenv("TENO_BENCH_RUNS") ? std::getenv("TENO_BENCH_RUNS") : "3"));
  const std::vector<pid_t> server = PidsOf(std::getenv("TENO_BENCH_SERVER_PIDS"));
  const char* record_ms = std::getenv("TENO_BENCH_RECORD_MS");
  const int recording_latency_ms = record_ms != nullptr ? std::max(1, std::atoi(record_ms)) : 100;
  const bool ahead = MeasureAhead();

  // 1. The nominal melodies: the cue log, key by key.
  const std::string log_path = directory + "/cues.log";
  std::vector<size_t> ends;
  {
    Program program(teno, directory, {"TENO_BEEPER=log:" + log_path});
    ends.push_back(WaitForQuietLog(log_path));
    for (const char* key : kKeys) {
      program.Type(key);
      ends.push_back(WaitForQuietLog(log_path));
    }
  }
  const std::vector<Batch> batches = ParseLog(ReadFile(log_path), ends);
  int cue_count = 0;
  for (size_t i = 1; i < batches.size(); ++i) {
    for (const Segment& segment : batches[i].segments) cue_count += segment.cue != 0;
  }

  // 2. The server with no client of ours, after a recording as each run
  // has: what "idle" is here.
  double idle_cpu = 0;
  double idle_wakeups = 0;
  {
    Recorder recorder(recording_latency_ms);
    SleepMs(300);
    recorder.Stop();
    SleepMs(kRestSettleMs);
    std::tie(idle_cpu, idle_wakeups) = AtRest(server);
  }

  // 3. Each client on the server, recorded, `runs` times.
  const std::vector<std::string> clients = {"pulse", "alsa:pulse", "reference"};
  // TENO_BENCH_CLIENTS (words) plays only those, for a quicker look.
  const std::string only =
      std::getenv("TENO_BENCH_CLIENTS") ? std::getenv("TENO_BENCH_CLIENTS") : "";
  std::map<std::string, std::vector<Figureset>> results;
  {
    std::unique_ptr<Hog> hog;
    if (loaded) hog = std::make_unique<Hog>();
    for (int repeat = 0; repeat < runs; ++repeat) {
      for (const std::string& client : clients) {
        if (!only.empty() && (" " + only + " ").find(" " + client + " ") == std::string::npos) {
          continue;
        }
        const bool is_reference = client == "reference";
        Recorder recorder(recording_latency_ms);
        SleepMs(300);
        const Run run = TypeKeys(is_reference ? reference : teno, directory, client,
                                 counter_library, batches, server, recorder);
        std::vector<uint8_t> heard(recorder.Samples().size());
        for (size_t i = 0; i < heard.size(); ++i) heard[i] = recorder.Samples()[i] != 0;
        Figureset set;
        if (is_reference) {
          std::vector<int> keys;
          const std::vector<double> latencies = FirstFrames(heard, run, recorder, keys);
          if (std::getenv("TENO_BENCH_VERBOSE") != nullptr) {
            std::fprintf(stderr, "reference latencies:");
            for (size_t i = 0; i < latencies.size(); ++i) {
              std::fprintf(stderr, " %d:%.2f", keys[i], latencies[i]);
            }
            std::fprintf(stderr, "\n");
          }
          set["after a rest: key to first frame, worst (ms)"] =
              Worst(OfRestedKeys(latencies, keys));
          set["key to first frame, median (ms)"] = Median(latencies);
          set[loaded ? "key to first frame, worst loaded (ms)"
                     : "key to first frame, worst at rest (ms)"] = Worst(latencies);
          set["cues not heard"] = kKeyCount - static_cast<double>(latencies.size());
        } else {
          Figures figures;
          for (int i = 0; i < kKeyCount; ++i) {
            figures.key = i;
            const long from = static_cast<long>(recorder.MsToFrame(run.key_ms[i]) - kFramesPerMs);
            Measure(batches[i + 1], heard, from, static_cast<long>(150 * kFramesPerMs),
                    run.key_ms[i], recorder, figures);
          }
          set = TenoFigures(figures, run, cue_count, loaded);
          if (std::getenv("TENO_BENCH_VERBOSE") != nullptr) {
            std::fprintf(stderr, "%s latencies:", client.c_str());
            for (size_t i = 0; i < figures.latency_ms.size(); ++i) {
              std::fprintf(stderr, " %d:%.2f(%.0f)", figures.latency_key[i], figures.latency_ms[i],
                           figures.arrival_ms[i]);
            }
            std::fprintf(stderr, "\n%s wrong frames:", client.c_str());
            for (double wrong : figures.wrong_frames) std::fprintf(stderr, " %.0f", wrong);
            for (const std::string& fault : figures.faults)
              std::fprintf(stderr, "\n  %s", fault.c_str());
            std::fprintf(stderr, "\n");
          }
        }
        AddRest(set, run);
        results[client].push_back(set);
      }
    }
  }

  // 4. The table: each figure the median of the runs.
  std::printf("\n%s: %d keys, %d cues, median of %d runs%s%s\n\n", title.c_str(), kKeyCount,
              cue_count, runs, loaded ? ", a busy loop on every core" : "",
              ahead ? "" : " (the bench's own threads could not run ahead of the load)");
  std::printf("| %-40s | %-7s | %-11s | %-11s | %-11s | %-4s |\n", "goal", "target", "teno pulse",
              "alsa:pulse", "reference", "met");
  std::printf("|%s|---------|-------------|-------------|-------------|------|\n",
              std::string(42, '-').c_str());
  for (const Goal& goal : kGoals) {
    if (std::strstr(goal.figure, loaded ? "worst at rest" : "worst loaded") != nullptr) continue;
    const double baseline =
        std::strstr(goal.figure, "% of a core") != nullptr ? idle_cpu : idle_wakeups;
    std::printf("| %-40s | %-7s |", goal.figure, goal.target);
    double ours = NAN;
    for (const std::string& client : clients) {
      std::vector<double> values;
      for (const Figureset& set : results[client]) {
        const auto found = set.find(goal.figure);
        if (found != set.end()) values.push_back(found->second);
      }
      const double value = Median(values);
      if (client == "pulse") ours = value;
      if (std::isnan(value)) {
        std::printf(" %-11s |", "-");
      } else {
        std::printf(" %11.2f |", value);
      }
    }
    std::printf(" %-4s |\n", goal.met == nullptr ? "" : goal.met(ours, baseline) ? "yes" : "NO");
  }
  std::printf(
      "\nthe server with none of these clients: %.2f %% of a core, %.1f wake-ups a second\n",
      idle_cpu, idle_wakeups);
  return 0;
}
