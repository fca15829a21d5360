#pragma once

#include <string>

// The install-referrer and deep-link texts of the Java side, read into an
// install channel and the fields of an install-source record. Matching is
// byte-wise and case-sensitive; nothing is percent-decoded. No state.
namespace adsource {

// The value of the parameter `name`: the text after the first "name=" found
// anywhere (also at the end of another parameter's name) up to the next "&"
// or the end; "" when the key is not found.
std::string readUrlParam(const std::string& text, const std::string& name);

// The leading decimal number of a price text as the standard text-to-double
// conversion reads it, narrowed to float; 0 when there is none or when it is
// not finite (NaN, infinite, past the float range), which no stored record
// could carry.
float readPriceText(const std::string& text);

// The channel a Play install-referrer text names, by the first rule that
// applies: its "utm_source" when not empty; "facebook" for a Facebook deep
// link; "mat_click_id", "adsplayload", "campaigntype=a" or "youtubeads" for
// their markers anywhere; "gclid" at the start; else "".
std::string parseGoogleReferrerBoradcast(const std::string& referrer);
// The same rules for the referrer API's answer.
std::string parseGoogleReferrerApi(const std::string& referrer);

// The fields of a Facebook deep link; a text that does not begin with
// FB_DEEPLINK_PREFIX changes nothing. The newer form (holding
// "creative_name") names the creative "creative_name" and the price "ecpm"
// and gives the whole link as fbDeeplink; the older one "video" and "price",
// leaving fbDeeplink as it was.
void parseFacebookApiReferrer(std::string deeplink, std::string& subChannelFrom,
                              std::string& subChannelCreative, std::string& country, float& price,
                              std::string& campaignId, std::string& fbDeeplink);

} // namespace adsource
