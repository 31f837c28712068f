# swctl: a capture of the hooks, written by swctl and read back by tshark
# (installed when missing and possible; the test skips only without it).
.PHONY: swctl-pcap-test
swctl-pcap-test: build
	@scripts/install-deps.sh swctl || echo "swctl-pcap-test: tshark could not be installed"
	@tools/swctl/tests/pcap_tshark.sh $(BUILD)/tools/swctl/swctl

TEST_TARGETS += swctl-pcap-test
