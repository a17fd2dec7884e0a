#include "platform/gtk/linux_private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace gtkbackend {
namespace {

// Makes path (mode 0700) unless it is there, and answers whether it is then this user's
// own private folder. One of this user's that others may enter is closed first.
bool MakePrivateFolder(const std::string& path, uid_t uid) {
    mkdir(path.c_str(), 0700);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return false;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    return IsPrivateFolder(path, uid);
}

std::string SharedTempBase() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

}  // namespace

bool IsPrivateFolder(const std::string& path, unsigned uid) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 077) == 0;
}

std::string PrivateTempFolder() {
    const uid_t uid = geteuid();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime, uid)) {
        const std::string folder = std::string(runtime) + "/quentessal";
        if (MakePrivateFolder(folder, uid))
            return folder;
    }
    const std::string fixed = SharedTempBase() + "/quentessal-" + std::to_string(uid);
    if (MakePrivateFolder(fixed, uid))
        return fixed;
    // Another user made the fixed name first (or a link stands there): a folder of this
    // process's own, whose random name no one can take beforehand.
    std::string pattern = fixed + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return {};
    return std::string(name.data());
}

}  // namespace gtkbackend
