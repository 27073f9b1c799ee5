// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Melodies as constant data: a melody is a flat array of steps, built at
// compile time from notes, rests, repeats and sweeps, so the player needs no
// interpreter and no cue allocates anything.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "console/beeper.h"

namespace teno::melody {

struct Step {
  enum class Kind : unsigned char {
    kTone,  // start the tone, then wait
    kRest,  // stop the tone, then wait
    kHold,  // wait without touching the beeper
  };
  Kind kind = Kind::kHold;
  int hz = 0;
  int ms = 0;
};

template <size_t N>
using Melody = std::array<Step, N>;

constexpr Melody<1> Tone(int hz, int ms) { return {{{Step::Kind::kTone, hz, ms}}}; }
constexpr Melody<1> Rest(int ms) { return {{{Step::Kind::kRest, 0, ms}}}; }
constexpr Melody<1> Hold(int ms) { return {{{Step::Kind::kHold, 0, ms}}}; }

// The parts one after the other.
template <size_t... N>
constexpr Melody<(N + ... + 0)> Seq(const Melody<N>&... parts) {
  Melody<(N + ... + 0)> whole{};
  auto next = whole.begin();
  ((next = std::copy(parts.begin(), parts.end(), next)), ...);
  return whole;
}

// ( part )×Times
template <size_t Times, size_t N>
constexpr Melody<Times * N> Repeat(const Melody<N>& part) {
  Melody<Times * N> whole{};
  for (size_t i = 0; i < Times; ++i) std::copy(part.begin(), part.end(), whole.begin() + i * N);
  return whole;
}

template <int From, int To, int By>
constexpr size_t kSweepLength = [] {
  static_assert(By != 0 && (To - From) % By == 0 && (To - From) / By >= 0,
                "a sweep must reach its last note");
  return static_cast<size_t>((To - From) / By + 1);
}();

// From/ms, (From+By)/ms, ... up to and including To/ms.
template <int From, int To, int By>
constexpr Melody<kSweepLength<From, To, By>> Sweep(int ms) {
  Melody<kSweepLength<From, To, By>> notes{};
  for (size_t i = 0; i < notes.size(); ++i) notes[i] = Tone(From + static_cast<int>(i) * By, ms)[0];
  return notes;
}

// As Sweep, with a rest after every note.
template <int From, int To, int By>
constexpr Melody<2 * kSweepLength<From, To, By>> SweepWithRests(int ms, int rest_ms) {
  Melody<2 * kSweepLength<From, To, By>> steps{};
  const auto notes = Sweep<From, To, By>(ms);
  for (size_t i = 0; i < notes.size(); ++i) {
    steps[2 * i] = notes[i];
    steps[2 * i + 1] = Rest(rest_ms)[0];
  }
  return steps;
}

inline void Play(Beeper& beeper, const Step& step) {
  if (step.kind == Step::Kind::kTone) beeper.StartTone(step.hz);
  if (step.kind == Step::Kind::kRest) beeper.StopTone();
  beeper.Wait(step.ms);
}

inline void Play(Beeper& beeper, std::span<const Step> steps) {
  for (const Step& step : steps) Play(beeper, step);
}

}  // namespace teno::melody
