# SPDX-License-Identifier: LicenseRef-Proprietary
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

# make install [PREFIX=/usr/local] [DESTDIR=...]: swctl, its manual page,
# its bash completion and its JSON schema.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

swctl-install-test: build
	@root=$$(mktemp -d) && trap 'rm -rf "$$root"' EXIT && \
	$(MAKE) --no-print-directory -s install DESTDIR="$$root" PREFIX=/usr >/dev/null && \
	for f in bin/swctl share/man/man1/swctl.1 share/bash-completion/completions/swctl \
		share/swctl/swctl.schema.json; do \
		[ -s "$$root/usr/$$f" ] || { echo "swctl-install-test: /usr/$$f not installed"; exit 1; }; \
	done && \
	"$$root/usr/bin/swctl" --version | grep -qx "swctl $$(cat VERSION)" && \
	bash --norc -c "source $$root/usr/share/bash-completion/completions/swctl; complete -p swctl" >/dev/null && \
	echo "swctl-install-test: swctl, manual page, completion and schema installed under DESTDIR"

TEST_TARGETS += swctl-pcap-test swctl-schema-test swctl-install-test
