#pragma once
// The id and name that most configuration records begin with.

#include <string>
#include <utility>

/**
    The first two fields of the configuration records that begin with the server's id and a
    display name: answers GetId and GetName for all of them. A plain value, copied freely.
*/
class ZelIdNameData
{
public:
    ZelIdNameData() = default;
    ZelIdNameData(int id, std::wstring name) : id_(id), name_(std::move(name)) {}
    virtual ~ZelIdNameData() = default;

    ZelIdNameData(const ZelIdNameData&) = default;
    ZelIdNameData& operator=(const ZelIdNameData&) = default;
    ZelIdNameData(ZelIdNameData&&) = default;
    ZelIdNameData& operator=(ZelIdNameData&&) = default;

    int GetId() const { return id_; }
    const std::wstring& GetName() const { return name_; }

private:
    int id_ = 0;
    std::wstring name_;
};
