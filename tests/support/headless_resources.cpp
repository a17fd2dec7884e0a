/*
 * Serves resources from maps filled by the test; an unknown id gives an empty result, not an
 * error.
 */
#include "support/headless_resources.h"

namespace headless {

platform::ResourceBytes HeadlessResources::Bytes(
    const std::map<int, std::vector<std::uint8_t>>& from, int id) {
    auto it = from.find(id);
    if (it == from.end())
        return {};
    // An empty resource still exists: point at a static byte.
    static const std::uint8_t kNothing = 0;
    // data() of an empty vector may be null, which would look like a missing resource.
    return platform::ResourceBytes{it->second.empty() ? &kNothing : it->second.data(),
                                   it->second.size()};
}

std::wstring HeadlessResources::LoadText(int id, std::size_t capacity) {
    auto it = strings.find(id);
    if (it == strings.end() || capacity == 0)
        return std::wstring();
    // One place of capacity is kept for a terminator: capacity 5 gives at most 4 characters.
    return it->second.substr(0, capacity - 1);
}

std::vector<platform::MenuPopup> HeadlessResources::LoadMenuPopups(int id) {
    auto it = menus.find(id);
    return it == menus.end() ? std::vector<platform::MenuPopup>{} : it->second;
}

}  // namespace headless
