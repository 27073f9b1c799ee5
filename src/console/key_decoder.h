// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/keyboard.h"

namespace teno {

// The application keypad of the Linux console sends five keys differently
// from xterm, VTE and tmux.
enum class KeypadDialect : uint8_t { kXterm, kLinuxConsole };

// The dialect of the terminal that TERM names (linux* is the Linux console).
KeypadDialect KeypadDialectFor(std::string_view term);

// The Esc delay in ms: ESCDELAY's value (ncurses' convention: whole ms, at
// most KeyDecoder::kLongestEscapeDelayMs) when it is set and valid, else
// `fallback_ms`.
int EscapeDelayMs(std::optional<std::string_view> escdelay, int fallback_ms);

// Turns the bytes a terminal sends into the key codes of the key loop
// (console/keyboard.h). Pure: the caller reads the bytes and keeps the time.
//
// Keypad and top-row characters and other printable ASCII arrive as
// themselves; escape sequences of keys the program knows become their
// PC-98 codes. Every other key is key::kUnusable, so the key loop can refuse
// it aloud: an unknown or cut-short escape sequence (whole), a control byte
// without a meaning, ESC with one more key (Alt, or Esc typed within the
// Esc delay before a key that sends no sequence), a non-ASCII character
// (whole, when it is UTF-8).
class KeyDecoder {
 public:
  // ms; a lone ESC is the Esc key once this long has passed without a byte:
  // long enough for a keypad sequence split over a slow remote link.
  static constexpr int kDefaultEscapeDelayMs = 100;
  // The longest wait ESCDELAY may ask for, so Esc still works.
  static constexpr int kLongestEscapeDelayMs = 10000;

  // The keys one byte completes: none, one, or a sequence the byte cut
  // short followed by the byte's own key.
  class Keys {
   public:
    void Add(int code) {
      if (code != key::kNone) codes_[count_++] = code;
    }
    const int* begin() const { return codes_.data(); }
    const int* end() const { return codes_.data() + count_; }

   private:
    std::array<int, 2> codes_{};
    int count_ = 0;
  };

  explicit KeyDecoder(KeypadDialect dialect) : dialect_(dialect) {}

  Keys Feed(unsigned char byte);
  // No byte came for the Esc delay while Pending(): a lone ESC is the Esc
  // key; a sequence cut short is an unusable key.
  int TimeOut();
  // An escape sequence has begun and waits for more bytes.
  bool Pending() const { return stage_ != Stage::kGround; }

 private:
  enum class Stage : uint8_t {
    kGround,
    kEscape,         // ESC seen
    kSs3,            // ESC O
    kCsi,            // ESC [
    kLinuxFunction,  // ESC [ [ (the Linux console's F1-F5)
  };
  static constexpr int kMaxParameters = 2;
  static constexpr int kMaxParameterValue = 9999;

  void Begin(Stage stage);
  // Takes a parameter byte (digit or ';'); false when it is none.
  bool TakeParameter(unsigned char byte);
  int FinishSs3(unsigned char final_byte);
  int FinishCsi(unsigned char final_byte);
  // A byte outside any escape sequence.
  int Plain(unsigned char byte);
  // A byte that cannot go on with the sequence: the sequence is unusable,
  // and the byte counts on its own.
  Keys Interrupt(unsigned char byte);

  KeypadDialect dialect_;
  Stage stage_ = Stage::kGround;
  int continuation_bytes_ = 0;  // of the UTF-8 character being swallowed
  bool malformed_ = false;
  int parameter_count_ = 0;  // parameters begun
  std::array<int, kMaxParameters> parameters_{};
};

}  // namespace teno
