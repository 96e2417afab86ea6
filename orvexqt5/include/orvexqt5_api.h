// The orvexqt5 GUI database runtime as programs call it: twenty functions
// with C names and the C calling convention, exported from orvexqt5.dll on
// Windows and liborvexqt5.so elsewhere. A C header: C and C++ programs
// include it alike (api_is_c.c keeps it so).
//
// Invariants:
//  1. On the 32-bit Windows target every argument and every result is 32
//     bits: int32_t / uint32_t values, and text addresses, which are
//     32-bit pointers there. On 64-bit systems the addresses are full
//     pointers (const char*), so nothing is ever cut.
//  2. Session and database handles are small nonzero numbers naming objects
//     the library owns; the caller never frees them.
//  3. Database texts are passed as an address and a byte length, not
//     terminated; an empty text is a valid address with length 0.
//  4. Results of the setters and of open, commit and close are 1 on success
//     and 0 on failure; the library itself reports what went wrong.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#if defined(ORVEXQT5_BUILDING_LIBRARY)
#define ORVEXQT5_API __declspec(dllexport)
#else
#define ORVEXQT5_API __declspec(dllimport)
#endif
#define ORVEXQT5_CALL __cdecl
#else
#define ORVEXQT5_API __attribute__((visibility("default")))
#define ORVEXQT5_CALL
#endif

// The twenty calls, each once: X(result, name, parameters). The
// declarations below are made from this list, scripts/windows.sh takes the
// names the DLLs must export from it, and each library keeps the address
// of every call on it (ORVEXQT5_KEEP_EVERY_CALL), so that a library whose
// definition differs from the list fails to compile and one that leaves a
// call out fails to link.
#define ORVEXQT5_CALLS(X)                                                   \
  /* Opens the main window titled by the zero-terminated `title`.          \
     Returns 0 when the library could not start (e.g. no display). */      \
  X(int32_t, ZOdudUdInitialize, (const char* title))                        \
  /* Closes every window and database and ends the library. */             \
  X(void, ZOdudUdShutdown, (void))                                          \
                                                                            \
  X(void, ZOdudUdSetDebugVisible, (int32_t visible))                        \
  X(void, ZOdudUdEnsureDefaultMenu, (void))                                 \
  X(void, ZOdudUdShowWindow, (void))                                        \
  X(void, ZOdudUdProcessEvents, (void))                                     \
  /* Nonzero once the user has closed the main window or chosen Quit. */   \
  X(int32_t, ZOdudUdShutdownRequested, (void))                              \
                                                                            \
  /* New session and database objects; `reserved` is 0. Handles are        \
     never 0. */                                                            \
  X(uint32_t, ZOdudUdSessionCreate, (int32_t reserved))                     \
  X(uint32_t, ZOdudUdDatabaseCreate, (int32_t reserved))                    \
                                                                            \
  X(int32_t, ZOdudUdDatabaseSetSession,                                     \
    (uint32_t database, uint32_t session))                                  \
  X(int32_t, ZOdudUdDatabaseSetPath,                                        \
    (uint32_t database, const char* text, int32_t length))                  \
  X(int32_t, ZOdudUdDatabaseSetDatabaseName,                                \
    (uint32_t database, const char* text, int32_t length))                  \
  X(int32_t, ZOdudUdDatabaseSetUserName,                                    \
    (uint32_t database, const char* text, int32_t length))                  \
  X(int32_t, ZOdudUdDatabaseSetPassword,                                    \
    (uint32_t database, const char* text, int32_t length))                  \
  X(int32_t, ZOdudUdDatabaseSetAlias,                                       \
    (uint32_t database, const char* text, int32_t length))                  \
                                                                            \
  X(int32_t, ZOdudUdDatabaseOpen, (uint32_t database))                      \
  X(int32_t, ZOdudUdDatabaseCommit, (uint32_t database))                    \
  X(int32_t, ZOdudUdDatabaseClose, (uint32_t database))                     \
                                                                            \
  /* Tells the user that the program's own work is done. */                \
  X(void, ZOdudUdMarkProgramFinished, (void))                               \
  /* Runs the event loop until the main window closes; returns the exit    \
     code. */                                                               \
  X(int32_t, ZOdudUdExec, (void))

#ifdef __cplusplus
extern "C" {
#endif

#define ORVEXQT5_DECLARE_CALL(result, name, parameters) \
  ORVEXQT5_API result ORVEXQT5_CALL name parameters;
ORVEXQT5_CALLS(ORVEXQT5_DECLARE_CALL)
#undef ORVEXQT5_DECLARE_CALL

#ifdef __cplusplus
}  // extern "C"
#endif

#if defined(ORVEXQT5_BUILDING_LIBRARY)
// Written once in the file that defines a library's calls, after them: a
// table of every call's address, kept in the library (`used`) but not
// exported, so that a call of the list left undefined fails the link.
#define ORVEXQT5_KEEP_CALL_ADDRESS(result, name, parameters) \
  (void (*)(void)) & name,
#define ORVEXQT5_KEEP_EVERY_CALL                                   \
  __attribute__((used)) static void (*const orvexqt5_every_call[])( \
      void) = {ORVEXQT5_CALLS(ORVEXQT5_KEEP_CALL_ADDRESS)};
#endif
