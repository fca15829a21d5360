#pragma once

#include <string>

#include "ad/AdAdapter.h"
#include "ad/AdType.h"
#include "base/Ref.h"
#include "base/RefMap.h"

namespace ad {

class PreloadStrategy;

// Maps a network key and an ad kind to an ad type, creates adapters and holds
// every adapter of the process by ad key, so that a Java callback naming a key
// reaches its adapter. Main thread only.
class AdAdapterFactory : public fenmo2d::Ref
{
  public:
    static AdAdapterFactory* getInstance();
    // The factory when one exists; never makes one.
    static AdAdapterFactory* existingInstance();
    // Tests only: drops the factory and every adapter, as a restart would.
    static void destroyInstance();

    // The type of a network's unit of that kind; 999 for any other key or kind.
    static AdType adTypeForPlatform(AdShowType kind, const std::string& platformKey);

    AdAdapter* getAdapter(const std::string& adKey) const;
    // The adapter registered under adKey (whatever its type and id), else a new one registered there.
    AdAdapter* getOrCreateAdapter(AdType type, const std::string& adKey, const std::string& adId,
                                  const std::string& platformKey);
    // An adapter for every item of the strategy that has none yet, in item-name order; the item's
    // name becomes the adapter's ad id.
    void createAllAdaptersFromStrategy(PreloadStrategy* strategy, AdShowType kind);
    size_t size() const { return _adapters.size(); }

  private:
    AdAdapterFactory() = default;

    fenmo2d::Map<std::string, AdAdapter*> _adapters;
};

} // namespace ad
