/*
 * Turns an exception into a report of several lines: the dynamic type first, then whichever of
 * message, code, additional text and throw site are present. The throw site shows up only when
 * SetThrowSite has stored one before GetReport runs.
 */
#include "common/VyBaseException.h"

#include "common/SCErrorTypes.h"
#include "common/VyException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace {

// The readable name of a type; the mangled name when it cannot be demangled.
std::string DemangledName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter; the return below
    // copies the text before the buffer goes.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    if (status != 0 || name == nullptr)
        return type.name();
    return name.get();
}

bool HasText(const char* text)
{
    return text != nullptr && *text != '\0';
}

} // namespace

const char* VyBaseException::what() const noexcept
{
    return "";
}

void VyBaseException::SetThrowSite(const char* file, int line, const char* function)
{
    // Only the pointers are stored, so both texts must outlive the exception, as those of a source
    // location do.
    throwFile_ = file;
    throwLine_ = line;
    throwFunction_ = function;
}

std::string VyBaseException::GetReport(const VyBaseException& exception)
{
    std::ostringstream report;
    // Every class of the family is a struct; the report names the type the way it is declared.
    report << "exception: struct " << DemangledName(typeid(exception));
    if (HasText(exception.what()))
        report << "\nwhat(): " << exception.what();
    // The cast gives null for an exception that is not a VyException, and the report then goes
    // without these two lines.
    if (const auto* withCode = dynamic_cast<const VyException*>(&exception)) {
        // Tests presence, not value: a stored 0 is still printed, and 7 gives "error_code: 7
        // (ERR_SOAP)".
        if (withCode->GetCode())
            report << "\nerror_code: " << *withCode->GetCode() << " (" << GetErrorTypeName(*withCode->GetCode())
                   << ")";
        if (withCode->GetAdditional())
            report << "\nadditional: " << *withCode->GetAdditional();
    }
    if (HasText(exception.throwFile_) && exception.throwLine_ != 0) {
        report << "\nthrow_site: " << exception.throwFile_ << ":" << exception.throwLine_;
        if (HasText(exception.throwFunction_))
            report << " in " << exception.throwFunction_;
    }
    return report.str();
}
