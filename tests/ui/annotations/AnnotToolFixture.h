#pragma once
// A host with the annotation tools: scripted gestures on the front view of a three-spread document.

#include "AnnotTestHost.h"

#include "commonZi/Annotations/AnnotTestSupport.h"
#include "commonZi/Annotations/VyDrawContext.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ITransform.h"
#include "host/tools/Gestures.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tracking/IWindowPort.h"
#include "testing/model/FakeVyKelPreferences.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/annotations/AnnotToolResources.h"
#include "ui/annotations/ZelAnnotPanel.h"

#include <gmock/gmock.h>

namespace annottest
{

/** Draws into a list that goes to the journal ("draw") when the context ends. */
class JournalBackEnd final : public VyDrawContextImplement
{
public:
    JournalBackEnd() : recorder_(&calls_) {}
    ~JournalBackEnd() override
    {
        for (const std::string& call : calls_)
            hs::Journal::Write("draw", call);
    }
    void StrokeRect(double l, double t, double r, double b) override { recorder_.StrokeRect(l, t, r, b); }
    void SetColour(double r, double g, double b, double a) override { recorder_.SetColour(r, g, b, a); }
    void SetRGBColour(double r, double g, double b) override { recorder_.SetRGBColour(r, g, b); }
    void SetLineWidth(double width) override { recorder_.SetLineWidth(width); }
    void FillRect(double x, double y, double w, double h) override { recorder_.FillRect(x, y, w, h); }
    void NewPath(int count) override { recorder_.NewPath(count); }
    void MoveTo(double x, double y) override { recorder_.MoveTo(x, y); }
    void CurveTo1(double cx, double cy, double x, double y) override { recorder_.CurveTo1(cx, cy, x, y); }
    void CurveTo(double a, double b, double c, double d, double x, double y) override
    {
        recorder_.CurveTo(a, b, c, d, x, y);
    }
    void Stroke() override { recorder_.Stroke(); }
    void SetOrigin(double x, double y) override { recorder_.SetOrigin(x, y); }
    void MeasureText(double size, const wchar_t* text, double& width, double& height) override
    {
        recorder_.MeasureText(size, text, width, height);
    }
    void DrawText(double size, const wchar_t* text, double x, double y) override { recorder_.DrawText(size, text, x, y); }

    static std::unique_ptr<VyDrawContextImplement> Make() { return std::make_unique<JournalBackEnd>(); }

private:
    std::vector<std::string> calls_;
    annot_test::RecordingBackEnd recorder_;
};

/**
    The user 7 ("lena", "Lena Ortiz"; local password "secret") on a server session, the annotation
    layer shown, the annotation panel present, a window area large enough that no move scrolls.
    Points of a gesture are given in a spread's inner coordinates.
*/
class AnnotToolFixture : public AnnotTestHost
{
protected:
    AnnotToolFixture() : AnnotTestHost(false) {}

    void AddResources(hs::PlugInResources& resources) override { AddAnnotToolResources(resources); }

    void SetUp() override
    {
        AnnotTestHost::SetUp();
        login_->userId = 7;
        login_->loginName = L"lena";
        login_->userName = L"Lena Ortiz";
        VyLocalLoginUtils::GetInstance().SetCurrentPassword(L"secret");
        VyLocalLoginUtils::GetInstance().SetLoggedIn(false);
        preferences_ = InstallWorkspaceFake<FakeVyKelPreferences>();
        ASSERT_TRUE(preferences_);
        preferences_->getShowAnnotLayerAnswer = true;
        VyDrawContext::SetImplementFactory(&JournalBackEnd::Make);
        const hs::InterfacePtr<hs::IWindowPort> window(FrontView(), hs::IWindowPort::kDefaultIID);
        ASSERT_TRUE(window);
        window->SetBounds({0, 0, 100000, 100000});
        panel_ = std::make_unique<ZelAnnotPanel>();
    }

    void TearDown() override
    {
        panel_.reset();
        VyDrawContext::SetImplementFactory(nullptr);
        VyLocalLoginUtils::GetInstance().SetLoggedIn(false);
        VyLocalLoginUtils::GetInstance().SetCurrentPassword(L"");
        AnnotTestHost::TearDown();
    }
    ~AnnotToolFixture() override { host_->ShutDown(); }

    static hs::InterfacePtr<hs::IToolBoxUtils> Tools()
    {
        return hs::InterfacePtr<hs::IToolBoxUtils>(hs::UtilsBoss::QueryUtils<hs::IToolBoxUtils>());
    }
    void Use(hs::ClassID toolClass)
    {
        const hs::InterfacePtr<hs::IToolBoxUtils> tools_ = Tools();
        const hs::InterfacePtr<hs::ITool> tool(tools_->QueryTool(toolClass));
        ASSERT_TRUE(tool);
        tools_->SetActiveTool(tool, hs::kDefaultToolType);
    }
    hs::ClassID ActiveTool()
    {
        const hs::InterfacePtr<hs::ITool> tool(Tools()->QueryActiveTool(hs::kDefaultToolType));
        return tool ? tool->GetToolClass() : hs::kInvalidClass;
    }
    void SetLocal(bool local, bool loggedIn)
    {
        login_->standalone = local;
        VyLocalLoginUtils::GetInstance().SetLoggedIn(loggedIn);
    }

    /** The spread's bounds in its inner coordinates. */
    hs::PMRect SpreadBounds(int spread)
    {
        const hs::InterfacePtr<hs::IGeometry> geometry(SpreadRef(spread), hs::IGeometry::kDefaultIID);
        return geometry->GetPathBoundingBox();
    }
    /** The window point of an inner point of the spread. */
    hs::PMPoint At(int spread, double x, double y)
    {
        const hs::InterfacePtr<hs::ITransform> transform(SpreadRef(spread), hs::ITransform::kDefaultIID);
        return hs::Gestures::WindowPointOf(transform->GetInnerToPasteboardMatrix().Transform(hs::PMPoint{x, y}));
    }
    /** The window point of an offset from the top-left corner of the spread. */
    hs::PMPoint Near(int spread, double dx, double dy)
    {
        const hs::PMRect bounds = SpreadBounds(spread);
        return At(spread, bounds.left + dx, bounds.top + dy);
    }
    /** Press, moves, release at the last point. */
    bool Drag(const std::vector<hs::PMPoint>& points, hs::uint32 modifiers = 0)
    {
        const bool pressed = hs::Gestures::Press(points.front(), modifiers);
        for (std::size_t i = 1; i < points.size(); ++i)
            hs::Gestures::Move(points[i], modifiers);
        hs::Gestures::Release(points.back());
        return pressed;
    }

    hs::UIDRef SpreadRef(int spread) { return hs::UIDRef(Builder().GetDataBase(), Spreads()[spread]); }
    std::vector<VyAnnotShape*> ShapesOf(int spread)
    {
        std::vector<VyAnnotShape*> shapes;
        Layer(Spreads()[spread])->GetShapes(shapes);
        return shapes;
    }
    std::vector<VyAnnotShape*> SelectedOf(int spread) { return Layer(Spreads()[spread])->GetSelectedShapes(); }
    /** A note of the author at an offset from the spread's top-left corner, in inner coordinates. */
    VyAnnotShape* AddNote(int spread, double dx, double dy, hs::int32 author, double width = 30, double height = 40)
    {
        const hs::PMRect bounds = SpreadBounds(spread);
        auto note = MakeNote(bounds.left + dx, bounds.top + dy, author);
        note->SetWidth(width);
        note->SetHeight(height);
        return Add(Spreads()[spread], std::move(note));
    }
    /** The offset of the shape's position from the spread's top-left corner. */
    hs::PMPoint OffsetOf(int spread, const VyAnnotShape* shape)
    {
        const hs::PMRect bounds = SpreadBounds(spread);
        return {shape->GetX() - bounds.left, shape->GetY() - bounds.top};
    }
    std::vector<std::string> Texts(const char* kind) { return Journal().Texts(kind); }

    FakeVyKelPreferences* preferences_ = nullptr;
    std::unique_ptr<ZelAnnotPanel> panel_;
};

} // namespace annottest
