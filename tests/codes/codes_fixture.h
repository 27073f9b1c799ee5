// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// テノ from its start-up on the fake platform, with a switch word and keys as
// typed: what it wrote, what the save put in the file, and the cues.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/fake_platform.h"
#include "harness/hex.h"
#include "shell/script_support.h"

namespace teno::testing {

// Keys as typed and the bytes they write.
struct Typed {
  const char* keys;
  const char* bytes;
};

class CodesTest : public ::testing::Test {
 protected:
  // A fresh run of テノ; the pad's text afterwards.
  std::string Write(std::vector<std::string> words, std::string_view keys) {
    run = std::make_unique<TenoRun>();
    run->Run(std::move(words), keys);
    return std::string(run->teno.text.view());
  }

  // The same, then the save command: the bytes of the saved file.
  std::string Saved(std::vector<std::string> words, std::string_view keys,
                    std::string_view file = "tenomemo.txt") {
    Write(std::move(words), std::string(keys) + "..\r");
    return run->platform.system.ReadFile(file).value_or("(no " + std::string(file) + ")");
  }

  // Each row written in a fresh run, compared byte by byte.
  void ExpectWritten(const std::vector<std::string>& words, const std::vector<Typed>& rows) {
    for (const Typed& row : rows) {
      SCOPED_TRACE(row.keys);
      EXPECT_EQ(Hex(Write(words, row.keys)), Hex(row.bytes));
    }
  }

  std::string Cues() const { return CuesAfterStartup(*run); }
  Teno& teno() { return run->teno; }
  std::string ModeLine() const { return run->platform.screen.RowBytes(25); }
  std::string StatusLine() const { return run->platform.screen.RowBytes(24); }

  std::unique_ptr<TenoRun> run;
};

}  // namespace teno::testing
