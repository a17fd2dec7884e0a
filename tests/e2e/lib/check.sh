# Sourced by the shell tests. check WHAT CONDITION: evaluates CONDITION and prints
# "ok: WHAT" or "FAIL: WHAT"; a failure sets fail=1, which the script exits with.
fail=${fail:-0}
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
