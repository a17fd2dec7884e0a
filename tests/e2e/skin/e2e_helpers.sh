# Shared by the skin end-to-end scripts: waiting on a program's log, checks, screenshots
# and exact pixels (ImageMagick's own binaries: /usr/local/bin/convert is a stand-in here).
# Expects $log (the program's stdout) and $E2E_SCRATCH (with_xvfb.sh).
fail=0
mark_line=0

source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

# wait_for PATTERN [SECONDS]: until the log has a line matching PATTERN.
wait_for() {
  local tries=$(( ${2:-5} * 20 ))
  for _ in $(seq 1 "$tries"); do
    grep -q -- "$1" "$log" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $1"
  return 1
}

# mark, then new_lines: the log lines written since the mark.
mark() { mark_line=$(wc -l <"$log"); }
new_lines() { tail -n +$((mark_line + 1)) "$log"; }
wait_for_new() {
  local tries=$(( ${2:-5} * 20 ))
  for _ in $(seq 1 "$tries"); do
    new_lines | grep -q -- "$1" && return 0
    sleep 0.05
  done
  echo "(timed out waiting for: $1)"  # the checks that follow report what is missing
}

shot_path() { echo "$E2E_SCRATCH/$1.png"; }
shot() { /usr/bin/import-im6.q16 -window root "$(shot_path "$1")"; }

# pixel SHOT X Y: "r g b" of the screenshot's pixel.
pixel() {
  /usr/bin/convert-im6.q16 "$(shot_path "$1")" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -nE '2s/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'
}

# check_pixel WHAT SHOT X Y "R G B" TOLERANCE: every channel within the tolerance.
check_pixel() {
  local got
  got=$(pixel "$2" "$3" "$4")
  read -r r g b <<<"$got"
  read -r er eg eb <<<"$5"
  local t=$6
  if (( ${r:-999} >= er - t && r <= er + t && g >= eg - t && g <= eg + t && b >= eb - t && b <= eb + t )); then
    echo "ok: $1 ($got)"
  else
    echo "FAIL: $1 (pixel $3,$4 is '$got', expected '$5' +-$t)"
    fail=1
  fi
}

# check_pixel_not WHAT SHOT X Y "R G B": the pixel is anything but that colour.
check_pixel_not() {
  local got
  got=$(pixel "$2" "$3" "$4")
  if [[ -n $got && $got != "$5" ]]; then echo "ok: $1 ($got)"; else echo "FAIL: $1 (pixel $3,$4 is '$got')"; fail=1; fi
}

# settle_on SHOT X Y "R G B" [SECONDS]: takes the screenshot SHOT again and again until the
# pixel shows that colour (windows mapped, painted and composited), or the time is up.
settle_on() {
  local tries=$(( ${5:-8} * 4 ))
  for _ in $(seq 1 "$tries"); do
    shot "$1"
    read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    read -r er eg eb <<<"$4"
    (( ${r:-999} >= er - 3 && r <= er + 3 && g >= eg - 3 && g <= eg + 3 && b >= eb - 3 && b <= eb + 3 )) && return 0
    sleep 0.25
  done
  echo "(the screen never showed $4 at $2,$3)"
}

# settle_off SHOT X Y "R G B" [SECONDS]: as settle_on, until the pixel shows anything but
# that colour (a window, a menu come over it).
settle_off() {
  local tries=$(( ${5:-8} * 4 )) got
  for _ in $(seq 1 "$tries"); do
    shot "$1"
    got=$(pixel "$1" "$2" "$3")
    [[ -n $got && $got != "$4" ]] && return 0
    sleep 0.25
  done
  echo "(the screen kept showing $4 at $2,$3)"
}

# settle_until SHOT SECONDS CONDITION: takes the screenshot SHOT again and again until
# CONDITION (evaluated after each shot) holds, or the time is up.
settle_until() {
  local tries=$(( $2 * 4 ))
  for _ in $(seq 1 "$tries"); do
    shot "$1"
    eval "$3" && return 0
    sleep 0.25
  done
  echo "(the screen never came to: $3)"
}
