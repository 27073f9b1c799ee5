// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/tone_cues.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/width_conversion.h"
#include "feedback/melody.h"

namespace teno {
namespace {

using melody::Hold;
using melody::Repeat;
using melody::Rest;
using melody::Seq;
using melody::Step;
using melody::Sweep;
using melody::SweepWithRests;
using melody::Tone;

// Parts that several cues share.
constexpr auto kLowTrill = Repeat<6>(Seq(Tone(800, 15), Tone(1067, 15)));
constexpr auto kHighTrill = Repeat<6>(Seq(Tone(1199, 15), Tone(1600, 15)));
constexpr auto kSaveNameTrill = Repeat<6>(Seq(Tone(1000, 15), Tone(1334, 15)));
constexpr auto kTimeArpeggio = Seq(Tone(900, 15), Tone(1200, 15), Tone(1600, 15));
constexpr auto kDateFanfare = Seq(Tone(1320, 40), Tone(1481, 40), Tone(1761, 40), Rest(40));
constexpr auto kBrailleRising =
    Seq(Tone(750, 30), Tone(1000, 30), Tone(1260, 30), Tone(1500, 30), Tone(2000, 30));
constexpr auto kPagerRising =
    Seq(Tone(862, 30), Tone(1149, 30), Tone(1448, 30), Tone(1724, 30), Tone(2299, 30));

constexpr auto kT01 = Seq(Tone(1500, 100), Rest(100), Tone(1500, 60), Rest(60), Tone(1490, 60));
constexpr auto kT02 = Seq(Tone(3200, 5), Rest(15));
constexpr auto kT03 = Repeat<4>(Seq(Tone(1100, 20), Tone(1150, 20)));
constexpr auto kT04 = Repeat<150>(Seq(Tone(1125, 2), Tone(1500, 2)));
constexpr auto kT05 = Sweep<1500, 900, -50>(10);
constexpr auto kT06 =
    Seq(Repeat<2>(Seq(Tone(870, 30), Rest(30))), Repeat<2>(Seq(Tone(1160, 30), Rest(30))),
        Repeat<2>(Seq(Tone(1315, 30), Rest(30))), Tone(1740, 40));
constexpr auto kT07 = Sweep<2400, 1700, -100>(10);
constexpr auto kT08 = Tone(1600, 70);
constexpr auto kT09 = Repeat<2>(Seq(Tone(704, 40), Tone(880, 40), Tone(1440, 40), Tone(1320, 60)));
constexpr auto kT10 = Seq(Repeat<2>(Seq(Tone(1750, 30), Rest(30))), Tone(1750, 30));
constexpr auto kT11 = Repeat<4>(Seq(Tone(850, 40), Tone(1700, 40)));
constexpr auto kT12 = Tone(1850, 100);
constexpr auto kT13 = Seq(Repeat<3>(Seq(Tone(600, 30), Tone(750, 30))),
                          Repeat<3>(Seq(Tone(800, 30), Tone(1000, 30))));
constexpr auto kT14 = Seq(Repeat<3>(Seq(Tone(800, 30), Tone(1000, 30))),
                          Repeat<3>(Seq(Tone(600, 30), Tone(750, 30))));
constexpr auto kT15 = Seq(Tone(400, 30), Tone(500, 30), Tone(1000, 30), Tone(1150, 30),
                          Repeat<2>(Seq(Tone(1900, 30), Tone(1750, 30), Tone(1600, 30))));
constexpr auto kT16 = Seq(Tone(3800, 30), Tone(2850, 30), Tone(1900, 30), Tone(1750, 30),
                          Repeat<2>(Seq(Tone(500, 30), Tone(600, 30), Tone(700, 30))));
constexpr auto kT17 =
    Seq(Tone(1400, 30), Tone(1550, 30), Tone(1400, 30), Tone(1600, 30), Tone(1400, 30),
        Tone(1550, 30), Tone(1300, 30), Tone(1450, 30), Tone(1500, 30), Tone(1550, 30));
constexpr auto kT18 = Repeat<3>(Seq(Tone(4000, 30), Rest(30)));
constexpr auto kT19 = Seq(Tone(1350, 180), Tone(900, 300));
constexpr auto kT20 = Seq(Repeat<2>(Seq(Tone(900, 30), Tone(1350, 30))), Tone(1800, 80));
constexpr auto kT21 =
    Seq(Repeat<2>(Seq(Tone(900, 30), Tone(1350, 30))),
        Repeat<2>(Seq(Tone(1200, 30), Tone(1600, 30))), Tone(2400, 80), Tone(3600, 100));
constexpr auto kT22 =
    Seq(Repeat<2>(Seq(Tone(1800, 30), Tone(1350, 30))), Tone(900, 80), Tone(450, 100));
constexpr auto kT23 = Repeat<8>(Seq(Tone(900, 20), Tone(1500, 20)));
constexpr auto kT24 = Seq(Tone(800, 50), Tone(1000, 100));
constexpr auto kT25 = Seq(Tone(800, 50), Tone(1200, 100));
constexpr auto kT26 = Seq(Tone(800, 50), Tone(1500, 100));
constexpr auto kT27 = Seq(Tone(800, 50), Tone(1750, 100));
constexpr auto kT28 = Seq(Tone(2500, 30), Tone(3000, 30));
constexpr auto kT29 = Seq(kT28, Rest(50), Tone(2124, 30), Tone(2549, 30));
constexpr melody::Melody<0> kT30{};
constexpr auto kT31 = Seq(Hold(500), Tone(2100, 50));
constexpr auto kT32 = Tone(950, 60);
constexpr auto kT33 = Seq(Tone(950, 40), Rest(40), Tone(950, 40));
constexpr auto kT34 = Seq(Repeat<2>(Seq(Tone(950, 40), Rest(40))), Tone(950, 40));
constexpr auto kT35 = Seq(Repeat<3>(Seq(Tone(950, 40), Rest(40))), Tone(950, 40));
constexpr auto kT36 =
    Seq(Repeat<4>(Seq(Tone(800, 20), Tone(1000, 20))), Repeat<4>(Seq(Tone(640, 20), Tone(800, 20))),
        Repeat<4>(Seq(Tone(800, 20), Tone(1000, 20))));
constexpr auto kT37 = Seq(Repeat<4>(Seq(Tone(1900, 20), Tone(2375, 20))),
                          Repeat<4>(Seq(Tone(1520, 20), Tone(1900, 20))),
                          Repeat<4>(Seq(Tone(1900, 20), Tone(2375, 20))));
constexpr auto kT38 = Seq(Tone(1550, 150), Tone(1240, 250));
constexpr auto kT39 = Seq(Repeat<2>(Seq(Tone(1100, 20), Tone(1650, 20))),
                          Repeat<2>(Seq(Tone(1000, 20), Tone(1500, 20))));
constexpr auto kT40 = Sweep<1500, 1950, 50>(20);
constexpr auto kT41 = Repeat<2>(kT40);
constexpr auto kT42 = Seq(Sweep<1500, 2000, 50>(20), Sweep<1950, 1500, -50>(20));
constexpr auto kT43 = Seq(Tone(1600, 70), Tone(1100, 70), Tone(1440, 70), Tone(990, 70));
constexpr auto kT44 = kTimeArpeggio;
constexpr auto kT45 = Seq(kTimeArpeggio, Rest(35), kTimeArpeggio);
constexpr auto kT46 = Seq(Repeat<2>(Seq(kTimeArpeggio, Rest(35))), kTimeArpeggio);
constexpr auto kT47 = Seq(kDateFanfare, Tone(880, 60));
constexpr auto kT48 = Seq(kDateFanfare, Tone(880, 60), Tone(1320, 60));
constexpr auto kT49 = Seq(kDateFanfare, Tone(880, 60), Tone(1320, 60), Tone(880, 60));
constexpr auto kT50 =
    Seq(Tone(1000, 80), Tone(1059, 80), Tone(1189, 80), Tone(1259, 80), Tone(1681, 80));
constexpr auto kT51 = Seq(Tone(1000, 35), Rest(35), Tone(1000, 35));
constexpr auto kT52 =
    Seq(Tone(2000, 30), Tone(1500, 30), Tone(1260, 30), Tone(1000, 30), Tone(750, 30));
constexpr auto kT53 = Seq(kBrailleRising, Rest(80), kPagerRising);
constexpr auto kT54 = Seq(kBrailleRising, Rest(30), kPagerRising, Rest(30), Tone(945, 30),
                          Tone(1260, 30), Tone(1587, 30), Tone(1890, 30), Tone(2520, 30));
constexpr auto kT55 =
    Seq(kT54, Tone(997, 30), Tone(1330, 30), Tone(1675, 30), Tone(1995, 30), Tone(2660, 30));
constexpr auto kT56 = Seq(Tone(450, 60), Tone(900, 60), Tone(1800, 60), Tone(900, 60),
                          Tone(1800, 60), Tone(900, 60), Tone(450, 60));
constexpr auto kT57 = Seq(kSaveNameTrill, Rest(100), kSaveNameTrill);
constexpr auto kT58 = Seq(kT57, Rest(100), kLowTrill);
constexpr auto kT59 = Repeat<2>(Seq(Tone(668, 80), Rest(80)));
constexpr auto kT60 = Seq(Tone(600, 70), Tone(800, 70), Tone(1008, 70), Tone(1200, 150));
constexpr auto kT61 = Seq(Tone(1200, 70), Tone(1008, 70), Tone(800, 70), Tone(600, 150));
constexpr auto kT62 = Seq(Tone(990, 40), Tone(1485, 40), Tone(1980, 40), Tone(3960, 60));
constexpr auto kT63 = Seq(Tone(1350, 40), Tone(900, 40), Tone(675, 40), Tone(450, 40));
constexpr auto kT64 = Repeat<4>(Seq(Tone(800, 20), Tone(1200, 20), Tone(1000, 20), Tone(1600, 20)));
constexpr auto kT65 = Seq(Tone(1800, 30), Tone(1350, 30), Tone(1128, 30),
                          Repeat<2>(Seq(Tone(900, 30), Tone(1005, 30))), Tone(900, 60));
constexpr auto kT66 = Seq(Rest(20), Repeat<4>(Seq(Tone(500, 4), Tone(550, 4))));
constexpr auto kT67 = Repeat<2>(Seq(Tone(1050, 50), Tone(1400, 50)));
constexpr auto kT68 = Seq(Tone(700, 60), Tone(800, 60));
constexpr auto kT69 =
    Seq(Repeat<5>(Seq(Tone(700, 2), Tone(740, 18))), Tone(1400, 60), Rest(60), Tone(1400, 60));
constexpr auto kT70 =
    Seq(Repeat<5>(Seq(Tone(1400, 2), Tone(1480, 18))), Tone(700, 60), Rest(60), Tone(700, 60));
constexpr auto kT71 = Seq(Repeat<3>(Seq(Tone(1400, 20), Rest(20))),
                          Repeat<2>(Seq(Tone(1750, 20), Rest(20))), Tone(1750, 20));
constexpr auto kT72 = Seq(Repeat<3>(Seq(Tone(1750, 20), Rest(20))),
                          Repeat<2>(Seq(Tone(1400, 20), Rest(20))), Tone(1400, 20));
constexpr auto kT73 = Seq(Repeat<4>(Seq(Rest(40), Tone(650, 40))), Rest(40));
constexpr auto kT74 = Seq(Rest(40), Tone(900, 60), Tone(800, 60), Tone(600, 60));
constexpr auto kT75 = Seq(Tone(1500, 40), Tone(1450, 40), Tone(1050, 40), Tone(1000, 40));
constexpr auto kT76 =
    Seq(Tone(1700, 30), Rest(30), Tone(850, 30), Rest(30), Tone(1700, 30), Rest(30), Tone(850, 30));
constexpr auto kT77 = Seq(Repeat<8>(Seq(Tone(750, 15), Tone(2250, 20), Rest(20))), Hold(30));
constexpr auto kT78 = SweepWithRests<1000, 1800, 100>(20, 20);
constexpr auto kT79 = Seq(Repeat<2>(kLowTrill), Repeat<2>(kHighTrill));
constexpr auto kT80 = Seq(Repeat<2>(kHighTrill), Repeat<2>(kLowTrill));
constexpr auto kT81 = Seq(kT57, Rest(100), kHighTrill);
constexpr auto kT82 = Seq(kT81, kLowTrill);
constexpr auto kT83 = Seq(Hold(80), Tone(800, 80));
// 800 Hz rising by a quarter (the fraction dropped) while at most 2400 Hz.
constexpr auto kT84 = Seq(Tone(800, 30), Tone(1000, 30), Tone(1250, 30), Tone(1562, 30),
                          Tone(1952, 30), Tone(2400, 60));
constexpr auto kT85 = Seq(Tone(1900, 60), Tone(1980, 60), Tone(1900, 60));
constexpr auto kT86 = Seq(Tone(1406, 120), Tone(1000, 120), Tone(1406, 120), Tone(1000, 200));
constexpr auto kT87 = Repeat<2>(Seq(Tone(900, 60), Tone(1350, 60)));
constexpr auto kT88 = Seq(Tone(1750, 200), Tone(1400, 300));
constexpr auto kT89 = Seq(kT58, kHighTrill);
constexpr auto kT90 = Repeat<2>(Seq(kLowTrill, kHighTrill));
constexpr auto kT91 = Seq(Tone(450, 50), Tone(900, 50), Tone(1800, 50), Tone(900, 50),
                          Tone(450, 50), Tone(900, 50), Tone(1800, 50), Tone(3600, 50));
constexpr auto kT92 = Tone(2100, 50);

// A column past these means the line is nearly full; a low note tells so.
constexpr int kLateColumn = 64;
constexpr int kLateBackspaceColumn = 66;
constexpr auto kLineNearlyFull = Seq(Rest(30), Tone(875, 50));
// A TextBuffer longer than this is nearly full; past kAutoSaveLength the
// next turn of the key loop saves it.
constexpr int kTextNearlyFull = 4950;
constexpr int kAutoSaveLength = 4980;
constexpr auto kTextNearlyFullWarning =
    Seq(Rest(30), Tone(800, 30), Tone(1008, 30), Tone(1183, 30));

void PlayCueSteps(Teno& t, Cue cue);

// T08: the second note falls with the column of the character rubbed out.
void BackspaceTail(Teno& t) {
  const int column = t.ColumnCount;
  melody::Play(t.tones(), Tone(1600 - 16 * column, 70));
  if (column > kLateBackspaceColumn) melody::Play(t.tones(), kLineNearlyFull);
}

// T10
void BlankCellTail(Teno& t) {
  if (FullWidthOutput(t.settings)) melody::Play(t.tones(), Seq(Rest(30), Tone(2200, 50)));
  if (t.ColumnCount > kLateColumn) melody::Play(t.tones(), kLineNearlyFull);
}

// T29: one T83 for a capital letter, two for all capitals.
void CapitalsTail(Teno& t) {
  const int repeats =
      std::clamp(t.settings.CapitalState, capital_state::kNone, capital_state::kAllLetters);
  for (int i = 0; i < repeats; ++i) PlayCueSteps(t, Cue::T83);
}

// Hz of the confirmation note by LetterSet: kana, foreign set 1, foreign set 2.
constexpr std::array<int, 3> kLetterSetPitch = {2300, 2100, 1950};
constexpr int kTenKeyPitch = 1800;  // and for a LetterSet out of range
constexpr int kNabccPitch = 1400;

constexpr unsigned char kHalfWidthPeriod = 0xA1;  // "｡"
// Shift-JIS full-width katakana letters: lead byte 0x83, trail 0x40 ("ァ")
// to 0x93 ("ン").
constexpr unsigned char kKatakanaLead = 0x83;
constexpr unsigned char kFirstKatakanaTrail = 0x40;
constexpr unsigned char kLastKatakanaTrail = 0x93;

// A chunk of one or two full-width characters that starts with a katakana
// letter.
bool IsFullWidthKatakanaLetter(const Chunk& chunk) {
  return chunk.size() >= 2 && chunk.size() < 5 && chunk[0] == kKatakanaLead &&
         chunk[1] >= kFirstKatakanaTrail && chunk[1] <= kLastKatakanaTrail;
}

// T30, the character confirmation, with its two side effects: a spent
// prefix is cleared and a nearly full TextBuffer asks for a save.
void CharacterTail(Teno& t) {
  Beeper& beeper = t.tones();
  const EntrySettings& settings = t.settings;
  const unsigned char first = t.OutputChunk.empty() ? 0 : t.OutputChunk[0];
  // With the monitor on, the monitor's notes stand for the character; only
  // sentence ends and keypad characters keep the confirmation.
  const bool confirm = settings.CharacterMonitor != 1 || first == kHalfWidthPeriod ||
                       first == '.' || settings.TenKeyMode == 1;
  int hz = kTenKeyPitch;
  if (confirm) {
    if (settings.NabccActive == 1) {
      hz = kNabccPitch;
    } else if (settings.TenKeyMode != 1 && settings.LetterSet >= 0 &&
               settings.LetterSet < static_cast<int>(kLetterSetPitch.size())) {
      hz = kLetterSetPitch[settings.LetterSet];
    }
    melody::Play(beeper, Tone(hz, 25));
    if (FullWidthOutput(settings) && settings.TenKeyMode == 0) {
      melody::Play(beeper, Seq(Rest(50), Tone(hz, 25)));
      if (IsFullWidthKatakanaLetter(t.OutputChunk)) PlayCueSteps(t, Cue::T66);
    }
  }
  if (t.ColumnCount > kLateColumn) melody::Play(beeper, Tone(hz / 2, 40));
  // A produced character ends a pending prefix and its reservation with it:
  // a reservation left behind would refuse the next plain cell.
  if (t.cell.PendingPrefix != kNumberModePrefix) t.cell.EndPendingPrefix();
  const int length = static_cast<int>(t.text.size());
  if (length > kTextNearlyFull) {
    if (length > kAutoSaveLength) t.AutoSaveRequest = 1;
    melody::Play(beeper, kTextNearlyFullWarning);
  }
}

struct CueDefinition {
  Cue id;
  std::span<const Step> steps;
  // The part that depends on the settings, played after the steps.
  void (*tail)(Teno&) = nullptr;
};

constexpr std::array<CueDefinition, kCueCount> kCues = {{
    {Cue::T01, kT01},
    {Cue::T02, kT02},
    {Cue::T03, kT03},
    {Cue::T04, kT04},
    {Cue::T05, kT05},
    {Cue::T06, kT06},
    {Cue::T07, kT07},
    {Cue::T08, kT08, BackspaceTail},
    {Cue::T09, kT09},
    {Cue::T10, kT10, BlankCellTail},
    {Cue::T11, kT11},
    {Cue::T12, kT12},
    {Cue::T13, kT13},
    {Cue::T14, kT14},
    {Cue::T15, kT15},
    {Cue::T16, kT16},
    {Cue::T17, kT17},
    {Cue::T18, kT18},
    {Cue::T19, kT19},
    {Cue::T20, kT20},
    {Cue::T21, kT21},
    {Cue::T22, kT22},
    {Cue::T23, kT23},
    {Cue::T24, kT24},
    {Cue::T25, kT25},
    {Cue::T26, kT26},
    {Cue::T27, kT27},
    {Cue::T28, kT28},
    {Cue::T29, kT29, CapitalsTail},
    {Cue::T30, kT30, CharacterTail},
    {Cue::T31, kT31},
    {Cue::T32, kT32},
    {Cue::T33, kT33},
    {Cue::T34, kT34},
    {Cue::T35, kT35},
    {Cue::T36, kT36},
    {Cue::T37, kT37},
    {Cue::T38, kT38},
    {Cue::T39, kT39},
    {Cue::T40, kT40},
    {Cue::T41, kT41},
    {Cue::T42, kT42},
    {Cue::T43, kT43},
    {Cue::T44, kT44},
    {Cue::T45, kT45},
    {Cue::T46, kT46},
    {Cue::T47, kT47},
    {Cue::T48, kT48},
    {Cue::T49, kT49},
    {Cue::T50, kT50},
    {Cue::T51, kT51},
    {Cue::T52, kT52},
    {Cue::T53, kT53},
    {Cue::T54, kT54},
    {Cue::T55, kT55},
    {Cue::T56, kT56},
    {Cue::T57, kT57},
    {Cue::T58, kT58},
    {Cue::T59, kT59},
    {Cue::T60, kT60},
    {Cue::T61, kT61},
    {Cue::T62, kT62},
    {Cue::T63, kT63},
    {Cue::T64, kT64},
    {Cue::T65, kT65},
    {Cue::T66, kT66},
    {Cue::T67, kT67},
    {Cue::T68, kT68},
    {Cue::T69, kT69},
    {Cue::T70, kT70},
    {Cue::T71, kT71},
    {Cue::T72, kT72},
    {Cue::T73, kT73},
    {Cue::T74, kT74},
    {Cue::T75, kT75},
    {Cue::T76, kT76},
    {Cue::T77, kT77},
    {Cue::T78, kT78},
    {Cue::T79, kT79},
    {Cue::T80, kT80},
    {Cue::T81, kT81},
    {Cue::T82, kT82},
    {Cue::T83, kT83},
    {Cue::T84, kT84},
    {Cue::T85, kT85},
    {Cue::T86, kT86},
    {Cue::T87, kT87},
    {Cue::T88, kT88},
    {Cue::T89, kT89},
    {Cue::T90, kT90},
    {Cue::T91, kT91},
    {Cue::T92, kT92},
}};

static_assert(
    [] {
      for (size_t i = 0; i < kCues.size(); ++i) {
        if (static_cast<size_t>(kCues[i].id) != i + 1) return false;
      }
      return true;
    }(),
    "entry i of the cue table is cue i + 1");

// Leaves the beeper silent and set to 2000 Hz.
void EndCue(Beeper& beeper) {
  beeper.StartTone(2000);
  beeper.StopTone();
}

// A cue as played inside another one: marked and ended, but not drained, so
// the outer cue goes on without a pause.
void PlayCueSteps(Teno& t, Cue cue) {
  const int number = static_cast<int>(cue);
  if (number < 1 || number > kCueCount) return;
  const CueDefinition& definition = kCues[number - 1];
  t.tones().Mark(number);
  melody::Play(t.tones(), definition.steps);
  if (definition.tail != nullptr) definition.tail(t);
  EndCue(t.tones());
}

// Hz of the monitor note of each byte: 200 × 1.0165^(byte − 32), the
// fraction dropped; the bytes below 33 all sound 200 Hz.
constexpr std::array<int, 256> kMonitorPitch = [] {
  std::array<int, 256> pitch{};
  double hz = 200.0;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte > 32) hz *= 1.0165;
    pitch[byte] = static_cast<int>(hz);
  }
  return pitch;
}();

constexpr int kMonitorNoteMs = 30;

}  // namespace

void PlayCue(Teno& t, Cue cue) {
  PlayCueSteps(t, cue);
  t.tones().Drain();
}

void CharacterMonitorTones(Teno& t) {
  Beeper& beeper = t.tones();
  for (size_t i = 0; i < t.OutputChunk.size(); ++i) {
    beeper.StartTone(kMonitorPitch[t.OutputChunk[i]]);
    beeper.Wait(kMonitorNoteMs);
  }
  EndCue(beeper);
  beeper.Drain();
}

}  // namespace teno
