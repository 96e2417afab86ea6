// Calls into a harness at chosen points of the runtime, compiled in only
// when PROLOG_TEST_HOOKS is defined (the fuzz build of the runtime), where
// the host's record holds them (Host, runtime.h); in every other build a
// hook is nothing at all.
#pragma once

#if defined(PROLOG_TEST_HOOKS)

#include "runtime.h"

#define PROLOG_TEST_HOOK(name) \
  (::prolog::runtime.host.name ? ::prolog::runtime.host.name() : void(0))

#else

#define PROLOG_TEST_HOOK(name) ((void)0)

#endif
