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
#   make vm-shell        a shell on the test machine's console, booted as a device
#                        is: the init script loads the switch module and applies
#                        SWCTL_CONF=FILE (the guest's /etc/swctl/switch.swctl);
#                        swctl on the PATH; reboot reboots into the same file,
#                        exit powers it off
#   make arm-vm-shell    the same on the ARM machine, arm44-vm-shell on Linux 4.4
#   make vm-shell-test   the x86 shell driven through its standard input (and
#                        arm-vm-shell-test, arm44-vm-shell-test)
#   make kernel-tree-test  a 4.4 tree rebuilt in place at the same release with
#                        another configuration: the module is built anew, and
#                        the VM test refuses the one built for the old tree
#   make firmware-root DESTDIR=DIR ARCH=arm [KDIR=TREE] [MAN=1]
#                        what a device needs under DIR: the stripped static armel
#                        swctl, swctl-boot, the init script, the modprobe.d file,
#                        the module for KDIR (default the plain 4.4 test kernel),
#                        with MAN=1 the manual page
#   make firmware-root-test  the tree it makes, checked
.PHONY: kernel-modules vmtest arm-test arm-vmtest arm44-vmtest arm-swctl arm-swctl-test
.PHONY: vm-shell arm-vm-shell arm44-vm-shell vm-shell-test arm-vm-shell-test arm44-vm-shell-test kernel-tree-test
.PHONY: firmware-root firmware-root-test

kernel-modules:
	@scripts/install-deps.sh kernel
	@$(MAKE) --no-print-directory -C kernel STANDINS=1 modules

vmtest:
	@kernel/vmtest/run.sh

arm-test:
	@kernel/arm/run.sh $(BUILD)-arm

arm-vmtest:
	@kernel/vmtest/run.sh arm

# A shell per machine of run.sh: a new machine is one word here.
VM_SHELLS := vm-shell:x86 arm-vm-shell:arm arm44-vm-shell:arm44
$(foreach s,$(VM_SHELLS),$(eval $(firstword $(subst :, ,$(s))): ; \
	@$(if $(SWCTL_CONF),SWCTL_CONF=$(abspath $(SWCTL_CONF))) kernel/vmtest/run.sh $(lastword $(subst :, ,$(s))) shell))

vm-shell-test:
	@kernel/vmtest/shell-test.sh x86

arm-vm-shell-test:
	@kernel/vmtest/shell-test.sh arm

arm44-vm-shell-test:
	@kernel/vmtest/shell-test.sh arm44

# Both kernels run even when the first fails; either failing fails the target.
arm44-vmtest:
	@status=0; for m in arm44 arm44-debug; do \
		$(if $(ARM44_KERNELS),ARM44_KERNELS=$(abspath $(ARM44_KERNELS))) kernel/vmtest/run.sh $$m || status=1; \
	done; exit $$status

kernel-tree-test:
	@$(if $(ARM44_KERNELS),ARM44_KERNELS=$(abspath $(ARM44_KERNELS))) kernel/vmtest/tree-swap-test.sh

arm-swctl:
	@kernel/arm/swctl.sh build $(BUILD)-armel

arm-swctl-test: build
	@HOST_SWCTL=$(BUILD)/tools/swctl/swctl kernel/arm/swctl.sh test $(BUILD)-armel

firmware-root:
	@scripts/firmware-root.sh "$(DESTDIR)" "$(ARCH)" "$(KDIR)" "$(or $(MAN),0)"

firmware-root-test:
	@scripts/firmware-root-test.sh

TEST_TARGETS += vmtest vm-shell-test arm-test arm-swctl-test arm-vmtest arm44-vmtest arm44-vm-shell-test kernel-tree-test
TEST_TARGETS += firmware-root-test
