/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The named commands, stage by stage: words to a parsed command (parse.h),
// the command record and the one that comes back (codec.h, counters.h),
// the backend (send.h), the answer as output (output.h), per-part fan-out
// (fanout.h) and the whole command (command.h); with the show forms, show
// and caps, the rules table, chip codes and help that build on them.
#pragma once

#include "chip_codes.h"
#include "codec.h"
#include "command.h"
#include "counters.h"
#include "fanout.h"
#include "help.h"
#include "output.h"
#include "parse.h"
#include "ports.h"
#include "read_back.h"
#include "rules_table.h"
#include "send.h"
#include "summaries.h"
