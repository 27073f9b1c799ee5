// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Random runs: a setup of data files, environment and command line, and a
// stream of keys weighted towards what users type and what breaks things.

#include <cstdint>
#include <deque>
#include <random>

#include "fuzz/scenario.h"
#include "fuzz/session.h"

namespace teno::fuzz {

// The setup of one random run (no keys).
Scenario RandomSetup(std::mt19937_64& random);

// Keys drawn a few at a time, as cells, commands and bursts, up to `count`.
class RandomKeys : public KeySource {
 public:
  RandomKeys(std::mt19937_64& random, size_t count) : random_(random), left_(count) {}
  std::optional<int> Next() override;
  std::optional<int> Peek() override;

 private:
  void Draw();

  std::mt19937_64& random_;
  size_t left_;
  std::deque<int> pending_;
};

}  // namespace teno::fuzz
