// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/device_platform.h"
#include "shell/startup.h"
#include "shell/state.h"

int main(int argc, char** argv) {
  teno::DevicePlatform platform;
  teno::Teno teno(platform);
  teno.Arguments.assign(argv + 1, argv + argc);
  teno::RunTeno(teno);
}
