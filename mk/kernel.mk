# SPDX-License-Identifier: LicenseRef-Proprietary
# The real kernel module and the ARMv5 build:
#   make kernel-modules  the three modules for the installed Debian kernel headers
#   make vmtest          boots that kernel in qemu with the modules and runs the cases
#   make arm-test        the freestanding sources built for ARMv5, and the unit
#                        tests cross-built for armel, run under qemu user emulation
#   make arm-vmtest      the virtual-machine test on a 32-bit ARM kernel
#                        (qemu-system-arm, raspi0), the module also with ARMv5 code
#   make arm-swctl       static armel swctl: build-armel/tools/swctl/swctl
#   make arm-swctl-test  swctl's tests under qemu-arm, and the examples compared
#                        with the host build
.PHONY: kernel-modules vmtest arm-test arm-vmtest arm-swctl arm-swctl-test

kernel-modules:
	@scripts/install-deps.sh kernel
	@$(MAKE) --no-print-directory -C kernel STANDINS=1 modules

vmtest:
	@kernel/vmtest/run.sh

arm-test:
	@kernel/arm/run.sh $(BUILD)-arm

arm-vmtest:
	@kernel/vmtest/run.sh arm

arm-swctl:
	@kernel/arm/swctl.sh build $(BUILD)-armel

arm-swctl-test: build
	@HOST_SWCTL=$(BUILD)/tools/swctl/swctl kernel/arm/swctl.sh test $(BUILD)-armel

TEST_TARGETS += vmtest arm-test arm-swctl-test arm-vmtest
