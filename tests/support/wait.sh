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

# start_probe COMMAND...: starts a test probe in the background with its
# output in out.txt and its errors in err.txt (its process in $pid) and
# waits up to 60 s for its "READY" line; false when the probe ends or
# never says it.
start_probe() {
  rm -f out.txt err.txt
  "$@" >out.txt 2>err.txt &
  pid=$!
  ready_or_gone() { grep -q '^READY' out.txt || ! kill -0 "$pid" 2>/dev/null; }
  wait_until 60 ready_or_gone || true
  grep -q '^READY' out.txt
}
