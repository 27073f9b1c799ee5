// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/help_text.h"

#include "console/shift_jis.h"
#include "shell/command_list.h"

namespace teno {
namespace {

// Puts together the text printed for --help and --version. The title, usage and command list are
// joined as Shift-JIS and converted to UTF-8 in one go at the end, so a piece added to HelpText
// must be Shift-JIS too.
constexpr std::string_view kInformationUsage =
    "        TENO --help | --version | ?\n"
    "\n"
    "  (セーブファイル名)  書き込むテキストファイル (省略時は TENOTXT か TENOMEMO.TXT)\n"
    "  /m2 ポケベル  /m3 ＮＡＢＣＣ  /m4 点字同形態  /g1 /g2 外字１・２\n"
    "  /z1 全角ひらがな  /z2 全角カタカナ  /d6 /d8 ６点・８点漢字辞書\n"
    "  --help      この説明を表示して終了    --version   版を表示して終了\n"
    "  ?           画面にコマンド一覧を表示して終了\n"
    "\n";

constexpr std::string_view kLicence =
    "Copyright (C) 2026 teno authors.\n"
    "License LGPL-2.1-or-later: GNU Lesser GPL version 2.1 or later\n"
    "<https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// The title row as a line: without its padding and its CR.
std::string TitleLine() {
  // The size less 3 drops the leading space and the CR LF. The first double space then ends the
  // title, so the title itself may hold only single spaces, and the version part follows after
  // exactly two.
  const std::string_view row = kTitleBanner.substr(1, kTitleBanner.size() - 3);
  const size_t title_end = row.find("  ");
  const size_t version_start = row.find_first_not_of(' ', title_end);
  std::string line(row.substr(0, title_end));
  return line.append("  ").append(row.substr(version_start)).append("\n");
}

// The licence is plain ASCII, so it can join after the conversion.
std::string VersionText() { return ShiftJisToUtf8(TitleLine()).append(kLicence); }

std::string HelpText() {
  std::string text = TitleLine();
  text.append("\n").append(kUsageLine).append(kInformationUsage).append(PlainCommandList());
  return ShiftJisToUtf8(text);
}

}  // namespace

std::optional<std::string> InformationAskedFor(const std::vector<std::string>& words) {
  if (words.empty()) return std::nullopt;
  if (words.front() == "--help") return HelpText();
  if (words.front() == "--version") return VersionText();
  return std::nullopt;
}

}  // namespace teno
