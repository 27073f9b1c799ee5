// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <alsa/asoundlib.h>

#include <string>

namespace teno {

// The ALSA calls the beeper makes, found in libasound when the ALSA backend
// is first chosen; the program itself does not link it.
#define TENO_ALSA_FUNCTIONS(X)              \
  X(snd_lib_error_set_handler)              \
  X(snd_strerror)                           \
  X(snd_pcm_open)                           \
  X(snd_pcm_close)                          \
  X(snd_pcm_nonblock)                       \
  X(snd_pcm_hw_params_sizeof)               \
  X(snd_pcm_hw_params_any)                  \
  X(snd_pcm_hw_params_set_access)           \
  X(snd_pcm_hw_params_set_format)           \
  X(snd_pcm_hw_params_set_channels)         \
  X(snd_pcm_hw_params_set_rate_resample)    \
  X(snd_pcm_hw_params_set_rate_near)        \
  X(snd_pcm_hw_params_set_buffer_time_near) \
  X(snd_pcm_hw_params_set_period_time_near) \
  X(snd_pcm_hw_params_can_pause)            \
  X(snd_pcm_hw_params)                      \
  X(snd_pcm_get_params)                     \
  X(snd_pcm_sw_params_sizeof)               \
  X(snd_pcm_sw_params_current)              \
  X(snd_pcm_sw_params_set_start_threshold)  \
  X(snd_pcm_sw_params)                      \
  X(snd_pcm_state)                          \
  X(snd_pcm_type)                           \
  X(snd_pcm_avail_update)                   \
  X(snd_pcm_delay)                          \
  X(snd_pcm_writei)                         \
  X(snd_pcm_start)                          \
  X(snd_pcm_drain)                          \
  X(snd_pcm_drop)                           \
  X(snd_pcm_pause)                          \
  X(snd_pcm_prepare)                        \
  X(snd_pcm_recover)                        \
  X(snd_pcm_rewindable)                     \
  X(snd_pcm_rewind)

struct AlsaLibrary {
#define TENO_ALSA_POINTER(name) decltype(&::name) name = nullptr;
  TENO_ALSA_FUNCTIONS(TENO_ALSA_POINTER)
#undef TENO_ALSA_POINTER
};

// libasound, loaded at the first call for the rest of the run; nullptr with
// `error` set (one line) when the machine has none.
const AlsaLibrary* LoadAlsaLibrary(std::string& error);

}  // namespace teno
