/*
 * Gives engine objects a shared lifetime through a count stored in the object itself. A creator
 * owns the initial reference and either releases it or passes it to the pool with autorelease(),
 * while holders pair each retain() with a release(). The pool keeps raw pointers and pays back one
 * release per entry when it is cleared. An object that must outlive the drain therefore needs a
 * retain() before it.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace fenmo2d {

// Intrusive reference count. New objects start at 1; autorelease() hands one
// reference to the current pool, which the director drains once per frame.
class Ref
{
  public:
    // Virtual because release() deletes through a Ref pointer, and derived destructors must still
    // run.
    virtual ~Ref();

    // The count is a plain integer, so calls on one object must not overlap across threads.
    void retain();
    // Deletes the object when the count reaches 0, so the pointer must not be used afterwards
    // unless the caller holds another reference.
    void release();
    // Does not change the count now, it only schedules one release. A new object goes 1, then 2
    // when a container retains it, then 1 after the drain, leaving the container as owner.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

  protected:
    Ref() = default;
    // Not copyable: a count belongs to one object's holders and would be wrong in a copy.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

  private:
    unsigned int _referenceCount = 1;
};

// The pool of deferred releases. The engine keeps one; clear() releases every
// object handed to it once per autorelease() call.
class AutoreleasePool
{
  public:
    static AutoreleasePool* getInstance();
    // Takes over a reference without retaining. An object added twice is released twice, so it
    // needs two references to give.
    void addObject(Ref* object);
    // Works on a list swapped out beforehand, so objects added by destructors go to the fresh list
    // and are not released in this pass.
    void clear();
    // A linear search of the pending entries. During clear(), the objects being released are no
    // longer among them.
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

  private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

} // namespace fenmo2d

// The creator convention: allocate without throwing, init, autorelease; null on failure.
#define FENMO_CREATE_FUNC(Type)                                                                              \
    static Type* create()                                                                                    \
    {                                                                                                        \
        Type* obj = new (std::nothrow) Type();                                                               \
        if (obj && obj->init()) {                                                                            \
            obj->autorelease();                                                                              \
            return obj;                                                                                      \
        }                                                                                                    \
        delete obj;                                                                                          \
        return nullptr;                                                                                      \
    }

// The argument is evaluated more than once, so pass a plain variable. The do/while form makes the
// macro a single statement, usable in an unbraced if/else.
#define FENMO_SAFE_RELEASE(p)                                                                                \
    do {                                                                                                     \
        if (p) (p)->release();                                                                               \
    } while (0)
// Needs an assignable pointer, and clears it after the release so that a second use does nothing.
#define FENMO_SAFE_RELEASE_NULL(p)                                                                           \
    do {                                                                                                     \
        if (p) {                                                                                             \
            (p)->release();                                                                                  \
            (p) = nullptr;                                                                                   \
        }                                                                                                    \
    } while (0)
// Retain a new value before releasing the old one when both may be the same object, or the count
// could reach 0 in between.
#define FENMO_SAFE_RETAIN(p)                                                                                 \
    do {                                                                                                     \
        if (p) (p)->retain();                                                                                \
    } while (0)
