#pragma once
// The hand-over of an order from a request handler's thread to the main thread.

#include <stop_token>

class KelOrden;
class KelOrdenManager;
class mkel__Command_Response;

/// Pushes the order, waits for it (taking it back with error 36 "The client is shutting down" when
/// the stop token fires while it is still queued), then copies its error into the answer.
void HandOverOrder(KelOrden& order, mkel__Command_Response& answer, std::stop_token stop, KelOrdenManager& queue);
