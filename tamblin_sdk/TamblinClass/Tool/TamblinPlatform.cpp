#include "TamblinPlatform.h"

#include <new>

#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniMethodInfo;

TamblinPlatform* TamblinPlatform::getInstance()
{
    static TamblinPlatform* instance = new (std::nothrow) TamblinPlatform();
    return instance;
}

void TamblinPlatform::setIntForKey(const std::string& key, int value)
{
    JniHelper::callStaticVoidMethod(kJavaClass, "setIntForKey", key, value);
}

int TamblinPlatform::getIntForKey(const std::string& key, int def)
{
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kJavaClass, "getIntForKey", "(Ljava/lang/String;I)I")) return def;
    jstring jkey = t.env->NewStringUTF(key.c_str());
    int value = t.env->CallStaticIntMethod(t.classID, t.methodID, jkey, def);
    t.env->DeleteLocalRef(jkey);
    t.env->DeleteLocalRef(t.classID);
    return value;
}
