# The real kernel module: build for the installed Debian kernel headers, and
# the virtual-machine test (boots that kernel in qemu with the modules).
.PHONY: kernel-modules vmtest

kernel-modules:
	@scripts/install-deps.sh kernel
	@$(MAKE) --no-print-directory -C kernel modules

vmtest:
	@kernel/vmtest/run.sh

TEST_TARGETS += vmtest
