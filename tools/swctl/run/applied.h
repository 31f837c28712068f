/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The device's record of what swctl applied since the module was loaded.
//
// The module keeps no copy of what it set and has no command that reads the
// VLAN table, the address table or the rate limits. So on the device swctl
// writes every command that succeeded and changes the switch into a record
// (by default /run/swctl/applied, or $SWCTL_RECORD), in order, under the
// load identity of the module it reached; save and the show forms answer
// what the module cannot read by running that record on the simulated
// switch from a fresh load, and say so.
//
// The record is known to be stale, and then nothing is answered from it,
// when
//   - the load identity differs (another boot, or the module was unloaded
//     and loaded again: its address and size in /proc/modules and the inode
//     of its /sys/module directory);
//   - a line changed the switch in a way the record cannot describe (a raw
//     ioctl line, a setter refused part way);
//   - a setting the module can read back differs from what the record
//     leads to (another program changed the switch, or a reload the
//     identity did not show).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend.h"

namespace swctl
{

// $SWCTL_RECORD, or /run/swctl/applied.
std::string default_record_path();
// Where the kernel shows it: "boot ID module SIZE@ADDRESS sysfs INODE"
// (module "-" when /proc/modules does not list it).
std::string module_load_identity();

// What the record holds, read from `path`.
struct AppliedRecord {
	bool exists = false;
	std::string identity;
	std::vector<std::string> lines;   // the commands, in order
	std::vector<std::string> unknown; // changes it cannot describe
};
AppliedRecord read_applied_record(const std::string &path);

// The transport with the record: commands go to `transport`; what they
// applied goes into the record at `path`, and model_read answers from it.
std::unique_ptr<Backend> make_recorded_device(std::unique_ptr<Backend> transport, const std::string &path,
                                              std::function<std::string()> identity = module_load_identity);

} // namespace swctl
