#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace teno {

// The application keypad of the Linux console sends five keys differently
// from xterm, VTE and tmux.
enum class KeypadDialect : uint8_t { kXterm, kLinuxConsole };

// The dialect of the terminal that TERM names (linux* is the Linux console).
KeypadDialect KeypadDialectFor(std::string_view term);

// Turns the bytes a terminal sends into the key codes of the key loop
// (console/keyboard.h). Pure: the caller reads the bytes and keeps the time.
//
// Keypad and top-row characters and other printable ASCII arrive as
// themselves; escape sequences of keys the program knows become their
// PC-98 codes; every other escape sequence is dropped whole, and control
// bytes without a meaning and non-ASCII bytes are dropped.
class KeyDecoder {
 public:
  // ms; a lone ESC is the Esc key once this long has passed without a byte.
  static constexpr int kEscapeDelayMs = 50;

  explicit KeyDecoder(KeypadDialect dialect) : dialect_(dialect) {}

  // One byte in; the key it completes, or key::kNone.
  int Feed(unsigned char byte);
  // No byte came for kEscapeDelayMs while Pending(): a lone ESC is the Esc
  // key; a sequence cut short is dropped.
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
  // A byte that cannot go on with the sequence: drops the sequence.
  int Interrupt(unsigned char byte);

  KeypadDialect dialect_;
  Stage stage_ = Stage::kGround;
  bool malformed_ = false;
  int parameter_count_ = 0;  // parameters begun
  std::array<int, kMaxParameters> parameters_{};
};

}  // namespace teno
