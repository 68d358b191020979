/*
 * Stores the id, type code and label that the derived field classes pass up and hands them back
 * unchanged; GetName returns a copy of the label.
 */
#include "ui/browser/ZelCQueryField.h"

#include <utility>

ZelCQueryField::ZelCQueryField(int id, int type, std::wstring label)
    : id_(id), type_(type), label_(std::move(label))
{
}

ZelCQueryField::~ZelCQueryField() = default;

void ZelCQueryField::GetChoices(std::map<int, std::wstring>& /*choices*/) const {}

int ZelCQueryField::GetId() const
{
    return id_;
}

int ZelCQueryField::GetType() const
{
    return type_;
}

std::wstring ZelCQueryField::GetName() const
{
    return label_;
}
