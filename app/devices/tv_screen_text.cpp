/*
 * Holds the wording of the TV screens as a table from language code to key to text, and looks
 * texts up in it. A lookup passes through up to three stages: the requested language, then
 * English, then the key itself, so a gap in the table shows a readable word and not a blank label.
 * Placeholders are filled last, on whichever text was found. tvScreenText supplies the app's
 * current language, while tvScreenTextIn lets the caller name one. The table is built once and
 * only read afterwards, so the lookups share no changing state.
 */
#include "app/devices/tv_screen_text.h"

#include "app/l10n/current_catalogue.h"

// English and Vietnamese; the other languages read the English texts.
const TextTable &tvScreenTable()
{
    // Built at the first call and kept until the program ends; the language makes this first
    // initialisation safe even if two threads arrive together. Both languages carry the same keys,
    // and a new text should be added under both. One missing from "vi" appears in English, while
    // one missing from "en" has nothing left to fall back on but its key. Names in braces must be
    // spelled the same in each language, because callers pass one set of values for all: "pickTv"
    // uses {child}, while "watchedToday", "remaining" and "autoOff" use {time}. Dots, as in
    // "locked.parent", are plain characters of a flat key.
    static const TextTable table{
        {QStringLiteral("en"),
         {
             {QStringLiteral("addSamsung"), QStringLiteral("Add a Samsung TV")},
             {QStringLiteral("addSamsungSub"), QStringLiteral("Through SmartThings: track TV time, lock and turn off the TV remotely. Nothing is installed on the TV.")},
             {QStringLiteral("otherTv"), QStringLiteral("LG TV or other TV")},
             {QStringLiteral("otherTvSub"), QStringLiteral("Use the TV's built-in app lock and a family DNS filter.")},
             {QStringLiteral("linkTitle"), QStringLiteral("Link your Samsung account")},
             {QStringLiteral("linkBody"), QStringLiteral("Sign in with the Samsung account used on the TV (the one in the SmartThings app) and tap Allow. Then come back here.")},
             {QStringLiteral("linkNeedTv"), QStringLiteral("The TV must be in the SmartThings app. If it isn't: open SmartThings on your phone, tap + > Device > TV and follow the steps.")},
             {QStringLiteral("linkButton"), QStringLiteral("Open Samsung page")},
             {QStringLiteral("linkCheck"), QStringLiteral("I've allowed it")},
             {QStringLiteral("linkWaiting"), QStringLiteral("Waiting for you to allow access on the Samsung page…")},
             {QStringLiteral("relink"), QStringLiteral("Re-link SmartThings")},
             {QStringLiteral("relinkBody"), QStringLiteral("Your Samsung account stopped allowing Tarnevolt Lumenfold to manage the TV. Tap to link again.")},
             {QStringLiteral("pickTv"), QStringLiteral("Choose a TV for {child}")},
             {QStringLiteral("noTvs"), QStringLiteral("No TVs found in this SmartThings account.")},
             {QStringLiteral("alreadyAdded"), QStringLiteral("Added")},
             {QStringLiteral("addThis"), QStringLiteral("Add this TV")},
             {QStringLiteral("on"), QStringLiteral("On")},
             {QStringLiteral("off"), QStringLiteral("Off")},
             {QStringLiteral("unknown"), QStringLiteral("Unknown")},
             {QStringLiteral("turnOff"), QStringLiteral("Turn off TV")},
             {QStringLiteral("turnOn"), QStringLiteral("Turn on TV")},
             {QStringLiteral("turnOnNote"), QStringLiteral("Remote power-on only works if the TV has \"Power On with Mobile\" enabled.")},
             {QStringLiteral("watchedToday"), QStringLiteral("Watched {time} today")},
             {QStringLiteral("remaining"), QStringLiteral("{time} left")},
             {QStringLiteral("noLimit"), QStringLiteral("no limit")},
             {QStringLiteral("lockNow"), QStringLiteral("Lock TV")},
             {QStringLiteral("unlock"), QStringLiteral("Unlock TV")},
             {QStringLiteral("locked.parent"), QStringLiteral("Locked: if your child turns the TV on, it will be turned off.")},
             {QStringLiteral("locked.schedule"), QStringLiteral("TV-free time: the TV turns off automatically.")},
             {QStringLiteral("locked.dailyLimit"), QStringLiteral("Today's TV time is used up: the TV turns off automatically.")},
             {QStringLiteral("autoOff"), QStringLiteral("Last turned off automatically at {time}")},
             {QStringLiteral("err.stAuth"), QStringLiteral("Re-link SmartThings to keep managing this TV.")},
             {QStringLiteral("err.stGone"), QStringLiteral("This TV is no longer in the SmartThings account (removed or reset).")},
             {QStringLiteral("err.stError"), QStringLiteral("SmartThings has an error; will retry.")},
             {QStringLiteral("appsTitle"), QStringLiteral("Block YouTube and TV apps")},
             {QStringLiteral("appsBody"), QStringLiteral("Samsung doesn't report which app is open. To block apps, use the TV's built-in app lock (needs a PIN). See the guide.")},
             {QStringLiteral("guide"), QStringLiteral("See guide")},
             {QStringLiteral("guideTitle"), QStringLiteral("Secure your TV")},
             {QStringLiteral("samsung"), QStringLiteral("Samsung TV")},
             {QStringLiteral("lg"), QStringLiteral("LG TV")},
             {QStringLiteral("copied"), QStringLiteral("Copied")},
             {QStringLiteral("notConfigured"), QStringLiteral("The server hasn't enabled Samsung TV support yet.")},
         }},
        {QStringLiteral("vi"),
         {
             {QStringLiteral("addSamsung"), QStringLiteral("Thêm TV Samsung")},
             {QStringLiteral("addSamsungSub"), QStringLiteral("Qua SmartThings: tính giờ xem, khóa và tắt TV từ xa. Không cài gì lên TV.")},
             {QStringLiteral("otherTv"), QStringLiteral("TV LG hoặc TV khác")},
             {QStringLiteral("otherTvSub"), QStringLiteral("Dùng khóa ứng dụng có sẵn của TV và DNS lọc cho gia đình.")},
             {QStringLiteral("linkTitle"), QStringLiteral("Liên kết tài khoản Samsung")},
             {QStringLiteral("linkBody"), QStringLiteral("Đăng nhập đúng tài khoản Samsung đang dùng trên TV (tài khoản trong app SmartThings) và bấm Cho phép. Xong thì quay lại đây.")},
             {QStringLiteral("linkNeedTv"), QStringLiteral("TV phải có trong app SmartThings. Chưa có: mở app SmartThings trên điện thoại, bấm + > Thiết bị > TV, rồi làm theo hướng dẫn.")},
             {QStringLiteral("linkButton"), QStringLiteral("Mở trang Samsung")},
             {QStringLiteral("linkCheck"), QStringLiteral("Tôi đã cho phép")},
             {QStringLiteral("linkWaiting"), QStringLiteral("Đang chờ bạn cho phép trên trang Samsung…")},
             {QStringLiteral("relink"), QStringLiteral("Liên kết lại SmartThings")},
             {QStringLiteral("relinkBody"), QStringLiteral("Tài khoản Samsung đã ngừng cho Tarnevolt Lumenfold quản lý TV. Bấm để liên kết lại.")},
             {QStringLiteral("pickTv"), QStringLiteral("Chọn TV cho {child}")},
             {QStringLiteral("noTvs"), QStringLiteral("Không thấy TV nào trong tài khoản SmartThings này.")},
             {QStringLiteral("alreadyAdded"), QStringLiteral("Đã thêm")},
             {QStringLiteral("addThis"), QStringLiteral("Thêm TV này")},
             {QStringLiteral("on"), QStringLiteral("Đang bật")},
             {QStringLiteral("off"), QStringLiteral("Đang tắt")},
             {QStringLiteral("unknown"), QStringLiteral("Chưa rõ")},
             {QStringLiteral("turnOff"), QStringLiteral("Tắt TV")},
             {QStringLiteral("turnOn"), QStringLiteral("Bật TV")},
             {QStringLiteral("turnOnNote"), QStringLiteral("Bật từ xa chỉ được khi TV đã bật \"Bật bằng điện thoại\" (Power On with Mobile).")},
             {QStringLiteral("watchedToday"), QStringLiteral("Hôm nay đã xem {time}")},
             {QStringLiteral("remaining"), QStringLiteral("còn {time}")},
             {QStringLiteral("noLimit"), QStringLiteral("không giới hạn")},
             {QStringLiteral("lockNow"), QStringLiteral("Khóa TV")},
             {QStringLiteral("unlock"), QStringLiteral("Mở khóa TV")},
             {QStringLiteral("locked.parent"), QStringLiteral("Đang khóa: con bật TV lên sẽ bị tắt.")},
             {QStringLiteral("locked.schedule"), QStringLiteral("Đang trong giờ nghỉ: TV sẽ tự tắt.")},
             {QStringLiteral("locked.dailyLimit"), QStringLiteral("Hết giờ xem hôm nay: TV sẽ tự tắt.")},
             {QStringLiteral("autoOff"), QStringLiteral("Tự tắt lần gần nhất lúc {time}")},
             {QStringLiteral("err.stAuth"), QStringLiteral("Cần liên kết lại SmartThings để tiếp tục quản lý TV này.")},
             {QStringLiteral("err.stGone"), QStringLiteral("TV này không còn trong tài khoản SmartThings (bị gỡ hoặc đặt lại TV).")},
             {QStringLiteral("err.stError"), QStringLiteral("SmartThings đang lỗi, sẽ thử lại sau.")},
             {QStringLiteral("appsTitle"), QStringLiteral("Chặn YouTube và app trên TV")},
             {QStringLiteral("appsBody"), QStringLiteral("Samsung không cho biết con đang mở app nào. Để chặn app, dùng khóa ứng dụng có sẵn của TV (cần mã PIN). Xem hướng dẫn.")},
             {QStringLiteral("guide"), QStringLiteral("Xem hướng dẫn")},
             {QStringLiteral("guideTitle"), QStringLiteral("Khóa an toàn cho TV")},
             {QStringLiteral("samsung"), QStringLiteral("TV Samsung")},
             {QStringLiteral("lg"), QStringLiteral("TV LG")},
             {QStringLiteral("copied"), QStringLiteral("Đã chép")},
             {QStringLiteral("notConfigured"), QStringLiteral("Máy chủ chưa bật tính năng TV Samsung.")},
         }},
    };
    // Returning a reference is sound because the table is static, and it spares copying all the
    // texts at each lookup. Callers can't change it, so a text found once stays the same for the
    // whole run.
    return table;
}

// Takes the language as an argument and reads no global setting, so a text can be had in a
// language other than the app's. For example, "vi" with "lockNow" gives "Khóa TV", and "en" with
// the same key gives "Lock TV".
QString tvScreenTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values)
{
    // Kept as a reference, since a plain variable would copy both languages at each call.
    const TextTable &table = tvScreenTable();
    // An unknown language yields an empty inner table and an unknown key an empty string, so
    // neither needs a test of its own. The code must match exactly: "vi" is found, but a longer
    // form such as "vi-VN" is not and would read the English texts. value() is used because it
    // never inserts, which a const table couldn't allow anyway.
    QString text = table.value(languageCode).value(key);
    // One test covers an unknown language, a missing key and a text left empty in the table. "fr"
    // with "noLimit" ends up as "no limit"; a key that English lacks as well comes back as itself
    // through the second argument of value().
    if (text.isEmpty())
        text = table.value(QStringLiteral("en")).value(key, key);
    // Filling comes after the fallback, so an English text that stands in for a missing one gets
    // its values too. With child set to "An", "Choose a TV for {child}" becomes "Choose a TV for
    // An".
    return fillPlaceholders(text, values);
}

// The form the screens use. It returns a finished string, not a live one: a label or stored
// message made from it keeps its language until the caller asks again, for example when the screen
// is rebuilt.
QString tvScreenText(const QString &key, const PlaceholderValues &values)
{
    // The language is read at each call and not remembered, so the next text follows a change of
    // the app's language at once.
    return tvScreenTextIn(appLanguageCode(), key, values);
}
