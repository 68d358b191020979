#pragma once
// A small Spanish catalogue, compiled with msgfmt, bound as the default domain for a test's scope.

#include "TestTemporaryHome.h"
#include "common/MsgfmtCatalogue.h"
#include "common/VyTranslations.h"

#include <string>

/** Compiles the entries ("msgid \"...\"\nmsgstr \"...\"\n" blocks, UTF-8) and makes them the
    default domain until destroyed. */
class ScopedSpanishCatalogue
{
public:
    explicit ScopedSpanishCatalogue(const std::string& entries)
    {
        const std::string po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + entries;
        const auto bytes = CompileCatalogue(po, "little", folder_.Path() / "es.mo");
        BindDomainToMemory("ZelToolkitTest", bytes.data(), bytes.size());
        TextDomain("ZelToolkitTest");
    }
    ~ScopedSpanishCatalogue()
    {
        ForgetDomain("ZelToolkitTest");
        TextDomain("");
    }
    ScopedSpanishCatalogue(const ScopedSpanishCatalogue&) = delete;
    ScopedSpanishCatalogue& operator=(const ScopedSpanishCatalogue&) = delete;

private:
    TestTemporaryHome folder_;
};
