/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Help text, the manual page and the bash completion, from the table.
#pragma once

#include <string>

namespace swctl
{

// Help text: every command, or those of one object ("vlan").
std::string help_text(const std::string &object);
// The manual page, in roff.
std::string man_page();
// The bash completion script.
std::string bash_completion();

} // namespace swctl
