#pragma once
// The summary of one query as the server's list of queries gives it.

#include <string>

class SDQuery;

/** A plain value: id, name, three ints and two flags carried from the server's row. The default is
    id 0, an empty name, zeros and false. */
class ZelQueryDefinition
{
public:
    ZelQueryDefinition();
    explicit ZelQueryDefinition(const SDQuery& row);
    virtual ~ZelQueryDefinition();

    ZelQueryDefinition(const ZelQueryDefinition&) = default;
    ZelQueryDefinition& operator=(const ZelQueryDefinition&) = default;

    int GetId() const { return id_; }
    const std::wstring& GetName() const { return name_; }
    int GetValue2() const { return value2_; }
    int GetValue3() const { return value3_; }
    int GetValue4() const { return value4_; }
    bool GetFlag7() const { return flag7_; }
    bool GetFlag8() const { return flag8_; }

private:
    int id_ = 0;
    std::wstring name_;
    int value2_ = 0;
    int value3_ = 0;
    int value4_ = 0;
    bool flag7_ = false;
    bool flag8_ = false;
};
