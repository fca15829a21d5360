#pragma once

#include <string>

// The Google app-conversion event types; each has the event name it sends.
enum S2SEVENT_TYPE
{
    S2SEVENT_TYPE_FIRST_OPEN = 1,
    S2SEVENT_TYPE_IN_APP_PURCHASE = 2,
    S2SEVENT_TYPE_VIEW_ITEM_LIST = 3,
    S2SEVENT_TYPE_VIEW_ITEM = 4,
    S2SEVENT_TYPE_ADD_TO_CART = 5,
    S2SEVENT_TYPE_SESSION_START = 6,
    S2SEVENT_TYPE_VIEW_SEARCH_RESULTS = 7,
    S2SEVENT_TYPE_ECOMMERCE_PURCHASE = 8,
    // The caller's name, sent as a custom event.
    S2SEVENT_TYPE_CUSTOM = 9,
};

enum S2SRESULT_TYPE
{
    S2SRESULT_TYPE_ATTRIBUTED = 0,
    S2SRESULT_TYPE_NOT_ATTRIBUTED = 1,
    S2SRESULT_TYPE_ERROR = 2,
};

// One conversion event to send.
class AdMobRequestEvent
{
  public:
    // The name when one is given, else the type's own name ("" for a type outside 1 to 8).
    AdMobRequestEvent(int type, const char* name);

    int GetEventType() const { return _type; }
    std::string GetEventName() const { return _name; }
    float GetEventParam1Float() const { return _param1; }
    void SetEventParam1Float(float value) { _param1 = value; }

    // The event name of a type; "" outside 1 to 8.
    static const char* nameOfType(int type);

  private:
    int _type;
    std::string _name;
    float _param1 = 0.f;
};

// The result of one conversion event, handed to the caller's callback for the
// time of that call only: a callback copies what it keeps.
class AdMobResponseEvent
{
  public:
    // A null text leaves its field empty.
    AdMobResponseEvent(const char* channel, const char* subchannel, const char* material, const char* country,
                       float price, int resultType);

    std::string GetChannel() const { return _channel; }
    std::string GetSubchannel() const { return _subchannel; }
    std::string GetMaterial() const { return _material; }
    std::string GetCountry() const { return _country; }
    std::string GetErrorMsg() const { return _errorMsg; }
    float GetPrice() const { return _price; }
    int GetResultType() const { return _resultType; }
    void SetErrorMsg(const std::string& message) { _errorMsg = message; }

  private:
    std::string _channel;
    std::string _subchannel;
    std::string _material;
    std::string _country;
    float _price;
    int _resultType;
    std::string _errorMsg;
};

// Receives the one result of an event; null: nobody is told.
using AdMobResultCallback = void (*)(AdMobResponseEvent* result);
