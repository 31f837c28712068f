# swctl explain: its SVG picture rendered to PNG by rsvg-convert and checked
# to be drawn (the tools are installed when missing and possible).
.PHONY: swctl-explain-test
swctl-explain-test: build
	@scripts/install-deps.sh explain || echo "swctl-explain-test: rsvg-convert could not be installed"
	@tools/swctl/tests/explain_svg.sh $(BUILD)/tools/swctl/swctl $(CURDIR)

TEST_TARGETS += swctl-explain-test
