# Sourced by the end-to-end scripts that drive the real client: its windows as X sees them.
# Every form of the client is titled "Velmora"; they differ by size. Message boxes are
# titled by their caption.

# window_rows [NAME]: "id x y width height map-state" of every window titled NAME (Velmora).
window_rows() {
    local id info
    for id in $(xdotool search --name "^${1:-Velmora}\$" 2>/dev/null || true); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        printf '%s %s %s %s %s %s\n' "$id" \
            "$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")" \
            "$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")" \
            "$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")" \
            "$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")" \
            "$(sed -n 's/.*Map State: *\([A-Za-z]*\).*/\1/p' <<<"$info")"
    done
}

# viewable W H [NAME]: the rows of the viewable windows of that size, on the screen (not
# parked at -2000, -2000).
viewable() {
    window_rows "${3:-Velmora}" | awk -v w="$1" -v h="$2" \
        '$4 == w && $5 == h && $6 == "IsViewable" && $2 > -1000 && $3 > -1000'
}

# wait_viewable W H [SECONDS] [NAME]: until such a window shows; sets win_id, win_x, win_y.
wait_viewable() {
    local row tries=$(( ${3:-10} * 10 ))
    win_id="" win_x="" win_y=""
    for _ in $(seq 1 "$tries"); do
        row=$(viewable "$1" "$2" "${4:-Velmora}" | tail -n1)
        if [[ -n $row ]]; then
            read -r win_id win_x win_y _ <<<"$row"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# wait_gone W H [SECONDS] [NAME]: until no window of that size is viewable any more.
wait_gone() {
    local tries=$(( ${3:-10} * 10 ))
    for _ in $(seq 1 "$tries"); do
        [[ -z $(viewable "$1" "$2" "${4:-Velmora}") ]] && return 0
        sleep 0.1
    done
    return 1
}

# count_viewable W H [NAME]
count_viewable() { viewable "$1" "$2" "${3:-Velmora}" | wc -l; }

# wait_box [SECONDS]: until a message box (caption "提示") shows; sets box_id, box_x,
# box_y, box_w, box_h.
wait_box() {
    local row tries=$(( ${1:-10} * 10 ))
    box_id=""
    for _ in $(seq 1 "$tries"); do
        row=$(window_rows 提示 | awk '$6 == "IsViewable"' | tail -n1)
        if [[ -n $row ]]; then
            read -r box_id box_x box_y box_w box_h _ <<<"$row"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# answer_box ok|yes: presses the message box's OK (its focused default) or Yes button.
# Without a window manager the keys go to the window under the pointer, so the pointer
# goes onto the box first; Yes (the right-hand button of Yes / No, whose default is No)
# is clicked where it is.
answer_box() {
    xdotool mousemove $((box_x + box_w / 2)) $((box_y + box_h / 2))
    if [[ $1 == ok ]]; then
        xdotool key Return
    else
        xdotool mousemove $((box_x + box_w * 3 / 4)) $((box_y + box_h - 22)) click 1
    fi
}
