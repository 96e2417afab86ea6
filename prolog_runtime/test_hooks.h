// Calls into a harness at chosen points of the runtime, compiled in only
// when PROLOG_TEST_HOOKS is defined (the fuzz build of the runtime); in
// every other build a hook is nothing at all.
#pragma once

#if defined(PROLOG_TEST_HOOKS)

namespace prolog::test_hooks {

// Called as pop_frame starts, before the frame (if any) is popped: the
// fuzzer charges each closed alternative to the input's budget here.
extern void (*before_pop_frame)();

}  // namespace prolog::test_hooks

#define PROLOG_TEST_HOOK(name) \
  (::prolog::test_hooks::name ? ::prolog::test_hooks::name() : void(0))

#else

#define PROLOG_TEST_HOOK(name) ((void)0)

#endif
