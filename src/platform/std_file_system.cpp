#include "platform/std_file_system.h"

#include "platform/text_encoding.h"

#include <array>
#include <atomic>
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

class StdWritableFile final : public WritableFile {
  public:
    explicit StdWritableFile(const fs::path& path) : buffer_(kBufferBytes) {
        // A large buffer, so a download written in small blocks reaches the disk in few
        // system calls; Close reports whether the buffered rest could be written.
        out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        out_.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    }
    bool IsOpen() const { return out_.is_open(); }
    bool Write(const std::uint8_t* data, std::uint32_t size) override {
        out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return static_cast<bool>(out_);
    }
    bool Close() override {
        if (!out_.is_open())
            return static_cast<bool>(out_);
        out_.close();
        return static_cast<bool>(out_);
    }

  private:
    static constexpr std::size_t kBufferBytes = 256 * 1024;
    std::vector<char> buffer_;
    std::ofstream out_;
};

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

    fs::path temp = target;
    temp += ".tmp" + std::to_string(counter.fetch_add(1));
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // The file keeps its mode: set on the still empty temporary file, so the contents are
    // never readable by more users than before.
    if (existed) {
        fs::permissions(temp, before.permissions(), ec);
        if (ec) {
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
// or blocking the thread.
bool ReadRegularFile(const fs::path& path, std::string& bytes) noexcept {
    try {
        std::error_code ec;
        if (!fs::is_regular_file(fs::status(path, ec)))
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
        }
        if (in.bad())
            return false;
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
        return fs::create_directory(NativePath(path), ec);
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

bool StdFileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes) {
    try {
        return ReadRegularFile(NativePath(path), bytes);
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
        auto file = std::make_unique<StdWritableFile>(NativePath(path));
        if (!file->IsOpen())
            return nullptr;
        return file;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace platform
