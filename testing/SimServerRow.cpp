/*
 * Fills a fixed-size row of SimValue items by index and turns it into protocol data. The typed
 * setters wrap their argument and go through Value, which checks the index and returns the row, so
 * that calls can be chained. ToValue copies the items into an array value, and ToArray passes that
 * value to MakeHeapArray, which builds the protocol objects recursively.
 */
#include "testing/SimServerRow.h"

#include <stdexcept>

#include "soapH.h"

SimServerRow::SimServerRow(int size) : items_(static_cast<std::size_t>(size), SimValue::Empty()) {}

SimServerRow SimServerRow::ServerObject(int kind, int id, int size)
{
    // Needs a size of at least 2, since the kind and the id go through the same index check as
    // other values.
    SimServerRow row(size);
    row.Int(0, kind).Int(1, id);
    return row;
}

SimServerRow& SimServerRow::Value(int index, SimValue value)
{
    // The sign is tested first, because -1 cast to size_t would be a huge number. In a row of 45
    // the last valid index is 44; the row never grows.
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        throw std::out_of_range("SimServerRow: index past the row");
    items_[static_cast<std::size_t>(index)] = std::move(value);
    return *this;
}

SimServerRow& SimServerRow::Int(int index, int value)
{
    return Value(index, SimValue::Int(value));
}

SimServerRow& SimServerRow::Bool(int index, bool value)
{
    return Value(index, SimValue::Bool(value));
}

SimServerRow& SimServerRow::Text(int index, std::wstring value)
{
    return Value(index, SimValue::String(std::move(value)));
}

SimServerRow& SimServerRow::Date(int index, std::string value)
{
    return Value(index, SimValue::Date(std::move(value)));
}

SimServerRow& SimServerRow::DateTime(int index, std::string value)
{
    return Value(index, SimValue::DateTime(std::move(value)));
}

SimServerRow& SimServerRow::Double(int index, double value)
{
    return Value(index, SimValue::Double(value));
}

SimServerRow& SimServerRow::Row(int index, const SimServerRow& nested)
{
    return Value(index, nested.ToValue());
}

SimServerRow& SimServerRow::Rows(int index, const std::vector<SimServerRow>& rows)
{
    // An empty list gives an array without items, which is not the same as the Empty placeholder
    // the slot held before.
    std::vector<SimValue> items;
    for (const SimServerRow& row : rows)
        items.push_back(row.ToValue());
    return Value(index, SimValue::Array(std::move(items)));
}

SimServerRow& SimServerRow::Ints(int index, const std::vector<int>& values)
{
    std::vector<SimValue> items;
    for (int value : values)
        items.push_back(SimValue::Int(value));
    return Value(index, SimValue::Array(std::move(items)));
}

SimValue SimServerRow::ToValue() const
{
    return SimValue::Array(items_);
}

std::unique_ptr<vys__array> SimServerRow::ToArray() const
{
    return MakeHeapArray(ToValue());
}

namespace {

// Makes one protocol object with plain new; the caller takes ownership by putting it into an array
// slot. Int and Float values are narrowed from the wider fields SimValue keeps them in.
xsd__anyType* NewHeapItem(const SimValue& value)
{
    switch (value.kind) {
    case SimValue::Kind::String: return new xsd__string_(value.text);
    case SimValue::Kind::CString: return new xsd__cstring_(value.narrow);
    case SimValue::Kind::Int: return new xsd__int_(static_cast<int>(value.number));
    case SimValue::Kind::Bool: return new xsd__boolean_(value.number != 0);
    case SimValue::Kind::Double: return new xsd__double_(value.real);
    case SimValue::Kind::Float: return new xsd__float_(static_cast<float>(value.real));
    case SimValue::Kind::DateTime: return new xsd__dateTime_(value.narrow);
    case SimValue::Kind::Date: return new xsd__date_(value.narrow);
    case SimValue::Kind::Time: return new xsd__time_(value.narrow);
    case SimValue::Kind::Base64: {
        auto* item = new xsd__base64Binary_;
        item->SetData(reinterpret_cast<const unsigned char*>(value.bytes.data()), static_cast<int>(value.bytes.size()));
        return item;
    }
    case SimValue::Kind::File: {
        auto* item = new vys__attachedDataFile;
        item->mName = value.text;
        return item;
    }
    // Recurses for a nested row and gives up the unique_ptr, because the outer array's slot holds
    // a raw pointer.
    case SimValue::Kind::Array: return MakeHeapArray(value).release();
    case SimValue::Kind::Unknown:
    case SimValue::Kind::Empty: break;
    }
    return new vys__empty;
}

} // namespace

std::unique_ptr<vys__array> MakeHeapArray(const SimValue& array)
{
    auto result = std::make_unique<vys__array>();
    // The slots must exist before GetItemSlot can hand out their addresses for filling.
    result->Resize(static_cast<int>(array.items.size()));
    for (std::size_t i = 0; i < array.items.size(); ++i)
        *result->GetItemSlot(static_cast<int>(i)) = NewHeapItem(array.items[i]);
    return result;
}
