/*
 * Keeps score labels and crush effect layers for reuse, in one stack per kind and, for normal
 * crushes and rainbow blasts, one per colour. Each pooled object carries one reference held by the
 * pool. A get method takes the top object, building one if the stack is empty, and passes that
 * reference to the caller; the matching collect method takes it back, or releases it when the
 * stack is at its cap. initPool() fills the stacks beforehand, and the destructor releases what
 * lies in them.
 */
#include "CtlGamePool.h"

#include <algorithm>
#include <new>

#include "2d/Label.h"
#include "RIdezLayer.h"
#include "base/Log.h"

using fenmo2d::Label;
using fenmo2d::Ref;

namespace {

// A plain pointer, not a function static, so that destroyInstance() can delete the pool and a
// later getInstance() builds a new one.
CtlGamePool* s_instance = nullptr;

// Caps of the effect kinds (objects kept between uses).
constexpr size_t kLineCap = 3; // row and column
constexpr size_t kBombCap = 3;
constexpr size_t kSmallCrossCap = 1;
constexpr size_t kBigLineCap = 0; // three-row and three-column: never kept
constexpr size_t kBigCrossCap = 1;
constexpr size_t kBigBombCap = 1;
constexpr size_t kRainbowCap = 2; // per colour
constexpr size_t kRainbowAllCap = 2;

// The colours in the order the start-up stock is built.
constexpr int kStockColours[CtlGamePool::kColourCount] = {1, 2, 3, 4, 6, 5};

// Colour 3 gives "efx_die_Candy_1_3.scenova"; the number is the colour counted from 1, not the
// stack index.
std::string normalDieFile(int colour)
{
    return "efx_die_Candy_1_" + std::to_string(colour) + ".scenova";
}

std::string rainbowFile(int colour)
{
    return "efxRainbowBlast_" + std::to_string(colour) + ".scenova";
}

} // namespace

CtlGamePool* CtlGamePool::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) CtlGamePool();
    return s_instance;
}

void CtlGamePool::destroyInstance()
{
    // Objects handed out at this moment are in no stack, so the destructor does not release them;
    // their references stay with whoever took them.
    delete s_instance;
    s_instance = nullptr;
}

CtlGamePool::~CtlGamePool()
{
    auto drop = [](Stack& stack) {
        for (Ref* object : stack)
            object->release();
        stack.clear();
    };
    drop(_scoreLabels);
    for (Stack& stack : _normalDie)
        drop(stack);
    for (Stack* stack : {&_efxV, &_efxH, &_efxBomb, &_efxSmallCross, &_efxBigCrossHor, &_efxBigCrossVer,
                         &_efxBigCross, &_efxBigBomb, &_rainbowAll})
        drop(*stack);
    for (Stack& stack : _rainbow)
        drop(stack);
}

// Two bomb effects are built but one of each other stocked special effect. The small cross and the
// two big cross halves are left out and get built on first request.
void CtlGamePool::initPool()
{
    for (int i = 0; i < kScoreLabelStock; ++i)
        createScoreLabel();
    for (int round = 0; round < kNormalDieStock; ++round)
        for (int colour : kStockColours)
            createCandyNormalDieEfx(colour);
    createCCBIEfxCandyH();
    createCCBIEfxCandyV();
    createCCBIEfxCandyBomb();
    createCCBIEfxCandyBomb();
    createCCBIEfxCandyBigCross();
    createCCBIEfxCandyBigBomb();
    for (int colour : kStockColours)
        createCCBIEfxCandyRainbow(colour);
    createCCBIEfxCandyRainbowAll();
}

int CtlGamePool::colourIndex(int colour)
{
    // Colours count from 1 and stacks from 0, so colour 4 uses index 3. A colour out of range,
    // such as 0, falls back to index 0 and is treated as colour 1.
    return (colour >= 1 && colour <= kColourCount) ? colour - 1 : 0;
}

size_t CtlGamePool::normalDieEfxCount(int colour) const
{
    return _normalDie[colourIndex(colour)].size();
}

bool CtlGamePool::createEfx(Stack& stack, const std::string& file)
{
    fenmo2d::Node* root = RIdezLayer::Layer(file);
    auto* layer = dynamic_cast<RIdezLayer*>(root);
    // A file that gives no root returns false without a log line here; a root of another class is
    // logged and left unretained. Either way the stack is unchanged.
    if (!layer) {
        if (root) fenmo2d::log("CtlGamePool: the root of '%s' is no RIdezLayer; not pooled", file.c_str());
        return false;
    }
    // This is the reference that later travels with the object through take() and give().
    layer->retain();
    stack.push_back(layer);
    return true;
}

template <typename T, typename Create> T* CtlGamePool::take(Stack& stack, Create create)
{
    // Creation is tried once. If it fails the stack is still empty and the caller gets null, so
    // each get method can return null.
    if (stack.empty()) create();
    if (stack.empty()) return nullptr;
    Ref* object = stack.back();
    stack.pop_back();
    // The unchecked cast holds because a stack contains one type: labels in _scoreLabels,
    // RIdezLayer objects in the others. Nothing is released here, as the reference moves to the
    // caller.
    return static_cast<T*>(object);
}

// Takes over the caller's reference. The object is neither detached from a parent nor reset, so
// the next taker gets it in the state it was returned in, and the last one returned goes out
// first.
void CtlGamePool::give(Stack& stack, Ref* object, size_t cap)
{
    if (!object) {
        fenmo2d::log("CtlGamePool: nothing to collect");
        return;
    }
    // A second collect of a pooled object would later give it out twice and over-release it.
    if (std::find(stack.begin(), stack.end(), object) != stack.end()) {
        fenmo2d::log("CtlGamePool: object %p is in the pool already; collect ignored",
                     static_cast<void*>(object));
        return;
    }
    // With a cap of 3, a fourth object returned to a full stack is released instead of kept.
    if (stack.size() < cap)
        stack.push_back(object);
    else
        object->release();
}

// Score labels.

void CtlGamePool::createScoreLabel()
{
    Label* label =
        Label::createWithBMFont(kScoreFont, "", fenmo2d::TextHAlignment::LEFT, 0, fenmo2d::Vec2(0.f, 0.f));
    if (!label) return;
    label->setScale(kScoreLabelScale);
    label->retain();
    _scoreLabels.push_back(label);
}

Label* CtlGamePool::getScoreLabel()
{
    return take<Label>(_scoreLabels, [this] { createScoreLabel(); });
}

void CtlGamePool::collectScoreLabel(Label* label)
{
    give(_scoreLabels, label, kScoreLabelCap);
}

// Normal crush effects.

void CtlGamePool::createCandyNormalDieEfx(int colour)
{
    // The index is settled first and used for both the stack and the file name, so an out-of-range
    // colour loads colour 1's file into colour 1's stack.
    const int index = colourIndex(colour);
    createEfx(_normalDie[index], normalDieFile(index + 1));
}

RIdezLayer* CtlGamePool::getCandyNormalDieEfx(int colour)
{
    const int index = colourIndex(colour);
    // The create method expects a colour, hence index + 1; it maps back to the same stack that
    // take() looks at again afterwards.
    return take<RIdezLayer>(_normalDie[index], [this, index] { createCandyNormalDieEfx(index + 1); });
}

// Pass the colour the layer was taken with: another one would file it in the wrong stack and later
// show the wrong effect.
void CtlGamePool::collectCandyNormalDieEfx(RIdezLayer* layer, int colour)
{
    give(_normalDie[colourIndex(colour)], layer, kNormalDieCap);
}

// Special crush effects.

void CtlGamePool::createCCBIEfxCandyH()
{
    createEfx(_efxH, "efxCrush_S_H.scenova");
}
void CtlGamePool::createCCBIEfxCandyV()
{
    createEfx(_efxV, "efxCrush_S_V.scenova");
}
void CtlGamePool::createCCBIEfxCandyBomb()
{
    createEfx(_efxBomb, "efxCrush_S_Bomb.scenova");
}
void CtlGamePool::createCCBIEfxCandySmallCross()
{
    createEfx(_efxSmallCross, "efxCrush_S_Cross.scenova");
}
void CtlGamePool::createCCBIEfxCandyBigCrossHor()
{
    createEfx(_efxBigCrossHor, "efxCrush_L_Cross_Hor.scenova");
}
void CtlGamePool::createCCBIEfxCandyBigCrossVer()
{
    createEfx(_efxBigCrossVer, "efxCrush_L_Cross_Ver.scenova");
}
void CtlGamePool::createCCBIEfxCandyBigCross()
{
    createEfx(_efxBigCross, "efxCrush_L_Cross.scenova");
}
void CtlGamePool::createCCBIEfxCandyBigBomb()
{
    createEfx(_efxBigBomb, "efxCrush_L_Bomb.scenova");
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyH()
{
    return take<RIdezLayer>(_efxH, [this] { createCCBIEfxCandyH(); });
}

void CtlGamePool::collectCCBIEfxCandyH(RIdezLayer* layer)
{
    give(_efxH, layer, kLineCap);
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyV()
{
    return take<RIdezLayer>(_efxV, [this] { createCCBIEfxCandyV(); });
}

void CtlGamePool::collectCCBIEfxCandyV(RIdezLayer* layer)
{
    give(_efxV, layer, kLineCap);
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyBomb()
{
    return take<RIdezLayer>(_efxBomb, [this] { createCCBIEfxCandyBomb(); });
}

void CtlGamePool::collectCCBIEfxCandyBomb(RIdezLayer* layer)
{
    give(_efxBomb, layer, kBombCap);
}

RIdezLayer* CtlGamePool::getCCBIEfxCandySmallCross()
{
    return take<RIdezLayer>(_efxSmallCross, [this] { createCCBIEfxCandySmallCross(); });
}

void CtlGamePool::collectCCBIEfxCandySmallCross(RIdezLayer* layer)
{
    give(_efxSmallCross, layer, kSmallCrossCap);
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyBigCrossHor()
{
    return take<RIdezLayer>(_efxBigCrossHor, [this] { createCCBIEfxCandyBigCrossHor(); });
}

void CtlGamePool::collectCCBIEfxCandyBigCrossHor(RIdezLayer* layer)
{
    // With a cap of 0 the size test in give() fails even for an empty stack, so the layer is
    // released at once and the next request loads the file again.
    give(_efxBigCrossHor, layer, kBigLineCap);
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyBigCrossVer()
{
    return take<RIdezLayer>(_efxBigCrossVer, [this] { createCCBIEfxCandyBigCrossVer(); });
}

void CtlGamePool::collectCCBIEfxCandyBigCrossVer(RIdezLayer* layer)
{
    give(_efxBigCrossVer, layer, kBigLineCap);
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyBigCross()
{
    return take<RIdezLayer>(_efxBigCross, [this] { createCCBIEfxCandyBigCross(); });
}

void CtlGamePool::collectCCBIEfxCandyBigCross(RIdezLayer* layer)
{
    give(_efxBigCross, layer, kBigCrossCap);
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyBigBomb()
{
    return take<RIdezLayer>(_efxBigBomb, [this] { createCCBIEfxCandyBigBomb(); });
}

void CtlGamePool::collectCCBIEfxCandyBigBomb(RIdezLayer* layer)
{
    give(_efxBigBomb, layer, kBigBombCap);
}

// Colour-bomb blasts.

void CtlGamePool::createCCBIEfxCandyRainbow(int colour)
{
    const int index = colourIndex(colour);
    createEfx(_rainbow[index], rainbowFile(index + 1));
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyRainbow(int colour)
{
    const int index = colourIndex(colour);
    return take<RIdezLayer>(_rainbow[index], [this, index] { createCCBIEfxCandyRainbow(index + 1); });
}

void CtlGamePool::collectCCBIEfxCandyRainbow(RIdezLayer* layer, int colour)
{
    // As with the normal crush effects, the colour must be the one used to get the layer, since
    // the layer itself is not asked for it.
    give(_rainbow[colourIndex(colour)], layer, kRainbowCap);
}

void CtlGamePool::createCCBIEfxCandyRainbowAll()
{
    createEfx(_rainbowAll, "efxRainbowBlastAll.scenova");
}

RIdezLayer* CtlGamePool::getCCBIEfxCandyRainbowAll()
{
    return take<RIdezLayer>(_rainbowAll, [this] { createCCBIEfxCandyRainbowAll(); });
}

void CtlGamePool::collectCCBIEfxCandyRainbowAll(RIdezLayer* layer)
{
    give(_rainbowAll, layer, kRainbowAllCap);
}
