#pragma once
// A document with system records (document id 5) and a content XML generator on its own document,
// whose node element is written to and compared with golden fragments.

#include "FakeModelUtils.h"
#include "commonZi/KelTestBlobs.h"
#include "WorkspaceFake.h"
#include "common/SerialisedXml.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeVyTransDocData.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace generator_test {

constexpr hs::int32 kDocId = 5;
constexpr hs::int32 kEiType = 6;
constexpr hs::int32 kEiId = 12;

/** The element serialised (UTF-8), new GUIDs replaced by "GUID" so that fragments compare. */
inline std::string Serialise(const XERCES_CPP_NAMESPACE::DOMNode& node)
{
    const std::string text = SerialisedXml(node);
    static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_replace(text, guid, "GUID") + "\n";
}

inline std::filesystem::path GoldenPath(const std::string& name)
{
    return std::filesystem::path(ZEL_SOURCE_DIR) / "tests/commonZi/ContentManager/data" / (name + ".xml");
}

/** Compares the fragment with its golden file, which ZEL_UPDATE_GOLDEN (re)writes; the golden
    file must parse. */
inline void ExpectGolden(const std::string& name, const std::string& written)
{
    const std::filesystem::path path = GoldenPath(name);
    if (std::getenv("ZEL_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << written;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(written, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())) << name;
    EXPECT_EQ(std::system(("xmllint --noout '" + path.string() + "'").c_str()), 0) << name;
}

inline std::wstring Attribute(const XERCES_CPP_NAMESPACE::DOMElement* element, const char16_t* name)
{
    return element != nullptr ? VyXMLChConv(element->getAttribute(name)).GetWideText() : L"<none>";
}

/** Documents made from now on carry transient system data (preview settings). */
struct TransientDocData {
    TransientDocData()
    {
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID, [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
    }
};

/** The XML library is ready before the generator is built. */
struct XercesReady {
    XercesReady() { EnsureXercesInitialised(); }
};

class GeneratorFixture : public ::testing::Test
{
protected:
    GeneratorFixture() : text_(builder_)
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(kDocId);
        node_ = NewNode();
    }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    hs::UID Spread() const { return builder_.GetSpreads().front(); }
    /** A new node element appended to the generator's CONTENT section. */
    XERCES_CPP_NAMESPACE::DOMElement* NewNode()
    {
        XERCES_CPP_NAMESPACE::DOMDocument* document = generator_.GetDocument();
        XERCES_CPP_NAMESPACE::DOMElement* node = document->createElement(u"NODE");
        document->getDocumentElement()->getFirstElementChild()->appendChild(node);
        return node;
    }
    /** The frame an inline item holds. */
    hs::UID FrameOfInline(hs::UID inlineItem) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(Ref(inlineItem), hs::IID_IHIERARCHY)->GetChildUID(0);
    }

    hs::TestHost host_;
    TransientDocData transient_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    KelDocument document_;
    XercesReady xerces_;
    CVyKelXMLGenerator generator_;
    XERCES_CPP_NAMESPACE::DOMElement* node_ = nullptr;
};

}  // namespace generator_test
