/*
 * Keeps one process-wide set of callbacks and forwards each attribution call to its callback, or
 * logs a notice when that callback is empty.
 */
#include "AdSourceLinks.h"

#include <utility>

#include "stats/NotBuiltNotice.h"

namespace {

AdSourceLinks::Links& links()
{
    static AdSourceLinks::Links value;
    return value;
}

} // namespace

void AdSourceLinks::set(Links value)
{
    links() = std::move(value);
    // Notices start afresh, so a link left empty in the new set is logged again.
    resetNotBuiltNotices();
}

void AdSourceLinks::retainedResetSendDay()
{
    if (links().retainedResetSendDay) {
        links().retainedResetSendDay();
        return;
    }
    noticeNotBuilt("TamblinRetained::resetSendDay");
}

void AdSourceLinks::retainedHandSendRequest()
{
    if (links().retainedHandSendRequest) {
        links().retainedHandSendRequest();
        return;
    }
    noticeNotBuilt("TamblinRetained::handSendRequest");
}
