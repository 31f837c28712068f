# SPDX-License-Identifier: LicenseRef-Proprietary
# swctl: a capture of the hooks, written by swctl and read back by tshark;
# every command's JSON checked against the schema; the completion driven
# through compgen; make install into a scratch root; swctl for the device
# alone (SWCTL_SIM=OFF) against the default build.
.PHONY: swctl-pcap-test swctl-schema-test swctl-install-test swctl-device-test install
swctl-pcap-test: build
	@scripts/install-deps.sh swctl || echo "swctl-pcap-test: tshark could not be installed"
	@tools/swctl/tests/pcap_tshark.sh $(BUILD)/tools/swctl/swctl

swctl-schema-test: build
	@scripts/install-deps.sh swctl
	@$(BUILD)/tools/swctl/tests/swctl_tests --gtest_filter='SchemaCorpus.*' --gtest_brief=1 >/dev/null
	@/usr/bin/python3 tools/swctl/tests/schema_check.py tools/swctl/swctl.schema.json \
		$(BUILD)/tools/swctl/tests/schema-corpus.jsonl

# make install [PREFIX=/usr/local] [DESTDIR=...]: swctl, its manual page,
# its bash completion, its JSON schema, the CPU tag's tshark dissector, the
# examples and swctl-boot.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

swctl-install-test: build
	@root=$$(mktemp -d) && trap 'rm -rf "$$root"' EXIT && \
	$(MAKE) --no-print-directory -s install DESTDIR="$$root" PREFIX=/usr >/dev/null && \
	for f in bin/swctl share/man/man1/swctl.1 share/bash-completion/completions/swctl \
		share/swctl/swctl.schema.json share/swctl/wireshark/rtl8363nb-cputag.lua libexec/swctl/swctl-boot \
		$$(cd examples && for e in *.swctl; do echo share/doc/swctl/examples/$$e; done); do \
		[ -s "$$root/usr/$$f" ] || { echo "swctl-install-test: /usr/$$f not installed"; exit 1; }; \
	done && \
	"$$root/usr/bin/swctl" --version | grep -qx "swctl $$(cat VERSION)" && \
	bash --norc -c "source $$root/usr/share/bash-completion/completions/swctl; complete -p swctl" >/dev/null && \
	if [ ! -x "$$root/usr/libexec/swctl/swctl-boot" ]; then echo "swctl-install-test: swctl-boot not executable"; exit 1; fi && \
	if ! "$$root/usr/bin/swctl" help --man | grep -q 'share/doc/swctl/examples'; then \
		echo "swctl-install-test: the manual page's EXAMPLES do not name the installed examples"; exit 1; fi && \
	echo "swctl-install-test: swctl, manual page, completion, schema, dissector, examples and swctl-boot installed under DESTDIR"

# Unoptimised: the test reads its output, not its speed.
DEVICE_BUILD ?= $(BUILD)-device
swctl-device-test: build
	@[ -f $(DEVICE_BUILD)/CMakeCache.txt ] || cmake -S . -B $(DEVICE_BUILD) -DCMAKE_BUILD_TYPE=Debug \
		-DSWCTL_SIM=OFF -DSW_BUILD_BENCH=OFF > /dev/null
	@cmake --build $(DEVICE_BUILD) --target swctl -j$(JOBS) -- --no-print-directory > $(DEVICE_BUILD)/build.log 2>&1 \
		|| { tail -30 $(DEVICE_BUILD)/build.log; echo "swctl-device-test: swctl without the simulation does not build"; exit 1; }
	@tools/swctl/tests/device_build.sh $(DEVICE_BUILD)/tools/swctl/swctl $(BUILD)/tools/swctl/swctl

TEST_TARGETS += swctl-pcap-test swctl-schema-test swctl-install-test swctl-device-test
