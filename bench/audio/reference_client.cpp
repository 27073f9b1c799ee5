// SPDX-License-Identifier: LGPL-2.1-or-later
// The plainest sound-server client, for comparison in the audio benchmark:
// a tone of 20 ms for every key typed on its terminal, written with
// libpulse's simple API. Ends at Esc.

#include <pulse/simple.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdint>

int main() {
  termios mode{};
  tcgetattr(STDIN_FILENO, &mode);
  cfmakeraw(&mode);
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  const pa_sample_spec spec{PA_SAMPLE_S16NE, 48000, 1};
  const pa_buffer_attr attributes{static_cast<uint32_t>(-1), 480, static_cast<uint32_t>(-1),
                                  static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
  pa_simple* stream = pa_simple_new(nullptr, "reference", PA_STREAM_PLAYBACK, nullptr, "tone",
                                    &spec, nullptr, &attributes, nullptr);
  if (stream == nullptr) return 1;
  std::array<int16_t, 960> tone{};  // 1200 Hz, a quarter of full scale
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 20) % 2 == 0 ? 8192 : -8192;
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) == 1 && key != 0x1b) {
    pa_simple_write(stream, tone.data(), sizeof tone, nullptr);
  }
  pa_simple_drain(stream, nullptr);
  pa_simple_free(stream);
  return 0;
}
