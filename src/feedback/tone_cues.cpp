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
using melody::Sweep;
using melody::SweepWithRests;
using melody::Tone;

// Parts that several cues share.
constexpr auto kLowTrill = Repeat<6>(Seq(Tone(800, 15), Tone(1067, 15)));
// Twelve notes of 15 ms, 180 ms in all, about one and a half times as high as kLowTrill; the two
// notes keep the same ratio of about 4 to 3.
constexpr auto kHighTrill = Repeat<6>(Seq(Tone(1199, 15), Tone(1600, 15)));
constexpr auto kSaveNameTrill = Repeat<6>(Seq(Tone(1000, 15), Tone(1334, 15)));
// T44, T45 and T46 play this once, twice and three times, so the count tells which date menu item
// is meant.
constexpr auto kTimeArpeggio = Seq(Tone(900, 15), Tone(1200, 15), Tone(1600, 15));
// The closing rest sets off the notes that follow: T47 adds one, T48 two and T49 three.
constexpr auto kDateFanfare = Seq(Tone(1320, 40), Tone(1481, 40), Tone(1761, 40), Rest(40));
// T53, T54 and T55 all begin with this group, and T52 holds the same five notes in falling order.
constexpr auto kBrailleRising =
    Seq(Tone(750, 30), Tone(1000, 30), Tone(1260, 30), Tone(1500, 30), Tone(2000, 30));
// The five notes of kBrailleRising raised by a factor of about 1.149, such as 750 to 862 and 2000
// to 2299.
constexpr auto kPagerRising =
    Seq(Tone(862, 30), Tone(1149, 30), Tone(1448, 30), Tone(1724, 30), Tone(2299, 30));

// Each of these numbered melodies holds only the steps of its cue. The mark in front and the reset
// behind are added by kWholeCue or PlayWithTail, so one melody can be built into another, as kT28
// is into kT29, without ending it halfway.
constexpr auto kT01 = Seq(Tone(1500, 100), Rest(100), Tone(1500, 60), Rest(60), Tone(1490, 60));
constexpr auto kT02 = Seq(Tone(3200, 5), Rest(15));
constexpr auto kT03 = Repeat<4>(Seq(Tone(1100, 20), Tone(1150, 20)));
// 150 rounds of two 2 ms notes last 600 ms.
constexpr auto kT04 = Repeat<150>(Seq(Tone(1125, 2), Tone(1500, 2)));
constexpr auto kT05 = Sweep<1500, 900, -50>(10);
constexpr auto kT06 =
    Seq(Repeat<2>(Seq(Tone(870, 30), Rest(30))), Repeat<2>(Seq(Tone(1160, 30), Rest(30))),
        Repeat<2>(Seq(Tone(1315, 30), Rest(30))), Tone(1740, 40));
constexpr auto kT07 = Sweep<2400, 1700, -100>(10);
// Only the fixed first note; BackspaceTail adds the one that depends on the column.
constexpr auto kT08 = Tone(1600, 70);
constexpr auto kT09 = Repeat<2>(Seq(Tone(704, 40), Tone(880, 40), Tone(1440, 40), Tone(1320, 60)));
// The last note stands outside the Repeat so that the melody does not end in a rest; BlankCellTail
// brings its own rest when it adds something.
constexpr auto kT10 = Seq(Repeat<2>(Seq(Tone(1750, 30), Rest(30))), Tone(1750, 30));
constexpr auto kT11 = Repeat<4>(Seq(Tone(850, 40), Tone(1700, 40)));
constexpr auto kT12 = Tone(1850, 100);
// T14 has the same two halves in the other order, so off steps up in pitch and on steps down.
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
// From T24 to T27 the first note stays at 800 Hz and the second climbs through 1000, 1200, 1500
// and 1750 Hz with the number of presses.
constexpr auto kT24 = Seq(Tone(800, 50), Tone(1000, 100));
constexpr auto kT25 = Seq(Tone(800, 50), Tone(1200, 100));
constexpr auto kT26 = Seq(Tone(800, 50), Tone(1500, 100));
constexpr auto kT27 = Seq(Tone(800, 50), Tone(1750, 100));
constexpr auto kT28 = Seq(Tone(2500, 30), Tone(3000, 30));
constexpr auto kT29 = Seq(kT28, Rest(50), Tone(2124, 30), Tone(2549, 30));
// Empty because CharacterTail chooses every note. It still has to be a named constant, since the
// templates below take the steps by reference; the head of this cue is then the mark alone.
constexpr melody::Melody<0> kT30{};
constexpr auto kT31 = Seq(Hold(500), Tone(2100, 50));
// The number of 950 Hz notes in T32 to T35 is the number of the delete menu item, from one to
// four.
constexpr auto kT32 = Tone(950, 60);
constexpr auto kT33 = Seq(Tone(950, 40), Rest(40), Tone(950, 40));
constexpr auto kT34 = Seq(Repeat<2>(Seq(Tone(950, 40), Rest(40))), Tone(950, 40));
constexpr auto kT35 = Seq(Repeat<3>(Seq(Tone(950, 40), Rest(40))), Tone(950, 40));
constexpr auto kT36 =
    Seq(Repeat<4>(Seq(Tone(800, 20), Tone(1000, 20))), Repeat<4>(Seq(Tone(640, 20), Tone(800, 20))),
        Repeat<4>(Seq(Tone(800, 20), Tone(1000, 20))));
// T36 with each pitch multiplied by 2.375: 800 becomes 1900, 1000 becomes 2375 and 640 becomes
// 1520.
constexpr auto kT37 = Seq(Repeat<4>(Seq(Tone(1900, 20), Tone(2375, 20))),
                          Repeat<4>(Seq(Tone(1520, 20), Tone(1900, 20))),
                          Repeat<4>(Seq(Tone(1900, 20), Tone(2375, 20))));
constexpr auto kT38 = Seq(Tone(1550, 150), Tone(1240, 250));
constexpr auto kT39 = Seq(Repeat<2>(Seq(Tone(1100, 20), Tone(1650, 20))),
                          Repeat<2>(Seq(Tone(1000, 20), Tone(1500, 20))));
constexpr auto kT40 = Sweep<1500, 1950, 50>(20);
// One sweep for each deleted line, so T41 follows any change made to T40.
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
// Written out rather than built on kT53, because the rest between the first two groups is 30 ms
// here and 80 ms there. The third group is kBrailleRising times 1.26.
constexpr auto kT54 = Seq(kBrailleRising, Rest(30), kPagerRising, Rest(30), Tone(945, 30),
                          Tone(1260, 30), Tone(1587, 30), Tone(1890, 30), Tone(2520, 30));
// The fourth group, kBrailleRising times about 1.33, follows the third without a rest.
constexpr auto kT55 =
    Seq(kT54, Tone(997, 30), Tone(1330, 30), Tone(1675, 30), Tone(1995, 30), Tone(2660, 30));
constexpr auto kT56 = Seq(Tone(450, 60), Tone(900, 60), Tone(1800, 60), Tone(900, 60),
                          Tone(1800, 60), Tone(900, 60), Tone(450, 60));
// T58 and T81 are built on this, and T89 and T82 on those two, so a change here is heard in five
// cues. What comes after the two trills tells them apart: low for T58, high for T81, high then low
// for T82, low then high for T89.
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
// The opening rest parts these short notes from the confirmation note that CharacterTail has added
// just before.
constexpr auto kT66 = Seq(Rest(20), Repeat<4>(Seq(Tone(500, 4), Tone(550, 4))));
constexpr auto kT67 = Repeat<2>(Seq(Tone(1050, 50), Tone(1400, 50)));
constexpr auto kT68 = Seq(Tone(700, 60), Tone(800, 60));
constexpr auto kT69 =
    Seq(Repeat<5>(Seq(Tone(700, 2), Tone(740, 18))), Tone(1400, 60), Rest(60), Tone(1400, 60));
// T69 with the octaves exchanged: the start of the memo goes from low to high, its end from high
// to low.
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
// CapitalsTail plays this inside T29 as well, so a change here is also heard there.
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
// The comparisons are strict: a backspace warns from column 67 on, a written cell or character
// from column 65 on.
constexpr int kLateBackspaceColumn = 66;
constexpr auto kLineNearlyFull = Seq(Rest(30), Tone(875, 50));
// A TextBuffer longer than this is nearly full; past kAutoSaveLength the
// next turn of the key loop saves it.
constexpr int kTextNearlyFull = 4950;
// Must stay above kTextNearlyFull, because CharacterTail tests it only once that limit has been
// passed.
constexpr int kAutoSaveLength = 4980;
constexpr auto kTextNearlyFullWarning =
    Seq(Rest(30), Tone(800, 30), Tone(1008, 30), Tone(1183, 30));

// The calls of a cue whose tail depends on the settings, gathered so that
// it too goes to the beeper in one call. A melody longer than the room goes
// over as it stands.
class CueCalls {
 public:
  // The beeper is held by reference and must outlive this object. Copying is ruled out, as two
  // copies would each hand over the same gathered calls. There is no flush on destruction: calls
  // still gathered when the object goes away are never played.
  explicit CueCalls(Beeper& beeper) : beeper_(beeper) {}
  CueCalls(const CueCalls&) = delete;
  CueCalls& operator=(const CueCalls&) = delete;

  // Keeps the calls in order whatever their number. With 30 gathered and 5 to add, the 30 go to
  // the beeper first and the 5 start the array afresh.
  void Add(std::span<const BeeperCall> calls) {
    // Compares with the free room instead of adding the sizes; count_ never exceeds the array
    // size, so the subtraction cannot wrap below zero.
    if (calls.size() > calls_.size() - count_) {
      Flush();
      // The flush above has to come first, or this melody would overtake the calls gathered before
      // it.
      if (calls.size() > calls_.size()) return beeper_.Play(calls);
    }
    std::copy(calls.begin(), calls.end(), calls_.begin() + count_);
    count_ += calls.size();
  }
  // A few calls made here: copied one by one, without a call to copy them.
  template <size_t N>
  void Add(const std::array<BeeperCall, N>& calls) {
    // The explicit span selects the other overload, which knows how to flush; passing the array
    // itself would call this function again without end.
    if (N > calls_.size() - count_) return Add(std::span(calls));
    for (size_t i = 0; i < N; ++i) calls_[count_ + i] = calls[i];
    count_ += N;
  }

  // Hands over what was gathered.
  void Flush() {
    // With nothing gathered the beeper is not called, so a second Flush in a row has no effect.
    if (count_ > 0) beeper_.Play(std::span(calls_.data(), count_));
    count_ = 0;
  }

 private:
  Beeper& beeper_;
  // Only the first count_ entries are meaningful; a flush leaves the old ones in place to be
  // overwritten.
  std::array<BeeperCall, 32> calls_;
  size_t count_ = 0;
};

// Declared ahead because the definitions form a circle: the tails call this function, it reads
// kCues, and kCues names the tails.
void AddInnerCue(CueCalls& calls, Cue cue);

// T08: the second note falls with the column of the character rubbed out.
void BackspaceTail(Teno& t, CueCalls& calls) {
  // Each column lowers the note by 16 Hz: column 10 gives 1440 Hz and column 60 gives 640 Hz. The
  // pitch stays above zero only for columns below 100.
  const int column = t.ColumnCount;
  calls.Add(Tone(1600 - 16 * column, 70));
  if (column > kLateBackspaceColumn) calls.Add(kLineNearlyFull);
}

// T10
void BlankCellTail(Teno& t, CueCalls& calls) {
  // The extra high note marks a blank written in full width. Both additions can follow each other,
  // and each starts with a rest of its own.
  if (FullWidthOutput(t.settings)) calls.Add(Seq(Rest(30), Tone(2200, 50)));
  if (t.ColumnCount > kLateColumn) calls.Add(kLineNearlyFull);
}

// T29: one T83 for a capital letter, two for all capitals.
void CapitalsTail(Teno& t, CueCalls& calls) {
  // The numeric value of CapitalState is the repeat count, so renumbering its values would change
  // what is heard; zero adds nothing.
  const int repeats = static_cast<int>(t.settings.CapitalState);
  for (int i = 0; i < repeats; ++i) AddInnerCue(calls, Cue::kNameRefused);
}

// Hz of the confirmation note by LetterSet: kana, foreign set 1, foreign set 2.
constexpr std::array<int, 3> kLetterSetPitch = {2300, 2100, 1950};
// Also the starting pitch in CharacterTail, used for its warning note when no confirmation sounds.
constexpr int kTenKeyPitch = 1800;
constexpr int kNabccPitch = 1400;

constexpr unsigned char kHalfWidthPeriod = 0xA1;  // "｡"
// Shift-JIS full-width katakana letters: lead byte 0x83, trail 0x40 ("ァ")
// to 0x93 ("ン").
constexpr unsigned char kKatakanaLead = 0x83;
// The range passes over 0x7F, which Shift-JIS does not use as a trail byte, so two comparisons are
// enough.
constexpr unsigned char kFirstKatakanaTrail = 0x40;
// The characters at 0x94 to 0x96, "ヴ", "ヵ" and "ヶ", lie beyond this and do not count as letters
// here.
constexpr unsigned char kLastKatakanaTrail = 0x93;

// A chunk of one or two full-width characters that starts with a katakana
// letter.
bool IsFullWidthKatakanaLetter(const Chunk& chunk) {
  // The size test comes first because it guards the reads of both bytes. Only the first character
  // is examined: "ア" (0x83 0x41) passes, while "あ" (0x82 0xA0) fails on its lead byte.
  return chunk.size() >= 2 && chunk.size() < 5 && chunk[0] == kKatakanaLead &&
         chunk[1] >= kFirstKatakanaTrail && chunk[1] <= kLastKatakanaTrail;
}

// T30, the character confirmation, with its two side effects: a spent
// prefix is cleared and a nearly full TextBuffer asks for a save.
void CharacterTail(Teno& t, CueCalls& calls) {
  const EntrySettings& settings = t.settings;
  // An empty chunk has no first byte to read; the zero used instead matches neither sentence end.
  const unsigned char first = t.OutputChunk.empty() ? 0 : t.OutputChunk[0];
  // With the monitor on, the monitor's notes stand for the character; only
  // sentence ends and keypad characters keep the confirmation.
  const bool confirm = settings.CharacterMonitor != 1 || first == kHalfWidthPeriod ||
                       first == '.' || settings.TenKeyMode == 1;
  // Set before the test because the line warning below needs a pitch even when nothing is
  // confirmed; that warning is then 900 Hz.
  int hz = kTenKeyPitch;
  if (confirm) {
    // NABCC is tested first, so its pitch wins even when TenKeyMode is 1.
    if (settings.NabccActive == 1) {
      hz = kNabccPitch;
    } else if (settings.TenKeyMode != 1) {
      // LetterSet is used as an index without a check, so its values must stay 0 to 2 and in the
      // order of the table.
      hz = kLetterSetPitch[static_cast<size_t>(settings.LetterSet)];
    }
    calls.Add(Tone(hz, 25));
    // Full width repeats the note after a pause. This asks for TenKeyMode 0, not merely other than
    // 1: any third value would take the pitch of the letter set but sound once.
    if (FullWidthOutput(settings) && settings.TenKeyMode == 0) {
      calls.Add(Seq(Rest(50), Tone(hz, 25)));
      if (IsFullWidthKatakanaLetter(t.OutputChunk)) {
        AddInnerCue(calls, Cue::kFullWidthKatakana);
      }
    }
  }
  // An octave below the confirmation note, so the warning still tells the character set: 2300 Hz
  // gives 1150 and 1400 Hz gives 700.
  if (t.ColumnCount > kLateColumn) calls.Add(Tone(hz / 2, 40));
  // A produced character ends a pending prefix and its reservation with it:
  // a reservation left behind would refuse the next plain cell.
  if (t.cell.PendingPrefix != kNumberModePrefix) t.cell.EndPendingPrefix();
  // Cast to int so that the comparisons with the int limits are between signed values.
  const int length = static_cast<int>(t.text.size());
  // Two stages: from 4951 to 4980 bytes only the warning sounds, and from 4981 on the save is
  // requested as well. The request is only raised here, never withdrawn.
  if (length > kTextNearlyFull) {
    if (length > kAutoSaveLength) t.AutoSaveRequest = 1;
    calls.Add(kTextNearlyFullWarning);
  }
}

// Leaves the beeper silent and set to 2000 Hz.
constexpr std::array<BeeperCall, 2> kCueEnd = {
    {{BeeperCall::Kind::kStartTone, 2000}, {BeeperCall::Kind::kStopTone, 0}}};
// The drain is kept as the last call, apart from kCueEnd, because AddInnerCue drops exactly that
// one.
constexpr auto kCueEndAndDrain = Seq(kCueEnd, melody::Drain());

// Joined at compile time into one constant array per cue. It has static storage, so the spans in
// kCues can point at it for the whole run of the program.
template <Cue Id, const auto& Steps>
constexpr auto kWholeCue = Seq(melody::Mark(static_cast<int>(Id)), Steps, kCueEndAndDrain);
// Has no end, since the tail still has to come between the steps and the reset.
template <Cue Id, const auto& Steps>
constexpr auto kCueHead = Seq(melody::Mark(static_cast<int>(Id)), Steps);

// A player of its own for each cue with a tail, so that every part but the
// tail's choices is copied by a size known here.
template <Cue Id, const auto& Steps, auto Tail>
void PlayWithTail(Teno& t) {
  // The tail runs before the final flush, so what it changes in the state is normally done before
  // the cue is heard. The flush cannot be left out: without it the calls still gathered would be
  // lost.
  CueCalls calls(t.tones());
  calls.Add(kCueHead<Id, Steps>);
  Tail(t, calls);
  calls.Add(kCueEndAndDrain);
  calls.Flush();
}

// A row fills either calls or play. A null play means the span is complete; a row with a player
// has an empty span, so it cannot be used as an inner cue.
struct CueDefinition {
  Cue id;
  // The mark, the steps, the end and the drain of a cue without a tail.
  std::span<const BeeperCall> calls;
  // The player of a cue with a tail.
  void (*play)(Teno&) = nullptr;
};

// Leaves play null, which is how PlayCue and the assertions below recognise a cue without a tail.
template <Cue Id, const auto& Steps>
constexpr CueDefinition Plain() {
  return {Id, kWholeCue<Id, Steps>};
}
// The tail is a template argument, so each such cue gets its own PlayWithTail and the table needs
// only one plain function pointer.
template <Cue Id, const auto& Steps, auto Tail>
constexpr CueDefinition WithTail() {
  return {Id, {}, PlayWithTail<Id, Steps, Tail>};
}

// PlayCue and AddInnerCue look a cue up by its number minus one, so the rows must follow the order
// of the enumeration. A new cue needs an enumerator at the end, a larger kCueCount and a row here.
constexpr std::array<CueDefinition, kCueCount> kCues = {{
    Plain<Cue::kStartupDone, kT01>(),
    Plain<Cue::kKeyTick, kT02>(),
    Plain<Cue::kErrorBuzz, kT03>(),
    Plain<Cue::kFileProblem, kT04>(),
    Plain<Cue::kCancel, kT05>(),
    Plain<Cue::kNotUsableHere, kT06>(),
    Plain<Cue::kDotDeleted, kT07>(),
    WithTail<Cue::kBackspace, kT08, BackspaceTail>(),
    Plain<Cue::kSearchFound, kT09>(),
    WithTail<Cue::kSpace, kT10, BlankCellTail>(),
    Plain<Cue::kDictionarySwap, kT11>(),
    Plain<Cue::kLineBreak, kT12>(),
    Plain<Cue::kTenKeyOff, kT13>(),
    Plain<Cue::kTenKeyOn, kT14>(),
    Plain<Cue::kSearchForward, kT15>(),
    Plain<Cue::kSearchBackward, kT16>(),
    Plain<Cue::kSearchFuzzy, kT17>(),
    Plain<Cue::kContraction, kT18>(),
    Plain<Cue::kSpeechSwitched, kT19>(),
    Plain<Cue::kForeignSetOne, kT20>(),
    Plain<Cue::kForeignSetTwo, kT21>(),
    Plain<Cue::kKanaSet, kT22>(),
    Plain<Cue::kCurrentLine, kT23>(),
    Plain<Cue::kPrefixOnce, kT24>(),
    Plain<Cue::kPrefixTwice, kT25>(),
    Plain<Cue::kPrefixThrice, kT26>(),
    Plain<Cue::kPrefixFourTimes, kT27>(),
    Plain<Cue::kPrefixAccepted, kT28>(),
    WithTail<Cue::kCapitals, kT29, CapitalsTail>(),
    WithTail<Cue::kCharacter, kT30, CharacterTail>(),
    Plain<Cue::kReady, kT31>(),
    Plain<Cue::kDeletePhraseItem, kT32>(),
    Plain<Cue::kDeleteLineItem, kT33>(),
    Plain<Cue::kDeleteTwoLinesItem, kT34>(),
    Plain<Cue::kClearTextItem, kT35>(),
    Plain<Cue::kSixDotDictionary, kT36>(),
    Plain<Cue::kEightDotDictionary, kT37>(),
    Plain<Cue::kSaved, kT38>(),
    Plain<Cue::kPhraseDeleted, kT39>(),
    Plain<Cue::kLineDeleted, kT40>(),
    Plain<Cue::kTwoLinesDeleted, kT41>(),
    Plain<Cue::kTextCleared, kT42>(),
    Plain<Cue::kLinesJoined, kT43>(),
    Plain<Cue::kDateItem, kT44>(),
    Plain<Cue::kTimeItem, kT45>(),
    Plain<Cue::kDateAndTimeItem, kT46>(),
    Plain<Cue::kDateWritten, kT47>(),
    Plain<Cue::kTimeWritten, kT48>(),
    Plain<Cue::kDateAndTimeWritten, kT49>(),
    Plain<Cue::kQuit, kT50>(),
    Plain<Cue::kRepeat, kT51>(),
    Plain<Cue::kBrailleDotsMode, kT52>(),
    Plain<Cue::kPagerMode, kT53>(),
    Plain<Cue::kNabccMode, kT54>(),
    Plain<Cue::kSameShapeMode, kT55>(),
    Plain<Cue::kPhraseInserted, kT56>(),
    Plain<Cue::kSaveNameTaken, kT57>(),
    Plain<Cue::kStandardName, kT58>(),
    Plain<Cue::kNabccName, kT59>(),
    Plain<Cue::kFullWidth, kT60>(),
    Plain<Cue::kHalfWidth, kT61>(),
    Plain<Cue::kKatakana, kT62>(),
    Plain<Cue::kHiragana, kT63>(),
    Plain<Cue::kDictionaryOn, kT64>(),
    Plain<Cue::kDictionaryOff, kT65>(),
    Plain<Cue::kFullWidthKatakana, kT66>(),
    Plain<Cue::kReadAloudDone, kT67>(),
    Plain<Cue::kNothingThere, kT68>(),
    Plain<Cue::kMemoStart, kT69>(),
    Plain<Cue::kMemoEnd, kT70>(),
    Plain<Cue::kMonitorOn, kT71>(),
    Plain<Cue::kMonitorOff, kT72>(),
    Plain<Cue::kTextTop, kT73>(),
    Plain<Cue::kLineStart, kT74>(),
    Plain<Cue::kLastCellDeleted, kT75>(),
    Plain<Cue::kPreviousCell, kT76>(),
    Plain<Cue::kEightDotChosen, kT77>(),
    Plain<Cue::kSideSwitched, kT78>(),
    Plain<Cue::kEnteredNameInUse, kT79>(),
    Plain<Cue::kEnteredNameRegistered, kT80>(),
    Plain<Cue::kDateTimeName, kT81>(),
    Plain<Cue::kCommandLineName, kT82>(),
    Plain<Cue::kNameRefused, kT83>(),
    Plain<Cue::kMemoWritten, kT84>(),
    Plain<Cue::kJoinedLineLong, kT85>(),
    Plain<Cue::kQuitQuestion, kT86>(),
    Plain<Cue::kNotLineStart, kT87>(),
    Plain<Cue::kDictionaryLoaded, kT88>(),
    Plain<Cue::kEnvironmentName, kT89>(),
    Plain<Cue::kNameEntryRow, kT90>(),
    Plain<Cue::kCommandList, kT91>(),
    Plain<Cue::kDoubleByteBackspace, kT92>(),
}};

// Catches a swapped or left-out row at compile time. If kCueCount grows without a new row, the
// last entry is zero-filled, its id is 0 and the build stops.
static_assert(
    [] {
      for (size_t i = 0; i < kCues.size(); ++i) {
        if (static_cast<size_t>(kCues[i].id) != i + 1) return false;
      }
      return true;
    }(),
    "entry i of the cue table is cue i + 1");

// The cues played inside another one have no tail of their own.
static_assert(kCues[static_cast<int>(Cue::kNameRefused) - 1].play == nullptr);
// A cue with a tail has an empty span, and AddInnerCue would then subtract one from a size of
// zero. A further inner cue needs an assertion of the same kind.
static_assert(kCues[static_cast<int>(Cue::kFullWidthKatakana) - 1].play == nullptr);

// A cue played inside another one is marked and ended but not drained, so
// the outer cue goes on without a pause.
void AddInnerCue(CueCalls& calls, Cue cue) {
  // Unlike PlayCue this does not check the number, so callers must pass a cue that is in the table
  // and has no tail.
  const std::span<const BeeperCall> whole = kCues[static_cast<int>(cue) - 1].calls;
  // Leaves out the final drain but keeps the end reset, so the beeper is silent before the outer
  // cue continues.
  calls.Add(whole.first(whole.size() - 1));
}

// Hz of the monitor note of each byte: 200 × 1.0165^(byte − 32), the
// fraction dropped; the bytes below 33 all sound 200 Hz.
constexpr std::array<int, 256> kMonitorPitch = [] {
  std::array<int, 256> pitch{};
  // The running value stays a fraction and only the stored copy is cut to an integer, so the
  // dropped fractions do not add up over the table.
  double hz = 200.0;
  for (int byte = 0; byte < 256; ++byte) {
    // Byte 33 is the first to rise, to 203 Hz; byte 65 reaches 343 Hz and byte 255 about 7690 Hz.
    if (byte > 32) hz *= 1.0165;
    pitch[byte] = static_cast<int>(hz);
  }
  return pitch;
}();

// A double-byte character sounds two notes and so takes 60 ms.
constexpr int kMonitorNoteMs = 30;

}  // namespace

// A number outside 1 to kCueCount is ignored without a sound, which keeps the table lookup below
// within bounds.
void PlayCue(Teno& t, Cue cue) {
  const int number = static_cast<int>(cue);
  if (number < 1 || number > kCueCount) return;
  // A cue all of whose calls are in the table goes over as it stands.
  if (const CueDefinition& definition = kCues[number - 1]; definition.play == nullptr) {
    // The span points at constant data, so nothing is gathered or copied here.
    t.tones().Play(definition.calls);
  } else {
    definition.play(t);
  }
}

// Carries no mark, as this is not a numbered cue. A chunk too long for the room in CueCalls goes
// over in several parts, in order.
void CharacterMonitorTones(Teno& t) {
  CueCalls calls(t.tones());
  for (size_t i = 0; i < t.OutputChunk.size(); ++i) {
    // Each byte is its own index into the table: "ア" in Shift-JIS, 0x83 0x41, sounds 1010 Hz and
    // then 343 Hz.
    calls.Add(Tone(kMonitorPitch[t.OutputChunk[i]], kMonitorNoteMs));
  }
  // Added even for an empty chunk, which then plays nothing but the reset and the drain.
  calls.Add(kCueEndAndDrain);
  calls.Flush();
}

}  // namespace teno
