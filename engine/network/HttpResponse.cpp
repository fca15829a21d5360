/*
 * Keeps the request alive for as long as the response to it exists.
 */
#include "network/HttpResponse.h"

namespace fenmo2d::network {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request)
{
    FENMO_SAFE_RETAIN(_request);
}

HttpResponse::~HttpResponse()
{
    FENMO_SAFE_RELEASE(_request);
}

} // namespace fenmo2d::network
