# SPDX-License-Identifier: LicenseRef-Proprietary
# swctl explain: its SVG picture rendered to PNG by rsvg-convert and checked
# to be drawn (the tools are installed when missing and possible).
.PHONY: swctl-explain-test
swctl-explain-test: build
	@scripts/install-deps.sh explain || echo "swctl-explain-test: rsvg-convert could not be installed"
	@tools/swctl/tests/explain_svg.sh $(BUILD)/tools/swctl/swctl $(CURDIR)

TEST_TARGETS += swctl-explain-test

# pcapng: interfaces per hook direction and chip port, the virtual clock's
# timestamps, and the frames of the simulated switch's examples decoded by
# tshark.
.PHONY: swctl-pcapng-test
swctl-pcapng-test: build
	@scripts/install-deps.sh swctl || echo "swctl-pcapng-test: tshark could not be installed"
	@tools/swctl/tests/pcapng_ports.sh $(BUILD)/tools/swctl/swctl $(CURDIR)

TEST_TARGETS += swctl-pcapng-test
