// SPDX-License-Identifier: LGPL-2.1-or-later
#include <array>

#include "console/keyboard.h"
#include "dict/search_entry.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "shell/editing_commands.h"
#include "shell/key_steps.h"
#include "shell/output.h"
#include "shell/read_key.h"

namespace teno {
namespace {

// The keys the delete menu answers depend on the layout of the keypad.
enum class MenuLayout { kDotNumbers, kSameShape, kOtherCode };

// The same-shape layout is tested first and so decides whatever the cell code is.
MenuLayout DeleteMenuLayout(const EntrySettings& s) {
  if (s.SameShapeLayout) return MenuLayout::kSameShape;
  return s.CellCode == CellCode::kBraille ? MenuLayout::kDotNumbers : MenuLayout::kOtherCode;
}

enum class MenuAction {
  kNextItem,  // the menu key again
  kCancel,    // the cancel key of the layout
  kUnmapped,  // dispatched as the physical key, without the key maps
  kJoin,      // the "7" of the codes: the line join or the backspace
  kLastKey,   // the "1" of the codes: item 1 deletes the last key
  kDispatch,  // the menu closes and the key is dispatched
};

// One key of one layout. The same key can have a different action in each layout, so a lookup
// needs both.
struct DeleteMenuKey {
  MenuLayout layout;
  int key;
  MenuAction action;
};

// Every key the delete menu takes; any other is refused and the menu starts
// over at its first item.
constexpr DeleteMenuKey kDeleteMenuKeys[] = {
    {MenuLayout::kDotNumbers, '9', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, '8', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, '7', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, '1', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, key::kReturn, MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, key::kBackspace, MenuAction::kDispatch},  // joins as "7" does
    {MenuLayout::kSameShape, '9', MenuAction::kNextItem},
    {MenuLayout::kSameShape, '8', MenuAction::kCancel},
    // The physical 1 and 7 act as in the dot-number layout, on either side.
    {MenuLayout::kSameShape, '7', MenuAction::kUnmapped},
    {MenuLayout::kSameShape, '1', MenuAction::kUnmapped},
    {MenuLayout::kSameShape, key::kReturn, MenuAction::kDispatch},
    {MenuLayout::kSameShape, key::kBackspace, MenuAction::kDispatch},
    {MenuLayout::kOtherCode, '9', MenuAction::kNextItem},
    {MenuLayout::kOtherCode, '8', MenuAction::kCancel},
    {MenuLayout::kOtherCode, '7', MenuAction::kJoin},
    {MenuLayout::kOtherCode, '1', MenuAction::kLastKey},
    {MenuLayout::kOtherCode, key::kReturn, MenuAction::kDispatch},
    {MenuLayout::kOtherCode, key::kBackspace, MenuAction::kJoin},
};

// Null stands for a key the layout does not take, which DeleteMenu refuses. The pointer leads into
// the constant table and stays valid.
const MenuAction* FindDeleteMenuAction(MenuLayout layout, int key) {
  for (const DeleteMenuKey& entry : kDeleteMenuKeys) {
    if (entry.layout == layout && entry.key == key) return &entry.action;
  }
  return nullptr;
}

}  // namespace

// Takes back one key and goes on reading the same cell: 1, 3, 4 becomes 1, 3.
Step DeleteLastKey(Teno& t) {
  if (t.cell.keys.empty()) return Buzz(t, msg::kNoCharacter);
  PlayCue(t, Cue::kDotDeleted);
  ShowMessage(t, msg::kLastDotDeleted);
  t.cell.keys.PopBack();
  return kReadNext;
}

Step JoinOrBackspace(Teno& t) {
  int& count = t.cell.EditCommandCount;
  // Copied before the reset, because count is a reference and would read 0 in the tests below.
  const int item = count;
  count = 0;
  // The item on show decides: a later item than the first is refused, the first joins the lines,
  // and no item, as after a refused key, is a plain backspace.
  if (item > delete_item::kPhrase) return Buzz(t);
  if (item == delete_item::kPhrase) return EndWith(JoinLine, t);
  return EndWith(Backspace, t);
}

// Steps through the delete items but deletes no text itself. The chosen item stays in
// EditCommandCount, and RETURN goes on to the blank cell, where RunBlankCellCommand finds the
// count above 0 and runs the armed command. A path that leaves the menu for something else has to
// reset the count, or a later blank cell would still delete.
Step DeleteMenu(Teno& t) {
  if (t.name.NameEntryActive) return Buzz(t, msg::kNotDuringNameEntry);
  if (t.search.SearchOpen) {
    // Called for the refusal it gives the user; its result is not needed, as SearchOpen has just
    // been tested.
    RefusedInSearchEntry(t);
    return kEndTurn;
  }
  constexpr std::array<MenuItem, 4> kItems = {{{Cue::kDeletePhraseItem, msg::kDeletePhrase},
                                               {Cue::kDeleteLineItem, msg::kDeleteLine},
                                               {Cue::kDeleteTwoLinesItem, msg::kDeleteTwoLines},
                                               {Cue::kClearTextItem, msg::kClearText}}};
  int& count = t.cell.EditCommandCount;
  const MenuLayout layout = DeleteMenuLayout(t.settings);
  NextMenuItem(t, count, kItems);
  for (;;) {
    const int key = ReadKey(t);
    const MenuAction* action = FindDeleteMenuAction(layout, key);
    if (action == nullptr) {
      ErrorBuzz(t);
      // With no item chosen, "7" in the other codes is a backspace and "1" is dispatched as a
      // plain key.
      count = 0;
      continue;
    }
    switch (*action) {
      case MenuAction::kNextItem:
        NextMenuItem(t, count, kItems);
        continue;
      case MenuAction::kCancel:
        return Cancel(t);
      case MenuAction::kUnmapped:
        // The false turns the key maps off for this key, so the physical 1 or 7 is not translated
        // to its place in the same-shape layout.
        return Redispatch(key, false);
      case MenuAction::kJoin:
        return JoinOrBackspace(t);
      case MenuAction::kLastKey:
        // With a later item on show "1" is an ordinary key and is passed on, the count unchanged.
        if (count != delete_item::kPhrase) return Redispatch(key);
        // Without this the phrase delete would stay armed and run at the next blank cell.
        count = 0;
        return DeleteLastKey(t);
      case MenuAction::kDispatch:
        // RETURN confirms the item through a blank cell, so a half-typed cell is dropped. The
        // other keys keep it, as "1" or "7" may still act on it.
        if (key == key::kReturn) t.cell.keys.Clear();
        ClearStatusLine(t);
        return Redispatch(key);
    }
  }
}

// Works as the delete menu does, with its item in DateTimeCount: RETURN passes to the blank cell,
// which writes the stamp.
Step DateTimeMenu(Teno& t) {
  if (t.name.NameEntryActive) return Buzz(t, msg::kNotDuringNameEntry);
  constexpr std::array<MenuItem, 3> kItems = {{{Cue::kDateItem, msg::kDate},
                                               {Cue::kTimeItem, msg::kTime},
                                               {Cue::kDateAndTimeItem, msg::kDateAndTime}}};
  int& count = t.cell.DateTimeCount;
  NextMenuItem(t, count, kItems);
  for (;;) {
    const int key = ReadKey(t);
    ClearStatusLine(t);
    if (t.settings.CellCode == CellCode::kPager || t.settings.SameShapeLayout == 1) {
      if (key == '7' || key == '9') {
        ErrorBuzz(t);
        continue;
      }
      // Cancels here; in the remaining layouts "8" is dispatched below.
      if (key == '8') return Cancel(t);
    }
    if (key == key::kReturn || key == '8' || key == '-') {
      if (key == key::kReturn) t.cell.keys.Clear();
      // The count is kept, so RETURN finds the item armed and another "-" can step on from it.
      return Redispatch(key);
    }
    // Unlike in the delete menu, a refused key leaves the chosen item as it is, and RETURN still
    // confirms it.
    ErrorBuzz(t);
  }
}

}  // namespace teno
