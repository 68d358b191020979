/*
 * Drives an ordered list of owned attributes as one unit. TakeFromText hands a key and value to
 * the first attribute that accepts them, and ApplyToList later turns the values still pending into
 * host attributes. Each value is applied to a scratch list inside RunOrWarn, so an exception from
 * one costs only that value and the loop goes on.
 */
#include "commonZi/TextAttributes/VyStyle.h"

#include "common/VyLogger.h"
#include "commonZi/TextAttributes/VyAttributes.h"
#include "host/text/AttributeBossList.h"

#include <exception>

VyStyle::VyStyle(hs::IDocument* context) : context_(context) {}

// Defined here because the header only declares VyAttributes, and deleting through unique_ptr
// needs the complete type.
VyStyle::~VyStyle() = default;

void VyStyle::Reset()
{
    for (const auto& attribute : attributes_)
        attribute->Reset();
}

bool VyStyle::Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    for (const auto& attribute : attributes_)
        attribute->Write(position, document, parent);
    return true;
}

void VyStyle::SetSource(const hs::InterfacePtr<hs::IPMUnknown>& source)
{
    for (const auto& attribute : attributes_)
        attribute->SetSource(source);
}

bool VyStyle::TakeFromText(const std::wstring& key, const std::wstring& value)
{
    // A matching key is not enough: an attribute may refuse the value, and the search then goes on
    // to the next one with that key.
    for (const auto& attribute : attributes_)
        if (KeyOf(*attribute) == key && attribute->TakeFromText(key, value))
            return true;
    return false;
}

bool VyStyle::ApplyToList(const std::shared_ptr<hs::AttributeBossList>& list)
{
    for (const auto& attribute : attributes_)
        ApplyPendingToList(*attribute, list);
    return true;
}

VyAttributes* VyStyle::FindAttribute(const std::wstring& key) const
{
    for (const auto& attribute : attributes_)
        if (KeyOf(*attribute) == key)
            return attribute.get();
    return nullptr;
}

hs::PMString VyStyle::LookupFont(const hs::PMString&, const hs::PMString&) const
{
    return {};
}

std::wstring VyStyle::KeyOf(const VyAttributes& attribute)
{
    // Building a std::wstring from a null pointer is undefined, hence the test.
    const wchar_t* key = attribute.GetKey();
    return key ? std::wstring(key) : std::wstring();
}

bool VyStyle::RunOrWarn(const std::wstring& key, const std::wstring& value, const std::function<void()>& step)
{
    std::wstring reason;
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        const std::string what = error.what();
        // Widens the message one char at a time, which keeps ASCII text as it is.
        reason.assign(what.begin(), what.end());
    } catch (...) {
        reason = L"unknown error";
    }
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Text attribute {}", key + L"=" + value + L" not applied: " + reason);
    return false;
}

VyAttributes* VyStyle::AddAttribute(std::unique_ptr<VyAttributes> attribute)
{
    attributes_.push_back(std::move(attribute));
    // The pointer stays valid as the list grows, since the vector moves the unique_ptrs and not
    // the attributes.
    return attributes_.back().get();
}

void VyStyle::ApplyPendingToList(VyAttributes& attribute, const std::shared_ptr<hs::AttributeBossList>& list)
{
    if (!attribute.IsPending() || !list)
        return;
    // If the third field of a value throws, the two attributes already added exist only in the
    // scratch list and vanish with it; the caller's list never holds half a value.
    const auto scratch = std::make_shared<hs::AttributeBossList>();
    // Only an exception prevents the merge; the bool that ApplyToList returns is not looked at.
    if (RunOrWarn(KeyOf(attribute), attribute.GetValue(), [&] { attribute.ApplyToList(scratch); }))
        list->ApplyAttributes(scratch.get());
}
