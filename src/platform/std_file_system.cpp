#include "platform/std_file_system.h"

#include "common/text_encoding.h"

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
    const std::string utf8 = common::WideToUtf8(path);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::wstring WidePath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return common::Utf8ToWide(std::string(utf8.begin(), utf8.end()));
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

}  // namespace

bool StdFileSystem::PathExists(const std::wstring& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(NativePath(path), ec);
}

bool StdFileSystem::MakeDirectory(const std::wstring& path) {
    std::error_code ec;
    return fs::create_directory(NativePath(path), ec);
}

bool StdFileSystem::RemoveFile(const std::wstring& path) {
    std::error_code ec;
    // DeleteFileW removes files only; std::filesystem would also remove an empty folder.
    if (fs::is_directory(fs::symlink_status(NativePath(path), ec)))
        return false;
    return fs::remove(NativePath(path), ec);
}

bool StdFileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool StdFileSystem::ReplaceFileContents(const std::wstring& path, const std::string& bytes) {
    // A unique sibling name per write, so concurrent writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path target = NativePath(path);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(counter.fetch_add(1));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

std::unique_ptr<WritableFile> StdFileSystem::CreateForWrite(const std::wstring& path) {
    auto file = std::make_unique<StdWritableFile>(NativePath(path));
    if (!file->IsOpen())
        return nullptr;
    return file;
}

}  // namespace platform
