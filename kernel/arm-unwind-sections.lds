/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* For ARM kernels whose module loader registers the unwind tables of fixed
 * sections only (.text, .init.text, .exit.text, ...; 4.4): the functions
 * that C++ emits in sections of their own (template instances and inline
 * functions, .text.NAME in a group) join .text, and their unwind entries
 * .ARM.exidx, so that a backtrace through them finds its way. */
SECTIONS {
	.text : { *(.text .text.*) }
	.ARM.exidx : { *(.ARM.exidx .ARM.exidx.text.*) }
	.ARM.extab : { *(.ARM.extab .ARM.extab.text.*) }
}
