/*
 * Maps a run's language to a locale code or a name, and back to a language UID of the document.
 * The same table serves both directions, and names cover what it does not list. An explicit "no
 * language" travels as an empty value.
 */
#include "commonZi/TextAttributes/VyCLanguageAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/ZiLanguageUtils.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/text/ILanguage.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

namespace {

constexpr ClassID kLanguageClass{0x1B1D};

struct VyLocaleCode {
    const wchar_t* code;
    int16 id;
};

constexpr VyLocaleCode kLanguageLocales[] = {
    {L"en_US", 0x010D}, {L"en_CA", 0x020D}, {L"en_GB", 0x040D}, {L"fr_FR", 0x0112}, {L"fr_CA", 0x0312},
    {L"es_CA", 0x0007}, {L"de_DE", 0x0113}, {L"pt_PO", 0x0120}, {L"pt_BR", 0x0220}, {L"es_ES", 0x0126},
};

}  // namespace

VyCLanguageAttr::VyCLanguageAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CLANGUAGE") {}

bool VyCLanguageAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    IDataBase* db = GetDataBase(GetSourceRef().get());
    const auto attribute = db ? QueryRunValue<ITextAttrUID>(position, kLanguageClass) : InterfacePtr<ITextAttrUID>();
    // An attribute that says "no language" goes to WriteNone; an attribute that could not be read
    // falls through with empty text to the ordinary Write.
    if (attribute && attribute->Get() == kInvalidUID)
        return WriteNone(document, parent);
    const InterfacePtr<ILanguage> language(attribute ? UIDRef(db, attribute->Get()) : UIDRef(), IID_ILANGUAGE);
    if (language) {
        // The name is set first and stays when no table id matches; id 0x0113 replaces it with
        // "de_DE".
        Text() = language->GetName().GetWString();
        for (const VyLocaleCode& entry : kLanguageLocales)
            if (entry.id == language->GetLanguageID()) {
                Text() = entry.code;
                break;
            }
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyCLanguageAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    // Must come before the lookups, which would otherwise search for a language with an empty name
    // and add nothing when none is found.
    if (GetValue().empty()) {
        VyAttrFields::Add<ITextAttrUID>(*list, kLanguageClass, kInvalidUID);
        return true;
    }
    const IPMUnknown* where = GetSourceRef() ? GetSourceRef().get() : GetDocument();
    UID language = kInvalidUID;
    for (const VyLocaleCode& entry : kLanguageLocales)
        if (GetValue() == entry.code) {
            language = GetOrAddDocLanguageById(where, entry.id);
            break;
        }
    // Reached for values outside the table and also for a listed code whose id gave no language:
    // "en_US" is tried as 0x010D first, then as a name.
    if (language == kInvalidUID)
        language = GetOrAddDocLanguageByName(where, GetValue());
    if (language != kInvalidUID)
        VyAttrFields::Add<ITextAttrUID>(*list, kLanguageClass, language);
    return true;
}
