// SPDX-License-Identifier: LicenseRef-Proprietary
// The device's record of what swctl applied: save and the show forms answer
// from it, and say they cannot when it is missing, stale or incomplete. The
// device is the module on the simulated switch behind a transport that is
// no simulation (no model reads), so its switch model is the truth the
// answers are checked against.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "applied.h"
#include "script.h"
#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;
using ::testing::Not;

// The module on the simulated switch, reached as a control device is.
class FakeDevice : public swctl::Backend
{
public:
	FakeDevice() : sim_(swctl::make_sim_backend({}))
	{
		line("load");
	}
	bool simulated() const override
	{
		return false;
	}
	int ioctl(uint32_t code, swctl::Bytes &rec) override
	{
		return sim_->ioctl(code, rec);
	}
	int ioctl_bad_address(uint32_t code) override
	{
		return sim_->ioctl_bad_address(code);
	}
	void run_sim_line(const swctl::ScriptLine &, json &) override
	{
		throw swctl::UsageError("this line needs the simulated switch (--sim)");
	}
	int board_swap_port() override
	{
		return 0;
	}
	// What the switch holds, read where only a simulation can.
	json truth(const std::string &what)
	{
		return sim_->model_read(what);
	}
	void line(const std::string &text)
	{
		json out;
		sim_->run_sim_line(swctl::parse_script_line(text), out);
	}

private:
	std::unique_ptr<swctl::Backend> sim_;
};

struct Device {
	std::string path;
	std::string identity = "boot b1 module 4096@0xbf000000 sysfs 100";
	std::unique_ptr<FakeDevice> owned = std::make_unique<FakeDevice>();
	FakeDevice *fake = owned.get();
	std::unique_ptr<swctl::Backend> backend;

	Device()
	{
		char tmpl[] = "/tmp/swctl-applied-XXXXXX";
		const int fd = mkstemp(tmpl);
		close(fd);
		unlink(tmpl); // swctl makes it
		path = tmpl;
	}
	~Device()
	{
		unlink(path.c_str());
	}
	// One line as swctl given it alone (a batch when it has several).
	SimRun run(const std::string &text, bool json_mode = false)
	{
		// A new swctl each time, as on the device.
		std::ostringstream out, err;
		swctl::Options o;
		o.json = json_mode;
		o.echo = text.find('\n') != std::string::npos;
		swctl::Runner runner(*fresh(), o, out, err);
		SimRun r;
		if (o.echo) {
			std::istringstream in(text);
			r.rc = runner.run_stream(in);
		} else {
			r.rc = runner.run_line(text);
		}
		r.text = out.str();
		r.err = err.str();
		if (json_mode) {
			std::istringstream in(r.text);
			for (std::string l; std::getline(in, l);)
				r.lines.push_back(json::parse(l));
		}
		return r;
	}
	// A transport of its own a run (each swctl run reads the record anew)
	// over the same switch.
	swctl::Backend *fresh()
	{
		struct Borrowed : swctl::Backend {
			explicit Borrowed(FakeDevice &d) : d_(d)
			{
			}
			bool simulated() const override
			{
				return false;
			}
			int ioctl(uint32_t code, swctl::Bytes &rec) override
			{
				return d_.ioctl(code, rec);
			}
			int ioctl_bad_address(uint32_t code) override
			{
				return d_.ioctl_bad_address(code);
			}
			void run_sim_line(const swctl::ScriptLine &l, json &out) override
			{
				d_.run_sim_line(l, out);
			}
			FakeDevice &d_;
		};
		backend =
		    swctl::make_recorded_device(std::make_unique<Borrowed>(*fake), path, [this] { return identity; });
		return backend.get();
	}
	std::string record() const
	{
		std::ifstream f(path);
		std::stringstream s;
		s << f.rdbuf();
		return s.str();
	}
};

const char *const kConfig = "early-init\n"
                            "reset-defaults\n"
                            "qos init 4\n"
                            "vlan mode dot1q\n"
                            "vlan create 100\n"
                            "vlan add 100 pc,lan untagged pc\n"
                            "vlan create 200\n"
                            "vlan add 200 lan,cpu\n"
                            "vlan delete 200\n"
                            "vlan pvid pc 100\n"
                            "rate-limit broadcast lan 10mbit\n"
                            "fdb add 00:11:22:33:44:55 lan vlan 100 type static\n"
                            "rules dot1x 0 2\n"
                            "link-status lan down\n"
                            "aging 77\n";

TEST(Applied, SaveAndTheShowFormsAnswerFromTheRecord)
{
	Device d;
	const SimRun applied = d.run(kConfig);
	ASSERT_EQ(applied.rc, 0);
	// The checks of meaning read the VLAN table from the record, line by
	// line: VLAN 100 holds pc by the time its PVID is set; VLAN 300 none.
	EXPECT_EQ(applied.err, "");
	EXPECT_THAT(d.run("vlan create 300\nvlan pvid lan 300\n").err,
	            HasSubstr("line 2: warning: vlan pvid lan 300: VLAN 300 does not exist"));
	// Getters, refusals and dry runs are no part of it.
	EXPECT_EQ(d.run("aging").rc, 0);
	EXPECT_EQ(d.run("vlan create 5000").rc, swctl::EXIT_USAGE);
	EXPECT_EQ(d.run("link-mode cpu auto").rc, swctl::EXIT_REFUSED);
	const std::string rec = d.record();
	EXPECT_THAT(rec, HasSubstr("identity " + d.identity + "\n"));
	EXPECT_THAT(rec, HasSubstr("+ vlan delete 200\n+ vlan pvid pc 100\n"));
	EXPECT_THAT(rec, Not(HasSubstr("+ aging\n")));
	EXPECT_THAT(rec, Not(HasSubstr("link-mode cpu")));

	for (const char *what : {"vlan show", "fdb show", "rate-limit show"}) {
		SCOPED_TRACE(what);
		const SimRun r = d.run(what, true);
		EXPECT_EQ(r.rc, 0) << r.err;
		EXPECT_THAT(r.lines.back().at("source").get<std::string>(), HasSubstr("swctl's record"));
		EXPECT_THAT(r.lines.back().at("output").dump(), HasSubstr("from swctl's record"));
	}
	EXPECT_EQ(d.run("vlan show", true).lines.back().at("vlans"), d.fake->truth("vlans"));
	EXPECT_EQ(d.run("fdb show", true).lines.back().at("entries"), d.fake->truth("fdb"));
	EXPECT_EQ(d.run("rate-limit show", true).lines.back().at("limits"), d.fake->truth("rate"));
	EXPECT_THAT(d.run("fdb show").text, HasSubstr("learned cannot be read on the device"));

	// The saved batch, run on a switch from power-on, makes the switch the
	// device holds.
	const SimRun saved = d.run("save");
	ASSERT_EQ(saved.rc, 0) << saved.err;
	EXPECT_EQ(saved.err, "");
	EXPECT_THAT(saved.text,
	            HasSubstr("swctl save: the configuration of the device, its tables from swctl's record"));
	EXPECT_THAT(saved.text, HasSubstr("\nearly-init\nreset-defaults\n"));
	auto sim = swctl::make_sim_backend({});
	std::ostringstream out, err;
	swctl::Options o;
	o.json = true;
	swctl::Runner runner(*sim, o, out, err);
	ASSERT_EQ(runner.run_line("load"), 0);
	std::istringstream batch(saved.text);
	ASSERT_EQ(runner.run_stream(batch), 0) << err.str();
	for (const char *what : {"vlans", "fdb", "rate", "save ports", "save queues", "save rules"})
		EXPECT_EQ(sim->model_read(what), d.fake->truth(what)) << what;
}

// A record that does not describe the switch: save prints only the part
// the module reads back, no bring-up, says why on standard error and exits
// 7; the show forms say why they cannot read the table.
TEST(Applied, WithoutAWholeRecordSaveSaysSoAndExitsSeven)
{
	struct Case {
		const char *name;
		std::function<void(Device &)> after; // after the configuration was applied
		const char *why;
	};
	const Case cases[] = {
	    {"no record", [](Device &d) { unlink(d.path.c_str()); }, "has no record of what was applied"},
	    {"the module loaded again",
	     [](Device &d) {
		     d.fake->line("unload");
		     d.fake->line("load");
		     d.identity = "boot b1 module 4096@0xbf010000 sysfs 100";
	     },
	     "the module was loaded again"},
	    {"a reboot", [](Device &d) { d.identity = "boot b2 module 4096@0xbf000000 sysfs 100"; }, "was rebooted"},
	    {"a raw ioctl line that sets", [](Device &d) { d.run("ioctl 0x6735"); }, "an ioctl line (code 0x6735)"},
	    {"a reload the identity does not show",
	     [](Device &d) {
		     d.fake->line("unload");
		     d.fake->line("load");
	     },
	     "the module was loaded again, or another program changed the switch"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Device d;
		ASSERT_EQ(d.run(kConfig).rc, 0);
		c.after(d);
		const SimRun r = d.run("save");
		EXPECT_EQ(r.rc, swctl::EXIT_INCOMPLETE);
		EXPECT_THAT(r.err,
		            HasSubstr("swctl: warning: save: the device's configuration cannot be known whole: "));
		EXPECT_THAT(r.err, HasSubstr(c.why));
		EXPECT_THAT(r.text, HasSubstr("# swctl save: INCOMPLETE"));
		EXPECT_THAT(r.text, Not(HasSubstr("\nearly-init")));
		EXPECT_THAT(r.text, Not(HasSubstr("\nreset-defaults")));
		EXPECT_THAT(r.text, HasSubstr("the VLAN table cannot be read on the device"));
		const SimRun j = d.run("save", true);
		EXPECT_EQ(j.lines.back().at("complete"), false);
		EXPECT_EQ(j.lines.back().at("source"), "module");
		const SimRun v = d.run("vlan show");
		EXPECT_EQ(v.rc, swctl::EXIT_REFUSED);
		EXPECT_THAT(v.text, HasSubstr(c.why));
	}
}

TEST(Applied, AReloadStartsTheRecordAfresh)
{
	Device d;
	ASSERT_EQ(d.run(kConfig).rc, 0);
	d.fake->line("unload");
	d.fake->line("load");
	d.identity = "boot b1 module 4096@0xbf010000 sysfs 100";
	ASSERT_EQ(d.run("early-init\nreset-defaults\nvlan mode dot1q\nvlan create 7\nvlan add 7 pc\n").rc, 0);
	EXPECT_THAT(d.record(), Not(HasSubstr("vlan create 100")));
	const SimRun r = d.run("save");
	EXPECT_EQ(r.rc, 0) << r.err;
	EXPECT_THAT(r.text, HasSubstr("vlan create 7 learning shared\nvlan add 7 pc\n"));
	EXPECT_THAT(r.text, Not(HasSubstr("vlan create 100")));
}

TEST(Applied, ARecordThatCannotBeWrittenIsAWarningNotAFailure)
{
	Device d;
	d.path = "/nonexistent/dir/applied";
	const SimRun r = d.run("aging 30");
	EXPECT_EQ(r.rc, 0);
	EXPECT_THAT(r.err, HasSubstr("swctl: warning: cannot keep the record of what was applied in "
	                             "/nonexistent/dir/applied: No such file or directory"));
}

} // namespace
} // namespace swctl_test
