// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/key_decoder.h"

#include <span>

#include "console/keyboard.h"

namespace teno {
namespace {

constexpr unsigned char kEscapeByte = 0x1B;

// What a terminal key means to the key loop, alone and with Shift. Other
// modifiers (Ctrl, Alt) make a key the program cannot use.
struct KeyMeaning {
  int plain;
  int shifted;
};

constexpr KeyMeaning Same(int code) { return {code, code}; }

constexpr KeyMeaning kUpKey = Same(key::kUp);
constexpr KeyMeaning kDownKey = Same(key::kDown);
constexpr KeyMeaning kRightKey = Same(key::kRight);
constexpr KeyMeaning kLeftKey = Same(key::kBackspace);
constexpr KeyMeaning kHomeKey{key::kHome, key::kShiftHome};
constexpr KeyMeaning kHelpKey = Same(key::kHelp);  // also End
constexpr KeyMeaning kF1Key{key::kHelp, key::kFunction};
constexpr KeyMeaning kFunctionKey = Same(key::kFunction);
constexpr KeyMeaning kInsertDeleteKey = Same(key::kRollKey);
// A PC keypad has no "=" and ",": the page keys stand in for them.
constexpr KeyMeaning kPageUpKey = Same('=');
constexpr KeyMeaning kPageDownKey = Same(',');

// ESC O <final>: the application keypad, the cursor keys and F1-F4.
struct Ss3Key {
  unsigned char final_byte;
  KeyMeaning xterm;
  KeyMeaning linux_console;
};
constexpr Ss3Key kSs3Keys[] = {
    {'p', Same('0'), Same('0')},    {'q', Same('1'), Same('1')},
    {'r', Same('2'), Same('2')},    {'s', Same('3'), Same('3')},
    {'t', Same('4'), Same('4')},    {'u', Same('5'), Same('5')},
    {'v', Same('6'), Same('6')},    {'w', Same('7'), Same('7')},
    {'x', Same('8'), Same('8')},    {'y', Same('9'), Same('9')},
    {'n', Same('.'), Same('.')},    {'M', Same(key::kReturn), Same(key::kReturn)},
    {'k', Same('+'), Same('+')},    {'m', Same('-'), Same('-')},
    {'j', Same('*'), Same('*')},    {'o', Same('/'), Same('/')},
    {'X', Same('='), Same('=')},    {'l', Same(','), Same('+')},
    {'P', kF1Key, Same('=')},  // NumLock on the Linux console
    {'Q', kFunctionKey, Same('/')}, {'R', kFunctionKey, Same('*')},
    {'S', kFunctionKey, Same('-')}, {'A', kUpKey, kUpKey},
    {'B', kDownKey, kDownKey},      {'C', kRightKey, kRightKey},
    {'D', kLeftKey, kLeftKey},      {'H', kHomeKey, kHomeKey},
    {'F', kHelpKey, kHelpKey},
};

// ESC [ <final> and ESC [ 1 ; <modifier> <final>.
struct LetterKey {
  unsigned char final_byte;
  KeyMeaning meaning;
};
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', kUpKey},   {'B', kDownKey}, {'C', kRightKey},    {'D', kLeftKey},     {'H', kHomeKey},
    {'F', kHelpKey}, {'P', kF1Key},   {'Q', kFunctionKey}, {'R', kFunctionKey}, {'S', kFunctionKey},
};

// ESC [ [ <final>: F1-F5 of the Linux console.
constexpr LetterKey kLinuxFunctionKeys[] = {
    {'A', kF1Key},       {'B', kFunctionKey}, {'C', kFunctionKey},
    {'D', kFunctionKey}, {'E', kFunctionKey},
};

// ESC [ <number> ~ (and ; <modifier>, or "$" for Shift as rxvt sends it).
struct NumberedKey {
  int number;
  KeyMeaning meaning;
};
constexpr NumberedKey kTildeKeys[] = {
    {1, kHomeKey},      {2, kInsertDeleteKey}, {3, kInsertDeleteKey}, {4, kHelpKey},
    {5, kPageUpKey},    {6, kPageDownKey},     {7, kHomeKey},         {8, kHelpKey},
    {11, kF1Key},       {12, kFunctionKey},    {13, kFunctionKey},    {14, kFunctionKey},
    {15, kFunctionKey}, {17, kFunctionKey},    {18, kFunctionKey},    {19, kFunctionKey},
    {20, kFunctionKey}, {21, kFunctionKey},    {23, kFunctionKey},    {24, kFunctionKey},
    {25, kFunctionKey}, {26, kFunctionKey},    {28, kHelpKey},        {29, kFunctionKey},
    {31, kFunctionKey}, {32, kFunctionKey},    {33, kFunctionKey},    {34, kFunctionKey},
};
// Where the Linux console differs: it has no Help key, and 28 is its Shift+F5.
constexpr NumberedKey kLinuxConsoleTildeKeys[] = {{28, kFunctionKey}};

// xterm's modifier parameter: 1 + a bit set of Shift 1, Alt 2, Ctrl 4, Meta 8.
constexpr int kNoModifier = 1;
constexpr int kShiftModifier = 2;

const KeyMeaning* FindLetter(std::span<const LetterKey> table, unsigned char final_byte) {
  for (const LetterKey& entry : table) {
    if (entry.final_byte == final_byte) return &entry.meaning;
  }
  return nullptr;
}

const KeyMeaning* FindNumbered(std::span<const NumberedKey> table, int number) {
  for (const NumberedKey& entry : table) {
    if (entry.number == number) return &entry.meaning;
  }
  return nullptr;
}

const KeyMeaning* FindNumbered(int number, KeypadDialect dialect) {
  const KeyMeaning* own = dialect == KeypadDialect::kLinuxConsole
                              ? FindNumbered(kLinuxConsoleTildeKeys, number)
                              : nullptr;
  return own != nullptr ? own : FindNumbered(kTildeKeys, number);
}

const KeyMeaning* FindSs3(unsigned char final_byte, KeypadDialect dialect) {
  for (const Ss3Key& entry : kSs3Keys) {
    if (entry.final_byte == final_byte) {
      return dialect == KeypadDialect::kLinuxConsole ? &entry.linux_console : &entry.xterm;
    }
  }
  return nullptr;
}

int Resolve(const KeyMeaning* meaning, int modifier) {
  if (meaning == nullptr) return key::kUnusable;
  if (modifier == kNoModifier) return meaning->plain;
  if (modifier == kShiftModifier) return meaning->shifted;
  return key::kUnusable;
}

bool IsUtf8Continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// How many continuation bytes follow a UTF-8 lead byte; 0 for any other byte.
int Utf8ContinuationCount(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return 1;
  if (byte >= 0xE0 && byte <= 0xEF) return 2;
  if (byte >= 0xF0 && byte <= 0xF4) return 3;
  return 0;
}

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// Private markers, intermediates and other bytes that may sit inside a
// sequence but make it one the program does not know.
bool IsForeignSequenceByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

KeypadDialect KeypadDialectFor(std::string_view term) {
  return term.starts_with("linux") ? KeypadDialect::kLinuxConsole : KeypadDialect::kXterm;
}

KeyDecoder::Keys KeyDecoder::Feed(unsigned char byte) {
  Keys keys;
  switch (stage_) {
    case Stage::kGround:
      if (byte == kEscapeByte) {
        Begin(Stage::kEscape);
      } else {
        keys.Add(Plain(byte));
      }
      break;
    case Stage::kEscape:
      if (byte == kEscapeByte) {
        keys.Add(key::kEscape);  // the first ESC stood alone
      } else if (byte == '[') {
        Begin(Stage::kCsi);
      } else if (byte == 'O') {
        Begin(Stage::kSs3);
      } else {
        // Alt with a key, or Esc and then a key within the Esc delay: the
        // bytes are the same, and a quit by Alt would lose the text.
        stage_ = Stage::kGround;
        continuation_bytes_ = Utf8ContinuationCount(byte);
        keys.Add(key::kUnusable);
      }
      break;
    case Stage::kSs3:
      if (TakeParameter(byte)) break;
      if (IsFinalByte(byte)) {
        keys.Add(FinishSs3(byte));
      } else if (IsForeignSequenceByte(byte)) {
        malformed_ = true;
      } else {
        keys = Interrupt(byte);
      }
      break;
    case Stage::kCsi:
      if (byte == '[' && parameter_count_ == 0 && !malformed_) {
        stage_ = Stage::kLinuxFunction;
        break;
      }
      if (TakeParameter(byte)) break;
      if (IsFinalByte(byte) || byte == '$') {
        keys.Add(FinishCsi(byte));
      } else if (IsForeignSequenceByte(byte)) {
        malformed_ = true;
      } else {
        keys = Interrupt(byte);
      }
      break;
    case Stage::kLinuxFunction:
      if (IsFinalByte(byte)) {
        stage_ = Stage::kGround;
        keys.Add(Resolve(FindLetter(kLinuxFunctionKeys, byte), kNoModifier));
      } else {
        keys = Interrupt(byte);
      }
      break;
  }
  return keys;
}

int EscapeDelayMs(std::optional<std::string_view> escdelay, int fallback_ms) {
  if (!escdelay || escdelay->empty() || escdelay->size() > 5) return fallback_ms;
  int ms = 0;
  for (const char digit : *escdelay) {
    if (digit < '0' || digit > '9') return fallback_ms;
    ms = ms * 10 + (digit - '0');
  }
  return ms <= KeyDecoder::kLongestEscapeDelayMs ? ms : fallback_ms;
}

int KeyDecoder::TimeOut() {
  if (stage_ == Stage::kGround) return key::kNone;
  const bool lone_escape = stage_ == Stage::kEscape;
  stage_ = Stage::kGround;
  return lone_escape ? key::kEscape : key::kUnusable;
}

int KeyDecoder::Plain(unsigned char byte) {
  if (continuation_bytes_ > 0 && IsUtf8Continuation(byte)) {
    --continuation_bytes_;
    return key::kNone;  // the rest of a character already refused
  }
  continuation_bytes_ = Utf8ContinuationCount(byte);
  switch (byte) {
    case '\r':
    case '\n':
      return key::kReturn;
    case 0x08:
    case 0x7F:
      return key::kBackspace;
    default:
      return byte >= 0x20 && byte <= 0x7E ? byte : key::kUnusable;
  }
}

void KeyDecoder::Begin(Stage stage) {
  stage_ = stage;
  continuation_bytes_ = 0;
  malformed_ = false;
  parameter_count_ = 0;
  parameters_.fill(0);
}

bool KeyDecoder::TakeParameter(unsigned char byte) {
  if (byte == ';') {
    if (parameter_count_ == 0) parameter_count_ = 1;  // an empty first parameter
    if (parameter_count_ == kMaxParameters) {
      malformed_ = true;
    } else {
      ++parameter_count_;
    }
    return true;
  }
  if (byte < '0' || byte > '9') return false;
  if (parameter_count_ == 0) parameter_count_ = 1;
  int& value = parameters_[parameter_count_ - 1];
  value = value * 10 + (byte - '0');
  if (value > kMaxParameterValue) {
    malformed_ = true;
    value = 0;
  }
  return true;
}

int KeyDecoder::FinishSs3(unsigned char final_byte) {
  stage_ = Stage::kGround;
  if (malformed_) return key::kUnusable;
  // ESC O 2 P and ESC O 1 ; 2 P both carry the modifier last.
  if (parameter_count_ == kMaxParameters && parameters_[0] > 1) return key::kUnusable;
  const int modifier = parameter_count_ > 0 && parameters_[parameter_count_ - 1] > 0
                           ? parameters_[parameter_count_ - 1]
                           : kNoModifier;
  return Resolve(FindSs3(final_byte, dialect_), modifier);
}

int KeyDecoder::FinishCsi(unsigned char final_byte) {
  stage_ = Stage::kGround;
  if (malformed_) return key::kUnusable;
  // An empty or zero parameter stands for 1, as in ESC [ A.
  const int number = parameters_[0] > 0 ? parameters_[0] : 1;
  const int modifier = parameters_[1] > 0 ? parameters_[1] : kNoModifier;
  if (final_byte == '~') return Resolve(FindNumbered(number, dialect_), modifier);
  if (final_byte == '$') {
    return modifier == kNoModifier ? Resolve(FindNumbered(number, dialect_), kShiftModifier)
                                   : key::kUnusable;
  }
  if (number != 1) return key::kUnusable;
  return Resolve(FindLetter(kCsiLetterKeys, final_byte), modifier);
}

KeyDecoder::Keys KeyDecoder::Interrupt(unsigned char byte) {
  Keys keys;
  keys.Add(key::kUnusable);
  stage_ = Stage::kGround;
  if (byte == kEscapeByte) {
    Begin(Stage::kEscape);
  } else {
    keys.Add(Plain(byte));
  }
  return keys;
}

}  // namespace teno
