#!/usr/bin/env bash
# Times prolog_runtime, SWI-Prolog and GNU Prolog on the same workloads in
# one run and prints Markdown tables: the median of RUNS timed runs per
# cell (after one warm-up run), in milliseconds and as a ratio to
# prolog_runtime. A reference system that is not installed gets no column.
#   bench/compare.sh [BUILD_DIR]        RUNS=N to change the count (30),
#                                       INSTALL=1 to install the references,
#                                       BEFORE=DIR to add the prolog_runtime
#                                       of another build (the code before a
#                                       change), measured in the same rounds,
#                                       RUNTIME=FILE to time that program as
#                                       prolog_runtime (e.g. the one a package
#                                       installs) instead of BUILD_DIR's
# The driver and the program it runs share one CPU (PIN_CPU, the last one
# unless set; empty for none): a round trip is then a switch on that CPU,
# not the wake-up of an idle one, whose latency on a virtual machine varies
# from run to run by more than the work measured.
# Every program is fed by the same lockstep driver (session/lockstep.h).
# The reference systems consult the same program (ref/family.pl) and run
# a query loop that answers as prolog_runtime does (ref/toplevel.pl), so
# their transcripts are compared with prolog_runtime's; GNU Prolog is also
# timed as one executable compiled by gplc, its fastest start.
# Two more columns: the floor (an empty C program for start-up time, a
# program that only echoes the prompt for the scripted rows and for the
# memory of start-up and halt), and prolog_runtime
# with its output gathered into one write per read
# (session/gathered_console.cpp), an experiment that prices unbuffered output.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/cmake_build.sh
build=${1:-build}
runs=${RUNS:-30}
pin_cpu=${PIN_CPU-$(($(nproc) - 1))}
pin=()
[ -n "$pin_cpu" ] && pin=(taskset -c "$pin_cpu")

if [ "${INSTALL:-0}" = 1 ]; then
  # shellcheck source=../scripts/lib/deps.sh
  . scripts/lib/deps.sh
  install_missing "${BENCH_PACKAGES[@]}"
fi
cmake_build all -B "$build" -- prolog_runtime session_driver empty_program prompt_echo \
  prolog_runtime_gathered >/dev/null
tools=$build/bench/session
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for dialect in ours iso; do
  for workload in halt session growing; do
    bench/make_session.sh "$dialect" "$workload" >"$work/$workload.$dialect"
  done
done

# Commands are kept as strings and split on blanks: no path may hold one.
declare -A command dialect native title
columns=(floor prolog_runtime gathered)
command[floor]=$tools/prompt_echo
command[prolog_runtime]=${RUNTIME:-$build/prolog_runtime/prolog_runtime}
command[gathered]=$tools/prolog_runtime_gathered
dialect[floor]=ours
dialect[prolog_runtime]=ours
dialect[gathered]=ours
title[floor]="floor"
title[prolog_runtime]="prolog_runtime${RUNTIME:+ ($RUNTIME)}"
title[gathered]="prolog_runtime, output gathered (experiment)"
if [ -n "${BEFORE:-}" ]; then
  columns+=(before)
  command[before]=$BEFORE/prolog_runtime/prolog_runtime
  dialect[before]=ours
  title[before]="prolog_runtime before the change"
fi
if command -v swipl >/dev/null; then
  columns+=(swipl)
  command[swipl]="swipl -q -g main -t halt bench/ref/family.pl bench/ref/toplevel.pl"
  native[swipl]="swipl -q bench/ref/family.pl"
  dialect[swipl]=iso
  title[swipl]="swipl $(swipl --version | cut -d' ' -f3)"
fi
if command -v gprolog >/dev/null; then
  version=$(gprolog --version 2>&1 | sed -n '1s/.* //p')
  columns+=(gprolog)
  command[gprolog]="gprolog --consult-file bench/ref/family.pl
    --consult-file bench/ref/toplevel.pl --entry-goal main"
  native[gprolog]="gprolog --consult-file bench/ref/family.pl"
  dialect[gprolog]=iso
  title[gprolog]="gprolog $version"
  # Consulting runs GNU Prolog's compiler as another process at every
  # start; an executable compiled by gplc is its fastest form.
  if gplc --no-top-level -o "$work/gprolog_compiled" bench/ref/family.pl \
    bench/ref/toplevel.pl bench/ref/gprolog_main.pl >/dev/null 2>&1; then
    columns+=(gplc)
    command[gplc]=$work/gprolog_compiled
    dialect[gplc]=iso
    title[gplc]="gprolog $version, gplc-compiled"
  fi
fi

# The cells, each a key (column.row) with its script, prompt and command.
# They are run round-robin, one run of each per round, so that a busy
# spell of the machine slows every cell alike; round 0 is a warm-up whose
# transcripts are kept.
cells=()
declare -A cell_script cell_prompt cell_command
add_cell() {  # add_cell KEY SCRIPT PROMPT COMMAND
  cells+=("$1")
  cell_script[$1]=$2
  cell_prompt[$1]=$3
  cell_command[$1]=$4
}
for c in "${columns[@]}"; do
  for row in halt session growing; do
    if [ "$c" = floor ] && [ "$row" = halt ]; then
      add_cell floor.halt "$work/halt.ours" "" "$tools/empty_program"
    else
      add_cell "$c.$row" "$work/$row.${dialect[$c]}" "?- " "${command[$c]}"
    fi
  done
  if [ -n "${native[$c]:-}" ]; then
    add_cell "$c.native" "$work/halt.iso" "" "${native[$c]}"
  fi
done
# The empty program waits at no prompt, so its memory cannot be taken when
# halt. is due; the floor's memory for start-up is that of the trivial C
# program that prints the prompt and reads halt.
add_cell floor.halt_memory "$work/halt.ours" "?- " "$tools/prompt_echo"

load_before=$(cut -d' ' -f1 /proc/loadavg)
for ((round = 0; round <= runs; round++)); do
  for key in "${cells[@]}"; do
    keep=()
    ((round == 0)) && keep=(--transcript "$work/$key.out")
    # shellcheck disable=SC2086
    "${pin[@]}" "$tools/session_driver" --runs 1 --warmup 0 --prompt "${cell_prompt[$key]}" \
      "${keep[@]}" "${cell_script[$key]}" -- ${cell_command[$key]} >"$work/$key.last"
    ((round > 0)) && cat "$work/$key.last" >>"$work/$key.runs"
  done
done

# field KEY NAME: that result of every run of the cell, one per line.
field() { sed "s/.*$2=\([^ ]*\).*/\1/" "$work/$1.runs"; }
median() {
  sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
declare -A wall cpu rss
# shellcheck disable=SC2034  # cpu and rss are read by table, by name
for key in "${cells[@]}"; do
  wall[$key]=$(field "$key" median_wall_ms | median)
  cpu[$key]=$(field "$key" median_cpu_ms | median)
  # The median: a run's peak varies by some 15 % with the C library's pages
  # that the kernel maps around each page fault.
  rss[$key]=$(field "$key" peak_rss_kb | median)
done
rss[floor.halt]=${rss[floor.halt_memory]}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# cell ARRAY KEY: the value and its ratio to prolog_runtime's in that row.
cell() {
  local -n values=$1
  local key=$2 row=${2#*.}
  local base=prolog_runtime.$row
  [ "$row" = native ] && base=prolog_runtime.halt
  if [ -z "${values[$key]:-}" ] || [ "${values[$key]}" = 0 ]; then
    printf ' — |'
  elif [ "$1" = rss ]; then
    printf ' %s |' "${values[$key]}"
  else
    printf ' %.2f (%sx) |' "${values[$key]}" "$(ratio "${values[$key]}" "${values[$base]}")"
  fi
}

label() {
  case $1 in
    halt) echo "start-up to first prompt, halt" ;;
    native) echo "start-up, halt: own toplevel consulting family.pl" ;;
    session) echo "scripted session, 200 queries" ;;
    growing) echo "growing query, 511 answers" ;;
  esac
}

table() {  # table NAME_OF_ARRAY
  printf '| workload |'
  for c in "${columns[@]}"; do printf ' %s |' "${title[$c]}"; done
  printf '\n|---|'
  for _ in "${columns[@]}"; do printf -- '---|'; done
  printf '\n'
  for row in halt native session growing; do
    printf '| %s |' "$(label $row)"
    for c in "${columns[@]}"; do cell "$1" "$c.$row"; done
    printf '\n'
  done
}

# A transcript from its first prompt on, without blanks, CRs and prompts,
# so that the systems' spellings of the same answers compare equal.
normalized() {
  sed -n '/^?- /,$p' "$1" | tr -d ' \r' | sed 's/?-//g'
}

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores," \
  "kernel $(uname -r). $(date -u '+%Y-%m-%d %H:%M UTC'), $runs runs per cell," \
  "pinned to CPU ${pin_cpu:-none}," \
  "load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after."
echo
echo "Wall time in ms, median (ratio to prolog_runtime):"
echo
table wall
echo
echo "CPU time of the program in ms (user + system), median (ratio):"
echo
table cpu
echo
echo "Peak RSS in kB when the last line (halt.) is due, median of the runs" \
  "(— where no prompt is awaited; the floor's start-up row is the prompt-echoing" \
  "program's):"
echo
table rss
echo
echo "Answers compared with prolog_runtime's (normalized transcripts):"
for c in "${columns[@]}"; do
  case $c in floor | prolog_runtime) continue ;; esac
  for row in session growing; do
    normalized "$work/prolog_runtime.$row.out" >"$work/ours"
    normalized "$work/$c.$row.out" >"$work/theirs"
    differing=$(diff "$work/ours" "$work/theirs" | grep -c '^>' || true)
    echo "- ${title[$c]}, $(label $row): $(wc -l <"$work/theirs") answer lines," \
      "$differing differ from prolog_runtime's $(wc -l <"$work/ours")"
  done
done
echo
verdict() {  # verdict RATIO TARGET <=|>=
  awk -v r="$1" -v t="$2" -v op="$3" \
    'BEGIN { print ((op == "<=" ? r <= t : r >= t) ? "met" : "NOT met") }'
}
startup=$(ratio "${wall[prolog_runtime.halt]}" "${wall[floor.halt]}")
echo "- Start-up to the first prompt within 1.3x of the empty C program:" \
  "${startup}x, $(verdict "$startup" 1.3 '<=')."
memory=$(ratio "${rss[prolog_runtime.halt]}" "${rss[floor.halt]}")
echo "- Peak RSS for start-up and halt. within 1.25x of the trivial C program:" \
  "${rss[prolog_runtime.halt]} kB against ${rss[floor.halt]} kB, ${memory}x," \
  "$(verdict "$memory" 1.25 '<=')."
if [ -n "${wall[before.halt]:-}" ]; then
  echo "- Before the change, in the same rounds: start-up" \
    "$(ratio "${wall[before.halt]}" "${wall[floor.halt]}")x of the empty C program," \
    "peak RSS ${rss[before.halt]} kB, $(ratio "${rss[before.halt]}" "${rss[floor.halt]}")x" \
    "of the trivial C program."
fi
for c in gprolog gplc; do
  [ -n "${wall[$c.session]:-}" ] || continue
  speedup=$(ratio "${wall[$c.session]}" "${wall[prolog_runtime.session]}")
  echo "- Session at least 5x faster than ${title[$c]}: ${speedup}x," \
    "$(verdict "$speedup" 5 '>=')." \
    "With output gathered: $(ratio "${wall[$c.session]}" "${wall[gathered.session]}")x;" \
    "the floor allows at most $(ratio "${wall[$c.session]}" "${wall[floor.session]}")x."
done
