// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/beeper_factory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "console/devices/alsa_beeper.h"
#include "console/log_beeper.h"
#include "console/silent_beeper.h"

namespace teno {
namespace {

enum class Made { kAlsa, kLog, kSilent };

Made KindOf(const Beeper& beeper) {
  if (dynamic_cast<const AlsaBeeper*>(&beeper) != nullptr) return Made::kAlsa;
  if (dynamic_cast<const LogBeeper*>(&beeper) != nullptr) return Made::kLog;
  EXPECT_NE(dynamic_cast<const SilentBeeper*>(&beeper), nullptr);
  return Made::kSilent;
}

class BeeperFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/teno-beeper-factory-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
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
    std::string warning = "left from before";
    int blocked = 0;
    const auto beeper = MakeBeeper(c.setting, warning, [&blocked] { ++blocked; });
    ASSERT_NE(beeper, nullptr);
    EXPECT_EQ(KindOf(*beeper), c.made);
    if (c.warned.empty()) {
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_EQ(warning.rfind("teno: ", 0), 0u) << warning;
      EXPECT_NE(warning.find(c.warned), std::string::npos) << warning;
      EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    }
    beeper->Mark(2);
    beeper->StartTone(3200);
    beeper->Wait(5);
    beeper->StopTone();
    beeper->Drain();
    EXPECT_EQ(blocked > 0, c.blocks);
  }
}

TEST_F(BeeperFactoryTest, TheLogNamesTheCues) {
  std::string warning;
  const std::string path = directory_ + "/cues.log";
  {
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
  // Whatever this machine has, an empty setting, "alsa" and "alsa:default"
  // agree: the same beeper and the same warning.
  std::string first_warning;
  const Made first = KindOf(*MakeBeeper("", first_warning));
  for (const char* setting : {"alsa", "alsa:", "alsa:default"}) {
    SCOPED_TRACE(setting);
    std::string warning;
    EXPECT_EQ(KindOf(*MakeBeeper(setting, warning)), first);
    EXPECT_EQ(warning, first_warning);
  }
}

TEST_F(BeeperFactoryTest, AnUnknownSettingIsNamedInTheWarning) {
  for (const char* setting : {"pulse", "none:x", "ALSA"}) {
    SCOPED_TRACE(setting);
    std::string warning;
    const auto beeper = MakeBeeper(setting, warning);
    ASSERT_NE(beeper, nullptr);
    EXPECT_NE(KindOf(*beeper), Made::kLog);
    EXPECT_NE(warning.find("TENO_BEEPER=\"" + std::string(setting) + "\""), std::string::npos)
        << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
  }
}

}  // namespace
}  // namespace teno
