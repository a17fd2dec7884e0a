// "--help" and "--version", as desktop tools and packagers expect of a program: whole
// arguments (unlike the installer's switches, substrings of the command line). Asking for
// either prints its text and ends: no window, no counted run, no report, and no word with
// a client that already runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The text to print for these arguments (the program's name not among them), or none when
// they ask for neither.
std::optional<std::string> InformationFor(const std::vector<std::string>& arguments);
