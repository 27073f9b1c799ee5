// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Melodies as constant data: a melody is a flat array of beeper calls,
// built at compile time from notes, rests, repeats and sweeps, so the
// player needs no interpreter and no cue allocates anything.

#include <algorithm>
#include <array>
#include <cstddef>

#include "console/beeper.h"

namespace teno::melody {

using Call = BeeperCall;

template <size_t N>
using Melody = std::array<Call, N>;

// Starts the tone, then waits.
constexpr Melody<2> Tone(int hz, int ms) {
  return {{{Call::Kind::kStartTone, hz}, {Call::Kind::kWait, ms}}};
}
// Stops the tone, then waits.
constexpr Melody<2> Rest(int ms) { return {{{Call::Kind::kStopTone, 0}, {Call::Kind::kWait, ms}}}; }
// Waits without touching the tone.
constexpr Melody<1> Hold(int ms) { return {{{Call::Kind::kWait, ms}}}; }

// A numbered cue begins.
constexpr Melody<1> Mark(int cue) { return {{{Call::Kind::kMark, cue}}}; }
// Returns when everything before has been heard.
constexpr Melody<1> Drain() { return {{{Call::Kind::kDrain, 0}}}; }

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
constexpr Melody<2 * kSweepLength<From, To, By>> Sweep(int ms) {
  Melody<2 * kSweepLength<From, To, By>> notes{};
  for (size_t i = 0; i < kSweepLength<From, To, By>; ++i) {
    const auto note = Tone(From + static_cast<int>(i) * By, ms);
    std::copy(note.begin(), note.end(), notes.begin() + 2 * i);
  }
  return notes;
}

// As Sweep, with a rest after every note.
template <int From, int To, int By>
constexpr Melody<4 * kSweepLength<From, To, By>> SweepWithRests(int ms, int rest_ms) {
  Melody<4 * kSweepLength<From, To, By>> steps{};
  const auto notes = Sweep<From, To, By>(ms);
  const auto rest = Rest(rest_ms);
  for (size_t i = 0; i < kSweepLength<From, To, By>; ++i) {
    std::copy_n(notes.begin() + 2 * i, 2, steps.begin() + 4 * i);
    std::copy(rest.begin(), rest.end(), steps.begin() + 4 * i + 2);
  }
  return steps;
}

}  // namespace teno::melody
