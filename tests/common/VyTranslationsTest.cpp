/*
 * Checks how translated texts are looked up: which locale names are tried, when a catalogue is
 * loaded or forgotten, and what is returned when nothing matches. Tests compile a sample catalogue
 * into a temporary folder, bind a domain to that folder or to bytes in memory, and then translate
 * through it. Bindings and the default domain are global state, so the fixture resets them after
 * each test. Within a test the order of calls matters too, because a failed lookup is remembered.
 */
#include "common/VyCatalogueDomain.h"
#include "common/VyTranslations.h"

#include "MsgfmtCatalogue.h"
#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A resources folder for the "ZelClient" domain; every test leaves the process-wide state clean.
class Translations : public ::testing::Test
{
protected:
    // Runs after failed tests as well. A new domain name used in a test has to be added to this
    // list, or its binding leaks into the next test.
    void TearDown() override
    {
        for (const char* domain : {"ZelClient", "xsd", "other"})
            ForgetDomain(domain);
        // An empty name brings back the default domain "messages"; a null pointer would only query
        // it.
        TextDomain("");
    }

    // The path that a lookup tries for the candidate "es": folder, locale, LC_MESSAGES, then the
    // domain name with ".mo".
    std::filesystem::path SpanishCatalogue() const
    {
        return folder_.Path() / "es" / "LC_MESSAGES" / "ZelClient.mo";
    }

    std::string Folder() const { return folder_.Path().string(); }

    ScopedTempFolder folder_;
};

TEST_F(Translations, LocaleCandidatesDropModifierCodesetAndTerritory)
{
    using Candidates = std::vector<std::string>;
    // Each step cuts the name at its last part: "@euro", then ".UTF-8", then "_MX". The fixed tail
    // follows, and a locale that is already "C" is not listed twice.
    EXPECT_EQ(VyCatalogueDomain::GetLocaleCandidates("es_MX.UTF-8@euro"),
              (Candidates{"es_MX.UTF-8@euro", "es_MX.UTF-8", "es_MX", "es", "C", "POSIX", ""}));
    EXPECT_EQ(VyCatalogueDomain::GetLocaleCandidates("es"), (Candidates{"es", "C", "POSIX", ""}));
    EXPECT_EQ(VyCatalogueDomain::GetLocaleCandidates("C"), (Candidates{"C", "POSIX", ""}));
    EXPECT_EQ(VyCatalogueDomain::GetLocaleCandidates(""), (Candidates{"C", "POSIX", ""}));
}

TEST_F(Translations, FullLocaleFindsTheLanguagesCatalogue)
{
    CompileCatalogue(SampleCatalogueSource(), "little", SpanishCatalogue());
    // Only the "es" catalogue exists, so the three longer candidates must miss before the lookup
    // succeeds.
    SetupTranslations(Folder().c_str(), "ZelClient", "es_MX.UTF-8@euro");
    EXPECT_STREQ(TextDomain(nullptr), "ZelClient");
    EXPECT_EQ(Translate(L"Open"), L"Abrir");
    EXPECT_EQ(Translate(L"Gr\u00F6\u00DFe"), L"Tama\u00F1o \u20AC");
    EXPECT_EQ(Translate(L"Not translated \u00E9"), L"Not translated \u00E9");
    EXPECT_EQ(Translate(nullptr), L"");
    EXPECT_EQ(TranslateUtf8("Open"), "Abrir");
    EXPECT_EQ(TranslateUtf8(nullptr), "");
    // The context is part of the key: "Open" under "element" is a different entry from plain
    // "Open". A null domain and null context, as in the next check, mean the default domain and
    // the plain entry.
    EXPECT_EQ(TranslateInDomain("ZelClient", L"element", L"Open"), L"Abierto");
    EXPECT_EQ(TranslateInDomain(nullptr, nullptr, L"Open"), L"Abrir");
    const char* id = "Unknown";
    EXPECT_EQ(GetText(id), id) << "an untranslated id comes back as the same pointer";
    EXPECT_EQ(GetText(nullptr), nullptr);
}

TEST_F(Translations, MissingLocaleIsRememberedUntilTheFolderChanges)
{
    SetupTranslations(Folder().c_str(), "ZelClient", "es_ES.UTF-8");
    // This lookup must happen before the catalogue is written, since it is what records the miss.
    EXPECT_EQ(Translate(L"Open"), L"Open");

    CompileCatalogue(SampleCatalogueSource(), "little", SpanishCatalogue());
    EXPECT_EQ(Translate(L"Open"), L"Open") << "a file created later is not seen";
    EXPECT_STREQ(BindTextDomain("ZelClient", Folder().c_str()), Folder().c_str());
    EXPECT_EQ(Translate(L"Open"), L"Open") << "binding the same folder changes nothing";

    ScopedTempFolder other;
    // Moving to another folder and back is what clears the remembered miss, because rebinding to
    // the same path has no effect.
    EXPECT_STREQ(BindTextDomain("ZelClient", other.Path().c_str()), other.Path().c_str());
    EXPECT_STREQ(BindTextDomain("ZelClient", Folder().c_str()), Folder().c_str());
    EXPECT_EQ(Translate(L"Open"), L"Abrir") << "another folder forgets what was missing";

    EXPECT_STREQ(BindTextDomain("ZelClient", ""), "");
    // A null folder only asks for the current one, and an empty folder is reported as ".".
    EXPECT_STREQ(BindTextDomain("ZelClient", nullptr), ".");
    EXPECT_EQ(Translate(L"Open"), L"Open") << "an empty folder drops the catalogues";
}

TEST_F(Translations, MemoryDomainIgnoresTheLocaleUntilForgotten)
{
    const auto bytes = CompileCatalogue(SampleCatalogueSource(), "big", folder_.Path() / "xsd.mo");
    EXPECT_STREQ(BindTextDomain("xsd", Folder().c_str()), Folder().c_str());
    BindDomainToMemory("xsd", bytes.data(), bytes.size());
    EXPECT_STREQ(BindTextDomain("xsd", nullptr), ".") << "binding from memory clears the folder";
    // None of these locales has a catalogue in the folder, so a hit can come only from the bytes
    // bound in memory.
    for (const char* locale : {"fr_FR", "C", ""}) {
        SCOPED_TRACE(locale);
        SetupTranslations(Folder().c_str(), "ZelClient", locale);
        EXPECT_EQ(TranslateInDomain("xsd", L"element", L"Open"), L"Abierto");
    }
    // Afterwards the same lookup returns its own id. The null call checks that forgetting no
    // domain is harmless.
    ForgetDomain("xsd");
    ForgetDomain(nullptr);
    EXPECT_EQ(TranslateInDomain("xsd", L"element", L"Open"), L"Open");
}

TEST_F(Translations, DefaultDomainAndBindingRules)
{
    EXPECT_STREQ(TextDomain(""), "messages");
    EXPECT_STREQ(TextDomain("other"), "other");
    EXPECT_STREQ(TextDomain(nullptr), "other");

    // A null folder is a query, so asking again after a folder was set must return that folder and
    // not reset it.
    EXPECT_STREQ(BindTextDomain("other", nullptr), ".") << "a new domain has no folder";
    EXPECT_STREQ(BindTextDomain("other", "/some/folder"), "/some/folder");
    EXPECT_STREQ(BindTextDomain("other", nullptr), "/some/folder");

    const unsigned char bytes[24] = {};
    // Both binding functions must refuse a null and an empty name. The message is compared so that
    // a complaint about the catalogue bytes cannot pass for the name check.
    for (const char* domain : {static_cast<const char*>(nullptr), ""}) {
        try {
            BindTextDomain(domain, "/x");
            ADD_FAILURE() << "no error raised";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Domain name must not be empty");
        }
        try {
            BindDomainToMemory(domain, bytes, sizeof bytes);
            ADD_FAILURE() << "no error raised";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Domain name must not be empty");
        }
    }
}

} // namespace
