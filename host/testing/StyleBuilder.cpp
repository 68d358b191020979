/*
 * Edits styles and font families through the document's workspace and the style objects
 * themselves. New groups and styles come from the manager that the character flag picks; the UID
 * it returns, joined with the builder's database, then leads to the style's info or attributes. A
 * step whose interface is missing does nothing or returns kInvalidUID.
 */
#include "host/testing/StyleBuilder.h"

#include "host/documents/IDocument.h"
#include "host/fonts/IFontGroupList.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/IStyleInfo.h"

namespace hs {

namespace {

// Empty when the reference does not answer IDocument, so callers test the result before use.
InterfacePtr<IStyleGroupManager> Manager(const UIDRef& document, bool character) {
  InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
  if (!doc) return {};
  return InterfacePtr<IStyleGroupManager>(doc->GetDocWorkSpace(),
                                          character ? IID_ICHARSTYLEGROUPMANAGER : IID_IPARASTYLEGROUPMANAGER);
}

}  // namespace

UID StyleBuilder::AddGroup(bool character, UID parent, const std::string& name) {
  InterfacePtr<IStyleGroupManager> manager = Manager(document_.GetDocument(), character);
  return manager ? manager->NewStyleGroup(parent, PMString(name)) : kInvalidUID;
}

UID StyleBuilder::AddStyle(bool character, UID parent, const std::string& name, UID basedOn) {
  InterfacePtr<IStyleGroupManager> manager = Manager(document_.GetDocument(), character);
  const UID style = manager ? manager->NewStyle(parent, PMString(name)) : kInvalidUID;
  InterfacePtr<IStyleInfo> info(UIDRef(document_.GetDataBase(), style), IID_ISTYLEINFO);
  // With the default basedOn this is skipped, and the style keeps whatever base the manager gave
  // it.
  if (info && basedOn != kInvalidUID) info->SetBasedOn(basedOn);
  return style;
}

void StyleBuilder::LinkStyle(UID style, UID linked) {
  InterfacePtr<IStyleInfo> info(UIDRef(document_.GetDataBase(), style), IID_ISTYLEINFO);
  if (info) info->SetLinkedStyle(linked);
}

void StyleBuilder::SetDefaultParagraphStyle(UID style) {
  InterfacePtr<IStyleGroupManager> manager = Manager(document_.GetDocument(), false);
  if (manager) manager->SetDefaultStyle(style);
}

void StyleBuilder::SetAttribute(UID style, const IPMUnknown* attribute) {
  InterfacePtr<IStyleAttributes> attributes(UIDRef(document_.GetDataBase(), style), IID_ISTYLEATTRIBUTES);
  if (attributes) attributes->ApplyAttribute(attribute);
}

UID StyleBuilder::FontFamily(const std::string& name) {
  InterfacePtr<IDocument> doc(document_.GetDocument(), IID_IDOCUMENT);
  // An empty UIDRef stands in when there is no document, so both failures end in the one null test
  // below.
  InterfacePtr<IFontGroupList> families(doc ? doc->GetDocWorkSpace() : UIDRef(), IID_IFONTGROUPLIST);
  return families ? families->GetFontGroupUID(PMString(name), PMString("Regular"), kTrue) : kInvalidUID;
}

}  // namespace hs
