// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/alsa_library.h"

#include "console/devices/dynamic_library.h"

namespace teno {

// Fills the table of ALSA functions on the first call; the static keeps that one result, success
// or failure, for later calls.
const AlsaLibrary* LoadAlsaLibrary(std::string& error) {
  static const auto loaded =
      LoadTable<AlsaLibrary>("libasound.so.2", [](DynamicLibrary& library, AlsaLibrary& table) {
// The trailing && joins the lookups, so the first failure ends the chain.
#define TENO_ALSA_FIND(name) library.Find(#name, table.name)&&
        return TENO_ALSA_FUNCTIONS(TENO_ALSA_FIND) true;
#undef TENO_ALSA_FIND
      });
  return loaded.Get(error);
}

}  // namespace teno
