#pragma once
// Round trip of keyed text attributes between two documents built by the same fixture steps:
// the attributes write their instructions at a position of a story of the first document, fresh
// attributes of the second document take them, add their host attributes to one list, the list is
// applied to the paragraph at that position of the second story, and the second story is written.

#include "commonZi/TextAttributes/VyAttributes.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace attribute_round_trip {

using Instruction = std::pair<std::wstring, std::wstring>;
using Attributes = std::vector<std::unique_ptr<VyAttributes>>;

/** The instructions the attributes write, in order, at the position of the story. */
inline std::vector<Instruction> WriteAll(const Attributes& attributes, const hs::UIDRef& story, hs::int32 position)
{
    EnsureXercesInitialised();
    XERCES_CPP_NAMESPACE::DOMImplementation* implementation =
        XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"LS");
    const std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> document(implementation->createDocument(nullptr, u"TEXT", nullptr));
    XERCES_CPP_NAMESPACE::DOMElement* parent = document->getDocumentElement();
    for (const auto& attribute : attributes) {
        attribute->SetSource(hs::InterfacePtr<hs::IPMUnknown>(story, hs::IID_ITEXTMODEL));
        attribute->Write(position, document.get(), parent);
    }
    std::vector<Instruction> result;
    for (auto* node = parent->getFirstChild(); node; node = node->getNextSibling()) {
        const auto* pi = static_cast<XERCES_CPP_NAMESPACE::DOMProcessingInstruction*>(node);
        result.emplace_back(VyXMLChConv(pi->getTarget()).GetWideText(), VyXMLChConv(pi->getData()).GetWideText());
    }
    return result;
}

/** Each instruction offered to the attributes in order until one takes it; then every attribute
    adds to one list. */
inline std::shared_ptr<hs::AttributeBossList> TakeAndApply(const Attributes& attributes, const std::vector<Instruction>& instructions)
{
    for (const auto& [key, value] : instructions)
        for (const auto& attribute : attributes)
            if (attribute->TakeFromText(key, value))
                break;
    auto list = std::make_shared<hs::AttributeBossList>();
    for (const auto& attribute : attributes)
        attribute->ApplyToList(list);
    return list;
}

/** Applies every attribute of the list to the paragraph strand of the range. */
inline void ApplyToParagraph(hs::TextBuilder& text, hs::UID story, hs::int32 start, hs::int32 length,
                             const hs::AttributeBossList& list)
{
    static const hs::PMIID kValueInterfaces[] = {hs::PMIID{0x1B02}, hs::PMIID{0x1B06}, hs::PMIID{0x1B07}, hs::PMIID{0x1B09},
                                                 hs::PMIID{0x1B0B}, hs::PMIID{0x1B0E}, hs::PMIID{0x1B13}, hs::PMIID{0x1B18},
                                                 hs::PMIID{0x1B6E}, hs::PMIID{0x4218}};
    for (hs::int32 i = 0; i < list.CountBosses(); ++i)
        for (const hs::PMIID iid : kValueInterfaces)
            if (hs::InterfacePtr<hs::IPMUnknown> attribute(list.QueryBossN(i, iid)); attribute) {
                text.ApplyAttribute(story, start, length, attribute.get(), hs::kParaAttrStrandBoss);
                break;
            }
}

}  // namespace attribute_round_trip
