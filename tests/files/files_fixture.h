// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// A program state on the fake platform, its files in the harness's
// temporary directory, with the critical-error handler installed as the
// start-up installs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/state.h"
#include "feedback/critical_error.h"
#include "harness/fake_platform.h"
#include "shell/key_loop.h"
#include "shell/startup.h"

namespace teno::testing {

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    InstallCriticalErrorHandler(t);
    screen.MoveCursor(1, 3);  // where the text begins
  }

  // Text as the user typed it: at the cursor and in the pad, with
  // ColumnCount counting the bytes of the pad's last line.
  void Type(std::string_view text) {
    screen.Write(text);
    t.text.Append(text);
    const size_t line_feed = t.text.view().rfind('\n');
    t.ColumnCount = static_cast<int>(
        line_feed == std::string_view::npos ? t.text.size() : t.text.size() - line_feed - 1);
  }

  template <typename Body>
  RunResult Call(Body body) {
    return run.Call(body);
  }

  // The blank cell, as the key loop hands it on (with the "." keys counted
  // for a save or the quit).
  RunResult BlankCell() {
    return Call([this] {
      t.cell.keys.Clear();
      DecodeTypedCell(t);
    });
  }

  std::string Cues() const { return beeper.CueLog(); }

  bool Waited(int ms) const {
    return std::any_of(beeper.Events().begin(), beeper.Events().end(), [ms](const BeepEvent& e) {
      return e.kind == BeepEvent::Kind::kWait && e.value == ms;
    });
  }

  TenoRun run;
  Teno& t = run.teno;
  FakeSystem& dos = run.platform.system;
  RecordingBeeper& beeper = run.platform.beeper;
  Pc98Screen& screen = run.platform.screen;
  FakeKeyboard& keyboard = run.platform.keyboard;
};

}  // namespace teno::testing
