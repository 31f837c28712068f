/* SPDX-License-Identifier: LicenseRef-Proprietary */
// swctl's exit statuses, and the failures that end a run with one of their
// own.
#pragma once

#include <stdexcept>
#include <string>

namespace swctl
{

// Exit statuses; each one keeps its number once given.
enum Exit : int {
	EXIT_OK = 0,
	EXIT_REFUSED = 1,         // the module refused a command
	EXIT_USAGE = 2,           // a bad word; nothing was sent
	EXIT_NO_DEVICE = 3,       // the control device cannot be opened
	EXIT_CAPTURE = 4,         // the capture file (--pcap) cannot be written
	EXIT_STATE_NOT_SAVED = 5, // the commands ran, the state file could not be written
	EXIT_NOT_REBUILT = 6,     // save: its batch, replayed from power-on, does not rebuild the configuration
	EXIT_INCOMPLETE = 7,      // save: part of the configuration cannot be known
};

// The control device is missing or cannot be opened (exit status 3), with
// the errno of the open.
class DeviceUnavailable : public std::runtime_error
{
public:
	explicit DeviceUnavailable(const std::string &what, int error = 0) : std::runtime_error(what), error_(error)
	{
	}
	int error() const
	{
		return error_;
	}

private:
	int error_;
};

// The capture file cannot be opened or written (exit status 4); the
// message names the file.
class CaptureError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

// The state of this run could not be written after its commands ran
// (exit status EXIT_STATE_NOT_SAVED).
class StateNotSaved : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

} // namespace swctl
