#pragma once

namespace fenmo2d {

// What the engine knows of the device. On the desktop both values are fixed
// defaults that tests may change.
class Device
{
  public:
    static constexpr int kDefaultDpi = 160;
    static constexpr int kDefaultAndroidApiLevel = 33;

    // Screen density in dots per inch.
    static int getDPI();
    static void setDPI(int dpi);

    // The phone system's API level (the audio engine picks its in-memory threshold by it).
    static int getAndroidApiLevel();
    static void setAndroidApiLevel(int level);
};

} // namespace fenmo2d
