/*
 * Lets a test drive the suites through a real selection of the in-process host and then inspect
 * what they asked of their collaborators. The constructor attaches each implementation to its boss
 * class by interface id and puts the fakes on the session workspace. A test then adds frames,
 * selects them and fetches a suite from the document's selection. The calls that reach the fakes
 * are recorded, and CallsOf reads them back by name. Select or a text selection has to come before
 * the suite call under test, since the concrete suites sit on the layout and text selections.
 */
#pragma once
// A host whose selections carry the model's item and text suites, with the recording tag
// utilities and content manager on the session workspace, the model utilities (document records),
// the content-tag attribute class, and an open document; helpers for the logger's ERROR lines and
// the XML documents the suites write into.

#include "InDesignModel/ContentManager/ContentManagerTestSupport.h"
#include "InDesignModel/ContentManager/ZelModelUtils.h"
#include "InDesignModel/Core/CVyKelTextSuiteASB.h"
#include "InDesignModel/Core/CVyKelTextSuiteCSB.h"
#include "InDesignModel/Core/KelItemSuiteASB.h"
#include "InDesignModel/Core/KelItemSuiteLayoutCSB.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "common/VyLogger.h"
#include "host/base/UIDList.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeVyKelDataTagTextAttr.h"
#include "testing/model/FakeZelContentManager.h"
#include "testing/model/FakeZelTagUtils.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include "testing/LogFolderLines.h"

#include <memory>
#include <string>
#include <vector>

// The members are built before the constructor's body runs, so the host and its open document
// already exist when the suites are bound.
class SelectionSuiteFixture : public ::testing::Test
{
protected:
    static constexpr hs::ClassID kTagAttributeClass{0xC1A09};

    SelectionSuiteFixture()
    {
        // The logger is one object for the whole process, so it is pointed at this fixture's own
        // folder first; CountErrorLines reads that same folder.
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("suites");
        // Callers query the abstract selection, so each suite is bound twice: the ASB class there,
        // and the CSB class on the concrete selection that does the work, layout for items and
        // text for text.
        Bind<KelItemSuiteASB>(hs::kAbstractSelectionBoss, IKelItemSuite::kDefaultIID);
        Bind<CVyKelTextSuiteASB>(hs::kAbstractSelectionBoss, IVyKelTextSuite::kDefaultIID);
        Bind<KelItemSuiteLayoutCSB>(hs::kLayoutSelectionBoss, IKelItemSuite::kDefaultIID);
        Bind<CVyKelTextSuiteCSB>(hs::kTextSelectionBoss, IVyKelTextSuite::kDefaultIID);
        Bind<ZelModelUtils>(hs::kSessionWorkspaceBoss, IZelModelUtils::kDefaultIID);
        tagUtils_ = InstallWorkspaceFake<FakeZelTagUtils>();
        contents_ = InstallWorkspaceFake<FakeZelContentManager>();
        // The class is defined with no interfaces and has to exist before the next line binds the
        // fake attribute to it.
        hs::Host::Get()->GetClasses().Define({kTagAttributeClass, {}}, 0);
        Bind<FakeVyKelDataTagTextAttr>(kTagAttributeClass, IVyKelDataTagTextAttr::kDefaultIID);
    }

    hs::IDataBase* DataBase() { return builder_.GetDataBase(); }
    hs::UIDRef Ref(hs::UID uid) { return hs::UIDRef(DataBase(), uid); }
    // Each frame is 80 wide and 80 high: the default gives {10, 10, 90, 90}, and a left of 100
    // gives {100, 10, 180, 90}. Left edges less than 80 apart make frames that overlap.
    hs::UID AddFrame(double left = 10) { return builder_.AddFrame(builder_.GetSpreads().front(), {left, 10, left + 80, 90}); }

    void Select(const std::vector<hs::UID>& items)
    {
        hs::UIDList list(DataBase());
        for (hs::UID uid : items)
            list.Append(uid);
        hs::SetLayoutSelection(list);
    }

    hs::InterfacePtr<IKelItemSuite> ItemSuite()
    {
        return hs::InterfacePtr<IKelItemSuite>(hs::selection::SelectionOf(DataBase()), IKelItemSuite::kDefaultIID);
    }
    hs::InterfacePtr<IVyKelTextSuite> TextSuite()
    {
        return hs::InterfacePtr<IVyKelTextSuite>(hs::selection::SelectionOf(DataBase()), IVyKelTextSuite::kDefaultIID);
    }

    // Counts all error lines so far, so a test interested in one call compares the readings before
    // and after it.
    std::size_t CountErrorLines() const { return CountLogErrorLines(logs_.Path()); }

    /** A new XML document whose root element is "NODE", the XML library set up. */
    static std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> NewXmlDocument()
    {
        // Xerces has to be initialised before its implementation registry is used, hence this call
        // comes first.
        content_manager_test::InitialiseXmlOnce();
        return std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument>(
            XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"LS")->createDocument(
                nullptr, u"NODE", nullptr));
    }

    /** The recorded calls of the fake of the name, each as its arguments from the given one on. */
    static std::vector<std::vector<std::string>> CallsOf(const RecordedCalls& fake, const std::string& name,
                                                         std::size_t from = 0)
    {
        // The arguments are copied, so later calls on the fake do not change the result. With from
        // = 1, a call recorded as ("a", "b", "c") yields ("b", "c"). No matching call may have
        // fewer than from arguments, as the range would then start past its end.
        std::vector<std::vector<std::string>> found;
        for (const RecordedCall& call : fake.Calls()) {
            if (call.name == name)
                found.emplace_back(call.arguments.begin() + static_cast<std::ptrdiff_t>(from), call.arguments.end());
        }
        return found;
    }

    // Destruction runs in reverse order: the text builder and the document go before the host, and
    // the log folder goes last, so it is still there while the host is taken down.
    TestTemporaryHome logs_;
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_{builder_};
    FakeZelTagUtils* tagUtils_ = nullptr;
    FakeZelContentManager* contents_ = nullptr;

private:
    template <class Implementation>
    static void Bind(hs::ClassID boss, hs::PMIID iid)
    {
        hs::InstallAddIn(boss, iid, [](hs::IPMUnknown* owner) { return new Implementation(owner); });
    }
};
