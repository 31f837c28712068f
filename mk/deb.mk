# SPDX-License-Identifier: LicenseRef-Proprietary
# The Debian packages and the package test:
#   make deb            swctl, rtl8363nb-dkms and rtl8363nb-standins-dkms in build-deb/
#   make package-test   builds them, installs them here, sees DKMS build the
#                       modules, removes them; then the virtual-machine test
#                       with the DKMS-built switch module
.PHONY: deb package-test

deb:
	@scripts/install-deps.sh build package
	@JOBS=$(JOBS) scripts/build-deb.sh build-deb

package-test:
	@scripts/package-test.sh

TEST_TARGETS += package-test
