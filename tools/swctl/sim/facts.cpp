// SPDX-License-Identifier: LicenseRef-Proprietary
// The switch model's chip calls and fault table, as the stages ask for them.
#include "model/model.h"
#include "simulation.h"

namespace swctl
{

bool sim_chip_call_known(const std::string &name)
{
	return model_fault_known(name.c_str()) != 0;
}

std::vector<std::string> sim_chip_calls()
{
	std::vector<std::string> names;
	for (u32 i = 0; model_chip_call_name(i); i++)
		names.push_back(model_chip_call_name(i));
	return names;
}

unsigned sim_fault_max()
{
	return MODEL_FAULT_MAX;
}

} // namespace swctl
