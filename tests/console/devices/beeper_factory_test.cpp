// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/beeper_factory.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "console/devices/alsa_beeper.h"
#include "console/devices/opening_beeper.h"
#include "console/devices/pulse_beeper.h"
#include "console/log_beeper.h"
#include "console/silent_beeper.h"

namespace teno {
namespace {

// Makes beepers from setting strings and checks which kind results, what warning is given and when
// the device is opened. MakeBeeper builds the beeper during the call and hands back the warning in
// a string. StartBeeper returns silence and the log directly, but wraps the other settings tested
// here in an OpeningBeeper, which opens at its first use and reports warnings through a callback.
// In the cases here where a device or log cannot be opened, the result is a silent beeper with a
// warning, not null.
enum class Made { kAlsa, kPulse, kLog, kSilent };

// Tells the kind by dynamic type. A beeper of some other type, such as an OpeningBeeper, fails the
// expectation, so a wrapped beeper has to be passed as its Opened() one.
Made KindOf(const Beeper& beeper) {
  if (dynamic_cast<const AlsaBeeper*>(&beeper) != nullptr) return Made::kAlsa;
  if (dynamic_cast<const PulseBeeper*>(&beeper) != nullptr) return Made::kPulse;
  if (dynamic_cast<const LogBeeper*>(&beeper) != nullptr) return Made::kLog;
  EXPECT_NE(dynamic_cast<const SilentBeeper*>(&beeper), nullptr);
  return Made::kSilent;
}

// Gives each test a folder of its own for the cue log.
class BeeperFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/teno-beeper-factory-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    // The log goes first, since rmdir removes only an empty folder. A test that creates another
    // file here must remove it too.
    unlink((directory_ + "/cues.log").c_str());
    rmdir(directory_.c_str());
  }
  std::string directory_;
};

TEST_F(BeeperFactoryTest, MakesTheBeeperTheSettingNames) {
  struct Case {
    std::string setting;
    Made made;
    std::string warned;  // a part of the warning; "" for none
    bool blocks;         // a short cue calls the about-to-block hook
  };
  // The last case names a folder that does not exist, so the log cannot be created there. The
  // warning has to carry the whole path.
  const Case cases[] = {
      {"none", Made::kSilent, "", true},
      {"alsa:null", Made::kAlsa, "", true},
      {"log:" + directory_ + "/cues.log", Made::kLog, "", false},
      {"alsa:teno_no_such_device", Made::kSilent, "\"teno_no_such_device\"", true},
      {"log:", Made::kSilent, "TENO_BEEPER=log:", true},
      {"log:" + directory_ + "/missing/cues.log", Made::kSilent, directory_ + "/missing/cues.log",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // Old text in the string shows that MakeBeeper clears it when there is nothing to warn of.
    std::string warning = "left from before";
    int blocked = 0;
    const auto beeper = MakeBeeper(c.setting, warning, [&blocked] { ++blocked; });
    ASSERT_NE(beeper, nullptr);
    EXPECT_EQ(KindOf(*beeper), c.made);
    if (c.warned.empty()) {
      EXPECT_EQ(warning, "");
    } else {
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix.
      EXPECT_EQ(warning.rfind("teno: ", 0), 0u) << warning;
      EXPECT_NE(warning.find(c.warned), std::string::npos) << warning;
      EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    }
    beeper->Mark(2);
    beeper->StartTone(3200);
    beeper->Wait(5);
    beeper->StopTone();
    beeper->Drain();
    // The silent beeper calls the hook as the ALSA one does. The log only notes the wait as text,
    // so its count stays 0.
    EXPECT_EQ(blocked > 0, c.blocks);
  }
}

TEST_F(BeeperFactoryTest, TheLogNamesTheCues) {
  std::string warning;
  const std::string path = directory_ + "/cues.log";
  {
    // The inner block destroys the beeper before the file is read back.
    const auto beeper = MakeBeeper("log:" + path, warning);
    ASSERT_EQ(warning, "");
    beeper->Mark(3);
    beeper->StartTone(1100);
    beeper->Wait(20);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "0 cue T03\n0 tone 1100\n0 wait 20\n");
}

TEST_F(BeeperFactoryTest, TheDefaultDeviceHasThreeSpellings) {
  // Whatever this machine has, "alsa", "alsa:" and "alsa:default" agree:
  // the same beeper and the same warning.
  std::string first_warning;
  // The temporary beeper lives to the end of this full expression, long enough for KindOf to look
  // at it. Only the kind is kept.
  const Made first = KindOf(*MakeBeeper("alsa", first_warning));
  for (const char* setting : {"alsa:", "alsa:default"}) {
    SCOPED_TRACE(setting);
    std::string warning;
    EXPECT_EQ(KindOf(*MakeBeeper(setting, warning)), first);
    EXPECT_EQ(warning, first_warning);
  }
}

TEST_F(BeeperFactoryTest, AnUnknownSettingIsNamedInTheWarning) {
  // Near misses count as unknown: the names are case-sensitive, and "none" takes no argument after
  // a colon.
  for (const char* setting : {"pulseaudio", "none:x", "ALSA"}) {
    SCOPED_TRACE(setting);
    std::string warning;
    const auto beeper = MakeBeeper(setting, warning);
    ASSERT_NE(beeper, nullptr);
    // What is made instead depends on the machine, so the test rules out only the log, which
    // nobody asked for.
    EXPECT_NE(KindOf(*beeper), Made::kLog);
    EXPECT_NE(warning.find("TENO_BEEPER=\"" + std::string(setting) + "\""), std::string::npos)
        << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
  }
}

TEST_F(BeeperFactoryTest, AWarningNamesWhereTheSettingCameFrom) {
  // The first part is put in front of the setting in a warning, in place of "TENO_BEEPER=". The
  // second can hold the result of a probe for sound devices and is left out here.
  const SoundContext from_file{"/home/u/.config/teno/teno.conf: sound = ", std::nullopt};
  struct Case {
    std::string setting;
    std::string named;
  };
  const Case cases[] = {
      {"log:", "/home/u/.config/teno/teno.conf: sound = log: names no file"},
      {"ALSA", "/home/u/.config/teno/teno.conf: sound = \"ALSA\" is none of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::string warning;
    MakeBeeper(c.setting, warning, {}, from_file);
    EXPECT_NE(warning.find(c.named), std::string::npos) << warning;
    EXPECT_EQ(warning.find("TENO_BEEPER"), std::string::npos) << warning;
  }
}

TEST_F(BeeperFactoryTest, WithNoServerAndNoCardNeitherIsTried) {
  std::string warning;
  // Even a device that would open is not tried where the probe found none.
  const auto beeper = MakeBeeper("", warning, {}, {"TENO_BEEPER=", SoundPresence{false, false}});
  // The empty setting leaves the choice to the factory. With both parts of the probe false, it
  // settles on silence, and the warning gives both the reason and the result.
  EXPECT_EQ(KindOf(*beeper), Made::kSilent);
  EXPECT_NE(warning.find("no sound server or sound card was found"), std::string::npos) << warning;
  EXPECT_NE(warning.find("the cues will be silent"), std::string::npos) << warning;
}

TEST_F(BeeperFactoryTest, SilenceAndTheLogStartAtOnce) {
  struct Case {
    std::string setting;
    Made made;
    std::string warned;
  };
  const Case cases[] = {
      {"none", Made::kSilent, ""},
      {"log:" + directory_ + "/cues.log", Made::kLog, ""},
      {"log:", Made::kSilent, "TENO_BEEPER=log:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::vector<std::string> warnings;
    const auto beeper =
        StartBeeper(c.setting, [&](const std::string& w) { warnings.push_back(w); }, {});
    // KindOf accepts the beeper as it is, which shows that no OpeningBeeper was put around it.
    EXPECT_EQ(KindOf(*beeper), c.made);
    // No cue has been played yet, so a warning counted here came from StartBeeper itself.
    ASSERT_EQ(warnings.size(), c.warned.empty() ? 0u : 1u);
    if (!c.warned.empty()) {
      EXPECT_NE(warnings[0].find(c.warned), std::string::npos);
    }
  }
}

TEST_F(BeeperFactoryTest, TheOthersOpenAtTheirFirstUseAndWarnThen) {
  struct Case {
    std::string setting;
    SoundContext context;
    Made made;
    std::string warned;
  };
  const Case cases[] = {
      {"", {"TENO_BEEPER=", SoundPresence{false, false}}, Made::kSilent, "no sound server"},
      {"alsa:null", {}, Made::kAlsa, ""},
      {"alsa:teno_no_such_device", {}, Made::kSilent, "\"teno_no_such_device\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::vector<std::string> warnings;
    const auto beeper = StartBeeper(
        c.setting, [&](const std::string& w) { warnings.push_back(w); }, {}, c.context);
    auto* opening = dynamic_cast<OpeningBeeper*>(beeper.get());
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(warnings.empty());
    // Opened() gives the beeper inside and opens it if that has not happened yet.
    EXPECT_EQ(KindOf(opening->Opened()), c.made);
    beeper->Mark(2);
    // Counted after both Opened() and Mark, so a second opening that warned again would show as
    // two.
    ASSERT_EQ(warnings.size(), c.warned.empty() ? 0u : 1u);
    if (!c.warned.empty()) {
      EXPECT_NE(warnings[0].find(c.warned), std::string::npos) << warnings[0];
    }
  }
}

TEST_F(BeeperFactoryTest, TheFirstCallDrawsThenOpens) {
  const std::string path = directory_ + "/cues.log";
  std::vector<std::string> events;
  bool signals_blocked = false;
  std::vector<std::string> warnings;
  {
    // The three callbacks open the beeper, draw before the opening, and take the warning. The
    // events list records the order of the first two.
    OpeningBeeper beeper(
        [&](std::string& warning) -> std::unique_ptr<Beeper> {
          events.push_back("open");
          sigset_t mask;
          // With a null set pthread_sigmask changes nothing and only reads the current mask.
          pthread_sigmask(SIG_SETMASK, nullptr, &mask);
          // A thread inherits the mask of the one that creates it, so threads started while
          // opening would leave SIGTERM and SIGINT to others. SIGSEGV stays unblocked because a
          // fault must still reach its handler.
          signals_blocked = sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1 &&
                            sigismember(&mask, SIGSEGV) == 0;
          // This opening succeeds and warns all the same, so a warning has to be passed on even
          // when there is a beeper.
          warning = "teno: a warning of the opening.";
          std::string error;
          return LogBeeper::Open(path, error);
        },
        [&] { events.push_back("draw"); }, [&](const std::string& w) { warnings.push_back(w); });
    beeper.SetVolume(50);  // opens nothing
    EXPECT_TRUE(events.empty());
    beeper.Mark(3);
    EXPECT_EQ(events, (std::vector<std::string>{"draw", "open"}));
    EXPECT_TRUE(signals_blocked);
    sigset_t after;
    pthread_sigmask(SIG_SETMASK, nullptr, &after);
    // The block lasts only for the opening; afterwards this thread can take SIGTERM again.
    EXPECT_EQ(sigismember(&after, SIGTERM), 0);
    EXPECT_EQ(warnings, std::vector<std::string>{"teno: a warning of the opening."});
    beeper.StartTone(1100);
    beeper.Wait(20);
    // Still one draw and one open: the later calls go to the beeper already there.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(warnings.size(), 1u);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The Mark that caused the opening is in the log too, so the first call is passed on and not
  // used up.
  EXPECT_EQ(text.str(), "0 cue T03\n0 tone 1100\n0 wait 20\n");
}

}  // namespace
}  // namespace teno
