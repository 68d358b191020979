#pragma once
// The simulated server's value arrays, written in linear time when an answer goes out as a tree.

#include "soapH.h"

/**
    A value array of the simulated server's answers. Written in tree mode (SOAP_XML_TREE), it writes
    each item's element as the generated writer does, without entering the item in gSOAP's table of
    written pointers: that table has a fixed number of buckets, so checking every element of a large
    answer against it grows with the square of the rows (a query of 30,000 rows took seconds). The
    server builds every array of an answer afresh from its values, so no item occurs twice and there
    is no cycle for the check to find; the bytes are those of the generated writer. In any other mode
    (an answer with attached files, written with ids and references) the generated writer writes it.

    The items and their pointer array live in the context `soap` (the one it was made for); whoever
    made the array owns the object itself and keeps it until the answer is written. Not copyable.
*/
class SimTreeArray : public vys__array
{
public:
    explicit SimTreeArray(struct soap* context);
    SimTreeArray(const SimTreeArray&) = delete;
    SimTreeArray& operator=(const SimTreeArray&) = delete;

    int soap_out(struct soap* context, const char* tag, int id, const char* type) const override;
};
