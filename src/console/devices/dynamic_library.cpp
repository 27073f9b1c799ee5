// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/dynamic_library.h"

#include <dlfcn.h>

namespace teno {

// Opens a library with dlopen and finds its names with dlsym. The error keeps the first failure
// only, and with no handle each lookup gives null.
DynamicLibrary::DynamicLibrary(const char* soname)
    : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) error_ = std::string("cannot load ") + soname;
}

void* DynamicLibrary::Address(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* address = dlsym(handle_, name);
  if (address == nullptr && error_.empty())
    error_ = std::string("the sound library has no ") + name;
  return address;
}

}  // namespace teno
