#pragma once
// Texts as keys of the standard containers, hashed by the standard library. On paths that
// look a name or a text up for every value written or printed, this costs several times
// less than a QHash of QString, whose hashing is slow to alternate with the comparisons
// that follow it.

#include <QString>

#include <functional>
#include <string_view>
#include <unordered_map>

namespace rt {

struct TextHash {
    size_t operator()(const QString &text) const noexcept
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t *>(text.constData()), size_t(text.size())));
    }
};

template <typename T>
using TextMap = std::unordered_map<QString, T, TextHash>;

} // namespace rt
