// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Runs テノ's real start-up and key loop on a fake platform and checks,
// before every key it reads, at every save and at the end, that no byte of
// the pad or of a save file was lost or spoilt and that every key was heard.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/scenario.h"

namespace teno::fuzz {

// Where the keys of a run come from: a saved case, or the generator.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key, or nullopt when the run has had all its keys.
  virtual std::optional<int> Next() = 0;
  // The key Next would give, left where it is.
  virtual std::optional<int> Peek() = 0;
};

// The keys of a saved case, in order.
class ListedKeys : public KeySource {
 public:
  explicit ListedKeys(const std::vector<int>& keys) : keys_(keys) {}
  std::optional<int> Next() override;
  std::optional<int> Peek() override;

 private:
  const std::vector<int>& keys_;
  size_t next_ = 0;
};

struct Outcome {
  std::string fault;      // what went wrong; empty when every check held
  std::vector<int> keys;  // every key the run read, in order
  std::string screen;     // the 25 rows at the end, as UTF-8 lines
  std::string pad;        // the TextBuffer at the end
};

// One run from `setup` (its keys are not used) with keys from `keys`.
Outcome RunScenario(const Scenario& setup, KeySource& keys);

// A run that takes longer than this between two keys hangs: the process
// prints what it was doing and ends with code 1.
constexpr unsigned kHangSeconds = 20;

}  // namespace teno::fuzz
