// The model plug-in's resource table puts its selection suites on the host's selections: the
// abstract suites on the abstract selection, the concrete ones on the layout and text selections.

#include "InDesignModel/Core/CVyKelTextSuiteASB.h"
#include "InDesignModel/Core/CVyKelTextSuiteCSB.h"
#include "InDesignModel/Core/KelItemSuiteASB.h"
#include "InDesignModel/Core/KelItemSuiteLayoutCSB.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "host/base/UIDList.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <gtest/gtest.h>

namespace suiteregistrationtest
{
namespace
{

// Asks the selection's integrator for the suites of its current concrete selection; the result is
// empty when none of them carries this interface. The selection must answer IIntegratorTarget, as
// the pointer is used without a check.
template <class Suite>
std::vector<hs::InterfacePtr<hs::IPMUnknown>> ConcreteSuitesOf(hs::IPMUnknown* selection)
{
    return hs::InterfacePtr<hs::IIntegratorTarget>(selection, hs::IID_IINTEGRATORTARGET)->GetTarget(Suite::kDefaultIID);
}

TEST(SelectionSuiteRegistration, TheSuitesAnswerOnTheHostsSelections)
{
    // Declared before the host, which is given its address, so the plug-in is still alive when the
    // host is destroyed.
    hs::PlugIn model{&ZelModelResources()};
    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(&model));
    hs::DocBuilder document;
    hs::TextBuilder text(document);
    const hs::UID frame = text.AddTextFrame(document.GetSpreads().front(), {0, 0, 200, 100});
    hs::IPMUnknown* selection = hs::selection::SelectionOf(document.GetDataBase());

    // The abstract suites are queried before anything is selected, so they must answer whatever
    // the kind of selection.
    const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID);
    const hs::InterfacePtr<IVyKelTextSuite> texts(selection, IVyKelTextSuite::kDefaultIID);
    EXPECT_NE(dynamic_cast<KelItemSuiteASB*>(items.get()), nullptr);
    EXPECT_NE(dynamic_cast<CVyKelTextSuiteASB*>(texts.get()), nullptr);

    hs::SetLayoutSelection(hs::UIDList(hs::UIDRef(document.GetDataBase(), frame)));
    auto layout = ConcreteSuitesOf<IKelItemSuite>(selection);
    ASSERT_EQ(layout.size(), 1u);
    // The list holds plain IPMUnknown pointers. They were requested under the suite's interface
    // id, so the static cast leads back to the suite, and the dynamic cast then checks which class
    // implements it.
    EXPECT_NE(dynamic_cast<KelItemSuiteLayoutCSB*>(static_cast<IKelItemSuite*>(layout.front().get())), nullptr);
    EXPECT_TRUE(ConcreteSuitesOf<IVyKelTextSuite>(selection).empty()) << "no text suite on a layout selection";

    // The range from 0 to 0 is a bare caret at the start of the frame's story. It replaces the
    // layout selection, so the text suite has to appear and the item suite has to go.
    ASSERT_TRUE(hs::SetTextSelection(hs::UIDRef(document.GetDataBase(), text.StoryOf(frame)), 0, 0));
    auto caret = ConcreteSuitesOf<IVyKelTextSuite>(selection);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_NE(dynamic_cast<CVyKelTextSuiteCSB*>(static_cast<IVyKelTextSuite*>(caret.front().get())), nullptr);
    EXPECT_TRUE(ConcreteSuitesOf<IKelItemSuite>(selection).empty()) << "no item suite on a text selection";
    host->ShutDown();
}

} // namespace
} // namespace suiteregistrationtest
