# wait_until SECONDS COMMAND...: runs COMMAND every 0.05 s until it
# succeeds or SECONDS have passed, then once more; its status is the
# answer. A deadline in seconds, not a count of tries: a loaded machine
# stretches every try.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" && return 0
    sleep 0.05
  done
  "$@"
}
