/*
 * Turns a path into a record key by making it and the data directory canonical, then taking one
 * relative to the other.
 */
#include "learning/BookKey.h"

#include <filesystem>

namespace sumire {

namespace {

std::filesystem::path normal(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    return full.empty() ? std::filesystem::path(path).lexically_normal() : full;
}

} // namespace

std::string BookKey::of(const std::string& dataDirectory, const std::string& path)
{
    // Read from the path as given, since canonicalising may drop the slash that marks a group.
    const bool group = !path.empty() && path.back() == '/';
    const std::filesystem::path root = normal(dataDirectory);
    const std::filesystem::path full = normal(path);
    const std::filesystem::path relative = full.lexically_relative(root);
    std::string key = relative.empty() || *relative.begin() == ".." ? full.string() : relative.string();
    // The data directory itself comes out as "." and gets the empty key, without a slash.
    if (key == ".") {
        key.clear();
    }
    if (group && !key.empty() && key.back() != '/') {
        key += '/';
    }
    return key;
}

} // namespace sumire
