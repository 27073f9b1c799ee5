// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <pulse/pulseaudio.h>

#include <string>

namespace teno {

// The libpulse calls the sound-server beeper makes, found when that backend
// is first tried; the program itself does not link libpulse.
#define TENO_PULSE_FUNCTIONS(X)     \
  X(pa_strerror)                    \
  X(pa_rtclock_now)                 \
  X(pa_operation_unref)             \
  X(pa_threaded_mainloop_new)       \
  X(pa_threaded_mainloop_free)      \
  X(pa_threaded_mainloop_start)     \
  X(pa_threaded_mainloop_stop)      \
  X(pa_threaded_mainloop_lock)      \
  X(pa_threaded_mainloop_unlock)    \
  X(pa_threaded_mainloop_wait)      \
  X(pa_threaded_mainloop_signal)    \
  X(pa_threaded_mainloop_get_api)   \
  X(pa_threaded_mainloop_in_thread) \
  X(pa_context_new)                 \
  X(pa_context_unref)               \
  X(pa_context_connect)             \
  X(pa_context_disconnect)          \
  X(pa_context_get_state)           \
  X(pa_context_errno)               \
  X(pa_context_set_state_callback)  \
  X(pa_context_rttime_new)          \
  X(pa_context_rttime_restart)      \
  X(pa_stream_new)                  \
  X(pa_stream_unref)                \
  X(pa_stream_connect_playback)     \
  X(pa_stream_disconnect)           \
  X(pa_stream_get_state)            \
  X(pa_stream_set_state_callback)   \
  X(pa_stream_set_write_callback)   \
  X(pa_stream_writable_size)        \
  X(pa_stream_write)                \
  X(pa_stream_cork)                 \
  X(pa_stream_drain)                \
  X(pa_stream_update_timing_info)   \
  X(pa_stream_get_timing_info)      \
  X(pa_stream_get_buffer_attr)      \
  X(pa_stream_get_device_name)

struct PulseLibrary {
#define TENO_PULSE_POINTER(name) decltype(&::name) name = nullptr;
  TENO_PULSE_FUNCTIONS(TENO_PULSE_POINTER)
#undef TENO_PULSE_POINTER
};

// libpulse, loaded at the first call for the rest of the run; nullptr with
// `error` set (one line) when the machine has none.
const PulseLibrary* LoadPulseLibrary(std::string& error);

}  // namespace teno
