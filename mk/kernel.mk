# The real kernel module and the ARMv5 build:
#   make kernel-modules  the three modules for the installed Debian kernel headers
#   make vmtest          boots that kernel in qemu with the modules and runs the cases
#   make arm-test        the freestanding sources built for ARMv5, and the unit
#                        tests cross-built for armel, run under qemu user emulation
.PHONY: kernel-modules vmtest arm-test

kernel-modules:
	@scripts/install-deps.sh kernel
	@$(MAKE) --no-print-directory -C kernel STANDINS=1 modules

vmtest:
	@kernel/vmtest/run.sh

arm-test:
	@kernel/arm/run.sh $(BUILD)-arm

TEST_TARGETS += vmtest arm-test
