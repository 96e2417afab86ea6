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

#ifdef __cplusplus
extern "C" {
#endif

// Opens the main window titled by the zero-terminated `title`.
// Returns 0 when the library could not start (e.g. no display).
ORVEXQT5_API int32_t ORVEXQT5_CALL ZOdudUdInitialize(const char* title);
// Closes every window and database and ends the library.
ORVEXQT5_API void ORVEXQT5_CALL ZOdudUdShutdown(void);

ORVEXQT5_API void ORVEXQT5_CALL ZOdudUdSetDebugVisible(int32_t visible);
ORVEXQT5_API void ORVEXQT5_CALL ZOdudUdEnsureDefaultMenu(void);
ORVEXQT5_API void ORVEXQT5_CALL ZOdudUdShowWindow(void);
ORVEXQT5_API void ORVEXQT5_CALL ZOdudUdProcessEvents(void);
// Nonzero once the user has closed the main window or chosen Quit.
ORVEXQT5_API int32_t ORVEXQT5_CALL ZOdudUdShutdownRequested(void);

// New session and database objects; `reserved` is 0. Handles are never 0.
ORVEXQT5_API uint32_t ORVEXQT5_CALL
ZOdudUdSessionCreate(int32_t reserved);
ORVEXQT5_API uint32_t ORVEXQT5_CALL
ZOdudUdDatabaseCreate(int32_t reserved);

ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseSetSession(uint32_t database, uint32_t session);
ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseSetPath(uint32_t database, const char* text,
                       int32_t length);
ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseSetDatabaseName(uint32_t database, const char* text,
                               int32_t length);
ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseSetUserName(uint32_t database, const char* text,
                           int32_t length);
ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseSetPassword(uint32_t database, const char* text,
                           int32_t length);
ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseSetAlias(uint32_t database, const char* text,
                        int32_t length);

ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseOpen(uint32_t database);
ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseCommit(uint32_t database);
ORVEXQT5_API int32_t ORVEXQT5_CALL
ZOdudUdDatabaseClose(uint32_t database);

// Tells the user that the program's own work is done.
ORVEXQT5_API void ORVEXQT5_CALL ZOdudUdMarkProgramFinished(void);
// Runs the event loop until the main window closes; returns the exit code.
ORVEXQT5_API int32_t ORVEXQT5_CALL ZOdudUdExec(void);

#ifdef __cplusplus
}  // extern "C"
#endif
