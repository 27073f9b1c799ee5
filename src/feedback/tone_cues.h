// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// The numbered tone cues; the value is the cue's number.
enum class Cue : int {
  T01 = 1,
  T02,
  T03,
  T04,
  T05,
  T06,
  T07,
  T08,
  T09,
  T10,
  T11,
  T12,
  T13,
  T14,
  T15,
  T16,
  T17,
  T18,
  T19,
  T20,
  T21,
  T22,
  T23,
  T24,
  T25,
  T26,
  T27,
  T28,
  T29,
  T30,
  T31,
  T32,
  T33,
  T34,
  T35,
  T36,
  T37,
  T38,
  T39,
  T40,
  T41,
  T42,
  T43,
  T44,
  T45,
  T46,
  T47,
  T48,
  T49,
  T50,
  T51,
  T52,
  T53,
  T54,
  T55,
  T56,
  T57,
  T58,
  T59,
  T60,
  T61,
  T62,
  T63,
  T64,
  T65,
  T66,
  T67,
  T68,
  T69,
  T70,
  T71,
  T72,
  T73,
  T74,
  T75,
  T76,
  T77,
  T78,
  T79,
  T80,
  T81,
  T82,
  T83,
  T84,
  T85,
  T86,
  T87,
  T88,
  T89,
  T90,
  T91,
  T92,
};
constexpr int kCueCount = 92;

// Plays the cue and its end reset; returns when it has been heard.
// T03 is the bare buzz here: ErrorBuzz adds the error rule.
// The character cue T30 also acts on the state: it ends a spent prefix (a
// PendingPrefix other than kNumberModePrefix, and its ReserveFlag), and once
// the TextBuffer is nearly full it raises AutoSaveRequest, which the next
// turn of the key loop answers with a save.
void PlayCue(Teno& t, Cue cue);
// Plays the OutputChunk as a melody, one note per byte.
void CharacterMonitorTones(Teno& t);

}  // namespace teno
