/*
 * Adds a style name to the attribute list of VyStyle. The name lives outside that list, so each
 * override here handles it first and then passes on to the base. In writing, the name decides
 * whether the list is repeated in full; in reading, it is kept until ApplyStyleByName looks it up
 * and runs the host command.
 */
#include "commonZi/TextAttributes/VyNamedStyle.h"

#include "commonZi/TextAttributes/VyAttributes.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/text/ITextModelCmds.h"

using namespace hs;

// The factory receives this container before any derived class is constructed, so it may hand on
// the pointer but not rely on derived overrides.
VyNamedStyle::VyNamedStyle(IDocument* context, NameFactory makeStyleName)
    : VyStyle(context), styleName_(makeStyleName(this))
{
}

VyNamedStyle::~VyNamedStyle() = default;

void VyNamedStyle::Reset()
{
    styleName_->Reset();
    VyStyle::Reset();
}

bool VyNamedStyle::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    WriteNamed(position, document, parent);
    return true;
}

bool VyNamedStyle::WriteNamed(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    const bool nameWritten = styleName_->Write(position, document, parent);
    // The qualified call resets the list only. The virtual Reset would also reset the name just
    // written. For runs styled A, A, B, the first and third repeat all values and the second
    // writes only changes.
    if (nameWritten)
        VyStyle::Reset();
    VyStyle::Write(position, document, parent);
    return nameWritten;
}

void VyNamedStyle::SetSource(const InterfacePtr<IPMUnknown>& source)
{
    // The name needs its own call because the list does not contain it; ApplyStyleByName later
    // finds the document through this source.
    styleName_->SetSource(source);
    VyStyle::SetSource(source);
}

bool VyNamedStyle::TakeFromText(const std::wstring& key, const std::wstring& value)
{
    if (KeyOf(*styleName_) == key)
        return styleName_->TakeFromText(key, value);
    return VyStyle::TakeFromText(key, value);
}

VyAttributes* VyNamedStyle::FindAttribute(const std::wstring& key) const
{
    if (KeyOf(*styleName_) == key)
        return styleName_.get();
    return VyStyle::FindAttribute(key);
}

void VyNamedStyle::ApplyNamedStyle(int32, int32) {}

void VyNamedStyle::ApplyStyleByName(int32 start, int32 length, PMIID manager, ClassID kind) const
{
    if (!styleName_->IsPending())
        return;
    IPMUnknown* source = styleName_->GetSourceRef().get();
    const InterfacePtr<ITextModelCmds> commands(source, IID_ITEXTMODELCMDS);
    // A style UID only means a style in its own document: the one that holds the text.
    IDataBase* database = source != nullptr ? GetDataBase(source) : nullptr;
    // The document object is reached through the root UID of the text's database.
    const InterfacePtr<IDocument> document(database != nullptr ? UIDRef(database, database->GetRootUID()) : UIDRef(),
                                           IID_IDOCUMENT);
    if (!commands || !document)
        return;
    const InterfacePtr<IStyleGroupManager> styles(document->GetDocWorkSpace(), manager);
    if (!styles)
        return;
    // Names that are not found end here, leaving the text's style unchanged.
    const UID style = styles->FindStyleByName(PMString(styleName_->GetValue()));
    if (style == kInvalidUID)
        return;
    const InterfacePtr<ICommand> apply(commands->ApplyStyleCmd(start, length, style, kind, 1, 0, 0));
    if (apply)
        CmdUtils::ProcessCommand(apply);
}
