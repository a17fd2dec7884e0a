#include "platform/ini_profile_store.h"

#include <string_view>

#include "platform/ini_document.h"

namespace platform {
namespace {

std::wstring_view AsCString(const std::wstring& text) {
    return std::wstring_view(text).substr(0, text.find(L'\0'));
}

class IniSnapshot final : public platform::ProfileSnapshot {
  public:
    explicit IniSnapshot(const std::string& bytes) : doc_(IniDocument::Parse(bytes)) {}
    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, std::size_t capacity) override {
        return doc_.ReadString(AsCString(section), AsCString(key), AsCString(defaultValue),
                               capacity);
    }
    int ReadInt(const std::wstring& section, const std::wstring& key, int defaultValue) override {
        return doc_.ReadInt(AsCString(section), AsCString(key), defaultValue);
    }

  private:
    IniDocument doc_;
};

}  // namespace

std::string IniProfileStore::Load(const std::wstring& file) {
    std::string bytes;
    const std::wstring path(AsCString(file));
    std::lock_guard<std::mutex> lock(mutex_);
    if (path.empty() || !files_.ReadWholeFile(path, bytes, platform::kMaxProfileBytes))
        bytes.clear();
    return bytes;
}

std::wstring IniProfileStore::ReadString(const std::wstring& file, const std::wstring& section,
                                         const std::wstring& key, const std::wstring& defaultValue,
                                         std::size_t capacity) {
    return IniDocument::Parse(Load(file))
        .ReadString(AsCString(section), AsCString(key), AsCString(defaultValue), capacity);
}

int IniProfileStore::ReadInt(const std::wstring& file, const std::wstring& section,
                             const std::wstring& key, int defaultValue) {
    return IniDocument::Parse(Load(file)).ReadInt(AsCString(section), AsCString(key), defaultValue);
}

bool IniProfileStore::WriteString(const std::wstring& file, const std::wstring& section,
                                  const std::wstring& key, const std::wstring& value) {
    const std::wstring path(AsCString(file));
    if (path.empty())
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    std::string before;
    const bool existed = files_.PathExists(path);
    if (existed && !files_.ReadWholeFile(path, before, platform::kMaxProfileBytes))
        return false;
    IniDocument doc = IniDocument::Parse(before);
    if (!doc.WriteString(AsCString(section), AsCString(key), AsCString(value)))
        return false;
    const std::string after = doc.Serialize();
    if (existed && after == before)
        return true;
    return files_.ReplaceFileContents(path, after);
}

std::unique_ptr<platform::ProfileSnapshot> IniProfileStore::Snapshot(const std::wstring& file) {
    return std::make_unique<IniSnapshot>(Load(file));
}

}  // namespace platform
