#include "platform/std_file_system.h"

#include "platform/text_encoding.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

#ifdef _WIN32
fs::path NativePath(const std::wstring& path) {
    return fs::path(path);
}
std::wstring WidePath(const fs::path& path) {
    return path.wstring();
}
#else
fs::path NativePath(const std::wstring& path) {
    const std::string utf8 = platform::WideToUtf8(path);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::wstring WidePath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return platform::Utf8ToWide(std::string(utf8.begin(), utf8.end()));
}
#endif

namespace {

// A file opened by the system call itself. Each write goes to the file at once (a download
// writes blocks of 10 KB, so a reader sees its progress); Close reports whether the file
// could be closed cleanly after them.
class SystemFile final : public WritableFile {
  public:
#ifdef _WIN32
    using Handle = HANDLE;
#else
    using Handle = int;
#endif
    explicit SystemFile(Handle handle) : handle_(handle) {}
    ~SystemFile() override {
        Close();
    }
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    bool Write(const std::uint8_t* data, std::uint32_t size) override {
        if (!ok_ || !open_)
            return false;
        ok_ = WriteOut(reinterpret_cast<const char*>(data), size);
        return ok_;
    }
    bool Close() override {
        if (!open_)
            return ok_;
        open_ = false;
#ifdef _WIN32
        ok_ = CloseHandle(handle_) != FALSE && ok_;
#else
        ok_ = close(handle_) == 0 && ok_;
#endif
        return ok_;
    }

  private:
    bool WriteOut(const char* data, std::size_t size) {
        while (size > 0) {
#ifdef _WIN32
            DWORD written = 0;
            if (WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr) == FALSE ||
                written == 0)
                return false;
#else
            const ssize_t written = write(handle_, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
#endif
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    Handle handle_;
    bool open_ = true;
    bool ok_ = true;
};

// Removes the file that has the name (a link itself, never what it points to) and creates a
// new file there, exclusively and without following a link.
std::unique_ptr<WritableFile> CreateNewFile(const fs::path& path) {
#ifdef _WIN32
    DeleteFileW(path.c_str());
    // Shared for reading, as the C library opens files: a reader sees a download come.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<SystemFile>(handle);
#else
    // A file, link, pipe or socket under the name goes; a folder or a device stays, and the
    // exclusive create then fails on it.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return nullptr;
        unlink(path.c_str());
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    return std::make_unique<SystemFile>(fd);
#endif
}

// A link's target, followed through every link of a chain (at most as many as the
// system follows), so a replace writes where the link points and keeps the link.
// Unchanged for a path that is no link; empty for a loop.
fs::path FollowLinks(fs::path path) {
    constexpr int kMaxLinks = 40;
    std::error_code ec;
    for (int i = 0; i < kMaxLinks; ++i) {
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            return path;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return {};
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool ReplaceRegularFile(const fs::path& path, const std::string& bytes) {
    // A unique sibling name per write, so concurrent writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    const fs::path target = FollowLinks(path);
    if (target.empty())
        return false;
    std::error_code ec;
    const fs::file_status before = fs::status(target, ec);
    if (before.type() == fs::file_type::none)  // the name cannot even be looked at
        return false;
    const bool existed = fs::exists(before);
    if (existed && !fs::is_regular_file(before))
        return false;
    // WritePrivateProfileStringW fails on a read-only file; here that is a file its owner
    // may not write (root could, which is why the mode is asked and not the open).
    if (existed && (before.permissions() & fs::perms::owner_write) == fs::perms::none)
        return false;
#ifndef _WIN32
    // Nor is a file this process may not write replaced through the folder's rights (a file
    // of root's in the player's folder): the effective user's own right decides.
    if (existed && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
#endif

    fs::path temp = target;
    temp += ".tmp" + std::to_string(counter.fetch_add(1));
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // The file keeps its mode (the one a player gave it, too): set on the still empty
    // temporary file, so the contents are never readable by more users than before. A new
    // file is the player's alone, where the file system keeps modes at all.
    {
        const fs::perms mode =
            existed ? before.permissions() : fs::perms::owner_read | fs::perms::owner_write;
        fs::permissions(temp, mode, ec);
        if (ec && existed) {
            out.close();
            RemoveQuietly(temp);
            return false;
        }
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        RemoveQuietly(temp);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        RemoveQuietly(temp);
        return false;
    }
    return true;
}

}  // namespace

// Only a regular file is read: a folder, a device or a pipe under the name reads as
// unreadable instead of failing inside the stream (libstdc++ throws from a folder's read)
// or blocking the thread; so does a file above maxBytes, before a byte of it is read.
bool ReadRegularFile(const fs::path& path, std::string& bytes, std::size_t maxBytes) noexcept {
    try {
#ifdef _WIN32
        std::error_code ec;
        if (!fs::is_regular_file(fs::status(path, ec)))
            return false;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size > maxBytes)
            return false;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        std::string content;
        std::array<char, 64 * 1024> block;
        // read() catches what the stream buffer throws and reports it as badbit.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) ||
               in.gcount() > 0) {
            content.append(block.data(), static_cast<std::size_t>(in.gcount()));
            if (content.size() > maxBytes)
                return false;
        }
        if (in.bad())
            return false;
#else
        // Opened without waiting (a pipe's open would wait for a writer), then looked at:
        // what was checked is what is read.
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
            close(fd);
            return false;
        }
        std::string content;
        std::array<char, 64 * 1024> block;
        bool ok = true;
        for (;;) {
            const ssize_t got = read(fd, block.data(), block.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            content.append(block.data(), static_cast<std::size_t>(got));
            if (content.size() > maxBytes) {  // it grew while being read
                ok = false;
                break;
            }
        }
        close(fd);
        if (!ok)
            return false;
#endif
        bytes = std::move(content);
        return true;
    } catch (...) {
        return false;
    }
}

bool StdFileSystem::PathExists(const std::wstring& path) {
    try {
        std::error_code ec;
        return !path.empty() && fs::exists(NativePath(path), ec);
    } catch (...) {
        return false;
    }
}

bool StdFileSystem::MakeDirectory(const std::wstring& path) {
    try {
        std::error_code ec;
        // The client's folders are the player's alone.
        const fs::path folder = NativePath(path);
        if (!fs::create_directory(folder, ec))
            return false;
        fs::permissions(folder, fs::perms::owner_all, ec);
        return true;
    } catch (...) {
        return false;
    }
}

bool StdFileSystem::RemoveFile(const std::wstring& path) {
    try {
        std::error_code ec;
        // DeleteFileW removes files only; std::filesystem would also remove an empty folder.
        if (fs::is_directory(fs::symlink_status(NativePath(path), ec)))
            return false;
        return fs::remove(NativePath(path), ec);
    } catch (...) {
        return false;
    }
}

bool StdFileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes,
                                  std::size_t maxBytes) {
    try {
        return ReadRegularFile(NativePath(path), bytes, maxBytes);
    } catch (...) {
        return false;
    }
}

bool StdFileSystem::ReplaceFileContents(const std::wstring& path, const std::string& bytes) {
    try {
        return ReplaceRegularFile(NativePath(path), bytes);
    } catch (...) {
        return false;
    }
}

std::unique_ptr<WritableFile> StdFileSystem::CreateForWrite(const std::wstring& path) {
    try {
        return CreateNewFile(NativePath(path));
    } catch (...) {
        return nullptr;
    }
}

}  // namespace platform
