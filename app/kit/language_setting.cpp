#include "app/kit/language_setting.h"

LanguageSetting &LanguageSetting::instance()
{
    static LanguageSetting *setting = new LanguageSetting;
    return *setting;
}
