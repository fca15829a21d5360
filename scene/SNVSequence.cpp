/*
 * Implements reference counting and copying for timeline data: a keyframe owns one reference to
 * its object, a sequence one to each channel, and both drop them on destruction. Copying a
 * sequence copies its channels and their keyframes, while the keyframes' objects stay shared and
 * gain a reference per copy. Creators and copies return autoreleased objects, except createHeld,
 * whose caller must release the result.
 */
#include "SNVSequence.h"

#include <algorithm>
#include <new>
#include <utility>

namespace scenova {

namespace {

// Retains before releasing, since the old object may hold the last other reference to the new one.
// Either side may be null.
template <class T> void replaceRetained(T*& slot, T* value)
{
    if (slot == value) return;
    FENMO_SAFE_RETAIN(value);
    FENMO_SAFE_RELEASE(slot);
    slot = value;
}

} // namespace

SNVKeyframe::SNVKeyframe(const SNVKeyframe& other)
    : _value(other._value), _object(other._object), _time(other._time), _easingType(other._easingType)
{
    FENMO_SAFE_RETAIN(_object);
    std::copy(other._easingOpt, other._easingOpt + kEasingOptCount, _easingOpt);
}

// Takes over the reference without touching its count; the source is left with null, so its
// destructor releases nothing. SNVSmallVector requires this and move assignment to be noexcept.
SNVKeyframe::SNVKeyframe(SNVKeyframe&& other) noexcept
    : _value(std::move(other._value)), _object(std::exchange(other._object, nullptr)), _time(other._time),
      _easingType(other._easingType)
{
    std::copy(other._easingOpt, other._easingOpt + kEasingOptCount, _easingOpt);
}

SNVKeyframe& SNVKeyframe::operator=(const SNVKeyframe& other)
{
    if (this != &other) {
        // The temporary takes its own reference first, so an object held by both keyframes
        // survives the release of the old reference.
        SNVKeyframe copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SNVKeyframe& SNVKeyframe::operator=(SNVKeyframe&& other) noexcept
{
    if (this != &other) {
        FENMO_SAFE_RELEASE(_object);
        _value = std::move(other._value);
        _object = std::exchange(other._object, nullptr);
        _time = other._time;
        _easingType = other._easingType;
        std::copy(other._easingOpt, other._easingOpt + kEasingOptCount, _easingOpt);
    }
    return *this;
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
    // Null leaves the current options as they are; otherwise four floats must be readable.
    if (!opt) return;
    std::copy(opt, opt + kEasingOptCount, _easingOpt);
}

SNVSequenceProperty* SNVSequenceProperty::create()
{
    SNVSequenceProperty* obj = createHeld();
    if (obj) obj->autorelease();
    return obj;
}

SNVSequenceProperty* SNVSequenceProperty::createHeld()
{
    return new (std::nothrow) SNVSequenceProperty();
}

SNVSequenceProperty* SNVSequenceProperty::copy() const
{
    SNVSequenceProperty* track = create();
    if (!track) return nullptr;
    track->_name = _name;
    track->_type = _type;
    track->_keyframes = _keyframes;
    return track;
}

SNVSequence* SNVSequence::create()
{
    SNVSequence* obj = new (std::nothrow) SNVSequence();
    if (obj) obj->autorelease();
    return obj;
}

SNVSequence* SNVSequence::copy() const
{
    SNVSequence* sequence = create();
    if (!sequence) return nullptr;
    sequence->_duration = _duration;
    sequence->_name = _name;
    sequence->_sequenceId = _sequenceId;
    sequence->_chainedSequenceId = _chainedSequenceId;
    // The copied channel is autoreleased; the setter's retain keeps it alive once the pool lets
    // go.
    if (_callbackChannel) sequence->setCallbackChannel(_callbackChannel->copy());
    if (_soundChannel) sequence->setSoundChannel(_soundChannel->copy());
    return sequence;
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
