// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/pulse_library.h"

#include "console/devices/dynamic_library.h"

namespace teno {

// Looks up the libpulse functions once; the static keeps the result for later calls.
const PulseLibrary* LoadPulseLibrary(std::string& error) {
  static const auto loaded =
      LoadTable<PulseLibrary>("libpulse.so.0", [](DynamicLibrary& library, PulseLibrary& table) {
// The trailing && chains the lookups, so the first that fails skips the rest.
#define TENO_PULSE_FIND(name) library.Find(#name, table.name)&&
        return TENO_PULSE_FUNCTIONS(TENO_PULSE_FIND) true;
#undef TENO_PULSE_FIND
      });
  return loaded.Get(error);
}

}  // namespace teno
