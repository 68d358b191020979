/*
 * Keeps a process-wide table of translation domains and looks message ids up in it. A lookup picks
 * the named or default domain, asks it for a catalogue matching the stored locale, builds the key
 * from context and id, and falls back to the id at every step that finds nothing.
 * SetupTranslations prepares all this in a fixed order. The wide-text functions convert to UTF-8,
 * take a copy of the result under the lock and convert that back.
 */
#include "common/VyTranslations.h"

#include "common/VyCatalogueDomain.h"
#include "common/VyTextUtils.h"

#include <cwchar>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr char kContextSeparator = '\x04';
constexpr const char* kDefaultDomain = "messages";

// The process-wide state of every domain.
struct TranslationState
{
    // Not recursive: code that already holds it must use the functions ending in Locked.
    // SetupTranslations does not hold it across its steps, because the functions it calls lock it
    // themselves.
    std::mutex mutex;
    std::string defaultDomain = kDefaultDomain;
    std::string locale = "C";
    std::unordered_map<std::string, VyCatalogueDomain> domains;
};

TranslationState& State()
{
    static TranslationState state;
    return state;
}

bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

void RequireDomainName(const char* domain)
{
    if (IsEmpty(domain))
        throw std::invalid_argument("Domain name must not be empty");
}

// The catalogue of a domain (null or "" for the default); null when there is none. Lock held.
const VyMessageCatalogue* FindCatalogueLocked(TranslationState& state, const char* domain)
{
    const std::string name = IsEmpty(domain) ? state.defaultDomain : std::string(domain);
    // Uses find rather than the index operator, so asking for an unknown domain does not create
    // it.
    const auto found = state.domains.find(name);
    if (found == state.domains.end())
        return nullptr;
    return found->second.FindCatalogue(name, VyCatalogueDomain::GetLocaleCandidates(state.locale));
}

// The translation of the id, or the id itself. Lock held.
const char* LookUpLocked(TranslationState& state, const char* domain, const char* context,
                         const char* messageId)
{
    const VyMessageCatalogue* catalogue = FindCatalogueLocked(state, domain);
    if (catalogue == nullptr)
        return messageId;
    std::string key;
    // With context "menu" and id "Open" the key is "menu", the byte 0x04, then "Open"; without a
    // context it is the id alone.
    if (!IsEmpty(context))
        key.append(context).push_back(kContextSeparator);
    key.append(messageId);
    const char* translation = catalogue->Find(key);
    // The fallback is the caller's own pointer, so it lives only as long as the caller's string.
    return translation == nullptr ? messageId : translation;
}

// A copy of the translation, taken under the lock so that a concurrent rebinding cannot free it.
std::string CopyTranslation(const char* domain, const char* context, const char* messageId)
{
    TranslationState& state = State();
    std::lock_guard lock(state.mutex);
    // The conversion to std::string happens before the lock is released, because the guard is
    // destroyed after the return value is built.
    return LookUpLocked(state, domain, context, messageId);
}

} // namespace

void SetupTranslations(const char* folder, const char* domain, const char* locale)
{
    State().locale = locale == nullptr ? std::string() : std::string(locale);
    // Forgetting comes before binding because BindTextDomain leaves a domain with an unchanged
    // folder alone, and catalogues loaded for the previous locale would stay. A null domain passes
    // here and raises in the next call, when the locale has already been replaced.
    ForgetDomain(domain);
    BindTextDomain(domain, folder);
    TextDomain(domain);
}

const char* BindTextDomain(const char* domain, const char* folder)
{
    RequireDomainName(domain);
    TranslationState& state = State();
    std::lock_guard lock(state.mutex);
    // Creates the entry if it is new, even when the caller only asks for the folder.
    VyCatalogueDomain& entry = state.domains[domain];
    if (folder == nullptr)
        return entry.GetFolder().empty() ? "." : entry.GetFolder().c_str();
    if (*folder == '\0') {
        entry.SetFolder(std::string());
        return "";
    }
    if (entry.GetFolder() != folder)
        entry.SetFolder(folder);
    return entry.GetFolder().c_str();
}

void BindDomainToMemory(const char* domain, const void* bytes, std::size_t size)
{
    RequireDomainName(domain);
    // Parsing runs before the lock is taken: a damaged catalogue throws with the domain unchanged,
    // and lookups in other threads do not wait for it.
    VyMessageCatalogue catalogue = VyMessageCatalogue::Parse(bytes, size);
    TranslationState& state = State();
    std::lock_guard lock(state.mutex);
    state.domains[domain].SetMemoryCatalogue(std::move(catalogue));
}

void ForgetDomain(const char* domain)
{
    if (domain == nullptr)
        return;
    TranslationState& state = State();
    std::lock_guard lock(state.mutex);
    state.domains.erase(domain);
}

const char* TextDomain(const char* domain)
{
    TranslationState& state = State();
    std::lock_guard lock(state.mutex);
    if (domain != nullptr)
        state.defaultDomain = *domain == '\0' ? kDefaultDomain : domain;
    // Points into the shared string, so the result holds only until a later call changes the
    // default domain.
    return state.defaultDomain.c_str();
}

const char* GetText(const char* messageId)
{
    return GetTextInDomain(nullptr, nullptr, messageId);
}

const char* GetTextInDomain(const char* domain, const char* context, const char* messageId)
{
    if (messageId == nullptr)
        return nullptr;
    TranslationState& state = State();
    std::lock_guard lock(state.mutex);
    return LookUpLocked(state, domain, context, messageId);
}

std::string TranslateUtf8(const char* messageId)
{
    if (messageId == nullptr)
        return std::string();
    return CopyTranslation(nullptr, nullptr, messageId);
}

std::wstring Translate(const wchar_t* messageId)
{
    if (messageId == nullptr)
        return std::wstring();
    // Must be a named variable: a missing translation comes back as a pointer into this string,
    // which has to live until the copy is made.
    const std::string id = Utf16ToUtf8(messageId, std::wcslen(messageId));
    return Utf8ToUtf16(CopyTranslation(nullptr, nullptr, id.c_str()));
}

std::wstring TranslateInDomain(const char* domain, const wchar_t* context, const wchar_t* messageId)
{
    // A null id becomes the empty id and is still looked up, whereas Translate returns at once for
    // null.
    const auto toUtf8 = [](const wchar_t* text) {
        return text == nullptr ? std::string() : Utf16ToUtf8(text, std::wcslen(text));
    };
    const std::string utf8Context = toUtf8(context);
    const std::string id = toUtf8(messageId);
    return Utf8ToUtf16(CopyTranslation(domain, utf8Context.c_str(), id.c_str()));
}
