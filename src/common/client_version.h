// The client's own version number: sent in the start query and the statistics, and what
// the update check compares the served version with. It is the build setting
// QUENTESSAL_CLIENT_VERSION (default 3.0.0.0) with its dots removed: 3000. Defined in a
// source file generated from the setting (cmake/QuentessalClientVersion.cmake) that the
// common library holds; a program that links its own definition, as the second client of
// the installer's upgrade test does, is that version instead.
#pragma once

extern const int CLIENT_VERSION;
// The same version as its dotted text ("3.0.0.0"), which an update must be above, number
// by number; defined beside CLIENT_VERSION.
extern const wchar_t* const kClientVersionText;
