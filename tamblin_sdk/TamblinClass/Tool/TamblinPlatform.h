#pragma once

#include <string>

// The SDK's bridge to the Java class "a/a/a/platform". So far it carries the
// Java-side key-value store's int pair.
class TamblinPlatform
{
  public:
    static constexpr const char* kJavaClass = "a/a/a/platform";

    static TamblinPlatform* getInstance();

    static void setIntForKey(const std::string& key, int value);
    // The stored int, or def for a key never written or when the Java side is missing.
    static int getIntForKey(const std::string& key, int def);

  private:
    TamblinPlatform() = default;
};
