#include "CompactJson.h"

#include <cmath>
#include <cstdio>

namespace {

void write(const json11::Json& value, std::string& out)
{
    switch (value.type()) {
    case json11::Json::NUMBER: {
        const double n = value.number_value();
        if (!std::isfinite(n)) {
            out += "null";
            return;
        }
        char buf[40];
        std::snprintf(buf, sizeof(buf), "%.17g", n);
        out += buf;
        return;
    }
    case json11::Json::ARRAY: {
        out += '[';
        bool first = true;
        for (const json11::Json& item : value.array_items()) {
            if (!first) out += ',';
            first = false;
            write(item, out);
        }
        out += ']';
        return;
    }
    case json11::Json::OBJECT: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.object_items()) {
            if (!first) out += ',';
            first = false;
            json11::Json(key).dump(out);
            out += ':';
            write(item, out);
        }
        out += '}';
        return;
    }
    default:
        // Null, booleans and strings have one form only.
        value.dump(out);
        return;
    }
}

} // namespace

std::string toCompactJson(const json11::Json& value)
{
    std::string out;
    write(value, out);
    return out;
}

json11::Json parseJsonOrNull(const std::string& text)
{
    std::string err;
    return json11::Json::parse(text, err);
}
