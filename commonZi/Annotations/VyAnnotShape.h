#pragma once
// The base of annotation shapes: common fields, their stored record and the shape operations.

#include "common/VySerializable.h"
#include "commonZi/Annotations/VyAnnotColour.h"

#include <cstdint>
#include <memory>
#include <string>

class VyAnnotLayer;
class VyDrawContext;
struct VyAnnotPlaceData;

/**
    One annotation over a spread: a text note (kind 1), a free-hand stroke (kind 2) or the select
    tool's rubber band (kind 3). Its position (x, y) is the top-left corner in the spread's inner
    coordinates.

    The shape record starts with the kind and a record version (written as 2; version 1 stores the
    created and modified times as uint32, any other value reads as 2), then the author, the times,
    the geometry, the colour, the line width and the author password. The two reserved values are
    written back as read; new shapes write 0. The password is part of the shared stored form and is
    used only to compare authors: it is never shown, logged or put into error texts.

    Every setter of a stored field (and SetLineWidth, SetPosition, MoveBy, Touch and SetAuthor)
    first tells the owner layer, when there is one, that its data is about to change (so that the
    host keeps the state before it for undo, redo and a step rolled back); SetSelected does not. The
    owner is not owned. Both plug-ins use shapes the other created, so the class keeps no static
    data but the test clock. Not copyable; main thread only.
*/
class VyAnnotShape : public VySerializable
{
public:
    static constexpr std::int32_t kTextKind = 1;
    static constexpr std::int32_t kBezierKind = 2;
    static constexpr std::int32_t kSelectKind = 3;
    static constexpr std::uint32_t kRecordVersion = 2;

    using Clock = std::int64_t (*)();
    /** The clock of Touch, in whole seconds since 1970 UTC; null restores the system clock. */
    static void SetClock(Clock clock);

    /** An empty shape of a stored kind (1 text note, 2 stroke) at (0, 0); null for any other. */
    static std::unique_ptr<VyAnnotShape> Create(std::int32_t kind);
    /** Peeks at the kind, creates the shape and lets it read its record. Null for a kind other than
        1 and 2 or when the record fails; the stream position is then unspecified. */
    static std::unique_ptr<VyAnnotShape> CreateFromSerializer(VySerializer& in);

    VyAnnotShape(std::int32_t kind, double x, double y);
    VyAnnotShape(const VyAnnotShape&) = delete;
    VyAnnotShape& operator=(const VyAnnotShape&) = delete;

    bool Write(VySerializer& out) const override;
    /** Reads the record; the stored kind is read and discarded. */
    bool Read(VySerializer& in) override;
    ~VyAnnotShape() override = default;

    virtual void Draw(VyDrawContext& context);
    /** The bounds outlined in blue with line width 0. */
    virtual void DrawSelection(VyDrawContext& context);
    /** Whether the point hits the shape; handle 1 to 8 for a resize handle, 9 for the body. */
    virtual bool HitTest(double x, double y, int& handle);
    /** Makes a negative extent positive, moving the corner. */
    virtual void Normalize();
    virtual void GetBoundsWithMargin(double& x, double& y, double& width, double& height);
    virtual void GetBounds(double& x, double& y, double& width, double& height);
    virtual void MoveBy(double dx, double dy);
    virtual void SetPosition(double x, double y);
    /** Resizes from the geometry a drag started with; only text notes resize, the base does
        nothing. */
    virtual void ResizeByHandle(double dx, double dy, int handle, const VyAnnotPlaceData& place);
    virtual void SetLineWidth(double width);

    std::int32_t GetKind() const { return kind_; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }
    double GetX() const { return x_; }
    double GetY() const { return y_; }
    void SetX(double x);
    void SetY(double y);
    const VyAnnotColour& GetColour() const { return colour_; }
    void SetColour(double red, double green, double blue, double alpha);
    void SetColour(const VyAnnotColour& colour);
    double GetLineWidth() const { return lineWidth_; }
    std::int32_t GetReserved1() const { return reserved1_; }
    std::int32_t GetReserved2() const { return reserved2_; }
    std::int32_t GetSpreadUID() const { return spreadUID_; }
    void SetSpreadUID(std::int32_t uid);
    std::int32_t GetAuthorId() const { return authorId_; }
    const std::wstring& GetAuthorName() const { return authorName_; }
    /** For the author check only. */
    const std::wstring& GetAuthorPassword() const { return authorPassword_; }
    void SetAuthor(std::int32_t authorId, const std::wstring& authorName,
                   const std::wstring& authorPassword);
    std::int64_t GetCreated() const { return created_; }
    void SetCreated(std::int64_t seconds);
    std::int64_t GetModified() const { return modified_; }
    void SetModified(std::int64_t seconds);
    /** Modified becomes now; created too while it is 0. */
    void Touch();
    VyAnnotLayer* GetOwner() const { return owner_; }
    void SetOwner(VyAnnotLayer* layer) { owner_ = layer; }

protected:
    /** Tells the owner layer that the shape's stored data is about to change, so that the host
        keeps the state before the change for undo; called before every change. */
    void WillChange();
    /** Outlines a rectangle in blue with line width 0. */
    static void DrawFrame(VyDrawContext& context, double x, double y, double width, double height);
    /** Widens the rectangle by half of the line width or 6, whichever is larger, on every side. */
    void WidenByMargin(double& x, double& y, double& width, double& height) const;
    /** A colour as four doubles: red, green, blue, alpha. */
    static bool WriteColour(VySerializer& out, const VyAnnotColour& colour);
    static bool ReadColour(VySerializer& in, VyAnnotColour& colour);

    double x_;
    double y_;
    double lineWidth_ = 0;

private:
    std::int32_t kind_;
    bool selected_ = false;
    VyAnnotColour colour_;
    std::int32_t reserved1_ = 0;
    std::int32_t spreadUID_ = 0;
    std::int32_t reserved2_ = 0;
    std::int32_t authorId_ = 0;
    std::int64_t created_ = 0;
    std::int64_t modified_ = 0;
    std::wstring authorName_;
    std::wstring authorPassword_;
    VyAnnotLayer* owner_ = nullptr;
};
