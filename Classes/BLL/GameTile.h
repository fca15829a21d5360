#pragma once

// A board cell's tile: the holder of the cell's lock, which pins the piece on
// it, and of the paper layers under the piece, with their pictures and their
// reaction to hits. A plain node with no picture of its own, a child of the
// board's candy layer; its pictures live in the board's layers. Made when the
// board enters, for every cell whose tile word has TILE_ATTR_EXIST. Main thread only.

#include "2d/Node.h"
#include "math/Vec2.h"

class GameTile : public fenmo2d::Node
{
  public:
    static constexpr const char* kLockFile = "Tile_Init_Lock.scenova";
    static constexpr const char* kSpecialLockFrame = "tile_map_lock_01.png";
    static constexpr const char* kPaperFile = "Tile_Init_Paper.scenova";
    static constexpr const char* kLockDieFile = "efx_die_Lock.scenova";
    static constexpr const char* kPaperDieFile = "efx_die_Paper_1.scenova";
    static constexpr const char* kLockSound = "sound_die_tile_lock.mp3";
    static constexpr int kPaperZOrder = 107;
    static constexpr int kPaperTagBase = 2000;
    // Seconds a removed lock takes to shrink away.
    static constexpr float kLockShrinkTime = 0.25f;

    static GameTile* create();
    ~GameTile() override;

    // Stores the cell and its tile word; builds the lock (with its extra
    // picture over a special piece) and the paper the word names.
    void init(const fenmo2d::Vec2& cell, int attributes);
    using fenmo2d::Node::init;

    fenmo2d::Vec2 getLogicPos() const { return _logicPos; }
    int getAttr() const { return _attr; }
    bool isLock() const { return _locked; }
    int getPaperNum() const { return _paperNum; }
    bool getTileTop() const { return _top; }
    // The tile word holds TILE_ATTR_SPE_DROP_BOX.
    bool isSpeDropBox() const;
    // No tile in the cell above; then the one-layer paper shows the look of its top.
    void setTileTop(bool top);
    void paperPlayDefaultAnim();
    // The paper's idle hint.
    void paperPlayAnimate();
    // Paper of n layers (thrown by a soap); a new picture.
    void addPaper(int n);
    void removePaper();
    void removeLock();
    // One hit on the cell: the lock first, else one paper layer. Both flags are ignored.
    void beat(bool first, bool second);

    fenmo2d::Node* getLockPicture() const { return _lockPicture; }
    fenmo2d::Node* getSpecialLockPicture() const { return _specialLockPicture; }
    fenmo2d::Node* getPaperPicture() const { return _paperPicture; }

  private:
    GameTile() = default;
    // The lock's scene node at the cell in the candy layer; null (logged) when unreadable.
    fenmo2d::Node* makeLockPicture() const;
    // A new paper picture in the static layer, playing the timeline of its top flag.
    void buildPaperPicture();
    void dropPaperPicture();
    void dropLockPictures();

    fenmo2d::Vec2 _logicPos{-1.f, -1.f};
    int _attr = 0;
    bool _locked = false;
    bool _top = false;
    fenmo2d::Node* _lockPicture = nullptr;        // retained
    fenmo2d::Node* _specialLockPicture = nullptr; // retained
    int _paperNum = 0;
    fenmo2d::Node* _paperPicture = nullptr; // retained
};
