// SPDX-License-Identifier: LicenseRef-Proprietary
// Every command's JSON, in each of its shapes (done, refused by the module,
// refused before sending, dry run, with its trace), written to one file for
// the schema check (make swctl-schema-test), and each line parsed here.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "parse.h"
#include "table.h"
#include "swctl_test.h"

namespace swctl_test
{
namespace
{

// The command's words with an example for each positional argument.
std::string example_line(const swctl::CommandDef &c)
{
	std::string line = c.path;
	for (const swctl::Param &p : c.params)
		if (!p.key && !p.optional)
			line += " " + example_word(p);
	return line;
}

TEST(SchemaCorpus, EveryCommandInEveryShape)
{
	std::ofstream corpus(SWCTL_CORPUS);
	ASSERT_TRUE(corpus) << SWCTL_CORPUS;
	unsigned objects = 0;
	auto keep = [&](const SimRun &r) {
		for (const json &l : r.lines) {
			corpus << l.dump() << "\n";
			objects++;
		}
	};
	swctl::Options forced;
	forced.json = forced.force = true;
	swctl::Options traced = forced;
	traced.trace = true;
	swctl::Options dry = forced;
	dry.dry_run = true;
	for (const swctl::CommandDef &c : swctl::command_table()) {
		const std::string line = example_line(c);
		SCOPED_TRACE(line);
		// Done; refused (no module loaded: every command fails); traced.
		keep(run_sim(line + "\nunload\n" + line + "\nload\n", forced));
		keep(run_sim(line + "\n", traced));
		keep(run_sim(line + "\n", dry));
	}
	// Every getter of a port given all its ports, in each shape, and with one
	// port refused among the others (the second port's chip read fails).
	for (const swctl::CommandDef &c : swctl::command_table()) {
		if (swctl::getter_port_param(c) < 0)
			continue;
		const std::string line = c.path + " all";
		SCOPED_TRACE(line);
		keep(run_sim(line + "\nunload\n" + line + "\nload\n", forced));
		keep(run_sim(line + "\n", traced));
		keep(run_sim(line + "\n", dry));
	}
	keep(run_sim("fault rtk_port_phyStatus_get 2 1\nlink-mode all\n", forced));
	// A command sent as two, done, refused and not sent; the rule rows.
	const std::string split = "vlan add 10 pc,cpu untagged pc\nfault rtk_vlan_set 2 1\nvlan add 10 lan,cpu\n";
	keep(run_sim(split, forced));
	keep(run_sim(split, dry));
	keep(run_sim("rules default\nrules forward pc lan broadcast,tagged vlan 10\nrules show\n", forced));
	// explain after configurations that tag, mirror, trap and drop.
	for (const char *example :
	     {"dot1x-sim.swctl", "mirroring-sim.swctl", "vlan-separation-sim.swctl", "forwarding-sim.swctl"}) {
		std::ifstream in(std::string(SWCTL_SOURCE_DIR) + "/examples/" + example);
		std::stringstream script;
		script << in.rdbuf() << "explain\n";
		keep(run_sim(script.str(), forced));
	}
	// What a batch refuses before sending, and every script line.
	keep(run_sim("vlan create 4096\nfrobnicate\nmirror set pc pc\n", forced));
	keep(run_sim("ioctl 0x6736\nioctl 0xC0086723 @bad\nfault rtk_vlan_set 1 -1\nfault clear\n"
	             "rx 0102030405060708090a0b0c\ntx 0100000003000000 ffffffffffff0200000000990806 cloned\n"
	             "set swap_port 0\nmodel link 3 down\nmodel link 3 up 100 full\nmodel phyreg 1 0 0x1140\n"
	             "model frame 3 ffffffffffff 020000000099 0806 0001080006040001" +
	                 std::string(2 * 38, '0') +
	                 "\nmodel tick 1000\nexplain\nexplain --live --vlan 1,30-31\n"
	                 "unload\nload\n",
	             forced));
	keep(run_sim("ioctl 0x6736\nfault clear\n", dry));
	corpus.close();
	EXPECT_GT(objects, 400u);
}

} // namespace
} // namespace swctl_test
