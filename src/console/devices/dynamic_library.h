// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>

namespace teno {

// A system library opened by its soname only when a backend needs it, so a
// run that never sounds (the log, silence) never loads it. It stays loaded
// for the rest of the run: its threads and handles may outlive any owner.
class DynamicLibrary {
 public:
  explicit DynamicLibrary(const char* soname);

  bool Loaded() const { return handle_ != nullptr; }
  // Why the library or a name in it was not found; "" while all is well.
  const std::string& Error() const { return error_; }

  // Sets `function` to the library's `name`; false (and Error() set) when missing.
  template <typename Function>
  bool Find(const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(Address(name));
    return function != nullptr;
  }

 private:
  void* Address(const char* name);

  void* handle_;
  std::string error_;
};

// A library's table of functions, or why it could not be had.
template <typename Table>
struct LoadedTable {
  Table functions;
  std::string error;
  // The table, or nullptr with `why` set to the error.
  const Table* Get(std::string& why) const {
    why = error;
    return error.empty() ? &functions : nullptr;
  }
};

// Loads `soname` and fills the table with `find_all(library, table)`.
template <typename Table, typename FindAll>
LoadedTable<Table> LoadTable(const char* soname, FindAll find_all) {
  LoadedTable<Table> loaded;
  DynamicLibrary library(soname);
  if (!library.Loaded() || !find_all(library, loaded.functions)) loaded.error = library.Error();
  return loaded;
}

}  // namespace teno
