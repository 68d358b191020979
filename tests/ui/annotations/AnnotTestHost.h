/*
 * Gives each test a running host with a freshly saved three-spread document, and access to its
 * annotation layers, front view and journal. SetUp loads either the model plug-in or, through the
 * test plug-in's rows, a fake layer for the spreads, with workspace fakes for the login and the
 * privileges. Layer and Add reach a spread through IVyAnnotDataPersist, so they work the same
 * under both set-ups. The fake layers share one static set of spreads without data, which TearDown
 * has to empty.
 */
#pragma once
// Hosts for the annotation tests: documents whose spreads carry annotation layers, and the user.

#include "FakeLoginData.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "common/VyLogger.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "host/base/HostConstants.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/plugins/PlugInResources.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/ILayoutViewUtils.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "ui/annotations/ZelAnnotationIDs.h"
#include "ui/session/IVyAnnotDoc.h"
#include "ui/session/VyLocalLoginUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace annottest
{

// A spread's annotation layer without persistence; the spreads listed in NoData() answer no layer.
class FakeAnnotDataPersist final : public hs::CPMUnknown<IVyAnnotDataPersist>
{
public:
    explicit FakeAnnotDataPersist(hs::IPMUnknown* boss) : CPMUnknown(boss), layer_(this) {}

    // Static because the host creates the fakes from a resource row, which leaves a test no
    // instance to configure. A spread can be listed at any time, as GetAnnotLayer looks it up on
    // each call.
    static std::set<hs::UID>& NoData()
    {
        static std::set<hs::UID> spreads;
        return spreads;
    }

    // A listed spread still has its layer; only the answer is withheld. Callers therefore meet a
    // valid interface with a null layer, which is a different case from a missing interface.
    VyAnnotLayer* GetAnnotLayer() override { return NoData().count(GetUIDRef().GetUID()) ? nullptr : &layer_; }
    void MarkDirty() override { ++dirty; }
    void ReadWrite(hs::IPMStream*, hs::ImplementationID) override {}

    // Number of MarkDirty calls; the fake does not touch the database's modified state.
    int dirty = 0;

private:
    VyAnnotLayer layer_;
};

// Answers every privilege check with the configured value.
class FakePrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit FakePrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return answer; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32, hs::int32) const override
    {
        asked.push_back(privilegeId);
        return answer;
    }

    // Denies by default, so a test has to opt in to a privilege.
    bool answer = false;
    // IDs passed to HasPrivilege, in call order and with repeats; object checks are not recorded.
    // Mutable because the check is const.
    mutable std::vector<hs::int32> asked;
};

// The registration and the spread row in SetUp must use this same value, or the row would name a
// class the host cannot find.
inline constexpr hs::ImplementationID kFakeAnnotDataPersistImpl{0x7F101A01};

// A note at (x, y), 30 × 40, by the author.
inline std::unique_ptr<VyAnnotTextShape> MakeNote(double x, double y, hs::int32 authorId, const std::wstring& text = L"")
{
    auto note = std::make_unique<VyAnnotTextShape>(x, y, 30, 40);
    note->SetAuthor(authorId, L"author " + std::to_wstring(authorId), L"");
    note->SetText(text);
    return note;
}

/**
    A host with a document of three spreads whose annotation layers the document's IVyAnnotDoc
    walks. The model plug-in's classes, or fakes of the spread layer and the user, serve it.
*/
class AnnotTestHost : public ::testing::Test
{
protected:
    // With true, login_ and privileges_ stay null, because SetUp installs those fakes only in the
    // other case. A test that sets the user or a privilege answer must pass false.
    explicit AnnotTestHost(bool withModel) : withModel_(withModel) {}

    void SetUp() override
    {
        // Home and log folder are redirected before a plug-in loads, so that whatever is logged
        // while loading lands in the test's own folder.
        home_.UseAsHome();
        VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
        resources_.id = hs::PluginID(0x7F101A00);
        resources_.name = "annotation-test";
        resources_.addIns = {{hs::kDocBoss, {{IVyAnnotDoc::kDefaultIID, kVyAnnotDocImpl}}}};
        // An override should append to addIns: assigning it would drop the IVyAnnotDoc row set
        // just above.
        AddResources(resources_);
        if (withModel_)
            ASSERT_TRUE(host_.LoadPlugIn(&model_));
        else
            resources_.addIns.push_back({hs::kSpreadBoss, {{IVyAnnotDataPersist::kDefaultIID, kFakeAnnotDataPersistImpl}}});
        // Loaded only now, when resources_ holds its last row, including the fake spread layer if
        // the model is absent.
        ASSERT_TRUE(host_.LoadPlugIn(&tests_));
        if (!withModel_)
        {
            login_ = InstallWorkspaceFake<FakeLoginData>();
            privileges_ = InstallWorkspaceFake<FakePrivileges>();
            ASSERT_TRUE(login_ && privileges_);
        }
        // Attached once any fakes are in the workspace; TearDown makes the matching Detach.
        ZelLoginData::GetInstance().Attach();
        builder_ = std::make_unique<hs::DocBuilder>();
        builder_->AddSpread(1);
        builder_->AddSpread(2);
        // Comes last, so that building the document does not count as a change when a test asks
        // DocumentModified.
        builder_->MarkSaved();
    }

    void TearDown() override
    {
        // The facades hold the workspace until told: let the host release it.
        ZelPrivileges::GetInstance().Detach();
        ZelLoginData::GetInstance().Detach();
        // The set outlives the fixture; a UID left in it could hide a layer in the next test's
        // document.
        FakeAnnotDataPersist::NoData().clear();
    }

    /** Rows a fixture adds to the test plug-in's resources before it is loaded. */
    virtual void AddResources(hs::PlugInResources&) {}

    hs::DocBuilder& Builder() { return *builder_; }
    std::vector<hs::UID> Spreads() const { return builder_->GetSpreads(); }
    hs::InterfacePtr<IVyAnnotDoc> Annotations()
    {
        return hs::InterfacePtr<IVyAnnotDoc>(builder_->GetDocument(), IVyAnnotDoc::kDefaultIID);
    }
    // Null both when the spread lacks the interface and when NoData lists it, so Add, which uses
    // the result unchecked, needs a spread with a layer.
    VyAnnotLayer* Layer(hs::UID spread)
    {
        const hs::InterfacePtr<IVyAnnotDataPersist> data(hs::UIDRef(builder_->GetDataBase(), spread),
                                                         IVyAnnotDataPersist::kDefaultIID);
        return data ? data->GetAnnotLayer() : nullptr;
    }
    VyAnnotShape* Add(hs::UID spread, std::unique_ptr<VyAnnotShape> shape)
    {
        // Taken before the move, which leaves shape empty. The layer owns the shape afterwards,
        // and the returned pointer only identifies it.
        VyAnnotShape* added = shape.get();
        Layer(spread)->AddShape(std::move(shape));
        return added;
    }
    hs::InterfacePtr<hs::ILayoutControlData> FrontView()
    {
        const hs::InterfacePtr<hs::ILayoutViewUtils> views(hs::UtilsBoss::QueryUtils<hs::ILayoutViewUtils>());
        return hs::InterfacePtr<hs::ILayoutControlData>(views->QueryFrontView());
    }
    bool DocumentModified() { return builder_->GetDataBase()->IsModified(); }
    hs::Journal& Journal() { return host_.GetJournal(); }

private:
    bool withModel_;
    hs::PlugIn model_{&ZelModelResources()};
    hs::PlugInResources resources_;
    hs::PlugIn tests_{&resources_};

protected:
    TestTemporaryHome home_;
    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    FakePrivileges* privileges_ = nullptr;

private:
    // Declared last and so destroyed first, while host_ still exists. host_ in turn goes before
    // the plug-ins and resources it loaded, whatever the access sections.
    std::unique_ptr<hs::DocBuilder> builder_;
};

} // namespace annottest
