// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace teno {

// The kanji braille systems a liblouis table can hold.
enum class BrailleSystem {
  kSixDotKanji,  // six dots a cell, liblouis numbering
  kKantenji,     // eight dots a cell; the two top dots mark the first and last cell
};

// Where a rule was read: the table's file name (no folder) and its line.
struct RuleSource {
  std::string table;
  int line = 0;
};

// One line of a kanji dictionary: the code, one NABCC character a cell, and
// the kanji as one Shift-JIS double-byte character.
struct DictionaryLine {
  std::string code;
  std::string kanji;
  std::string character;  // the kanji in UTF-8, for the tool's notes
  RuleSource source;
};

// A "sign" rule whose "\x" escape is not the character its authors meant:
// the rule as the table writes it, and the character they meant.
struct Correction {
  std::string table;   // the table's file name
  int line = 0;        // where the rule stands in it
  std::string escape;  // the character operand as written, "\x2014"
  std::string dots;    // the dots operand as written, "4-4-12356"
  std::string meant;   // one character, UTF-8
};

// The corrections of a corrections file, or what is wrong with it.
struct CorrectionsFile {
  std::vector<Correction> corrections;
  std::string error;  // empty when the file is good
};

// Reads a corrections file: one correction a line, "table line escape dots
// meant" separated by blanks, then any note; "#" begins a comment line. A
// correction applies to its rule only while all four still match it.
CorrectionsFile ParseCorrections(std::string_view text);

// Why a "sign" rule did not become a dictionary line.
enum class LeftOutReason {
  kBadEscape,    // a malformed "\x" escape
  kNotShiftJis,  // no double-byte character of Shift-JIS
  kNoSuchDot,    // a dot this braille system does not have
  kBlankInside,  // a blank cell between cells, which a typed code cannot hold
  kBlankOnly,    // blank cells and nothing else
  kTooLong,      // more cells than a typed code takes
  kUnmarked,     // kan-tenji rule without the kanji marks: ordinary braille
  kMarksOnly,    // a kan-tenji cell of top marks alone
  kCodeTaken,    // another rule has the code
};

// The reason in words, for the tool's notes.
std::string_view ReasonText(LeftOutReason reason);

struct LeftOutRule {
  RuleSource source;
  std::string character;  // UTF-8, or the operand as written when it cannot be read
  std::string dots;
  LeftOutReason reason;
  size_t taken_by = 0;  // kCodeTaken: the index in Lines() of the line that has the code
};

// A "\x" escape that is not the character the comment after the rule names.
struct EscapeDisagreement {
  RuleSource source;
  std::string escape;
  std::string dots;
  std::string written;  // the escape's character, UTF-8
  std::string named;    // the comment's character, UTF-8
  bool corrected = false;
};

// A correction that changed a rule's character.
struct AppliedCorrection {
  RuleSource source;
  const Correction* correction;  // one of the converter's, which never change
  std::string written;           // the escape's own character, UTF-8
};

// Turns the "sign" rules of a liblouis kanji table into the lines of a
// kanji dictionary, one table line at a time, then Finish. Every rule left
// out is kept with its reason; a code met again keeps its first kanji.
class LouisTableConverter {
 public:
  explicit LouisTableConverter(BrailleSystem system, std::vector<Correction> corrections = {})
      : system_(system), corrections_(std::move(corrections)) {}
  LouisTableConverter(const LouisTableConverter&) = delete;
  LouisTableConverter& operator=(const LouisTableConverter&) = delete;

  // Takes one line of the table. For an "include" rule the name of the
  // table to read next is returned; its lines go in before the rest.
  std::optional<std::string> AddLine(std::string_view line, const RuleSource& source = {});
  // After the last line: the rules that needed mending (a corrected
  // character, blank cells dropped from their code) take their code now,
  // where no rule that stands as written has it.
  void Finish();

  const std::vector<DictionaryLine>& Lines() const { return lines_; }
  const std::vector<LeftOutRule>& LeftOut() const { return left_out_; }
  const std::vector<EscapeDisagreement>& Disagreements() const { return disagreements_; }
  const std::vector<AppliedCorrection>& Applied() const { return applied_; }
  // The corrections for the tables read that matched none of their rules.
  std::vector<const Correction*> UnusedCorrections() const;

  // The dictionary file: "code kanji" lines with CR LF ends, in table order.
  std::string DictionaryFile() const;
  // How many characters the dictionary takes once loaded (its line ends
  // counted as one each).
  size_t LoadedSize() const;

 private:
  struct Candidate {
    RuleSource source;
    std::string character;
    std::string kanji;
    std::string code;
    std::string dots;
  };
  struct RuleCharacter {
    std::optional<std::string> text;  // UTF-8; nullopt for a malformed escape
    bool corrected = false;
  };

  // The rule's character, its correction applied and its comment checked.
  RuleCharacter CharacterOf(const std::vector<std::string_view>& fields, const RuleSource& source);
  void Place(const Candidate& candidate);

  BrailleSystem system_;
  std::vector<Correction> corrections_;
  std::vector<bool> correction_used_ = std::vector<bool>(corrections_.size());
  std::vector<DictionaryLine> lines_;
  std::map<std::string, size_t> line_of_code_;
  std::set<std::string> tables_read_;
  std::vector<Candidate> mended_;  // placed by Finish
  std::vector<LeftOutRule> left_out_;
  std::vector<EscapeDisagreement> disagreements_;
  std::vector<AppliedCorrection> applied_;
};

// The text of a liblouis character operand: "\xHHHH" escapes and "\\" decoded,
// as UTF-8; nullopt when an escape is malformed.
std::optional<std::string> DecodeLouisCharacters(std::string_view operand);

// One UTF-8 character as Shift-JIS (CP932) when it is a double-byte
// character there; nullopt otherwise.
std::optional<std::string> ShiftJisDoubleByte(std::string_view utf8);

}  // namespace teno
