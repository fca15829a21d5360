#include "GameToolNet.h"

#include "PayloadScramble.h"
#include "TamblinTool.h"

namespace {
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
} // namespace

std::string GameToolNet::encrypt(const std::string& text)
{
    return PayloadScramble::scramble(text, [] { return randomString(1)[0]; });
}

std::string GameToolNet::decrypt(const std::string& text)
{
    return PayloadScramble::unscramble(text);
}

std::string GameToolNet::randomString(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kAlphabet[randomInt(0, 61)];
    return s;
}

int GameToolNet::randomInt(int min, int max)
{
    return TamblinTool::getInstance()->randomInt(min, max);
}
