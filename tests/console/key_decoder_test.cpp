// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace teno {
namespace {

// Each row names its dialect because the same bytes can mean different keys: ESC O S is F4 on
// xterm but the keypad's minus on the Linux console.
constexpr auto kXterm = KeypadDialect::kXterm;
constexpr auto kLinux = KeypadDialect::kLinuxConsole;

// Bytes as the terminal sends them, in bursts with a pause of the Esc delay
// after each one.
struct Row {
  const char* name;
  KeypadDialect dialect;
  // The views point at string literals, which outlive the row. A burst that contains a NUL byte
  // needs its length given, or the view would end before it.
  std::vector<std::string_view> bursts;
  // The expected codes in order, over all bursts; key::kNone is dropped by Decode and so does not
  // appear here.
  std::vector<int> keys;
};

// Runs one row through a decoder of its own, so that an unfinished sequence cannot leak into the
// next row. The pauses are not waited for: the end of a burst stands for the delay having run out.
std::vector<int> Decode(KeypadDialect dialect, const std::vector<std::string_view>& bursts) {
  KeyDecoder decoder(dialect);
  std::vector<int> keys;
  const auto take = [&keys](int code) {
    if (code != key::kNone) keys.push_back(code);
  };
  for (std::string_view burst : bursts) {
    for (char byte : burst) {
      // One byte can give more than one key: in ESC [ 1 CR the CR ends the broken sequence as
      // kUnusable and is then kReturn itself. The cast keeps bytes from 0x80 up positive where
      // char is signed.
      for (int code : decoder.Feed(static_cast<unsigned char>(byte))) take(code);
    }
    // Only an unfinished sequence is timed out. A lone ESC becomes kEscape here, and ESC [ 1 ;
    // becomes kUnusable.
    if (decoder.Pending()) take(decoder.TimeOut());
  }
  return keys;
}

void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Decode(row.dialect, row.bursts), row.keys);
  }
}

TEST(KeyDecoderTest, PlainBytes) {
  // Some literals are split because a hex escape takes in every hex digit that follows: unsplit,
  // \x82 and the 5 after it would be read as one number. The length 5 on the control characters
  // keeps the final NUL, which is Ctrl+Space. Every byte there is one kUnusable, while the three
  // bytes of a UTF-8 character together give just one.
  ExpectRows({
      {"keypad and top-row characters",
       kXterm,
       {"0123456789.+-*/=,"},
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '+', '-', '*', '/', '=', ','}},
      {"the same on the Linux console",
       kLinux,
       {"0123456789.+-*/=,"},
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '+', '-', '*', '/', '=', ','}},
      {"CR and LF are RETURN", kXterm, {"\r\n"}, {key::kReturn, key::kReturn}},
      {"DEL and BS are backspace", kXterm, {"\x7f\x08"}, {key::kBackspace, key::kBackspace}},
      {"other printable keys as typed", kXterm, {"a )"}, {'a', ' ', ')'}},
      {"Tab, Ctrl with a letter, Ctrl+Space",
       kXterm,
       {std::string_view("\t\x01\x1a\x1e\x00", 5)},
       std::vector<int>(5, key::kUnusable)},
      {"a UTF-8 character is one key",
       kXterm,
       {"\xe3\x81\x82"
        "5\xc3\xa9"},
       {key::kUnusable, '5', key::kUnusable}},
      {"stray non-UTF-8 bytes", kXterm, {"\xb5\xff"}, {key::kUnusable, key::kUnusable}},
      {"a character cut short",
       kXterm,
       {"\xe3\x81"
        "5"},
       {key::kUnusable, '5'}},
  });
}

TEST(KeyDecoderTest, ApplicationKeypadOfXterm) {
  // The digits run from p for 0 to y for 9, so ESC O q is 1. Ten sequences in one burst also show
  // that each ends at its letter without needing a pause.
  ExpectRows({
      {"digits",
       kXterm,
       {"\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy"},
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
      {"full stop", kXterm, {"\x1bOn"}, {'.'}},
      {"plus", kXterm, {"\x1bOk"}, {'+'}},
      {"minus", kXterm, {"\x1bOm"}, {'-'}},
      {"times", kXterm, {"\x1bOj"}, {'*'}},
      {"divide", kXterm, {"\x1bOo"}, {'/'}},
      {"Enter", kXterm, {"\x1bOM"}, {key::kReturn}},
      {"equals", kXterm, {"\x1bOX"}, {'='}},
      {"comma", kXterm, {"\x1bOl"}, {','}},
  });
}

TEST(KeyDecoderTest, ApplicationKeypadOfTheLinuxConsole) {
  // The digits, the full stop and Enter are as on xterm, but l is plus here and comma there, and
  // P, Q, R and S are keypad keys here and F1 to F4 there. Changing one dialect's letters must
  // leave the other's alone.
  ExpectRows({
      {"digits",
       kLinux,
       {"\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy"},
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
      {"full stop", kLinux, {"\x1bOn"}, {'.'}},
      {"plus", kLinux, {"\x1bOl"}, {'+'}},
      {"minus", kLinux, {"\x1bOS"}, {'-'}},
      {"times", kLinux, {"\x1bOR"}, {'*'}},
      {"divide", kLinux, {"\x1bOQ"}, {'/'}},
      {"NumLock is equals", kLinux, {"\x1bOP"}, {'='}},
      {"Enter", kLinux, {"\x1bOM"}, {key::kReturn}},
  });
}

TEST(EscapeDelay, FromEscdelayElseTheFallback) {
  // Whole numbers from 0 to 10000 are taken as they are. Anything else gives the fallback and is
  // not clamped: 10001 gives 100, not 10000. The last row is too large for a 32-bit integer and
  // must fall back too, not wrap round.
  const struct {
    std::optional<std::string_view> escdelay;
    int ms;
  } cases[] = {
      {std::nullopt, 100},  {"", 100},      {"0", 0},    {"25", 25},    {"250", 250},
      {"10000", 10000},     {"10001", 100}, {"-5", 100}, {"12ms", 100}, {" 30", 100},
      {"99999999999", 100},
  };
  for (const auto& c : cases) {
    // An unset variable has no text to show, so the trace names it; the empty string is a case of
    // its own.
    SCOPED_TRACE(c.escdelay.value_or("(unset)"));
    // The 100 in the rows is this default, so changing the constant means changing the rows.
    EXPECT_EQ(EscapeDelayMs(c.escdelay, KeyDecoder::kDefaultEscapeDelayMs), c.ms);
  }
  EXPECT_EQ(EscapeDelayMs(std::nullopt, 300), 300);  // another default, from a setting
}

TEST(KeyDecoderTest, EscapeKey) {
  // ESC is held back until the next byte or the pause settles it. Two ESC bytes give two keys
  // because the second settles the first and is then held itself, to be settled by the pause. A
  // pause is all that parts Esc from Alt: ESC and 1 in two bursts are kEscape and 1, but ESC and 5
  // in one burst are a single kUnusable.
  ExpectRows({
      {"a lone ESC after the pause", kXterm, {"\x1b"}, {key::kEscape}},
      {"two ESC keys", kXterm, {"\x1b\x1b"}, {key::kEscape, key::kEscape}},
      {"ESC, then a key", kXterm, {"\x1b", "1"}, {key::kEscape, '1'}},
      {"ESC right before a sequence", kXterm, {"\x1b\x1bOq"}, {key::kEscape, '1'}},
      {"ESC right before an arrow", kXterm, {"\x1b\x1b[A"}, {key::kEscape, key::kUp}},
      // Alt+digit and Esc then a digit within the Esc delay send the same
      // bytes; neither may quit and lose the text, neither may stay silent.
      {"Alt with a digit",
       kXterm,
       {"\x1b"
        "5"
        "1"},
       {key::kUnusable, '1'}},
      {"Alt with Enter", kXterm, {"\x1b\r"}, {key::kUnusable}},
      {"Alt with Backspace", kXterm, {"\x1b\x7f"}, {key::kUnusable}},
      {"Alt with a UTF-8 character",
       kXterm,
       {"\x1b\xc3\xa9"
        "1"},
       {key::kUnusable, '1'}},
  });
}

TEST(KeyDecoderTest, CursorAndEditingKeys) {
  // Terminals send several forms for one key, and all must give the same code: Home has four here.
  // Left gives kBackspace, not a code of its own. A second parameter of 2 means Shift, which turns
  // Home into kShiftHome but leaves an arrow as it is.
  ExpectRows({
      {"arrows",
       kXterm,
       {"\x1b[A\x1b[B\x1b[C\x1b[D"},
       {key::kUp, key::kDown, key::kRight, key::kBackspace}},
      {"arrows in application cursor mode",
       kXterm,
       {"\x1bOA\x1bOB\x1bOC\x1bOD"},
       {key::kUp, key::kDown, key::kRight, key::kBackspace}},
      {"arrows on the Linux console", kLinux, {"\x1b[A\x1bOD"}, {key::kUp, key::kBackspace}},
      {"Home ESC[1~", kXterm, {"\x1b[1~"}, {key::kHome}},
      {"Home ESC[H", kXterm, {"\x1b[H"}, {key::kHome}},
      {"Home ESC O H", kXterm, {"\x1bOH"}, {key::kHome}},
      {"Home ESC[7~", kXterm, {"\x1b[7~"}, {key::kHome}},
      {"Home on the Linux console", kLinux, {"\x1b[1~"}, {key::kHome}},
      {"Shift+Home of xterm", kXterm, {"\x1b[1;2H"}, {key::kShiftHome}},
      {"Shift+Home of rxvt", kXterm, {"\x1b[7$"}, {key::kShiftHome}},
      {"End",
       kXterm,
       {"\x1b[F\x1bOF\x1b[4~\x1b[8~"},
       {key::kHelp, key::kHelp, key::kHelp, key::kHelp}},
      {"PageUp is equals", kXterm, {"\x1b[5~"}, {'='}},
      {"PageDown is comma", kXterm, {"\x1b[6~"}, {','}},
      {"Insert and Delete", kXterm, {"\x1b[2~\x1b[3~"}, {key::kRollKey, key::kRollKey}},
      {"Shift+arrow is the arrow", kXterm, {"\x1b[1;2A"}, {key::kUp}},
  });
}

TEST(KeyDecoderTest, FunctionKeys) {
  // In the Linux console's ESC [ [ A the second bracket must not end the sequence, though a
  // bracket is a valid final byte elsewhere; one more byte follows. ESC [ 28 ~ depends on the
  // dialect: kHelp on xterm, kFunction on the Linux console. The vectors with a count need round
  // brackets, since braces would make a list of two numbers.
  ExpectRows({
      {"F1 of xterm", kXterm, {"\x1bOP"}, {key::kHelp}},
      {"F1 of rxvt", kXterm, {"\x1b[11~"}, {key::kHelp}},
      {"F1 of the Linux console", kLinux, {"\x1b[[A"}, {key::kHelp}},
      {"Help", kXterm, {"\x1b[28~"}, {key::kHelp}},
      {"F2 to F4 of xterm",
       kXterm,
       {"\x1bOQ\x1bOR\x1bOS"},
       {key::kFunction, key::kFunction, key::kFunction}},
      {"F2 to F5 of the Linux console",
       kLinux,
       {"\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
       {key::kFunction, key::kFunction, key::kFunction, key::kFunction}},
      {"F5 to F12",
       kXterm,
       {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
       std::vector<int>(8, key::kFunction)},
      {"Shift+F1 of xterm", kXterm, {"\x1b[1;2P"}, {key::kFunction}},
      {"Shift+F1 in the old SS3 form", kXterm, {"\x1bO2P"}, {key::kFunction}},
      {"Shift+F5 of xterm", kXterm, {"\x1b[15;2~"}, {key::kFunction}},
      {"Shift+F-keys as F13 and up",
       kXterm,
       {"\x1b[25~\x1b[26~\x1b[29~\x1b[34~"},
       {key::kFunction, key::kFunction, key::kFunction, key::kFunction}},
      // The console has no Help key: ESC[28~ is its Shift+F5.
      {"Shift+F1 to Shift+F10 of the Linux console",
       kLinux,
       {"\x1b[23~\x1b[24~\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~"},
       std::vector<int>(10, key::kFunction)},
  });
}

TEST(KeyDecoderTest, UnknownSequencesAreOneUnusableKey) {
  // The 1 after many of the sequences shows that the decoder took the whole sequence and no more:
  // had it given up early in ESC [ 1 ; 5 A, the 5 and the A would come out as typed. The modifier
  // is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so 7 is Ctrl+Alt. A byte that cuts a sequence
  // short is not lost: it follows the kUnusable as a key of its own, or starts a new sequence if
  // it is ESC.
  ExpectRows({
      {"Shift+Tab",
       kXterm,
       {"\x1b[Z"
        "1"},
       {key::kUnusable, '1'}},
      {"Ctrl+Up",
       kXterm,
       {"\x1b[1;5A"
        "1"},
       {key::kUnusable, '1'}},
      {"Alt, Ctrl+Alt and Ctrl+Shift with arrows",
       kXterm,
       {"\x1b[1;3B\x1b[1;7C\x1b[1;6D"},
       std::vector<int>(3, key::kUnusable)},
      {"Ctrl and Alt with PageUp",
       kXterm,
       {"\x1b[5;5~\x1b[5;3~"},
       {key::kUnusable, key::kUnusable}},
      {"keypad 5 without NumLock, CSI form", kXterm, {"\x1b[E"}, {key::kUnusable}},
      {"keypad 5 without NumLock, Linux console", kLinux, {"\x1b[G"}, {key::kUnusable}},
      {"Ctrl+F1",
       kXterm,
       {"\x1b[1;5P"
        "1"},
       {key::kUnusable, '1'}},
      {"keypad 5 without NumLock",
       kXterm,
       {"\x1bOE"
        "1"},
       {key::kUnusable, '1'}},
      {"Alt with a key",
       kXterm,
       {"\x1b"
        "a"
        "1"},
       {key::kUnusable, '1'}},
      {"a terminal's answer",
       kXterm,
       {"\x1b[?1;2c"
        "1"},
       {key::kUnusable, '1'}},
      {"an unknown numbered key",
       kXterm,
       {"\x1b[200~"
        "1"},
       {key::kUnusable, '1'}},
      {"too many parameters",
       kXterm,
       {"\x1b[1;2;3~"
        "1"},
       {key::kUnusable, '1'}},
      {"an overlong parameter",
       kXterm,
       {"\x1b[1000001~"
        "1"},
       {key::kUnusable, '1'}},
      {"a number on a letter key",
       kXterm,
       {"\x1b[2A"
        "1"},
       {key::kUnusable, '1'}},
      {"an unknown Linux function key",
       kXterm,
       {"\x1b[[Z"
        "1"},
       {key::kUnusable, '1'}},
      {"Linux-only keys on xterm are F-keys", kXterm, {"\x1bOS"}, {key::kFunction}},
      {"cut short by the pause", kXterm, {"\x1b[1;", "5"}, {key::kUnusable, '5'}},
      {"ESC O cut short by the pause", kXterm, {"\x1bO", "5"}, {key::kUnusable, '5'}},
      {"cut short by a new ESC", kXterm, {"\x1b[1\x1b[A"}, {key::kUnusable, key::kUp}},
      {"cut short by a control byte", kXterm, {"\x1b[1\r"}, {key::kUnusable, key::kReturn}},
      {"cut short by a non-ASCII character",
       kXterm,
       {"\x1b[1\xc3\xa9"
        "5"},
       {key::kUnusable, key::kUnusable, '5'}},
      {"the Linux console's F-key cut short", kLinux, {"\x1b[[\r"}, {key::kUnusable, key::kReturn}},
  });
}

TEST(KeyDecoderTest, PendingOnlyInsideASequence) {
  // Feeds the decoder directly, because Decode hides both Pending and the bytes that give no key.
  KeyDecoder decoder(kXterm);
  const auto feed = [&decoder](unsigned char byte) {
    // Named first because both iterators must come from one result; calling Feed for each would
    // feed the byte twice.
    const KeyDecoder::Keys keys = decoder.Feed(byte);
    return std::vector<int>(keys.begin(), keys.end());
  };
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(feed('\x1b'), std::vector<int>{});
  EXPECT_EQ(feed('O'), std::vector<int>{});
  EXPECT_TRUE(decoder.Pending());
  // The q completes the sequence at once, with no timeout needed.
  EXPECT_EQ(feed('q'), std::vector<int>{'1'});
  EXPECT_FALSE(decoder.Pending());
  // A timeout with nothing held gives no key, so a late one cannot turn into an Esc.
  EXPECT_EQ(decoder.TimeOut(), key::kNone);
}

TEST(KeyDecoderTest, DialectFromTerm) {
  // A name that begins with linux counts even with a suffix. Everything else listed here, the
  // empty name included, falls back to xterm.
  const struct {
    const char* term;
    KeypadDialect dialect;
  } rows[] = {
      {"linux", kLinux},         {"linux-16color", kLinux}, {"xterm-256color", kXterm},
      {"tmux-256color", kXterm}, {"screen", kXterm},        {"", kXterm},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.term);
    EXPECT_EQ(KeypadDialectFor(row.term), row.dialect);
  }
}

}  // namespace
}  // namespace teno
