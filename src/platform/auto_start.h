// Starting the client with the OS: the current user's Run key value on Windows, an XDG
// autostart entry on Linux. Threads: any thread.
#pragma once

#include <string>

namespace platform {

class AutoStart {
  public:
    virtual ~AutoStart() = default;

    // The value called name: exists / write it as the command line command / delete it.
    virtual bool AutoRunValueExists(const std::wstring& name) = 0;
    virtual bool SetAutoRunValue(const std::wstring& name, const std::wstring& command) = 0;
    virtual bool DeleteAutoRunValue(const std::wstring& name) = 0;
};

}  // namespace platform
