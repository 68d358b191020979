/*
 * Gives the listener interface's virtual destructor its one definition.
 */
#include "ui/browser/QuerySelectorCompListener.h"

QuerySelectorCompListener::~QuerySelectorCompListener() = default;
