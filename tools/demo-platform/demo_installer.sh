#!/bin/sh
# The demo platform's installer. It installs nothing: it records that it ran and with which
# switches, one line per run, in the file $QUENTESSAL_DEMO_INSTALLER_LOG names or, when that
# is not set, in demo-installer.log next to itself. The build appends the signature trailer
# after the last line, which the shell never reaches.
log="${QUENTESSAL_DEMO_INSTALLER_LOG:-$(dirname "$0")/demo-installer.log}"
printf 'ran %s\n' "$*" >>"$log"
exit 0
