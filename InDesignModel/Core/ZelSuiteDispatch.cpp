/*
 * Turns the exception a suite operation let out into one log line. The inner try sorts it by type;
 * the outer one swallows failures while the text is built, because an exception leaving a noexcept
 * function ends the program.
 */
#include "InDesignModel/Core/ZelSuiteDispatch.h"

#include "common/VyBaseException.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyXMLChConv.h"

#include <xercesc/util/XMLException.hpp>

#include <exception>
#include <string>

void LogSuiteException(const char* operation) noexcept
{
    try {
        std::string report;
        try {
            // Rethrows the caller's current exception; with none being handled, this would
            // terminate the program.
            throw;
        } catch (const VyBaseException& exception) {
            report = VyBaseException::GetReport(exception);
        } catch (const std::exception& exception) {
            report = exception.what();
        } catch (const xercesc::XMLException& exception) {
            report = Utf16ToUtf8Lossy(VyXMLChConv(exception.getMessage()).GetWideText());
        } catch (...) {
            report = "unknown exception";
        }
        VyLogger::LogErrorString(std::string(operation) + " failed: {}", report);
    } catch (...) {
        // Building the line ran out of memory; nothing more can be said.
    }
}
