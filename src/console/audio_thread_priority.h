// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

namespace teno {

// How far the calling thread got ahead of ordinary work.
enum class AudioPriority { kRealtime, kNice, kShortSlice, kOrdinary };

// Puts the calling thread, one that feeds a sound stream, ahead of the
// machine's ordinary work, so a busy machine does not delay a cue: round
// robin at the lowest realtime priority where RLIMIT_RTPRIO or privilege
// allows it (below a sound server's own threads), else a lower nice value
// where RLIMIT_NICE allows one, and a short slice. Never fails; programs
// the thread starts begin ordinary.
AudioPriority RaiseAudioThread();

// Asks the scheduler to run the calling thread soon after it wakes (a
// short time slice; kernels from 6.12 take it from any user) without
// giving it more of the processor: for the thread that plays the cues.
// False where the kernel does not take the request.
bool ShortenAudioThreadSlice();

}  // namespace teno
