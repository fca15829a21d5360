#pragma once

#include <string>

#include "ad/AdPoolItem.h"
#include "ad/AdPoolPreloader.h"
#include "base/Ref.h"
#include "base/RefVector.h"

namespace ad {

// One pool of a section: the units of one network, in the order of the
// configuration (ascending ad keys), and how many ads of the same kind were
// shown from elsewhere since this pool last showed one.
class AdPool : public fenmo2d::Ref
{
  public:
    static AdPool* create(const std::string& name);
    ~AdPool() override;

    const std::string& getName() const { return _name; }
    void addItem(AdPoolItem* item) { _items.pushBack(item); }
    const fenmo2d::Vector<AdPoolItem*>& getItems() const { return _items; }

    // The walker of the pool's load strategy; none when the section has no strategy for the pool.
    AdPoolPreloader* getPreloader() const { return _preloader; }
    void setPreloader(AdPoolPreloader* preloader);

    int getPriceFailureCount() const { return _priceFailureCount; }
    void setPriceFailureCount(int count) { _priceFailureCount = count; }

  private:
    AdPool() = default;

    std::string _name;
    fenmo2d::Vector<AdPoolItem*> _items;
    AdPoolPreloader* _preloader = nullptr; // retained
    int _priceFailureCount = 0;
};

} // namespace ad
