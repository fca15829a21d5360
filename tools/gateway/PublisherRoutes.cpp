#include "PublisherRoutes.h"

#include "PublisherGateway.h"

void addPublisherRoutes(PublisherGateway& gateway)
{
    // A liveness check for the program and its users.
    gateway.route("GET", "/ping", [](const PublisherGateway::Request&) {
        return PublisherGateway::Reply::json("{\"status\":1}");
    });
}
