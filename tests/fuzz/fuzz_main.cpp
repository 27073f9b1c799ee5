// SPDX-License-Identifier: LGPL-2.1-or-later
// teno_fuzz: random runs of テノ, or saved cases replayed, every key checked.
//
//   teno_fuzz --seed N --keys K        K keys of random runs from seed N
//   teno_fuzz --seed N --seconds S     as many as S seconds allow
//   teno_fuzz --seed N --run R         run R of seed N alone, written out
//   --keep-going                       after a fault, on with the next run
//   teno_fuzz --replay FILE|DIR...     the saved cases
//   teno_fuzz --show FILE...           the saved cases, each with its last screen and pad
//
// A fault prints the run as a case file (save it under tests/fuzz/cases/ to
// keep it) and ends with code 1.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/generator.h"
#include "fuzz/scenario.h"
#include "fuzz/session.h"

namespace {

namespace fs = std::filesystem;
using namespace teno::fuzz;

constexpr size_t kMaxKeysPerRun = 4000;

struct Options {
  uint64_t seed = 1;
  uint64_t keys = 0;
  double seconds = 0;
  std::optional<uint64_t> run;
  bool keep_going = false;
  std::vector<std::string> replay;
  bool show = false;
};

[[noreturn]] void Usage() {
  std::fputs(
      "usage: teno_fuzz --seed N (--keys K | --seconds S | --run R) [--keep-going]\n"
      "       teno_fuzz (--replay | --show) FILE|DIR...\n",
      stderr);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--replay" || word == "--show") {
      options.show = word == "--show";
      for (++i; i < argc; ++i) options.replay.push_back(argv[i]);
      break;
    }
    if (word == "--keep-going") {
      options.keep_going = true;
      continue;
    }
    if (i + 1 >= argc) Usage();
    const char* value = argv[++i];
    if (word == "--seed") {
      options.seed = std::strtoull(value, nullptr, 0);
    } else if (word == "--keys") {
      options.keys = std::strtoull(value, nullptr, 0);
    } else if (word == "--seconds") {
      options.seconds = std::strtod(value, nullptr);
    } else if (word == "--run") {
      options.run = std::strtoull(value, nullptr, 0);
    } else {
      Usage();
    }
  }
  if (options.replay.empty() && options.keys == 0 && options.seconds == 0 && !options.run) {
    Usage();
  }
  return options;
}

// Each run has a generator of its own, so one run can be had alone.
std::mt19937_64 RunRandom(uint64_t seed, uint64_t run) {
  std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                         static_cast<uint32_t>(run), static_cast<uint32_t>(run >> 32)};
  return std::mt19937_64(sequence);
}

Outcome RandomRun(uint64_t seed, uint64_t run, Scenario& setup) {
  std::mt19937_64 random = RunRandom(seed, run);
  setup = RandomSetup(random);
  RandomKeys keys(random, 1 + random() % kMaxKeysPerRun);
  return RunScenario(setup, keys);
}

void PrintFault(const std::string& fault, Scenario run, const std::vector<int>& keys,
                const std::string& where) {
  run.keys = keys;
  std::fprintf(stderr, "fuzz: FAULT in %s after %zu keys: %s\n# %s\n%s", where.c_str(), keys.size(),
               fault.c_str(), fault.c_str(), FormatScenario(run).c_str());
}

// <chrono> cannot be built with Shift-JIS literals.
double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int Fuzz(const Options& options) {
  const double start = MonotonicSeconds();
  uint64_t keys = 0;
  uint64_t runs = 0;
  uint64_t faults = 0;
  const auto elapsed = [&] { return MonotonicSeconds() - start; };
  for (uint64_t run = options.run.value_or(0);; ++run) {
    Scenario setup;
    const Outcome outcome = RandomRun(options.seed, run, setup);
    keys += outcome.keys.size();
    ++runs;
    if (!outcome.fault.empty()) {
      PrintFault(outcome.fault, setup, outcome.keys,
                 "seed " + std::to_string(options.seed) + " run " + std::to_string(run));
      ++faults;
      if (!options.keep_going) return 1;
    }
    if (options.run) {
      setup.keys = outcome.keys;
      std::fputs(FormatScenario(setup).c_str(), stdout);
      break;
    }
    if (options.keys > 0 && keys >= options.keys) break;
    if (options.seconds > 0 && elapsed() >= options.seconds) break;
  }
  const double seconds = elapsed();
  std::printf(
      "fuzz: %llu keys in %llu runs, seed %llu: %.1f s, %.0f keys per second, %llu faults\n",
      static_cast<unsigned long long>(keys), static_cast<unsigned long long>(runs),
      static_cast<unsigned long long>(options.seed), seconds,
      seconds > 0 ? static_cast<double>(keys) / seconds : 0.0,
      static_cast<unsigned long long>(faults));
  return faults > 0 ? 1 : 0;
}

int ReplayFile(const fs::path& path, bool show) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  const Scenario scenario = ParseScenario(text.str(), error);
  if (!error.empty()) {
    std::fprintf(stderr, "fuzz: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  ListedKeys keys(scenario.keys);
  const Outcome outcome = RunScenario(scenario, keys);
  if (show) {
    std::fputs(outcome.screen.c_str(), stdout);
    std::printf("pad: %s\n", FormatKeys({outcome.pad.begin(), outcome.pad.end()}).c_str());
  }
  if (!outcome.fault.empty()) {
    PrintFault(outcome.fault, scenario, outcome.keys, path.string());
    return 1;
  }
  std::printf("fuzz: %s held (%zu keys)\n", path.filename().c_str(), outcome.keys.size());
  return 0;
}

int Replay(const std::vector<std::string>& paths, bool show) {
  std::vector<fs::path> files;
  for (const std::string& path : paths) {
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::directory_iterator(path)) {
        if (entry.path().extension() == ".case") files.push_back(entry.path());
      }
    } else {
      files.emplace_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  int failed = 0;
  for (const fs::path& file : files) failed += ReplayFile(file, show);
  return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  // Each run makes a folder of files; memory is quicker than a disk for them.
  if (std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm")) {
    setenv("TMPDIR", "/dev/shm", 0);
  }
  return options.replay.empty() ? Fuzz(options) : Replay(options.replay, options.show);
}
