#pragma once

// The loading overlay through which every change between the title, the map
// and a level passes. Its caller adds it over the running scene; it plays
// "in", preloads what the next scene needs (the first map background before
// the map), plays "out" and then replaces the whole running scene, itself
// included, with a new scene holding the map scene's or the level scene's
// root. One of seven look-alike files, drawn at random. Main thread only.

#include "RIdezLayer.h"

enum ResLoadType : int
{
    RES_LOAD_MAP = 0,
    RES_LOAD_GAME = 1,
};

class DavLoading : public RIdezLayer
{
  public:
    static constexpr const char* kFilePrefix = "lyGameLoading";
    static constexpr int kVariants = 7;
    static constexpr float kDesignWidth = 768.f;
    static constexpr float kDesignHeight = 1136.f;
    // The pictures read before the map scene is built.
    static constexpr const char* kMapPictures[] = {"bg_map_ep0.jpg"};
    static constexpr const char* kInKey = "xxx111";
    static constexpr const char* kOutKey = "xxx";

    static DavLoading* create();
    // A new overlay from the file of a variant drawn from 1 to kVariants, not
    // yet in a parent. When that file cannot be read, a bare overlay without
    // timelines (logged), which switches at once.
    static DavLoading* Layer();
    // The variant's file: kFilePrefix, the number, ".scenova".
    static std::string fileOf(int variant);

    void setResType(ResLoadType type) { _resType = type; }
    void setOpenId(int level) { _openId = level; }
    ResLoadType getResType() const { return _resType; }
    int getOpenId() const { return _openId; }
    // The variant this overlay was read from; 0 for a bare one.
    int getVariant() const { return _variant; }

    // Fits the screen and plays "in", then loadImg.
    void onEnter() override;
    // Preloads the next scene's pictures, then plays "out", then onLoadEnd.
    void loadImg();
    // Replaces the running scene with the next one. A type other than the two
    // goes to the map (logged).
    void onLoadEnd();

  protected:
    DavLoading() = default;

  private:
    ResLoadType _resType = RES_LOAD_MAP;
    int _openId = 0;
    int _variant = 0;
};

class DavLoadingLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(DavLoadingLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    DavLoadingLoader() = default;
};
