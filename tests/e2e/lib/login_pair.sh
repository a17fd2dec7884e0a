# Shared by the scripts that watch the real client's login screen under Xvfb (sourced).

# The client's 1200-wide windows titled Velmora that are mapped on the screen (not parked
# off it): one "id x y" line each. The login pair is two of them.
pair_on_screen() {
    local id geometry x y w state
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null || true); do
        geometry=$(xwininfo -id "$id" 2>/dev/null || true)
        x=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
        y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
        w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$geometry")
        state=$(sed -n 's/.*Map State: *\([A-Za-z]*\).*/\1/p' <<<"$geometry")
        if [[ $state == IsViewable && $w == 1200 && -n $x && $x -gt -1000 && $y -gt -1000 ]]; then
            echo "$id $x $y"
        fi
    done
}

# wait_for_pair N: until N such windows show (0: until none does), at most 30 s; prints
# the last count.
wait_for_pair() {
    local count=-1
    for _ in $(seq 1 300); do
        count=$(pair_on_screen | wc -l)
        [[ $count == "$1" ]] && break
        sleep 0.1
    done
    echo "$count"
}
