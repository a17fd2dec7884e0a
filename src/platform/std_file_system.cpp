#include "platform/std_file_system.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

class StdWritableFile final : public WritableFile {
  public:
    explicit StdWritableFile(const fs::path& path)
        : out_(path, std::ios::binary | std::ios::out | std::ios::trunc) {}
    bool IsOpen() const { return out_.is_open(); }
    bool Write(const std::uint8_t* data, std::uint32_t size) override {
        out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return static_cast<bool>(out_);
    }
    void Close() override {
        if (out_.is_open())
            out_.close();
    }

  private:
    std::ofstream out_;
};

}  // namespace

bool StdFileSystem::PathExists(const std::wstring& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::path(path), ec);
}

bool StdFileSystem::MakeDirectory(const std::wstring& path) {
    std::error_code ec;
    return fs::create_directory(fs::path(path), ec);
}

bool StdFileSystem::RemoveFile(const std::wstring& path) {
    std::error_code ec;
    // DeleteFileW removes files only; std::filesystem would also remove an empty folder.
    if (fs::is_directory(fs::symlink_status(fs::path(path), ec)))
        return false;
    return fs::remove(fs::path(path), ec);
}

bool StdFileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes) {
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool StdFileSystem::ReplaceFileContents(const std::wstring& path, const std::string& bytes) {
    // A unique sibling name per write, so concurrent writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path temp = target;
    temp += L".tmp" + std::to_wstring(counter.fetch_add(1));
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
    auto file = std::make_unique<StdWritableFile>(fs::path(path));
    if (!file->IsOpen())
        return nullptr;
    return file;
}

}  // namespace platform
