#include "base/Log.h"

int main()
{
    fenmo2d::log("plumora: not built yet");
    return 0;
}
