#pragma once

#include <string>

// Form encoding of request parameters.
class UrlEncodeHelper
{
  public:
    // Letters, digits and - . _ ~ kept, space as '+', every other byte as %XX (upper-case hex).
    static std::string url_encode(const std::string& text);
    // '+' as a space and %XX as its byte; a '%' near the end counts the missing digits as 0.
    static std::string url_decode(const std::string& text);
};

// One upper-case hex digit of a value 0 to 15.
unsigned char ToHex(unsigned char value);
// 'A'-'Z' and 'a'-'z' as 10 to 35, '0'-'9' as 0 to 9, anything else as 0.
unsigned char FromHex(unsigned char c);
