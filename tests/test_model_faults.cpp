// SPDX-License-Identifier: LicenseRef-Proprietary
// The model's fault table: a fault that could never fire is refused, and so
// is one past the table's end.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "model/model.h"

namespace
{

// The check runs both ways: a name missing from the fault table and a name the header does not
// declare both fail it.
TEST(ModelFaults, EveryChipCallAndNoOtherNameCanFail)
{
	// The names are those the chip API header declares.
	const std::string here = __FILE__;
	std::ifstream in(here.substr(0, here.rfind('/')) + "/../platform/chip_api.h");
	ASSERT_TRUE(in);
	std::stringstream text;
	text << in.rdbuf();
	const std::string h = text.str();
	std::set<std::string> declared;
	// The line break in the pattern limits matches to declarations that start a line.
	const std::regex decl(R"(\nrtk_api_ret_t ([A-Za-z0-9_]+)\()");
	for (auto it = std::sregex_iterator(h.begin(), h.end(), decl); it != std::sregex_iterator(); ++it)
		declared.insert((*it)[1]);
	// Without this floor a pattern that matches nothing could go unnoticed, as two empty sets are
	// equal.
	ASSERT_GT(declared.size(), 50u);
	std::set<std::string> known;
	for (u32 i = 0; model_chip_call_name(i); i++)
		known.insert(model_chip_call_name(i));
	EXPECT_EQ(known, declared);
	for (const std::string &n : declared)
		EXPECT_EQ(model_fault_known(n.c_str()), 1) << n;

	model_fault_clear();
	// One letter too many, one too few, nothing, and the wrong case: only the exact name is
	// accepted.
	for (const char *bad : {"rtk_vlan_sett", "rtk_vlan_se", "", "RTK_VLAN_SET"})
		EXPECT_EQ(model_fault_add(bad, 1, -1), -1) << "'" << bad << "'";
	EXPECT_EQ(model_fault_add(nullptr, 1, -1), -1);
	EXPECT_EQ(model_fault_add("rtk_vlan_set", 1, 0), -1) << "code 0 arms nothing";
	EXPECT_EQ(model_fault_add("rtk_vlan_set", 0, -1), -1);
}

TEST(ModelFaults, AFullTableRefusesTheNext)
{
	model_fault_clear();
	// The name repeats on purpose; repeats are accepted, so only the table's size can cause the
	// refusal below.
	for (int i = 0; i < MODEL_FAULT_MAX; i++)
		ASSERT_EQ(model_fault_add("rtk_vlan_set", 100 + i, -1), 0) << i;
	EXPECT_EQ(model_fault_add("rtk_vlan_get", 1, -1), -1);
	model_fault_clear();
	// The call refused above now succeeds, so the full table was the reason.
	EXPECT_EQ(model_fault_add("rtk_vlan_get", 1, -1), 0);
	model_fault_clear();
}

} // namespace
