/*
 * Resolves a language, given by id or by name, to its UID in a document's language list, and adds
 * it there when only the application knows it. Both entry points take the same path: root of the
 * object's database, look-up in the document's list, look-up in the application's list, copy,
 * second look-up in the document's list. The application's list serves purely as a source. Every
 * failure along the way ends in kInvalidUID.
 */
#include "commonZi/ZiLanguageUtils.h"

#include "host/base/PMString.h"
#include "host/base/Utf16.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"

namespace {

// A null object or one without a database gives the null reference, so the entry points stop at
// their check of the document's language list.
hs::UIDRef DocumentRootOf(const hs::IPMUnknown* object)
{
    hs::IDataBase* database = object ? hs::GetDataBase(object) : nullptr;
    return database ? hs::UIDRef(database, database->GetRootUID()) : hs::UIDRef();
}

hs::InterfacePtr<hs::ILanguageList> QueryApplicationLanguages()
{
    return hs::InterfacePtr<hs::ILanguageList>(
        static_cast<hs::ILanguageList*>(hs::QuerySessionPreferences(hs::IID_ILANGUAGELIST)));
}

// A UID has meaning only within its own database, so the language is opened in the database of the
// list that named it. That lets the same helper serve the application's list and a document's
// list.
hs::InterfacePtr<hs::ILanguage> QueryLanguage(const hs::ILanguageList& list, hs::UID language)
{
    return hs::InterfacePtr<hs::ILanguage>(hs::UIDRef(hs::GetDataBase(&list), language), hs::IID_ILANGUAGE);
}

// The list's own look-up by name, else the first usable language of that name in list order.
hs::UID FindLanguageByName(const hs::ILanguageList& list, const hs::PMString& name)
{
    const hs::UID direct = list.FindByName(name);
    // A direct hit is returned without the usability test; that test applies only to the walk
    // below.
    if (direct != hs::kInvalidUID)
        return direct;
    for (hs::int32 n = 0; n < list.GetLanguageCount(); ++n) {
        if (!list.IsUsable(n))
            continue;
        const hs::UID uid = list.GetNthLanguageUID(n);
        hs::InterfacePtr<hs::ILanguage> language = QueryLanguage(list, uid);
        if (language && language->GetName() == name)
            return uid;
    }
    return hs::kInvalidUID;
}

// Copies the application's language into the document's list with the add-language command.
void AddLanguageToDocument(const hs::UIDRef& document, const hs::ILanguage& language)
{
    hs::InterfacePtr<hs::ICommand> add(hs::CmdUtils::CreateCommand(hs::kAddLanguageCmdBoss));
    hs::InterfacePtr<hs::ILanguage> data(add, hs::IID_ILANGUAGE);
    // The language data sits on the command itself, so this one test also covers a command that
    // could not be created.
    if (!data)
        return;
    add->SetItemList(hs::UIDList(document));
    data->CopyFrom(&language);
    // The result is not passed on; the callers learn whether the copy worked by looking the
    // language up again.
    hs::CmdUtils::ProcessCommand(add);
}

} // namespace

hs::UID GetOrAddDocLanguageById(const hs::IPMUnknown* object, hs::int16 languageId)
{
    const hs::UIDRef document = DocumentRootOf(object);
    hs::InterfacePtr<hs::ILanguageList> application = QueryApplicationLanguages();
    hs::InterfacePtr<hs::ILanguageList> documentLanguages(document, hs::IID_ILANGUAGELIST);
    if (!application || !documentLanguages)
        return hs::kInvalidUID;
    // The document is asked first, so a language it already has is returned without running a
    // command.
    const hs::UID found = documentLanguages->FindByID(languageId);
    if (found != hs::kInvalidUID)
        return found;
    hs::InterfacePtr<hs::ILanguage> language(application->QueryLanguageByID(languageId));
    if (!language)
        return hs::kInvalidUID;
    AddLanguageToDocument(document, *language);
    // The add command hands back no UID here, so the list is queried afresh and searched with the
    // same id; a failed copy shows up as kInvalidUID.
    hs::InterfacePtr<hs::ILanguageList> updated(document, hs::IID_ILANGUAGELIST);
    return updated ? updated->FindByID(languageId) : hs::kInvalidUID;
}

hs::UID GetOrAddDocLanguageByName(const hs::IPMUnknown* object, const std::wstring& name)
{
    const hs::UIDRef document = DocumentRootOf(object);
    hs::InterfacePtr<hs::ILanguageList> application = QueryApplicationLanguages();
    hs::InterfacePtr<hs::ILanguageList> documentLanguages(document, hs::IID_ILANGUAGELIST);
    if (!application || !documentLanguages)
        return hs::kInvalidUID;
    hs::PMString hostName = hs::PMString::FromUTF16(hs::WideToU16(name));
    // The name is data, not a key of the host's string table, so it is marked as not to be
    // translated before it is compared.
    hostName.SetTranslatable(hs::kFalse);
    const hs::UID found = FindLanguageByName(*documentLanguages, hostName);
    if (found != hs::kInvalidUID)
        return found;
    const hs::UID applicationLanguage = FindLanguageByName(*application, hostName);
    // This UID belongs to the application's database and must not be returned to the caller; it
    // only serves to open the language that is copied.
    hs::InterfacePtr<hs::ILanguage> language =
        applicationLanguage != hs::kInvalidUID ? QueryLanguage(*application, applicationLanguage) : hs::InterfacePtr<hs::ILanguage>();
    if (!language)
        return hs::kInvalidUID;
    AddLanguageToDocument(document, *language);
    hs::InterfacePtr<hs::ILanguageList> updated(document, hs::IID_ILANGUAGELIST);
    return updated ? FindLanguageByName(*updated, hostName) : hs::kInvalidUID;
}
