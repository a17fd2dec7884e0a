# Sourced by the end-to-end scripts: the login window's retry line on the screen.
#
#   wait_for_retry_line X Y SHOT
#     takes screenshots into SHOT (for up to 20 s) until the status line at (567, 443, 887,
#     469) of the login window at (X, Y) shows the retry line's yellow (0x00FFFF) text;
#     sets yellow to the count of its yellow pixels, and is false when it never showed.
wait_for_retry_line() {
  local x="$1" y="$2" shot="$3"
  yellow=0
  for _ in $(seq 1 80); do
    /usr/bin/import-im6.q16 -window root "$shot"
    yellow=$(/usr/bin/convert-im6.q16 "$shot" -crop "320x26+$((x + 567))+$((y + 443))" \
      +repage -fuzz 20% -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
      -format '%[fx:int(mean*w*h+0.5)]' info:)
    (( yellow > 200 && yellow < 4000 )) && return 0
    sleep 0.25
  done
  return 1
}
