#pragma once

#include <string>

#include "base/Ref.h"

namespace ad {

// One configured ad unit of a pool: its ad key, its pool and its priority.
class AdPoolItem : public fenmo2d::Ref
{
  public:
    static AdPoolItem* create(const std::string& adKey, const std::string& poolName, int priority);

    const std::string& getAdKey() const { return _adKey; }
    const std::string& getPoolName() const { return _poolName; }
    int getPriority() const { return _priority; }

  private:
    AdPoolItem() = default;

    std::string _adKey;
    std::string _poolName;
    int _priority = 0;
};

} // namespace ad
