#pragma once

#include <string>

// The statistics HTTP client. So far: its variant of the payload scramble,
// whose filler characters come from a-z, A-Z and 0-9 by rand().
class GameToolNet
{
  public:
    static std::string encrypt(const std::string& text);
    // The same unscramble as TamblinTool::decrypt.
    static std::string decrypt(const std::string& text);
    // n characters of a-z, A-Z, 0-9, each randomInt(0, 61).
    static std::string randomString(int n);
    // min + rand() % (max - min + 1); min when max < min.
    static int randomInt(int min, int max);
};
