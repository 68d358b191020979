/*
 * Finds a message catalogue for a translation domain by trying locale names in order and loading
 * files on demand. FindCatalogue walks the candidate list, and LoadCatalogue answers from the
 * loaded and missing sets before it looks at the disk. Both sets are keyed by locale alone, so one
 * object must stay with one domain name. Returned pointers refer into the map: later loads leave
 * them valid, but changing the folder or binding a memory catalogue ends their life.
 */
#include "common/VyCatalogueDomain.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::string CutBefore(const std::string& text, char separator)
{
    return text.substr(0, text.find(separator));
}

std::filesystem::path Utf8Path(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace

std::vector<std::string> VyCatalogueDomain::GetLocaleCandidates(const std::string& locale)
{
    std::vector<std::string> candidates;
    const auto add = [&candidates](const std::string& name) {
        if (!name.empty() && std::find(candidates.begin(), candidates.end(), name) == candidates.end())
            candidates.push_back(name);
    };
    // "de_DE.UTF-8@euro" gives itself, "de_DE.UTF-8", "de_DE", "de", "C", "POSIX" and "".
    const std::string withoutModifier = CutBefore(locale, '@');
    const std::string withoutCodeset = CutBefore(withoutModifier, '.');
    add(locale);
    add(withoutModifier);
    add(withoutCodeset);
    add(CutBefore(withoutCodeset, '_'));
    add("C");
    add("POSIX");
    // Bypasses add, which drops empty names; the empty locale makes LoadCatalogue look directly
    // under the folder.
    candidates.emplace_back();
    return candidates;
}

const VyMessageCatalogue* VyCatalogueDomain::FindCatalogue(const std::string& domain,
                                                           const std::vector<std::string>& candidates)
{
    if (const auto bound = catalogues_.find(std::string()); bound != catalogues_.end())
        return &bound->second;
    for (const std::string& locale : candidates) {
        if (const VyMessageCatalogue* catalogue = LoadCatalogue(domain, locale))
            return catalogue;
    }
    return nullptr;
}

void VyCatalogueDomain::SetFolder(const std::string& folder)
{
    folder_ = folder;
    catalogues_.clear();
    missing_.clear();
}

void VyCatalogueDomain::SetMemoryCatalogue(VyMessageCatalogue catalogue)
{
    // Must come first: SetFolder clears the map and would discard the new entry.
    SetFolder(std::string());
    catalogues_.emplace(std::string(), std::move(catalogue));
}

const VyMessageCatalogue* VyCatalogueDomain::LoadCatalogue(const std::string& domain,
                                                           const std::string& locale)
{
    if (folder_.empty())
        return nullptr;
    if (const auto loaded = catalogues_.find(locale); loaded != catalogues_.end())
        return &loaded->second;
    if (missing_.contains(locale))
        return nullptr;

    std::filesystem::path path = Utf8Path(folder_);
    if (!locale.empty())
        path /= Utf8Path(locale);
    path /= "LC_MESSAGES";
    path /= Utf8Path(domain + ".mo");

    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::status(path, error)) || error) {
        missing_.insert(locale);
        return nullptr;
    }
    // ReadFile runs before the insertion, so when it throws nothing is cached and the next call
    // tries the file again.
    auto [slot, inserted] = catalogues_.emplace(locale, VyMessageCatalogue::ReadFile(path));
    return &slot->second;
}
