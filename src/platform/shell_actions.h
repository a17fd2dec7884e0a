// What the system asks the shell to do: open a file or URL, start a program, toggle the
// desktop. Threads: any thread. Nothing here touches a window of the client.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class ShellActions {
  public:
    virtual ~ShellActions() = default;

    // ShellExecuteW(no window, verb, file, parameters, no folder, show command); the
    // instance result, greater than 32 for success.
    virtual std::intptr_t ShellOpen(const std::wstring& verb, const std::wstring& file,
                                    const std::wstring& parameters, int showCommand) = 0;
    // Starts a program detached from this process. askElevation: through the "runas" verb,
    // which asks the user to elevate it (ShellExecuteExW); otherwise a plain start that
    // inherits this process's rights (CreateProcessW). False when it did not start.
    virtual bool StartProgram(const std::wstring& path, const std::wstring& parameters,
                              bool askElevation) = 0;
    virtual void ToggleDesktop() = 0;  // Shell.Application ToggleDesktop
};

}  // namespace platform
