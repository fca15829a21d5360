#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

// The prop and purchase records that the statistics gateway took in, each
// known by its kind ("act"), its user ("randomUUID") and its auto index
// ("ai"). A record that arrives again is confirmed like the first time but
// not taken in twice, as the servers do. Thread-safe: the gateway's threads
// write it, tests read it.
class StatisticsRecordLedger
{
  public:
    using Key = std::tuple<std::string, std::string, int64_t>;

    // Notes one arrival; true when the record is new.
    bool receive(const std::string& act, const std::string& user, int64_t index)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return ++_arrivals[Key{act, user, index}] == 1;
    }

    // How often each record arrived in a request the gateway answered.
    std::map<Key, int> arrivals() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _arrivals;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _arrivals.clear();
    }

  private:
    mutable std::mutex _mutex;
    std::map<Key, int> _arrivals;
};
