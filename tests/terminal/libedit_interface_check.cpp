// The numbers and the event record that platform/terminal/libedit.h
// declares for libedit, compared with libedit's own header: a wrong one
// fails the build of the tests. Built where libedit's header is installed
// (Debian: libedit-dev).
#include <histedit.h>

#include <cstddef>

#include "libedit.h"

namespace ours = os::libedit;

static_assert(ours::editor_op::PROMPT == EL_PROMPT);
static_assert(ours::editor_op::EDITOR == EL_EDITOR);
static_assert(ours::editor_op::SIGNAL == EL_SIGNAL);
static_assert(ours::editor_op::BIND == EL_BIND);
static_assert(ours::editor_op::HIST == EL_HIST);
static_assert(ours::editor_op::GETCFN == EL_GETCFN);

static_assert(ours::history_op::SETSIZE == H_SETSIZE);
static_assert(ours::history_op::LAST == H_LAST);
static_assert(ours::history_op::PREV == H_PREV);
static_assert(ours::history_op::ENTER == H_ENTER);
static_assert(ours::history_op::SETUNIQUE == H_SETUNIQUE);

static_assert(sizeof(ours::HistEvent) == sizeof(::HistEvent));
static_assert(offsetof(ours::HistEvent, num) == offsetof(::HistEvent, num));
static_assert(offsetof(ours::HistEvent, str) == offsetof(::HistEvent, str));
