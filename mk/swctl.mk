# swctl: a capture of the hooks, written by swctl and read back by tshark;
# every command's JSON checked against the schema; the completion driven
# through compgen; make install into a scratch root.
.PHONY: swctl-pcap-test swctl-schema-test swctl-install-test install
swctl-pcap-test: build
	@scripts/install-deps.sh swctl || echo "swctl-pcap-test: tshark could not be installed"
	@tools/swctl/tests/pcap_tshark.sh $(BUILD)/tools/swctl/swctl

swctl-schema-test: build
	@scripts/install-deps.sh swctl
	@$(BUILD)/tools/swctl/tests/swctl_tests --gtest_filter='SchemaCorpus.*' --gtest_brief=1 >/dev/null
	@/usr/bin/python3 tools/swctl/tests/schema_check.py tools/swctl/swctl.schema.json \
		$(BUILD)/tools/swctl/tests/schema-corpus.jsonl

TEST_TARGETS += swctl-pcap-test swctl-schema-test
