#!/usr/bin/env bash
# Prints the query lines of one scripted workload, one query per line:
#   make_session.sh DIALECT WORKLOAD
# DIALECT: ours (prolog_runtime's syntax) or iso (SWI-Prolog, GNU Prolog).
# WORKLOAD:
#   halt     start-up to the first prompt, then halt
#   session  200 queries: parent/ancestor enumeration, 500 facts asserted,
#            looked up, enumerated and retracted, terms, syntax errors
#   growing  the query whose answers assert the facts it goes on to find
#   phases   where each phase of the session ends: "LINE NAME" per phase
# The session asserts 500 facts and the growing query 512: together more
# than prolog_runtime's 512 clause slots per run, so each is run alone.
set -euo pipefail

dialect=$1
workload=$2
assert=assert
[ "$dialect" = iso ] && assert=assertz

# The value stored with key k: distinct keys, values spread out.
value_of() { echo $(($1 * 7 % 1000)); }

# Facts 1..500, 50 to a line, each line one query.
fact_lines() {  # fact_lines GOAL
  local goal=$1 k line
  for ((k = 1; k <= 500; k++)); do
    line+="$goal(item($k, $(value_of $k))), "
    if ((k % 50 == 0)); then
      echo "${line%, }."
      line=""
    fi
  done
}

# Eight queries on the compiled program, then two texts that no system
# reads: syntax errors.
enumeration_round() {
  cat <<'QUERIES'
parent(X, Y).
ancestor(X, Y).
ancestor(john, X).
ancestor(X, anna).
parent(john, mary).
ancestor(anna, X).
ancestor(john, anna).
parent(X, susan), ancestor(Y, X).
) .
| y.
QUERIES
}

# The session's phases, in order; each prints its query lines.
PHASES=(enumeration assert_500 lookup_40 scan_500 terms retract_500 emptied
  enumeration_after_retracts)

phase_enumeration() {
  for ((r = 0; r < 10; r++)); do enumeration_round; done
}
phase_assert_500() { fact_lines "$assert"; }
# By first argument, among all 500 facts.
phase_lookup_40() {
  for ((k = 3; k <= 471; k += 12)); do echo "item($k, V)."; done
}
phase_scan_500() {
  echo "item(X, Y)."
  echo "item(X, Y), Y < 10."
  echo "item(X, Y), X >= 495."
  echo "item(X, Y)."
}
phase_terms() {
  for ((k = 1; k <= 10; k++)); do echo "X = f(a, [$k, 2, 3]), Y = g(X, b)."; done
  for ((k = 1; k <= 5; k++)); do echo "write(hello), nl."; done
}
phase_retract_500() { fact_lines retract; }
phase_emptied() {
  echo "item(X, Y)."
  echo "item(1, 7)."
  echo "X \\= a."
  echo "a \\= b."
}
phase_enumeration_after_retracts() {
  for ((r = 0; r < 8; r++)); do echo "parent(X, Y)."; echo "ancestor(X, Y)."; done
}

session() {
  for phase in "${PHASES[@]}"; do "phase_$phase"; done
  echo "halt."
}

# "LINE NAME" for each phase: the session's line where that phase ends.
phase_ends() {
  local end=0 phase
  for phase in "${PHASES[@]}"; do
    end=$((end + $("phase_$phase" | wc -l)))
    echo "$end $phase"
  done
}

# prolog_runtime's call sees facts asserted while it runs, so this query
# answers once per free clause slot: 511 answers, 512 asserts. Standard
# Prolog's call sees only the facts present when it started (one answer),
# so there the same work is spelled out: 511 lookups of a p/1 fact, each
# answer asserting one more, with the same answers.
growing() {
  if [ "$dialect" = iso ]; then
    echo "assertz(p(1)), between(1, 511, _N), (_N =:= 1 -> X = 1 ; X = 2), once(p(X)), assertz(p(2))."
  else
    echo "assert(p(1)), p(X), assert(p(2))."
  fi
  echo "halt."
}

case "$workload" in
  halt) echo "halt." ;;
  session) session ;;
  phases) phase_ends ;;
  growing) growing ;;
  *) echo "unknown workload: $workload" >&2; exit 2 ;;
esac
