// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/sound_presence.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace teno {
namespace {

namespace fs = std::filesystem;

// A machine of the test's own: its system places and a home, all in a
// temporary folder, and an environment of its own.
class SoundPresenceTest : public ::testing::Test {
 public:
  // The table tests call this by hand for each row, so it has to rebuild the whole machine. The
  // places are only paths: below the root nothing but /home exists until a row writes it.
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/teno-sound-presence-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    places_.card_folder = root_ + "/dev/snd";
    places_.system_server_socket = root_ + "/run/pulse/native";
    places_.server_settings = root_ + "/etc/pulse/client.conf";
    places_.alsa_settings_folders[0] = root_ + "/etc/alsa/conf.d";
    places_.alsa_settings_folders[1] = root_ + "/usr/etc/alsa/conf.d";
    places_.alsa_settings_folders[2] = root_ + "/var/lib/alsa/conf.d";
    places_.alsa_settings_files[0] = root_ + "/etc/asound.conf";
    places_.alsa_settings_files[1] = root_ + "/usr/etc/asound.conf";
    fs::create_directories(root_ + "/home");
    // Assigning the whole map drops what an earlier row set and leaves HOME alone.
    environment_ = {{"HOME", root_ + "/home"}};
  }
  void TearDown() override {
    for (const int fd : sockets_) close(fd);
    // Without this, a second TearDown would close the same numbers again, which by then may belong
    // to other open files.
    sockets_.clear();
    // Closing a Unix socket leaves its file behind; this removes it along with everything else
    // below the root.
    fs::remove_all(root_);
  }

  // A file of the machine, with `text`; `path` is below the root.
  void Write(const std::string& path, const std::string& text = "") {
    fs::create_directories(fs::path(root_ + path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // any probe. An empty text still creates the file.
    std::ofstream(root_ + path) << text;
  }
  // A listening socket, as a server's.
  void Listen(const std::string& path) {
    // A failed ASSERT below returns from this helper only, not from the test that called it.
    const std::string full = root_ + path;
    fs::create_directories(fs::path(full).parent_path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing NUL, which the copy below takes along with size()
    // + 1.
    ASSERT_LT(full.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Stored before bind, so that TearDown closes the descriptor even when a later assertion
    // returns early.
    sockets_.push_back(fd);
    // bind creates the socket file itself, but not its folder, which is why the folders come
    // first.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << full;
    ASSERT_EQ(listen(fd, 1), 0);
  }
  void Set(const std::string& name, const std::string& value) { environment_[name] = value; }

  SoundPresence Probe() const {
    // Answers like getenv, with null for an unset name. The pointer reaches into the map's own
    // string, so it holds only until that entry changes; both calls below finish before that.
    const EnvironmentLookup lookup = [this](const char* name) -> const char* {
      const auto found = environment_.find(name);
      return found == environment_.end() ? nullptr : found->second.c_str();
    };
    return {SoundServerMayAnswer(lookup, places_), SoundCardMayOpen(lookup, places_)};
  }

  // The fields are public because the rows' functions reach them through a SoundPresenceTest
  // reference, which protected access from a derived test class would not allow.
  std::string root_;
  SoundPlaces places_;
  std::map<std::string, std::string> environment_;
  // Kept open until TearDown, so that the sockets are still listening while Probe runs.
  std::vector<int> sockets_;
};

// The baseline for the tables below: with only HOME set both answers are false, so a true there
// comes from what the row added.
TEST_F(SoundPresenceTest, AnEmptyMachineHasNeither) {
  const SoundPresence presence = Probe();
  EXPECT_FALSE(presence.server_may_answer);
  EXPECT_FALSE(presence.card_may_open);
}

TEST_F(SoundPresenceTest, TheServerIsTriedWhereItCanBeReached) {
  struct Case {
    const char* name;
    std::function<void(SoundPresenceTest&)> make;
    bool server;
  };
  // Each row starts from the empty machine and adds only what its function makes. Several false
  // rows differ from a true one in a single point, so that the point itself is tested.
  const Case cases[] = {
      {"named by PULSE_SERVER", [](SoundPresenceTest& t) { t.Set("PULSE_SERVER", "tcp:far"); },
       true},
      {"an X display may name one", [](SoundPresenceTest& t) { t.Set("DISPLAY", ":0"); }, true},
      {"the session's socket",
       [](SoundPresenceTest& t) {
         t.Set("XDG_RUNTIME_DIR", t.root_ + "/run/user");
         t.Listen("/run/user/pulse/native");
       },
       true},
      {"a file, not a socket, in the session's folder",
       [](SoundPresenceTest& t) {
         // The same path as in the row above, but a plain file: that the name exists is not
         // enough.
         t.Set("XDG_RUNTIME_DIR", t.root_ + "/run/user");
         t.Write("/run/user/pulse/native");
       },
       false},
      {"the session's folder with no server",
       [](SoundPresenceTest& t) {
         t.Set("XDG_RUNTIME_DIR", t.root_ + "/run/user");
         t.Write("/run/user/pipewire-0.lock");
       },
       false},
      {"PULSE_RUNTIME_PATH's socket",
       [](SoundPresenceTest& t) {
         // This variable names the folder that holds the socket directly, so there is no pulse
         // folder in between as there is below XDG_RUNTIME_DIR.
         t.Set("PULSE_RUNTIME_PATH", t.root_ + "/elsewhere");
         t.Listen("/elsewhere/native");
       },
       true},
      {"the system-wide server", [](SoundPresenceTest& t) { t.Listen("/run/pulse/native"); }, true},
      {"without XDG_RUNTIME_DIR, the machine's runtime link in the home",
       [](SoundPresenceTest& t) { t.Listen("/home/.config/pulse/0123abcd-runtime/native"); }, true},
      {"with XDG_RUNTIME_DIR, the old runtime link is not looked at",
       [](SoundPresenceTest& t) {
         // The socket of the row above is there again; the variable alone turns the answer to
         // false.
         t.Set("XDG_RUNTIME_DIR", t.root_ + "/run/user");
         t.Listen("/home/.config/pulse/0123abcd-runtime/native");
       },
       false},
      {"the system's client settings name a server",
       [](SoundPresenceTest& t) {
         t.Write("/etc/pulse/client.conf", "; a comment\ndefault-server = tcp:far\n");
       },
       true},
      {"a commented default-server",
       [](SoundPresenceTest& t) {
         // Both comment marks are covered, since either line would name a server if its mark were
         // overlooked.
         t.Write("/etc/pulse/client.conf", "; default-server = tcp:far\n# default-server = x\n");
       },
       false},
      {"an empty default-server",
       [](SoundPresenceTest& t) { t.Write("/etc/pulse/client.conf", "default-server =\n"); },
       false},
      {"a settings piece asks for the local network",
       [](SoundPresenceTest& t) {
         // The main file names no server here. The pieces lie in a folder called after it with .d
         // added.
         t.Write("/etc/pulse/client.conf", "autospawn = no\n");
         t.Write("/etc/pulse/client.conf.d/10-local.conf", "auto-connect-localhost = yes\n");
       },
       true},
      {"a piece without .conf is not read",
       [](SoundPresenceTest& t) {
         // The text would count in a file whose name ends in .conf; here the name ends in
         // .example.
         t.Write("/etc/pulse/client.conf.d/10-local.conf.example", "default-server = far\n");
       },
       false},
      {"the user's client settings name a server",
       [](SoundPresenceTest& t) {
         t.Write("/home/.config/pulse/client.conf", "default-server=unix:/x/native\n");
       },
       true},
      {"PULSE_CLIENTCONFIG names the settings",
       [](SoundPresenceTest& t) {
         t.Write("/mine.conf", "default-server = far\n");
         t.Set("PULSE_CLIENTCONFIG", t.root_ + "/mine.conf");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp before the first row and calls TearDown after the
    // last, so each row tears down first and then sets up, which keeps the calls paired.
    TearDown();
    SetUp();
    c.make(*this);
    EXPECT_EQ(Probe().server_may_answer, c.server);
    // What speaks for a server must not count as a card.
    EXPECT_FALSE(Probe().card_may_open);
  }
}

TEST_F(SoundPresenceTest, TheCardIsTriedWhereTheDefaultDeviceCanOpen) {
  struct Case {
    const char* name;
    std::function<void(SoundPresenceTest&)> make;
    bool card;
  };
  // A playback device is told by its name, pcmC, card, D, device and a final p, as in pcmC12D3p
  // for device 3 of card 12. Write makes plain files, so these rows need no real device nodes.
  const Case cases[] = {
      {"a playback device", [](SoundPresenceTest& t) { t.Write("/dev/snd/pcmC0D0p"); }, true},
      {"a second card's playback device",
       [](SoundPresenceTest& t) { t.Write("/dev/snd/pcmC12D3p"); }, true},
      {"capture and control only",
       [](SoundPresenceTest& t) {
         // The final c marks capture, and the other two are no PCM devices at all, so nothing here
         // can play.
         t.Write("/dev/snd/pcmC0D0c");
         t.Write("/dev/snd/controlC0");
         t.Write("/dev/snd/timer");
       },
       false},
      {"the user's .asoundrc", [](SoundPresenceTest& t) { t.Write("/home/.asoundrc"); }, true},
      {"the user's asoundrc in the settings folder",
       [](SoundPresenceTest& t) {
         // The folder replaces .config in the home, and the file in it has no leading dot. It is
         // empty, so its presence alone decides.
         t.Set("XDG_CONFIG_HOME", t.root_ + "/settings");
         t.Write("/settings/alsa/asoundrc");
       },
       true},
      {"the system's asound.conf", [](SoundPresenceTest& t) { t.Write("/etc/asound.conf"); }, true},
      {"ALSA_CONFIG_PATH", [](SoundPresenceTest& t) { t.Set("ALSA_CONFIG_PATH", "/x"); }, true},
      {"a settings piece that sends the default elsewhere",
       [](SoundPresenceTest& t) {
         // In ALSA's settings the exclamation mark overrides the earlier definition, so the
         // default may open although the machine has no card.
         t.Write("/etc/alsa/conf.d/99-server-default.conf", "pcm.!default { type pipewire }\n");
       },
       true},
      {"pieces that only add devices",
       [](SoundPresenceTest& t) {
         t.Write("/etc/alsa/conf.d/50-jack.conf", "pcm.jack { type jack }\n");
         // The word default stands here as a field inside another device, so a plain search for
         // the word would wrongly answer true.
         t.Write("/var/lib/alsa/conf.d/60-speex.conf",
                 "pcm.speex { @args.SLAVE { default \"plug:hw\" } }\n");
       },
       false},
      {"an example piece is not read",
       [](SoundPresenceTest& t) {
         t.Write("/etc/alsa/conf.d/99-default.conf.example", "pcm.!default pulse\n");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.make(*this);
    EXPECT_EQ(Probe().card_may_open, c.card);
    // The converse of the check in the server's table: a card or ALSA settings must not count as a
    // server.
    EXPECT_FALSE(Probe().server_may_answer);
  }
}

TEST_F(SoundPresenceTest, AFifoInPlaceOfAFileNeverBlocks) {
  // A FIFO where a settings file is looked for is skipped, not waited on.
  fs::create_directories(root_ + "/etc/pulse");
  // Opening a FIFO to read normally waits for a writer, and none ever comes here, so a probe that
  // did so would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((root_ + "/etc/pulse/client.conf").c_str(), 0600), 0);
  fs::create_directories(root_ + "/etc/alsa/conf.d");
  // The name ends in .conf, so it is not passed over for its name and the kind of file has to be
  // noticed.
  ASSERT_EQ(mkfifo((root_ + "/etc/alsa/conf.d/10-fifo.conf").c_str(), 0600), 0);
  const SoundPresence presence = Probe();
  EXPECT_FALSE(presence.server_may_answer);
  EXPECT_FALSE(presence.card_may_open);
}

}  // namespace
}  // namespace teno
