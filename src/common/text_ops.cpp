/*
 * Works by plain, case-sensitive substring search and decodes nothing, so percent-encoded text
 * comes back as it stands. Each function handles an empty or missing match before it cuts the
 * text.
 */
#include "common/text_ops.h"

#include <sstream>

namespace common {

std::wstring GetQueryValue(const std::wstring& key, const std::wstring& text) {
    const std::wstring pattern = key + L"=";
    const std::size_t found = text.find(pattern);
    if (found == std::wstring::npos)
        return {};
    const std::size_t start = found + pattern.size();
    const std::size_t end = text.find(L'&', start);
    // For key "uid" in "a=1&uid=7&b=2" the match is at 4, the value starts at 8 and "&" is at 9,
    // which gives "7".
    return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

int ParseInt(const std::wstring& text) {
    std::wistringstream in(text);
    int value = 0;
    // An out-of-range number also fails the read, although the stream then stores the nearest
    // limit in value; returning value here would hand out that limit.
    if (!(in >> value))
        return 0;
    return value;
}

void SplitString(const std::wstring& separator, const std::wstring& text,
                 std::vector<std::wstring>& list) {
    if (separator.empty()) {
        if (!text.empty())
            list.push_back(text);
        return;
    }
    std::size_t position = 0;
    for (std::size_t found = text.find(separator); found != std::wstring::npos;
         found = text.find(separator, position)) {
        list.push_back(text.substr(position, found - position));
        position = found + 1;
    }
    // With "|", the text "a||b|" gives "a", "" and "b"; position then equals the size and nothing
    // is added.
    if (position < text.size())
        list.push_back(text.substr(position));
}

std::wstring RemoveAll(std::wstring text, const std::wstring& piece) {
    if (piece.empty())
        return text;
    // Text joined by a removal is not searched again from before the cut: "aabb" without "ab"
    // stays "ab".
    for (std::size_t found = text.find(piece); found != std::wstring::npos;
         found = text.find(piece, found)) {
        text.erase(found, piece.size());
    }
    return text;
}

}  // namespace common
