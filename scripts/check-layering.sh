#!/usr/bin/env bash
# Fails when an include under src/ runs against the layering:
#   entry -> app -> forms -> browser, skin -> common -> platform
#   net -> common; telemetry -> net, common
# An area includes its own headers and those of the areas below it, nothing else; every
# file under src/platform/ (the interfaces, the backends, the signature library) includes
# only src/platform/. The build's include roots enforce the same order for the libraries;
# this check also covers the backends and keeps the order written down in one place.
# Usage: scripts/check-layering.sh [SOURCE_ROOT]   (default: the repository's src/)
set -uo pipefail
src="${1:-$(dirname "${BASH_SOURCE[0]}")/../src}"

declare -A allowed=(
    [entry]="entry app forms browser skin net telemetry common platform"
    [app]="app forms browser skin net telemetry common platform"
    [forms]="forms browser skin net telemetry common platform"
    [browser]="browser common platform"
    [skin]="skin common platform"
    [telemetry]="telemetry net common platform"
    [net]="net common platform"
    [common]="common platform"
    [platform]="platform"
)
areas=" ${!allowed[*]} "

bad=0
while IFS= read -r file; do
    rel="${file#"$src"/}"
    area="${rel%%/*}"
    if [ -z "${allowed[$area]+set}" ]; then
        echo "check-layering: $rel: src/$area/ is no known layer" >&2
        bad=1
        continue
    fi
    while IFS=: read -r line target; do
        to="${target%%/*}"
        # Headers outside the areas (the generated build_config.h, stb/...) are not layers.
        case "$areas" in *" $to "*) ;; *) continue ;; esac
        case " ${allowed[$area]} " in
        *" $to "*) ;;
        *)
            echo "src/$rel:$line: $area includes \"$target\" ($area may include: ${allowed[$area]})"
            bad=1
            ;;
        esac
    done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"/ {
                 sub(/^[^"]*"/, ""); sub(/".*$/, ""); print FNR ":" $0 }' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) | sort)

if [ "$bad" -ne 0 ]; then
    echo "check-layering: includes run against the layering (see the README's Layout)" >&2
    exit 1
fi
echo "check-layering: every include under src/ follows the layering"
