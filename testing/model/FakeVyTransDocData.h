/*
 * Lets a test give a document's transient data fixed values and see which marks the code under
 * test puts on it. Writing and reading do not meet: setters add to the log, getters return the
 * test's fields, and nothing is carried over between them. A flow that marks a document and later
 * looks at the mark needs the matching answer field set in between, or from the start.
 */
#pragma once
// A recording IVyTransDocData, for tests of code that uses it on documents.

#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeVyTransDocData final : public hs::CPMUnknown<IVyTransDocData>, public RecordedCalls
{
public:
    explicit FakeVyTransDocData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // Only the request is logged; no file is deleted by this object, so a test checks the log
    // entry and not the disk.
    void SetDeleteFileOnClose(bool value) override
    {
        Record("SetDeleteFileOnClose", {ArgumentText(value)});
    }
    bool GetDeleteFileOnClose() const override
    {
        Record("GetDeleteFileOnClose");
        return getDeleteFileOnCloseAnswer;
    }
    void SetCloseRequested(bool value) override
    {
        Record("SetCloseRequested", {ArgumentText(value)});
    }
    // Stays false after SetCloseRequested(true), so code that waits for its own request to show up
    // here needs isCloseRequestedAnswer set by the test.
    bool IsCloseRequested() const override
    {
        Record("IsCloseRequested");
        return isCloseRequestedAnswer;
    }
    void SetCeId(hs::int32 value) override
    {
        Record("SetCeId", {ArgumentText(value)});
    }
    // Returns 0 until set, and an id given through SetCeId does not change that: after SetCeId(25)
    // the result is still 0.
    hs::int32 GetCeId() const override
    {
        Record("GetCeId");
        return getCeIdAnswer;
    }
    void SetPrivilegeScopeId(hs::int32 value) override
    {
        Record("SetPrivilegeScopeId", {ArgumentText(value)});
    }
    hs::int32 GetPrivilegeScopeId() const override
    {
        Record("GetPrivilegeScopeId");
        return getPrivilegeScopeIdAnswer;
    }
    void SetInstPubId(hs::int32 value) override
    {
        Record("SetInstPubId", {ArgumentText(value)});
    }
    hs::int32 GetInstPubId() const override
    {
        Record("GetInstPubId");
        return getInstPubIdAnswer;
    }
    void SetValue13(bool value) override
    {
        Record("SetValue13", {ArgumentText(value)});
    }
    bool GetValue13() const override
    {
        Record("GetValue13");
        return getValue13Answer;
    }
    void SetRemoveFolderOnClose(bool value) override
    {
        // As with the file mark, no folder is touched; the call leaves a log entry and nothing
        // else.
        Record("SetRemoveFolderOnClose", {ArgumentText(value)});
    }
    bool GetRemoveFolderOnClose() const override
    {
        Record("GetRemoveFolderOnClose");
        return getRemoveFolderOnCloseAnswer;
    }
    void SetPreviewResolution(hs::int32 value) override
    {
        // The number is logged as given, with no range check, so zero or a negative resolution
        // reaches the log unchanged.
        Record("SetPreviewResolution", {ArgumentText(value)});
    }
    hs::int32 GetPreviewResolution() const override
    {
        Record("GetPreviewResolution");
        return getPreviewResolutionAnswer;
    }
    void SetPreviewScale(hs::int32 value) override
    {
        Record("SetPreviewScale", {ArgumentText(value)});
    }
    hs::int32 GetPreviewScale() const override
    {
        Record("GetPreviewScale");
        return getPreviewScaleAnswer;
    }
    void SetPreviewFixedWidth(hs::int32 value) override
    {
        Record("SetPreviewFixedWidth", {ArgumentText(value)});
    }
    hs::int32 GetPreviewFixedWidth() const override
    {
        Record("GetPreviewFixedWidth");
        return getPreviewFixedWidthAnswer;
    }

    // Each field belongs to one getter and is written by no method of this class, so a test may
    // set it before or between calls and rely on it staying.
    bool getDeleteFileOnCloseAnswer{};
    bool isCloseRequestedAnswer{};
    hs::int32 getCeIdAnswer{};
    hs::int32 getPrivilegeScopeIdAnswer{};
    hs::int32 getInstPubIdAnswer{};
    bool getValue13Answer{};
    bool getRemoveFolderOnCloseAnswer{};
    hs::int32 getPreviewResolutionAnswer{};
    hs::int32 getPreviewScaleAnswer{};
    hs::int32 getPreviewFixedWidthAnswer{};
};
