#pragma once

#include "ad/AdChecker.h"
#include "base/Ref.h"
#include "base/RefVector.h"
#include "json11.hpp"

namespace ad {

// The show checks of one page, asked in order: level, launch day, gap.
class AdCheckChain : public fenmo2d::Ref
{
  public:
    static AdCheckChain* create();
    bool init() { return true; }

    void addChecker(AdChecker* checker);
    // False at the first check that fails (the rest are not asked); an empty chain passes.
    bool check();
    size_t size() const { return _checkers.size(); }
    AdChecker* at(size_t i) const { return _checkers.at(i); }

    // From a page's "ctrl": "level" and "d" when present. A member of the wrong
    // type adds no check (logged).
    void initForBannerPage(const json11::Json& ctrl);
    void initForVideoPage(const json11::Json& ctrl);
    // The same, then always a gap check: "msg" seconds, else the global show gap.
    void initForIntersitialPage(const json11::Json& ctrl);

  private:
    void addLevelAndDay(const json11::Json& ctrl);

    fenmo2d::Vector<AdChecker*> _checkers;
};

} // namespace ad
