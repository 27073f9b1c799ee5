// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/pulse_beeper.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/devices/alsa_beeper.h"
#include "console/devices/beeper_factory.h"
#include "console/devices/opening_beeper.h"
#include "harness/beeper_timing.h"

namespace teno {
namespace {

using testing::MonotonicMs;
using testing::PlayShortCue;

// A sound server of the test's own, in its temporary folder, with a null
// sink that keeps real time; PULSE_SERVER points this process at it.
class PrivateServer {
 public:
  // Starts the server and waits for its socket. A failure is not reported here but shows as
  // Answers() being false, which a test has to check before it opens a beeper.
  PrivateServer() {
    char pattern[] = "/tmp/teno-pulse-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    directory_ = pattern;
    const std::string runtime = directory_ + "/runtime";
    mkdir(runtime.c_str(), 0700);
    mkdir((directory_ + "/home").c_str(), 0700);
    socket_ = runtime + "/native";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("HOME", (directory_ + "/home").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      const std::string native =
          "--load=module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1";
      // With -n the server loads no default script, only the two modules named here. Staying in
      // the foreground keeps pid_ the server's own process, so Stop can kill it and wait for it.
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--log-target=stderr", "--log-level=0", native.c_str(),
             "--load=module-null-sink sink_name=teno_null rate=48000 channels=1",
             static_cast<char*>(nullptr));
      // Reached only if exec fails. _exit ends the child without running the exit handlers copied
      // from the test process.
      _exit(127);
    }
    // Set in the test process only, after the fork, and left set when the server is gone.
    setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    // Waits up to 200 times 25 ms, 5 seconds in all.
    for (int tries = 0; tries < 200 && !Answers(); ++tries) usleep(25'000);
  }
  // The server is stopped before its folder is removed. The error code keeps remove_all from
  // throwing in a destructor.
  ~PrivateServer() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  // The socket's file stands for an answer; no connection is made. SIGKILL can leave that file
  // behind, so pid_ is checked too.
  bool Answers() const {
    struct stat info {};
    return pid_ > 0 && stat(socket_.c_str(), &info) == 0;
  }
  // Waiting reaps the child, and pid_ = -1 makes a second call do nothing, as when the destructor
  // follows a test that stopped the server itself.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::string directory_;
  std::string socket_;
  pid_t pid_ = -1;
};

class PulseBeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Answers()) << "pulseaudio did not start";
    std::string error;
    beeper_ = PulseBeeper::Open("", error, [this] { ++blocked_; });
    ASSERT_NE(beeper_, nullptr) << error;
  }

  // Declared before beeper_, so it is destroyed after it and the beeper closes while its server is
  // still there.
  PrivateServer server_;
  std::unique_ptr<PulseBeeper> beeper_;
  int blocked_ = 0;
};

TEST_F(PulseBeeperTest, ACueTakesItsTimeOnTheServersClock) {
  EXPECT_EQ(beeper_->Rate(), 48000);
  EXPECT_NE(beeper_->Description().find("teno_null"), std::string::npos) << beeper_->Description();
  const double start = MonotonicMs();
  PlayShortCue(*beeper_);
  // The last few milliseconds are left to play when the cue returns.
  EXPECT_GE(MonotonicMs() - start, 45);
  // 50 ms at 48 frames per millisecond.
  EXPECT_EQ(beeper_->FramesWritten(), 2400);
  EXPECT_GT(blocked_, 0);  // told before it waited
  EXPECT_FALSE(beeper_->DeviceLost());
}

TEST_F(PulseBeeperTest, CorksAtRestAndTheNextCueUncorks) {
  EXPECT_TRUE(beeper_->Corked());  // before any cue
  PlayShortCue(*beeper_);
  EXPECT_FALSE(beeper_->Corked());  // the end of the cue still sounds
  // Longer than the rest after which the stream is corked. The 100 ms pauses below are shorter, so
  // there the stream stays uncorked.
  usleep(1'200'000);
  EXPECT_TRUE(beeper_->Corked());
  // Cues closer than the rest find the stream playing.
  for (int cue = 0; cue < 3; ++cue) {
    const double start = MonotonicMs();
    PlayShortCue(*beeper_);
    EXPECT_GE(MonotonicMs() - start, 45);
    usleep(100'000);
    EXPECT_FALSE(beeper_->Corked());
  }
  EXPECT_EQ(beeper_->FramesWritten(), 4 * 2400);
  EXPECT_FALSE(beeper_->DeviceLost());
}

TEST_F(PulseBeeperTest, CuesBackToBackJoinInTheStream) {
  // A cue longer than the buffer, then a short one right behind it.
  const double start = MonotonicMs();
  beeper_->Mark(12);
  beeper_->StartTone(1850);
  beeper_->Wait(200);
  beeper_->StopTone();
  beeper_->Drain();
  PlayShortCue(*beeper_);
  // 200 ms and 50 ms of cue, less the 5 ms that may still be left to play.
  EXPECT_GE(MonotonicMs() - start, 245);
  EXPECT_EQ(beeper_->FramesWritten(), 9600 + 2400);
}

TEST_F(PulseBeeperTest, GoesOnSilentlyInRealTimeWhenTheServerGoesAway) {
  PlayShortCue(*beeper_);
  server_.Stop();
  usleep(100'000);
  const double start = MonotonicMs();
  PlayShortCue(*beeper_);
  // With no server clock to follow, the beeper has to pace the whole 50 ms itself.
  EXPECT_GE(MonotonicMs() - start, 50);
  EXPECT_TRUE(beeper_->DeviceLost());
}

// ALSA's "pulse" device, the sound server's plugin: paused (the server's
// stream corked) while no cue plays, never stopped, and woken by the next cue.
TEST(AlsaOnTheServersPluginTest, PausesBetweenCuesAndIsNeverStopped) {
  PrivateServer server;
  ASSERT_TRUE(server.Answers()) << "pulseaudio did not start";
  std::string error;
  const auto beeper = AlsaBeeper::Open("pulse", error);
  ASSERT_NE(beeper, nullptr) << error;
  usleep(100'000);
  EXPECT_TRUE(beeper->Resting());  // before any cue
  // Short and long pauses are mixed, so a cue may come before or after the stream has been paused.
  for (const int pause_ms : {100, 20, 300, 5}) {
    const double start = MonotonicMs();
    PlayShortCue(*beeper);
    EXPECT_GE(MonotonicMs() - start, 45);  // on the server's clock
    usleep(pause_ms * 1000);
  }
  usleep(100'000);
  EXPECT_TRUE(beeper->Resting());
  // Paused and not merely prepared or stopped, so the stream itself was kept through all four
  // cues.
  EXPECT_EQ(snd_pcm_state(beeper->Handle()), SND_PCM_STATE_PAUSED);
  EXPECT_EQ(beeper->FramesWritten(), 4 * 2400);
  EXPECT_FALSE(beeper->DeviceLost());
}

TEST_F(PulseBeeperTest, TheFactoryChoosesTheServerWhenOneAnswers) {
  for (const char* setting : {"", "pulse", "pulse:teno_null", "pulseaudio"}) {
    SCOPED_TRACE(setting);
    std::string warning;
    const auto beeper = MakeBeeper(setting, warning);
    EXPECT_NE(dynamic_cast<PulseBeeper*>(beeper.get()), nullptr);
    // "pulseaudio" is not a known setting: it warns, yet the factory's own choice still finds the
    // server. The other three must not warn.
    EXPECT_EQ(warning.empty(), std::string(setting) != "pulseaudio") << warning;
  }
  std::string warning;
  // A setting that names ALSA is followed even while a server answers.
  const auto alsa = MakeBeeper("alsa:null", warning);
  EXPECT_NE(dynamic_cast<AlsaBeeper*>(alsa.get()), nullptr);
}

TEST_F(PulseBeeperTest, TheStartOpensTheServerAtTheFirstUse) {
  std::vector<std::string> warnings;
  const auto beeper = StartBeeper("", [&](const std::string& w) { warnings.push_back(w); }, {});
  auto* opening = dynamic_cast<OpeningBeeper*>(beeper.get());
  ASSERT_NE(opening, nullptr);
  // Opened() makes the connection here, without a cue being played.
  EXPECT_NE(dynamic_cast<PulseBeeper*>(&opening->Opened()), nullptr);
  EXPECT_TRUE(warnings.empty());
}

TEST(PulseBeeperOpenTest, ReportsThatNoServerAnswers) {
  // Replaces the address that an earlier test in this process may have left, so no server can be
  // found.
  setenv("PULSE_SERVER", "unix:/tmp/teno-no-such-server/native", 1);
  std::string error;
  EXPECT_EQ(PulseBeeper::Open("", error), nullptr);
  EXPECT_NE(error.find("sound server"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  std::string warning;
  const auto beeper = MakeBeeper("pulse", warning);
  EXPECT_NE(warning.find("the cues will be silent"), std::string::npos) << warning;
}

}  // namespace
}  // namespace teno
