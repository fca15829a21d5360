/*
 * Builds and holds one ad kind's mediation data. read empties the registry, lets the reader fill
 * the items, pools, bidders and pages, and hands the results to a new auction and preloader.
 * startPreloading does nothing before read, since the preloader is still null then. Auction and
 * preloader are retained by hand and released in clear, which the destructor also runs.
 */
#include "AdRegistry.h"

#include <new>

#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "base/Log.h"

namespace ad {

AdRegistry* AdRegistry::create()
{
    AdRegistry* registry = new (std::nothrow) AdRegistry();
    if (registry) registry->autorelease();
    return registry;
}

AdRegistry::~AdRegistry()
{
    clear();
}

json11::Json AdRegistry::sectionFromServerConfig(AdShowType kind)
{
    // The local copy keeps the JSON tree alive while adObject refers into it.
    const json11::Json config = TamblinServerConfig::getInstance()->getJsonServerConfig();
    const json11::Json& adObject = config["ad"];
    if (!adObject.is_object()) {
        fenmo2d::log("ad: the server configuration has no \"ad\" object: no ads");
        return {};
    }
    return adObject[AdUtilsReader::getAdTypeKeyString(kind)];
}

void AdRegistry::clear()
{
    _items.clear();
    _pools.clear();
    _bidders.clear();
    _biddersByPlatform.clear();
    _pages.clear();
    FENMO_SAFE_RELEASE_NULL(_auction);
    FENMO_SAFE_RELEASE_NULL(_preloader);
}

void AdRegistry::read(AdShowType kind, const json11::Json& section)
{
    clear();
    _kind = kind;
    AdUtilsReader* reader = AdUtilsReader::create(kind, section);
    // Without a reader the containers stay empty, and the auction and preloader are still made
    // over them.
    if (reader) {
        reader->readPoolInfo(_items, _pools);
        reader->readStrategyInfo(_pools);
        reader->readBiddersInfo(_bidders, _biddersByPlatform);
        reader->readPageInfo(_pools, _biddersByPlatform, _pages);
    }
    _auction = AdAuction::create();
    if (_auction) {
        _auction->retain();
        _auction->init(kind, _pools, _bidders);
    }
    _preloader = AdPreloader::create();
    if (_preloader) {
        _preloader->retain();
        _preloader->init(_auction, _pools, _bidders);
        _preloader->setShowType(kind);
    }
}

void AdRegistry::startPreloading()
{
    if (_preloader) _preloader->firstPreloadAllPool();
}

// With failure counts 2, 0 and 4, showing a unit of the second pool gives 3, 0 and 5; showing a
// bidder gives 3, 1 and 5.
void AdRegistry::countShow(const AdBiddable& choice)
{
    for (const auto& entry : _pools)
        entry.second->setPriceFailureCount(entry.second->getPriceFailureCount() + 1);
    if (choice.isBidder || !choice.adapter) return;
    if (AdPool* own = _pools.at(choice.adapter->getPlatformKey())) own->setPriceFailureCount(0);
}

void AdRegistry::forgetListener(const void* listener) const
{
    for (AdBidder* bidder : _bidders)
        bidder->forgetListener(listener);
    AdAdapterFactory* factory = AdAdapterFactory::existingInstance();
    if (!factory) return;
    for (AdPoolItem* item : _items)
        if (AdAdapter* adapter = factory->getAdapter(item->getAdKey())) adapter->forgetListener(listener);
}

} // namespace ad
