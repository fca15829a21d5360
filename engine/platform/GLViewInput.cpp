// The touch entry points of GLView: raw window touches become Touch objects
// and EventTouch dispatches through the director's dispatcher.
#include <vector>

#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "platform/GLView.h"

namespace fenmo2d {

namespace {

constexpr int MAX_TOUCHES = EventTouch::MAX_TOUCHES;

// Fingers currently down, keyed by the window's touch id. The slot index is
// the Touch's id. Process-wide: input comes from one window on the main thread.
struct TouchSlot
{
    bool used = false;
    intptr_t rawId = 0;
    Touch* touch = nullptr; // owned
};
TouchSlot g_slots[MAX_TOUCHES];

int findSlot(intptr_t rawId)
{
    for (int i = 0; i < MAX_TOUCHES; ++i)
        if (g_slots[i].used && g_slots[i].rawId == rawId) return i;
    return -1;
}

int freeSlot()
{
    for (int i = 0; i < MAX_TOUCHES; ++i)
        if (!g_slots[i].used) return i;
    return -1;
}

bool validInput(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    if (num <= 0) return false;
    if (!ids || !xs || !ys) {
        logWarning("GLView: touch input with %d touches but no arrays", num);
        return false;
    }
    return true;
}

void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches)
{
    if (touches.empty()) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    dispatcher->dispatchEvent(&event);
}

// Ends the touches of these ids: updates them, frees their slots (so a
// handler may start new ones), dispatches, then drops them.
void finishTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const float xs[],
                   const float ys[])
{
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        int slot = findSlot(ids[i]);
        if (slot < 0) continue;
        Touch* touch = g_slots[slot].touch;
        touch->setTouchInfo(slot, xs[i], ys[i]);
        g_slots[slot] = TouchSlot{};
        touches.push_back(touch);
    }
    dispatchTouches(code, touches);
    for (Touch* touch : touches)
        touch->release();
}

} // namespace

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    if (!validInput(num, ids, xs, ys)) return;

    // A begin for a finger already down means its end was lost: cancel the old touch first.
    std::vector<intptr_t> staleIds;
    std::vector<float> staleXs, staleYs;
    for (int i = 0; i < num; ++i) {
        int slot = findSlot(ids[i]);
        if (slot < 0) continue;
        log("GLView: touch %ld began twice; cancelling the first", static_cast<long>(ids[i]));
        Vec2 last = g_slots[slot].touch->getLocationInView();
        staleIds.push_back(ids[i]);
        staleXs.push_back(last.x);
        staleYs.push_back(last.y);
    }
    if (!staleIds.empty())
        finishTouches(EventTouch::EventCode::CANCELLED, static_cast<int>(staleIds.size()), staleIds.data(),
                      staleXs.data(), staleYs.data());

    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        if (findSlot(ids[i]) >= 0) continue; // repeated within this call
        int slot = freeSlot();
        if (slot < 0) {
            logWarning("GLView: more than %d touches at once; touch %ld ignored", MAX_TOUCHES,
                       static_cast<long>(ids[i]));
            continue;
        }
        auto* touch = new Touch();
        touch->setTouchInfo(slot, xs[i], ys[i]);
        g_slots[slot] = TouchSlot{true, ids[i], touch};
        touches.push_back(touch);
    }
    // Hold the touches: a handler may end them (through these entry points) during the dispatch.
    for (Touch* touch : touches)
        touch->retain();
    dispatchTouches(EventTouch::EventCode::BEGAN, touches);
    for (Touch* touch : touches)
        touch->release();
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    if (!validInput(num, ids, xs, ys)) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        int slot = findSlot(ids[i]);
        if (slot < 0) continue; // moves of fingers that are not down (mouse hover) are dropped
        Touch* touch = g_slots[slot].touch;
        touch->setTouchInfo(slot, xs[i], ys[i]);
        touch->retain();
        touches.push_back(touch);
    }
    dispatchTouches(EventTouch::EventCode::MOVED, touches);
    for (Touch* touch : touches)
        touch->release();
}

void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    if (!validInput(num, ids, xs, ys)) return;
    finishTouches(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[])
{
    if (!validInput(num, ids, xs, ys)) return;
    finishTouches(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

} // namespace fenmo2d
