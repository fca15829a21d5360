#pragma once

// Ready-made copies of the short-lived objects the board shows most: floating
// score labels and the crush-effect layers, each effect the root layer of its
// scene file. A get hands out a pooled object (building one when the stack is
// empty) together with the pool's reference; the matching collect takes the
// reference back, keeping the object while its stack is under the kind's cap
// and releasing it otherwise. Collected objects are kept as their users left
// them. Main thread only.

#include <string>
#include <vector>

namespace fenmo2d {
class Label;
class Node;
class Ref;
} // namespace fenmo2d

class RIdezLayer;

class CtlGamePool
{
  public:
    // Score labels.
    static constexpr const char* kScoreFont = "fnt_commen.fnt";
    static constexpr float kScoreLabelScale = 0.35f;
    static constexpr int kScoreLabelStock = 15;
    static constexpr int kScoreLabelCap = 25;
    // Normal crush effects, per colour.
    static constexpr int kNormalDieStock = 3;
    static constexpr int kNormalDieCap = 5;
    // The colour kinds hold one stack per candy colour 1 to 6.
    static constexpr int kColourCount = 6;

    static CtlGamePool* getInstance();
    // Tests only: releases every pooled object and drops the instance.
    static void destroyInstance();

    // Builds the start-up stock of every pre-built kind.
    void initPool();

    fenmo2d::Label* getScoreLabel();
    void collectScoreLabel(fenmo2d::Label* label);

    // Colours outside 1 to 6 count as colour 1.
    RIdezLayer* getCandyNormalDieEfx(int colour);
    void collectCandyNormalDieEfx(RIdezLayer* layer, int colour);
    RIdezLayer* getCCBIEfxCandyH();
    void collectCCBIEfxCandyH(RIdezLayer* layer);
    RIdezLayer* getCCBIEfxCandyV();
    void collectCCBIEfxCandyV(RIdezLayer* layer);
    RIdezLayer* getCCBIEfxCandyBomb();
    void collectCCBIEfxCandyBomb(RIdezLayer* layer);
    RIdezLayer* getCCBIEfxCandySmallCross();
    void collectCCBIEfxCandySmallCross(RIdezLayer* layer);
    // The three-row and three-column effects are never kept: each use builds one.
    RIdezLayer* getCCBIEfxCandyBigCrossHor();
    void collectCCBIEfxCandyBigCrossHor(RIdezLayer* layer);
    RIdezLayer* getCCBIEfxCandyBigCrossVer();
    void collectCCBIEfxCandyBigCrossVer(RIdezLayer* layer);
    RIdezLayer* getCCBIEfxCandyBigCross();
    void collectCCBIEfxCandyBigCross(RIdezLayer* layer);
    RIdezLayer* getCCBIEfxCandyBigBomb();
    void collectCCBIEfxCandyBigBomb(RIdezLayer* layer);
    RIdezLayer* getCCBIEfxCandyRainbow(int colour);
    void collectCCBIEfxCandyRainbow(RIdezLayer* layer, int colour);
    RIdezLayer* getCCBIEfxCandyRainbowAll();
    void collectCCBIEfxCandyRainbowAll(RIdezLayer* layer);

    // Each builds one object of its kind, retains it and pushes it on its stack.
    void createScoreLabel();
    void createCandyNormalDieEfx(int colour);
    void createCCBIEfxCandyH();
    void createCCBIEfxCandyV();
    void createCCBIEfxCandyBomb();
    void createCCBIEfxCandySmallCross();
    void createCCBIEfxCandyBigCrossHor();
    void createCCBIEfxCandyBigCrossVer();
    void createCCBIEfxCandyBigCross();
    void createCCBIEfxCandyBigBomb();
    void createCCBIEfxCandyRainbow(int colour);
    void createCCBIEfxCandyRainbowAll();

    // Objects now on the score-label stack, and on a colour's normal-effect stack (tests, diagnostics).
    size_t scoreLabelCount() const { return _scoreLabels.size(); }
    size_t normalDieEfxCount(int colour) const;

  private:
    using Stack = std::vector<fenmo2d::Ref*>; // top at the back; one pool reference each

    CtlGamePool() = default;
    ~CtlGamePool();

    static int colourIndex(int colour);
    // Reads the effect file; retains and pushes its root. False when the file yields no layer.
    static bool createEfx(Stack& stack, const std::string& file);
    // Pops the top, building one with `create` first when the stack is empty; null when none could be built.
    template <typename T, typename Create> T* take(Stack& stack, Create create);
    // Keeps the object while the stack holds fewer than `cap`, else releases it.
    static void give(Stack& stack, fenmo2d::Ref* object, size_t cap);

    Stack _scoreLabels;
    Stack _normalDie[kColourCount]; // indexed by colour - 1
    Stack _efxV;
    Stack _efxH;
    Stack _efxBomb;
    Stack _efxSmallCross;
    Stack _efxBigCrossHor;
    Stack _efxBigCrossVer;
    Stack _efxBigCross;
    Stack _efxBigBomb;
    Stack _rainbow[kColourCount]; // indexed by colour - 1
    Stack _rainbowAll;
};
