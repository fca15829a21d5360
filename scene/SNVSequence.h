#pragma once

// The timeline data of a scene file: sequences, their property tracks and
// channels, and keyframes (held by value in their track). Built by the
// reader, played by the animation manager.

#include <string>
#include <vector>

#include "SNVSmallVector.h"
#include "SNVValue.h"
#include "base/Ref.h"

namespace scenova {

// One keyframe, held by value in its track.
class SNVKeyframe
{
  public:
    // Easing codes 0..35; the curves belong to the animation player.
    enum class EasingType
    {
        INSTANT,
        LINEAR,
        RATE_IN,
        RATE_OUT,
        RATE_INOUT,
        ELASTIC_IN,
        ELASTIC_OUT,
        ELASTIC_INOUT,
        BOUNCE_IN,
        BOUNCE_OUT,
        BOUNCE_INOUT,
        BACK_IN,
        BACK_OUT,
        BACK_INOUT,
        SINE_IN,
        SINE_OUT,
        SINE_INOUT,
        EXPONENTIAL_IN,
        EXPONENTIAL_OUT,
        EXPONENTIAL_INOUT,
        CIRCLE_IN,
        CIRCLE_OUT,
        CIRCLE_INOUT,
        QUAD_IN,
        QUAD_OUT,
        QUAD_INOUT,
        CUBIC_IN,
        CUBIC_OUT,
        CUBIC_INOUT,
        QUART_IN,
        QUART_OUT,
        QUART_INOUT,
        QUINT_IN,
        QUINT_OUT,
        QUINT_INOUT,
        BEZIER,
    };
    static constexpr int kEasingOptCount = 4;

    SNVKeyframe() = default;
    SNVKeyframe(const SNVKeyframe& other);
    SNVKeyframe(SNVKeyframe&& other) noexcept;
    SNVKeyframe& operator=(const SNVKeyframe& other);
    SNVKeyframe& operator=(SNVKeyframe&& other) noexcept;
    ~SNVKeyframe();

    // None when the keyframe carries no value.
    const SNVValue& getValue() const { return _value; }
    void setValue(const SNVValue& value) { _value = value; }
    // The keyframe's object (a sprite frame); retained.
    fenmo2d::Ref* getObject() const { return _object; }
    void setObject(fenmo2d::Ref* object);
    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    // The stored easing code; may lie outside the enumeration in a malformed file.
    EasingType getEasingType() const { return _easingType; }
    void setEasingType(EasingType type) { _easingType = type; }
    // The four easing options (zero unless set).
    const float* getEasingOpt() const { return _easingOpt; }
    // Copies kEasingOptCount floats.
    void setEasingOpt(const float* opt);

  private:
    SNVValue _value;
    fenmo2d::Ref* _object = nullptr;
    float _time = 0.f;
    EasingType _easingType = EasingType::INSTANT;
    float _easingOpt[kEasingOptCount] = {0.f, 0.f, 0.f, 0.f};
};

// One animated property of one node in one sequence, or a sequence's callback
// or sound channel (type 0).
class SNVSequenceProperty : public fenmo2d::Ref
{
  public:
    static SNVSequenceProperty* create();
    // A new track whose one reference the caller holds (not autoreleased); null when out of memory.
    static SNVSequenceProperty* createHeld();
    // A new track (autoreleased) with this one's name, type and keyframes; null when out of memory.
    SNVSequenceProperty* copy() const;
    virtual bool init() { return true; }

    const char* getName() const { return _name.c_str(); }
    const std::string& getNameString() const { return _name; }
    void setName(const char* name) { _name = name ? name : ""; }
    int getType() const { return _type; }
    void setType(int type) { _type = type; }
    // In file order; the reader appends.
    // Most tracks have one to three keyframes: those are held in place.
    using Keyframes = SNVSmallVector<SNVKeyframe, 3>;
    Keyframes& getKeyframes() { return _keyframes; }
    const Keyframes& getKeyframes() const { return _keyframes; }

  private:
    SNVSequenceProperty() { init(); }

    std::string _name;
    int _type = 0;
    Keyframes _keyframes;
};

// One timeline of a file.
class SNVSequence : public fenmo2d::Ref
{
  public:
    static SNVSequence* create();
    // A new sequence (autoreleased) with this one's values and copies of its channels.
    SNVSequence* copy() const;
    ~SNVSequence() override;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const char* getName() const { return _name.c_str(); }
    void setName(const char* name) { _name = name ? name : ""; }
    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int id) { _sequenceId = id; }
    // -1 for none.
    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int id) { _chainedSequenceId = id; }
    // Null when the sequence has no callback keyframes; retained.
    SNVSequenceProperty* getCallbackChannel() const { return _callbackChannel; }
    void setCallbackChannel(SNVSequenceProperty* channel);
    // Null when the sequence has no sound keyframes; retained.
    SNVSequenceProperty* getSoundChannel() const { return _soundChannel; }
    void setSoundChannel(SNVSequenceProperty* channel);

  private:
    SNVSequence() = default;

    float _duration = 0.f;
    std::string _name;
    int _sequenceId = 0;
    int _chainedSequenceId = 0;
    SNVSequenceProperty* _callbackChannel = nullptr;
    SNVSequenceProperty* _soundChannel = nullptr;
};

} // namespace scenova
