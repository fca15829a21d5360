#pragma once

// The country codes of the campaign names of Google's conversion replies,
// with the country's name as the names write it, in code order.
struct S2SCountryCode
{
    const char* code;
    const char* name;
};

constexpr int kS2SCountryCodeCount = 183;
extern const S2SCountryCode S2S_COUNTRY_CODES[kS2SCountryCodeCount];
