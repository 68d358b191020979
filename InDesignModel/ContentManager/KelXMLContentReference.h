#pragma once
// One counted reference on a KelXMLContent, given back when the holder goes.

#include "commonclient/Content/KelXMLContent.h"

#include <utility>

/**
    Holds one reference on a content (or none): it adopts the reference it is given and releases it
    in its destructor, so a reference is never lost on an early return or an exception. Detach hands
    the reference on to the caller. Movable, not copyable.
*/
class KelXMLContentReference
{
public:
    KelXMLContentReference() = default;
    /** Adopts the caller's reference (null holds nothing). */
    explicit KelXMLContentReference(KelXMLContent* content) : content_(content) {}
    ~KelXMLContentReference()
    {
        if (content_ != nullptr)
            content_->Release();
    }
    KelXMLContentReference(KelXMLContentReference&& other) noexcept : content_(std::exchange(other.content_, nullptr)) {}
    KelXMLContentReference& operator=(KelXMLContentReference&& other) noexcept
    {
        std::swap(content_, other.content_);
        return *this;
    }
    KelXMLContentReference(const KelXMLContentReference&) = delete;
    KelXMLContentReference& operator=(const KelXMLContentReference&) = delete;

    KelXMLContent* get() const { return content_; }
    KelXMLContent* operator->() const { return content_; }
    explicit operator bool() const { return content_ != nullptr; }
    /** The reference, now the caller's to release; the holder is empty afterwards. */
    KelXMLContent* Detach() { return std::exchange(content_, nullptr); }

private:
    KelXMLContent* content_ = nullptr;
};
