// Numbers on the authoring tools' command lines.
#pragma once

namespace toolargs {

// A whole decimal number in [0, max]: no sign, no space, no trailing text, no
// overflow. `out` is left alone when the text is refused.
bool parseNumber(const char* text, long long max, long long* out);

// "12" or "1-100" within [1, maxLevel], first <= last.
bool parseLevelRange(const char* text, int maxLevel, int* first, int* last);

} // namespace toolargs
