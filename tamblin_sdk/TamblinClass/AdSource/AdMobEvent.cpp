/*
 * Fills the two value objects of a conversion: the request, whose name comes from the caller or
 * else from its type, and the response, which turns null texts into empty strings. Both copy their
 * texts, so the caller's pointers need to stay valid only until the constructor returns.
 */
#include "AdMobEvent.h"

AdMobRequestEvent::AdMobRequestEvent(int type, const char* name) : _type(type), _name(name ? name : nameOfType(type))
{
}

const char* AdMobRequestEvent::nameOfType(int type)
{
    switch (type) {
    case S2SEVENT_TYPE_FIRST_OPEN:
        return "first_open";
    case S2SEVENT_TYPE_IN_APP_PURCHASE:
        return "in_app_purchase";
    case S2SEVENT_TYPE_VIEW_ITEM_LIST:
        return "view_item_list";
    case S2SEVENT_TYPE_VIEW_ITEM:
        return "view_item";
    case S2SEVENT_TYPE_ADD_TO_CART:
        return "add_to_cart";
    case S2SEVENT_TYPE_SESSION_START:
        return "session_start";
    case S2SEVENT_TYPE_VIEW_SEARCH_RESULTS:
        return "view_search_results";
    case S2SEVENT_TYPE_ECOMMERCE_PURCHASE:
        return "ecommerce_purchase";
    // Custom events (9) land here too, so one made with a null name has an empty name.
    default:
        return "";
    }
}

AdMobResponseEvent::AdMobResponseEvent(const char* channel, const char* subchannel, const char* material,
                                       const char* country, float price, int resultType)
    : _channel(channel ? channel : ""),
      _subchannel(subchannel ? subchannel : ""),
      _material(material ? material : ""),
      _country(country ? country : ""),
      _price(price),
      _resultType(resultType)
{
}
