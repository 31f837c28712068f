# SPDX-License-Identifier: LicenseRef-Proprietary
# The real kernel module and the ARMv5 build:
#   make kernel-modules  the three modules for the installed Debian kernel headers
#   make vmtest          boots that kernel in qemu with the modules and runs the cases
#   make arm-test        the freestanding sources built for ARMv5, and the unit
#                        tests cross-built for armel, run under qemu user emulation
#   make arm-vmtest      the virtual-machine test on a 32-bit ARM kernel
#                        (qemu-system-arm, raspi0), the module also with ARMv5 code
#   make arm44-vmtest    the virtual-machine test on Linux 4.4 for the ARM926EJ-S
#                        (qemu-system-arm, versatilepb): the plain kernel, then
#                        the debug one (lockdep, kmemleak, ...), from the test
#                        kernels in ARM44_KERNELS (default
#                        ../shared/kernels/linux-4.4-arm926 beside the repository)
#   make arm-swctl       static armel swctl: build-armel/tools/swctl/swctl
#   make arm-swctl-test  swctl's tests under qemu-arm, and the examples compared
#                        with the host build
.PHONY: kernel-modules vmtest arm-test arm-vmtest arm44-vmtest arm-swctl arm-swctl-test

kernel-modules:
	@scripts/install-deps.sh kernel
	@$(MAKE) --no-print-directory -C kernel STANDINS=1 modules

vmtest:
	@kernel/vmtest/run.sh

arm-test:
	@kernel/arm/run.sh $(BUILD)-arm

arm-vmtest:
	@kernel/vmtest/run.sh arm

# Both kernels run even when the first fails; either failing fails the target.
arm44-vmtest:
	@status=0; for m in arm44 arm44-debug; do \
		$(if $(ARM44_KERNELS),ARM44_KERNELS=$(abspath $(ARM44_KERNELS))) kernel/vmtest/run.sh $$m || status=1; \
	done; exit $$status

arm-swctl:
	@kernel/arm/swctl.sh build $(BUILD)-armel

arm-swctl-test: build
	@HOST_SWCTL=$(BUILD)/tools/swctl/swctl kernel/arm/swctl.sh test $(BUILD)-armel

TEST_TARGETS += vmtest arm-test arm-swctl-test arm-vmtest arm44-vmtest
