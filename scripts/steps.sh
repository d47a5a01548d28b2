# Sourced by scripts/test.sh and scripts/bench.sh (bash, set -euo pipefail, from the top of the
# repository). Runs named steps side by side, each with its output in build-logs/NAME.log, and
# reports what each took.
#
#   step NAME COMMAND...  starts COMMAND (a program or a shell function) in the background. A
#                         function may start steps of its own and wait for them.
#   wait_steps            waits for the steps this shell started; fails if any of them failed.
#   share_jobs N          from here on, every cmake --build without -j takes its compile jobs
#                         from one pool of about N (make's jobserver), however many trees build
#                         at once.
#   isolated COMMAND...   runs COMMAND in a private network namespace where the system allows
#                         one (tests/in_own_network.sh): port 6789 is then its own. Elsewhere
#                         the commands run this way take turns.
#
# A step's command runs with errexit in force: its first failing command fails the step. At exit
# the script prints each step's time and outcome, and the log of each step that failed.

step_logs="$PWD/build-logs"
rm -rf "$step_logs"
mkdir -p "$step_logs"
step_pids=()
step_parent=""
step_started=$SECONDS
# Progress lines go to the terminal even from steps whose own output goes to a log.
exec {step_console}>&1

step() {
  local name="$1"
  shift
  run_step "$name" "$@" &
  step_pids+=("$!")
}

run_step() {
  local name="$1"
  shift
  local log="$step_logs/$name.log" started=$SECONDS status=0
  printf '%s\tstarted\t%s\n' "$name" "$step_parent" >>"$step_logs/steps.tsv"
  echo "[$(step_clock)] $name: started" >&"$step_console"
  # The command's own steps are children of this one; a background command keeps errexit,
  # which a command tested by if or || would lose.
  step_pids=()
  step_parent="$name"
  "$@" </dev/null >"$log" 2>&1 &
  wait "$!" || status=$?
  local took=$((SECONDS - started))
  printf '%s\t%s\t%s\n' "$name" "$status" "$took" >>"$step_logs/steps.tsv"
  if [ "$status" -eq 0 ]; then
    echo "[$(step_clock)] $name: passed in $(step_duration "$took")" >&"$step_console"
  else
    echo "[$(step_clock)] $name: FAILED (status $status) after $(step_duration "$took")," \
      "log in build-logs/$name.log" >&"$step_console"
  fi
  return "$status"
}

wait_steps() {
  local pid failed=0
  for pid in "${step_pids[@]}"; do
    wait "$pid" || failed=1
  done
  step_pids=()
  return "$failed"
}

share_jobs() {
  # A FIFO opened for reading and writing is a pipe that every make below can find by its file
  # descriptor. Each make holds one job of its own; the pool holds the others as tokens.
  local fifo
  fifo="$(mktemp -u "${TMPDIR:-/tmp}/gallery-jobs.XXXXXX")"
  mkfifo "$fifo"
  exec {step_jobserver}<>"$fifo"
  rm -f "$fifo"
  if [ "$1" -gt 1 ]; then
    printf "%$(($1 - 1))s" "" >&"$step_jobserver"
  fi
  export MAKEFLAGS="-j$1 --jobserver-auth=$step_jobserver,$step_jobserver"
}

isolated() {
  if unshare -n true 2>/dev/null && command -v ip >/dev/null; then
    sh tests/in_own_network.sh "$@"
  else
    # On the host's network such steps take turns on the port.
    flock "$step_logs/port.lock" "$@"
  fi
}

step_clock() {
  step_duration $((SECONDS - step_started))
}

step_duration() {
  printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

# The table of steps in the order they started, each under the step that started it, then the
# log of every failed step that has no failed step of its own (the place where it went wrong).
report_steps() {
  local status=$?
  # Steps still running when the script ends (stopped by a signal) end with it.
  [ ${#step_pids[@]} -eq 0 ] || kill "${step_pids[@]}" 2>/dev/null || true
  [ -f "$step_logs/steps.tsv" ] || return "$status"
  echo
  awk -F '\t' '
    $2 == "started" { order[++n] = $1; parent[$1] = $3; next }
    { outcome[$1] = ($2 == 0 ? "passed" : "FAILED"); took[$1] = $3
      if ($2 != 0 && parent[$1] != "") failed_child[parent[$1]] = 1 }
    function show(name, indent,   i, state, time) {
      state = (name in outcome) ? outcome[name] : "stopped"
      time = (name in took) ? sprintf("%d:%02d", took[name] / 60, took[name] % 60) : "-"
      printf "%-34s %-8s %s\n", indent name, state, time
      if (state == "FAILED" && !(name in failed_child)) print name > "/dev/stderr"
      for (i = 1; i <= n; i++) if (parent[order[i]] == name) show(order[i], indent "  ")
    }
    END {
      printf "%-34s %-8s %s\n", "step", "outcome", "time"
      for (i = 1; i <= n; i++) if (parent[order[i]] == "") show(order[i], "")
    }' "$step_logs/steps.tsv" 2>"$step_logs/failed"
  echo "all steps: $(step_duration $((SECONDS - step_started)))"
  local name
  while read -r name; do
    echo
    echo "==== build-logs/$name.log ===="
    cat "$step_logs/$name.log"
    echo "==== end of build-logs/$name.log: $name failed ===="
  done <"$step_logs/failed"
  return "$status"
}
trap report_steps EXIT
