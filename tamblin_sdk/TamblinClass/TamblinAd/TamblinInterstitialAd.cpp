/*
 * Steps a show index round the placement's ads, so three ads run 0, 1, 2, 0, and looks for a ready
 * one.
 */
#include "TamblinInterstitialAd.h"

void TamblinInterstitialAd::advance()
{
    ++_curShowAdIndex;
    if (_curShowAdIndex >= getAdMaxNum()) _curShowAdIndex = 0;
}

json11::Json TamblinInterstitialAd::getValidAdResData()
{
    for (int tries = 0;;) {
        json11::Json data = getAdResData(_curShowAdIndex);
        if (!data.is_null()) return data;
        if (++tries >= getAdMaxNum()) return json11::Json();
        advance();
    }
}

void TamblinInterstitialAd::closeAd()
{
    advance();
}
