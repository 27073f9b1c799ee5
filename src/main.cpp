// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/device_platform.h"
#include "core/state.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  teno::DevicePlatform platform;
  teno::Teno teno(platform);
  teno.Arguments.assign(argv + 1, argv + argc);
  teno::RunTeno(teno);
}
