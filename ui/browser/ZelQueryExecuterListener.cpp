/*
 * Supplies the empty default for the end-of-run notification, so overriding it is optional.
 */
#include "ui/browser/ZelQueryExecuterListener.h"

void ZelQueryExecuterListener::QueryFinished() {}
