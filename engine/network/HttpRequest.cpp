/*
 * Stores a request's body and cancels a request at most once, dropping its callback before the
 * client's hook runs.
 */
#include "network/HttpRequest.h"

namespace fenmo2d::network {

void HttpRequest::setRequestData(const char* data, size_t size)
{
    if (data && size)
        _data.assign(data, data + size);
    else
        _data.clear();
}

void HttpRequest::cancel()
{
    if (_cancelled.exchange(true)) return;
    _callback = nullptr;
    if (auto onCancel = std::move(_onCancel)) onCancel();
}

} // namespace fenmo2d::network
