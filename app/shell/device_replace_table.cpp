/*
 * Holds the English and Vietnamese texts for moving a child to a new device, as a table from
 * language code to text key to text. AddOrReplaceSheet asks deviceReplaceText for the keys add,
 * addSub, swap and swapSub.
 */
#include "app/shell/screen_texts.h"

// Texts of the flow that moves a child to a new device.
const TextTable &deviceReplaceTable()
{
    // Both languages hold the same eleven keys, so a new key belongs in both. The {device} in ask
    // and swap and the {child} in add are placeholders and must stay spelled the same in every
    // language: the sheet fills them by those names, whatever the words around them. The 15
    // minutes in ask and how, and the 30 days in ask, are plain words rather than placeholders, so
    // a changed limit means editing these texts in each language.
    static const TextTable table{
        {QStringLiteral("en"),
         {
             {QStringLiteral("menu"), QStringLiteral("Switch to a new device")},
             {QStringLiteral("ask"),
              QStringLiteral("Is your child replacing \"{device}\" with a new device? Get a code and enter it on "
                             "the new device: it keeps this device's name, rules and history, the old one stays "
                             "managed until the new device enters the code, then it is unlinked. The code expires "
                             "in 15 minutes; if unused nothing changes. Each child profile can switch once every "
                             "30 days.")},
             {QStringLiteral("get"), QStringLiteral("Get code")},
             {QStringLiteral("title"), QStringLiteral("Switch code")},
             {QStringLiteral("how"),
              QStringLiteral("Install Tarnevolt Lumenfold on the new device and enter this code (expires in 15 "
                             "minutes).")},
             {QStringLiteral("copied"), QStringLiteral("Code copied")},
             {QStringLiteral("close"), QStringLiteral("Done")},
             {QStringLiteral("add"), QStringLiteral("Add a new device for {child}")},
             {QStringLiteral("addSub"), QStringLiteral("Your child gets one more device (the old one stays)")},
             {QStringLiteral("swap"), QStringLiteral("Replace \"{device}\"")},
             {QStringLiteral("swapSub"),
              QStringLiteral("The new device keeps name, rules and history; the old one is released only once "
                             "the code is entered")},
         }},
        {QStringLiteral("vi"),
         {
             {QStringLiteral("menu"), QStringLiteral("Chuyển sang máy mới")},
             {QStringLiteral("ask"),
              QStringLiteral("Con bạn đổi \"{device}\" sang một máy mới? Lấy mã rồi nhập trên máy mới: máy mới "
                             "giữ tên, quy tắc và lịch sử của máy này, máy cũ vẫn được quản lý cho đến khi máy mới "
                             "nhập mã, rồi được gỡ liên kết. Mã hết hạn sau 15 phút; nếu không dùng thì không có gì "
                             "thay đổi. Mỗi hồ sơ của con chỉ được chuyển máy một lần trong 30 ngày.")},
             {QStringLiteral("get"), QStringLiteral("Lấy mã")},
             {QStringLiteral("title"), QStringLiteral("Mã chuyển máy")},
             {QStringLiteral("how"),
              QStringLiteral("Cài Tarnevolt Lumenfold trên máy mới và nhập mã này (hết hạn sau 15 phút).")},
             {QStringLiteral("copied"), QStringLiteral("Đã sao chép mã")},
             {QStringLiteral("close"), QStringLiteral("Xong")},
             {QStringLiteral("add"), QStringLiteral("Thêm máy mới cho {child}")},
             {QStringLiteral("addSub"), QStringLiteral("Con có thêm một máy (máy cũ vẫn giữ)")},
             {QStringLiteral("swap"), QStringLiteral("Thay \"{device}\"")},
             {QStringLiteral("swapSub"),
              QStringLiteral("Máy mới giữ tên, quy tắc và lịch sử; máy cũ chỉ được gỡ khi mã đã được nhập")},
         }},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return table;
}
