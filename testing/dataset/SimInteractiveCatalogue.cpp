/*
 * Turns a JSON data set into in-memory lists and answers lookups of users and articles in them.
 * Load parses the text, then CatalogueEach walks one array after another and hands each element to
 * a reader built on the typed getters. The first bad element throws a CatalogueFault, which Load
 * turns into the error text and a false result. Numbers that refer to other elements, such as an
 * article's section, are not checked against the lists. The lookups return pointers into the
 * lists, valid only while those lists stay unchanged.
 */
#include "testing/dataset/SimInteractiveCatalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "common/VyTextUtils.h"

namespace {

using CatalogueJson = nlohmann::json;

// Generated articles cycle through stages 1 to 4 by this count, whatever the data set's own
// "stages" array holds.
constexpr int kCatalogueStageCount = 4;

// Joins the place and what was expected there into one message, such as "images[3].width: a whole
// number from 1 to 2000", which Load passes on as its error text.
class CatalogueFault : public std::runtime_error
{
public:
    CatalogueFault(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// A member set to null counts as missing, so the getters give their fallback for both. The pointer
// refers into `object` and lives no longer than it does.
const CatalogueJson* CatalogueMember(const CatalogueJson& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const CatalogueJson& CatalogueArray(const CatalogueJson& object, const char* name)
{
    // Static, because the function returns a reference and a missing array still needs an object
    // that outlives the call.
    static const CatalogueJson empty = CatalogueJson::array();
    const CatalogueJson* member = CatalogueMember(object, name);
    if (member == nullptr)
        return empty;
    if (!member->is_array())
        throw CatalogueFault(name, "an array");
    return *member;
}

// The range applies to a value that is present, not to the fallback: a query without "kind" gets 0
// although 1 to 18 is demanded of a given one.
int CatalogueInt(const CatalogueJson& object, const char* name, const std::string& where, int fallback, int low = 0,
                 int high = INT32_MAX)
{
    const CatalogueJson* member = CatalogueMember(object, name);
    if (member == nullptr)
        return fallback;
    // A number written with a decimal point is refused even when it is whole, as 3.0 is parsed as
    // a floating-point value.
    if (!member->is_number_integer())
        throw CatalogueFault(where + "." + name, "a whole number");
    // Read as 64 bits so that a number too large for int is caught by the range check instead of
    // being cut down by the cast.
    const std::int64_t value = member->get<std::int64_t>();
    if (value < low || value > high)
        throw CatalogueFault(where + "." + name, "a whole number from " + std::to_string(low) + " to " +
                                                     std::to_string(high));
    return static_cast<int>(value);
}

// Ids are mandatory and start at 1, which leaves 0 free to mean "none" in the members that refer
// to an id. The fallback passed below is never used, since a missing id has thrown by then.
int CatalogueId(const CatalogueJson& object, const std::string& where)
{
    if (CatalogueMember(object, "id") == nullptr)
        throw CatalogueFault(where + ".id", "missing");
    return CatalogueInt(object, "id", where, 0, 1);
}

std::string CatalogueText(const CatalogueJson& object, const char* name, const std::string& where, const std::string& fallback = {})
{
    const CatalogueJson* member = CatalogueMember(object, name);
    if (member == nullptr)
        return fallback;
    if (!member->is_string())
        throw CatalogueFault(where + "." + name, "a text");
    return member->get<std::string>();
}

std::wstring CatalogueWide(const CatalogueJson& object, const char* name, const std::string& where)
{
    return Utf8ToUtf16(CatalogueText(object, name, where));
}

bool CatalogueBool(const CatalogueJson& object, const char* name, const std::string& where, bool fallback)
{
    const CatalogueJson* member = CatalogueMember(object, name);
    if (member == nullptr)
        return fallback;
    // Only JSON's own true and false pass; 0, 1 and "true" are refused.
    if (!member->is_boolean())
        throw CatalogueFault(where + "." + name, "true or false");
    return member->get<bool>();
}

// Runs `read` on each element of the array member `name`, which must be objects.
template <typename Read>
void CatalogueEach(const CatalogueJson& root, const char* name, Read read)
{
    const CatalogueJson& list = CatalogueArray(root, name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Names the element by its index from 0, so the third user is "users[2]" in an error text.
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object())
            throw CatalogueFault(where, "an object");
        read(list[i], where);
    }
}

std::string CatalogueHex(const unsigned char* bytes, std::size_t length)
{
    std::string hex;
    // Two digits and the terminating null. The zero padding keeps the text at exactly twice the
    // byte count: byte 10 becomes "0a", and a 32-byte digest 64 characters.
    char pair[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace

// Gives 16 random bytes as 32 hex digits. A short read counts as a failure and throws, which
// inside Load ends up as its error text.
std::string SimInteractiveCatalogue::NewSalt()
{
    std::array<unsigned char, 16> bytes{};
    std::FILE* random = std::fopen("/dev/urandom", "rb");
    const bool read = random != nullptr && std::fread(bytes.data(), 1, bytes.size(), random) == bytes.size();
    if (random != nullptr)
        std::fclose(random);
    if (!read)
        throw std::runtime_error("no random bytes for a password salt");
    return CatalogueHex(bytes.data(), bytes.size());
}

std::string SimInteractiveCatalogue::PasswordHash(const std::string& salt, const std::string& password)
{
    // The salt is hashed as the text it is, not decoded from hex, so a salt given in a data set
    // must be the same characters that preceded the password when its hash was made.
    const std::string input = salt + password;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        return {};
    return CatalogueHex(digest.data(), length);
}

bool SimInteractiveCatalogue::Load(const std::string& json)
{
    errorText_.clear();
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check handles together with valid JSON that is not an object.
    const CatalogueJson root = CatalogueJson::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errorText_ = "data set: not a JSON object";
        return false;
    }
    try {
        // Builds the reader shared by the lists that hold an id, a name and at most one parent.
        // The returned lambda keeps a reference to the member list itself, so it stays valid after
        // `named` has returned; without a parent member name the parent is 0.
        const auto named = [](std::vector<Named>& into, const char* parent) {
            return [&into, parent](const CatalogueJson& item, const std::string& where) {
                into.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                                parent != nullptr ? CatalogueInt(item, parent, where, 0) : 0});
            };
        };
        CatalogueEach(root, "publications", named(publications, nullptr));
        CatalogueEach(root, "editions", named(editions, "publication"));
        CatalogueEach(root, "sections", named(sections, "edition"));
        CatalogueEach(root, "stages", named(stages, nullptr));
        CatalogueEach(root, "documents", [this](const CatalogueJson& item, const std::string& where) {
            documents.push_back({CatalogueId(item, where), CatalogueInt(item, "section", where, 0),
                                 CatalogueInt(item, "stage", where, 0)});
        });
        CatalogueEach(root, "articles", [this](const CatalogueJson& item, const std::string& where) {
            articles.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                                CatalogueInt(item, "type", where, 0), CatalogueInt(item, "stage", where, 0),
                                CatalogueInt(item, "section", where, 0), CatalogueInt(item, "document", where, 0),
                                CatalogueInt(item, "page", where, 0), false});
        });
        // Snippets go into the same list as articles, marked by the final true and with stage,
        // section, document and page all 0. They follow the listed articles, which matters to
        // FindArticle when an id occurs twice.
        CatalogueEach(root, "snippets", [this](const CatalogueJson& item, const std::string& where) {
            articles.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                                CatalogueInt(item, "type", where, 0), 0, 0, 0, 0, true});
        });
        CatalogueEach(root, "images", [this](const CatalogueJson& item, const std::string& where) {
            images.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                              CatalogueInt(item, "width", where, 160, 1, 2000),
                              CatalogueInt(item, "height", where, 120, 1, 2000),
                              CatalogueText(item, "colour", where, "grey"), CatalogueInt(item, "stage", where, 0)});
        });
        CatalogueEach(root, "libraries", [this](const CatalogueJson& item, const std::string& where) {
            libraries.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                                 CatalogueInt(item, "version", where, 1)});
        });
        CatalogueEach(root, "users", [this](const CatalogueJson& item, const std::string& where) {
            User user;
            user.id = CatalogueId(item, where);
            user.login = CatalogueText(item, "login", where);
            // A missing login reads as an empty text, so this one check refuses both cases.
            if (user.login.empty())
                throw CatalogueFault(where + ".login", "a login name");
            user.name = CatalogueWide(item, "name", where);
            user.mayCheckOut = CatalogueBool(item, "mayCheckOut", where, false);
            // A plain password wins over a given salt and hash. It is hashed with a fresh salt on
            // each load and not kept, so the stored hash differs from one load to the next.
            if (CatalogueMember(item, "password") != nullptr) {
                user.salt = NewSalt();
                user.passwordSha256 = PasswordHash(user.salt, CatalogueText(item, "password", where));
            } else {
                user.salt = CatalogueText(item, "salt", where);
                user.passwordSha256 = CatalogueText(item, "passwordSha256", where);
                // Only the length is checked here. The digits must be lower case to match, because
                // CheckPassword compares them with the text CatalogueHex writes.
                if (user.passwordSha256.size() != 64)
                    throw CatalogueFault(where + ".passwordSha256", "64 hex digits (or give \"password\")");
            }
            users.push_back(std::move(user));
        });
        CatalogueEach(root, "queries", [this](const CatalogueJson& item, const std::string& where) {
            queries.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                               CatalogueInt(item, "kind", where, 0, 1, 18), CatalogueInt(item, "stage", where, 0),
                               CatalogueBool(item, "snippets", where, false), CatalogueBool(item, "onPages", where, false)});
        });
        CatalogueEach(root, "filters", [this](const CatalogueJson& item, const std::string& where) {
            filters.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                               CatalogueInt(item, "user", where, 0), CatalogueInt(item, "kind", where, 0),
                               CatalogueWide(item, "text", where)});
        });
        CatalogueEach(root, "presets", [this](const CatalogueJson& item, const std::string& where) {
            presets.push_back({CatalogueId(item, where), CatalogueWide(item, "name", where),
                               CatalogueInt(item, "version", where, 1, 1), CatalogueWide(item, "description", where)});
        });
        // These entries have no id of their own; each ties a page number to a preset number.
        CatalogueEach(root, "pagePresets", [this](const CatalogueJson& item, const std::string& where) {
            pagePresets.push_back({CatalogueInt(item, "page", where, 0, 1), CatalogueInt(item, "preset", where, 0, 1)});
        });
        // Read last within the try block, so a fault anywhere in the data set returns before any
        // article is generated.
        generatedItems = CatalogueInt(root, "generatedItems", "data set", 0, 0, kMaxGeneratedItems);
    } catch (const std::exception& error) {
        // Also catches what NewSalt throws. Elements read before the fault stay in their lists.
        errorText_ = error.what();
        return false;
    }

    // The generated articles: spread over the sections and stages, none placed.
    articles.reserve(articles.size() + static_cast<std::size_t>(generatedItems));
    // With three sections, i = 4 gives "Nota generada 00005", id kFirstGeneratedId + 4, stage 1 +
    // 4 % 4 = 1 and the second section (4 % 3 = 1).
    for (int i = 0; i < generatedItems; ++i) {
        wchar_t name[32];
        std::swprintf(name, 32, L"Nota generada %05d", i + 1);
        // The empty case must come first, as the modulo would otherwise divide by zero; the
        // articles then get section 0.
        const int section = sections.empty() ? 0 : sections[static_cast<std::size_t>(i) % sections.size()].id;
        articles.push_back({kFirstGeneratedId + i, name, 101, 1 + i % kCatalogueStageCount, section, 0, 0, false});
    }
    return true;
}

const SimInteractiveCatalogue::User* SimInteractiveCatalogue::CheckPassword(const std::string& login,
                                                                            const std::string& password) const
{
    // A wrong password does not end the search, so of several users sharing a login the first
    // whose hash matches is returned. An unknown login and a wrong password both give null.
    for (const User& user : users)
        if (user.login == login && PasswordHash(user.salt, password) == user.passwordSha256)
            return &user;
    return nullptr;
}

const SimInteractiveCatalogue::User* SimInteractiveCatalogue::FindUser(int userId) const
{
    for (const User& user : users)
        if (user.id == userId)
            return &user;
    return nullptr;
}

// Finds snippets and generated articles too, as they share the list. Load does not refuse
// duplicate ids; the first match wins, in the order listed articles, snippets, generated ones.
const SimInteractiveCatalogue::Article* SimInteractiveCatalogue::FindArticle(int id) const
{
    for (const Article& article : articles)
        if (article.id == id)
            return &article;
    return nullptr;
}
