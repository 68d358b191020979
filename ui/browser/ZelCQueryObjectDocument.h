#pragma once
// The query catalogue of documents.

#include "ui/browser/ZelCQueryObject.h"

/** The searchable fields of documents (object kind 7, subkey 0), fixed in the client. */
class ZelCQueryObjectDocument : public ZelCQueryObject
{
public:
    ZelCQueryObjectDocument();
    ~ZelCQueryObjectDocument() override;

    /// "Documents", translated at each call.
    std::wstring GetName() const override;
};
