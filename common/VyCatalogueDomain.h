#pragma once
// The catalogues of one translation domain: its folder, the loaded locales and the missing ones.

#include "common/VyMessageCatalogue.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/**
    The state of one translation domain. Catalogues are loaded lazily, once per locale, from
    "<folder>/<locale>/LC_MESSAGES/<domain>.mo"; a locale without a file is remembered as missing
    and never looked for again. A catalogue under the empty locale (bound from memory) serves every
    locale. Not thread-safe: the owner serialises every call.
*/
class VyCatalogueDomain
{
public:
    /** The locale candidates of a locale name: the name, then the name cut before '@', then before
        '.', then before '_', then "C" and "POSIX" (each once, empties skipped), and last "". */
    static std::vector<std::string> GetLocaleCandidates(const std::string& locale);

    /** The catalogue for the first candidate that has one, or null. Raises the catalogue's read
        or parse error when a file exists but cannot be used. */
    const VyMessageCatalogue* FindCatalogue(const std::string& domain,
                                            const std::vector<std::string>& candidates);

    /** Replaces the folder (UTF-8; empty for none) and forgets every catalogue and missing locale. */
    void SetFolder(const std::string& folder);
    const std::string& GetFolder() const { return folder_; }

    /** Forgets the folder and every catalogue; from now on every locale uses this catalogue. */
    void SetMemoryCatalogue(VyMessageCatalogue catalogue);

private:
    /** The catalogue of one locale, loading it when needed; null when there is none. */
    const VyMessageCatalogue* LoadCatalogue(const std::string& domain, const std::string& locale);

    std::unordered_map<std::string, VyMessageCatalogue> catalogues_;
    std::unordered_set<std::string> missing_;
    std::string folder_;
};
