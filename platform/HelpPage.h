#pragma once

#include "platform/HostHelp.h"

#include <string>

// The host program's help as its user reads it: the text of --help, and the
// manual page fernhill(6) in roff (the man macros), both from one HostHelp.
namespace device {

// Lines of at most 79 columns: each entry's term, then what it does from
// column 26, wrapped there.
std::string helpText(const HostHelp& help);

// The manual page: name, synopsis, description, the sections of the help
// (the game's keys for each kind of device) and the version and date in its
// title line ("fernhill 1.2.3", "2026-12-22").
std::string manualPage(const HostHelp& help, const std::string& version, const std::string& date);

} // namespace device
