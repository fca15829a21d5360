#pragma once

// The line a call into a unit that is not built yet leaves in the log:
// "<operation> not built yet", once per operation until the notices are reset
// (the links are set again), so that calls made on every event or tick do not
// flood the log. Main thread only.
void noticeNotBuilt(const char* operation);
void resetNotBuiltNotices();
