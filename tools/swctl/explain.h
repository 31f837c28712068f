/* SPDX-License-Identifier: LicenseRef-Proprietary */
// swctl explain: where frames go on the simulated switch as it is now
// configured. For each ingress port (pc, lan, cpu) and each frame class a
// representative frame is sent through the switch model's pipeline; the
// switch's state is saved first and put back after every frame, so that
// explaining changes nothing (no learned address, counter or meter).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend.h"

namespace swctl
{

// What to explain: with `live`, each frame meets the switch's dynamic state
// as it is (its learned addresses, its meters); without, the configuration
// alone (full meters, only the static addresses and explain's own
// stations). `vlans`: the VLAN ids of the tagged rows (empty: every VLAN
// with members).
struct ExplainOptions {
	bool live = false;
	std::vector<uint32_t> vlans;
};

// The matrix as data:
//   {"ports": ["pc", "lan", "cpu"],
//    "classes": [{"name", "label"}...],
//    "cells": [{"ingress", "class", "frame" (hex, as sent), "dropped",
//               "reason", "rule" (null or index), "vid",
//               "egress": [{"port" (chip port), "role", "tagged",
//                           "vid" (null when untagged), "mirror"}]}...]}
// Cells in order: every class for pc, then lan, then cpu.
json explain_matrix(const ExplainOptions &options = {});

// The matrix as a table for people, one row a class, one column an
// ingress port.
std::string explain_text(const json &matrix);

// The matrix as an SVG picture: for each ingress port a panel with the
// ports as boxes and each frame class as an arrow of its colour to each
// port it leaves on; a dropped class ends in a cross with its reason.
std::string explain_svg(const json &matrix);

} // namespace swctl
