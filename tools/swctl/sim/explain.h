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
#include "simulation.h"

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
//   {"ports": ["pc", "lan", "cpu"], "live": bool,
//    "classes": [{"name", "label", "vid", "last_vid" (the tagged classes: the
//                 VLAN id sent, and the last of a run of ids that went
//                 alike), "none" (true when no VLAN id is of the class's
//                 kind: vid, of the other kind, was sent in its place)}...],
//    "cells": [{"ingress", "class", "frame" (hex, as sent), "sent_vid" (the
//               tagged classes: the VLAN id the frame carries),
//               "peer_learned" (known unicast: the switch knows the peer's
//               station on its port in the frame's VLAN), "peer_frame"
//               (known unicast: the frame the peer's station sent first,
//               hex), "dropped", "reason",
//               "rule" (null or index), "vid",
//               "egress": [{"port" (chip port), "role", "tagged",
//                           "vid" (null when untagged), "mirror"}]}...]}
// Cells in order: every class for pc, then lan, then cpu. A row per
// configured VLAN (adjacent ids whose frames went alike from every port
// share one), or per id asked for.
json explain_matrix(const ExplainOptions &options = {});

// The matrix as an SVG picture: a grid, a row per frame class and a column
// per ingress port, each cell the ports the frame leaves on as small
// labelled boxes (the VLAN id inside when tagged, dashed for a mirror
// copy), a drop with its reason, the deciding rule; one legend.
std::string explain_svg(const json &matrix);

} // namespace swctl
