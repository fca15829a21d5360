#include "SNVSequence.h"

#include <algorithm>
#include <new>

namespace scenova {

namespace {

template <class T> void replaceRetained(T*& slot, T* value)
{
    if (slot == value) return;
    FENMO_SAFE_RETAIN(value);
    FENMO_SAFE_RELEASE(slot);
    slot = value;
}

} // namespace

SNVKeyframe* SNVKeyframe::create()
{
    SNVKeyframe* obj = new (std::nothrow) SNVKeyframe();
    if (obj) obj->autorelease();
    return obj;
}

SNVKeyframe::~SNVKeyframe()
{
    FENMO_SAFE_RELEASE(_object);
}

void SNVKeyframe::setObject(fenmo2d::Ref* object)
{
    replaceRetained(_object, object);
}

void SNVKeyframe::setEasingOpt(const float* opt)
{
    if (!opt) return;
    std::copy(opt, opt + kEasingOptCount, _easingOpt);
}

SNVSequenceProperty* SNVSequenceProperty::create()
{
    SNVSequenceProperty* obj = new (std::nothrow) SNVSequenceProperty();
    if (obj) obj->autorelease();
    return obj;
}

SNVSequence* SNVSequence::create()
{
    SNVSequence* obj = new (std::nothrow) SNVSequence();
    if (obj) obj->autorelease();
    return obj;
}

SNVSequence::~SNVSequence()
{
    FENMO_SAFE_RELEASE(_callbackChannel);
    FENMO_SAFE_RELEASE(_soundChannel);
}

void SNVSequence::setCallbackChannel(SNVSequenceProperty* channel)
{
    replaceRetained(_callbackChannel, channel);
}

void SNVSequence::setSoundChannel(SNVSequenceProperty* channel)
{
    replaceRetained(_soundChannel, channel);
}

} // namespace scenova
