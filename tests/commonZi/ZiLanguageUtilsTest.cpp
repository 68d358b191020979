/*
 * Checks the look-ups that return a document's language by id or by name and copy it from the
 * application's list if the document lacks it. The helper class supplies a host with a document
 * and counts the add commands in the journal, which tells a copied language from one that was
 * found. The last test replaces the document's list with a scripted one, whose entries live in a
 * global vector, to force the search by name into its scan over the entries.
 */
#include "commonZi/ZiLanguageUtils.h"

#include "host/base/PMString.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

class LanguageDocument {
public:
    // The look-ups accept an object of the document and find the language list from there; a
    // spread serves as an example that is not the list's owner.
    hs::InterfacePtr<hs::IHierarchy> AnyObject() const
    {
        return hs::InterfacePtr<hs::IHierarchy>(hs::UIDRef(builder_.GetDataBase(), builder_.GetSpreads().front()),
                                                hs::IID_IHIERARCHY);
    }
    hs::InterfacePtr<hs::ILanguageList> DocumentList() const
    {
        return hs::InterfacePtr<hs::ILanguageList>(builder_.GetDocument(), hs::IID_ILANGUAGELIST);
    }
    std::string NameOf(hs::UID language) const
    {
        hs::InterfacePtr<hs::ILanguage> found(hs::UIDRef(builder_.GetDataBase(), language), hs::IID_ILANGUAGE);
        return found ? found->GetName().GetUTF8String() : "(none)";
    }
    std::size_t AddLanguageCommands() const
    {
        std::size_t count = 0;
        // rfind with position 0 tests for a prefix. Only "begin" entries count, so a command that
        // is also logged at its end is not counted twice, and the trailing space keeps longer ids
        // from matching.
        for (const std::string& text : host_.GetJournal().Texts("command"))
            count += text.rfind("begin 0x2D08 ", 0) == 0 ? 1 : 0;
        return count;
    }
    hs::TestHost& Host() { return host_; }

private:
    mutable hs::TestHost host_;
    hs::DocBuilder builder_;
};

TEST(ZiLanguageUtilsTest, ById)
{
    LanguageDocument doc;
    // The new document does not have this id yet, so the first call copies the language with one
    // command and returns the UID of the copy.
    const hs::UID copied = GetOrAddDocLanguageById(doc.AnyObject().get(), 0x000C);
    ASSERT_NE(copied, hs::kInvalidUID);
    EXPECT_EQ(doc.NameOf(copied), "French");
    EXPECT_EQ(doc.AddLanguageCommands(), 1u) << "copied from the application's list";
    EXPECT_EQ(doc.DocumentList()->FindByID(0x000C), copied);

    // The repeated call must return the same UID and leave the count at 1, or each use would add
    // another copy.
    EXPECT_EQ(GetOrAddDocLanguageById(doc.AnyObject().get(), 0x000C), copied);
    EXPECT_EQ(doc.AddLanguageCommands(), 1u) << "found in the document: no command";

    EXPECT_EQ(GetOrAddDocLanguageById(doc.AnyObject().get(), 0x7777), hs::kInvalidUID);
    EXPECT_EQ(doc.AddLanguageCommands(), 1u) << "unknown id";
    // The copy is the only entry, so the document's list was empty at first and the unknown id
    // added nothing.
    EXPECT_EQ(doc.DocumentList()->GetLanguageCount(), 1);
}

TEST(ZiLanguageUtilsTest, ByName)
{
    LanguageDocument doc;
    const hs::UID copied = GetOrAddDocLanguageByName(doc.AnyObject().get(), L"English: UK");
    ASSERT_NE(copied, hs::kInvalidUID);
    EXPECT_EQ(doc.NameOf(copied), "English: UK");
    EXPECT_EQ(doc.AddLanguageCommands(), 1u);
    EXPECT_EQ(GetOrAddDocLanguageByName(doc.AnyObject().get(), L"English: UK"), copied);
    EXPECT_EQ(doc.AddLanguageCommands(), 1u) << "found in the document";

    // Matching is exact: "english: uk" is not found although "English: UK" is in the document by
    // now.
    for (const wchar_t* unknown : {L"Klingon", L"english: uk", L""})
        EXPECT_EQ(GetOrAddDocLanguageByName(doc.AnyObject().get(), unknown), hs::kInvalidUID);
    EXPECT_EQ(doc.AddLanguageCommands(), 1u) << "nothing copied for unknown names";
}

TEST(ZiLanguageUtilsTest, WithoutBothListsNothingIsFound)
{
    const struct {
        const char* what;
        hs::ClassID boss;
    } rows[] = {{"document", hs::kDocBoss}, {"application", hs::kSessionWorkspaceBoss}};
    for (const auto& row : rows) {
        // Each row gets its own host, so the interface hidden for the first row is available again
        // in the second.
        LanguageDocument doc;
        // Without the document's list there is nowhere to add a language, and without the
        // application's there is nothing to copy. Either way the look-up has to give up before it
        // begins a command.
        doc.Host()->GetFaults().HideInterface(row.boss, hs::IID_ILANGUAGELIST);
        EXPECT_EQ(GetOrAddDocLanguageById(doc.AnyObject().get(), 0x0009), hs::kInvalidUID) << row.what;
        EXPECT_EQ(GetOrAddDocLanguageByName(doc.AnyObject().get(), L"French"), hs::kInvalidUID) << row.what;
        EXPECT_EQ(doc.AddLanguageCommands(), 0u) << row.what;
    }
    // The hosts of the loop are gone by now, so the null object is tried under a new one.
    hs::TestHost host;
    EXPECT_EQ(GetOrAddDocLanguageById(nullptr, 0x0009), hs::kInvalidUID);
}

// A language list whose own look-up by name finds nothing and whose entries say whether they are
// usable, so that the scan over the list decides.
struct ScriptedEntry {
    hs::UID uid;
    bool usable;
};
// Global because the list object is created by a factory that passes it nothing but its boss,
// while the test has to set and inspect the entries. It must be cleared at the end, since the UIDs
// belong to the test's own database.
std::vector<ScriptedEntry> gScriptedLanguages;

class ScriptedLanguageList final : public hs::CPMUnknown<hs::ILanguageList> {
public:
    explicit ScriptedLanguageList(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    hs::int32 GetLanguageCount() const override { return static_cast<hs::int32>(gScriptedLanguages.size()); }
    hs::UID GetNthLanguageUID(hs::int32 n) const override { return gScriptedLanguages.at(static_cast<std::size_t>(n)).uid; }
    hs::bool16 IsUsable(hs::int32 n) const override { return gScriptedLanguages.at(static_cast<std::size_t>(n)).usable; }
    // Reads the ids from the real language objects in the list's database and ignores the usable
    // flag.
    hs::UID FindByID(hs::int16 id) const override
    {
        for (const ScriptedEntry& entry : gScriptedLanguages)
            if (hs::InterfacePtr<hs::ILanguage>(hs::UIDRef(GetDataBase(), entry.uid), hs::IID_ILANGUAGE)->GetLanguageID() == id)
                return entry.uid;
        return hs::kInvalidUID;
    }
    hs::UID FindByName(const hs::PMString&) const override { return hs::kInvalidUID; }
    hs::ILanguage* QueryLanguageByID(hs::int16) const override { return nullptr; }
    // A language added by the copy is marked usable, otherwise the scan that follows would pass
    // over it.
    void AppendLanguage(hs::UID language) override { gScriptedLanguages.push_back({language, true}); }
};

TEST(ZiLanguageUtilsTest, TheNameScanSkipsLanguagesTheHostMarksUnusable)
{
    hs::TestHost host;
    // Installed before the root is created from the same class, so that the root offers the
    // scripted list.
    ASSERT_TRUE(hs::InstallAddIn(hs::kFrameItemBoss, hs::IID_ILANGUAGELIST,
                                 [](hs::IPMUnknown* boss) { return new ScriptedLanguageList(boss); }));
    hs::DataBase db(hs::IDataBase::Kind::kDocument);
    db.SetBuilding(true);
    const hs::UIDRef root(&db, db.CreateRoot(hs::kFrameItemBoss));
    auto language = [&](const char* name, hs::int16 id) {
        const hs::UID uid = db.NewUID(hs::kLanguageBoss);
        hs::InterfacePtr<hs::ILanguage>(hs::UIDRef(&db, uid), hs::IID_ILANGUAGE)->Set(hs::PMString(name), id);
        return uid;
    };
    const hs::UID unusable = language("Esperanto", 0x0101);
    const hs::UID usable = language("Esperanto", 0x0201);
    // Both entries bear the same name and the unusable one comes first, so a scan that ignored the
    // flag would return the wrong UID.
    gScriptedLanguages = {{unusable, false}, {usable, true}};
    db.SetBuilding(false);

    hs::InterfacePtr<hs::ILanguageList> list(root, hs::IID_ILANGUAGELIST);
    EXPECT_EQ(GetOrAddDocLanguageByName(list.get(), L"Esperanto"), usable);

    // Only in the application's list: copied, then found by the scan.
    const hs::UID copied = GetOrAddDocLanguageByName(list.get(), L"Italian");
    // The two scripted entries plus the one that AppendLanguage added during the copy.
    ASSERT_EQ(gScriptedLanguages.size(), 3u);
    EXPECT_EQ(copied, gScriptedLanguages.back().uid);
    EXPECT_EQ(hs::InterfacePtr<hs::ILanguage>(hs::UIDRef(&db, copied), hs::IID_ILANGUAGE)->GetLanguageID(), 0x0010);
    gScriptedLanguages.clear();
}

} // namespace
