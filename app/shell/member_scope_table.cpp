#include "app/shell/screen_texts.h"

// Texts of the member feature-scope chooser; the keys "lock" to "devices"
// are also the feature names of a scope.
const TextTable &memberScopeTable()
{
    static const TextTable table{
        {QStringLiteral("en"),
         {
             {QStringLiteral("title"), QStringLiteral("Which features")},
             {QStringLiteral("all"), QStringLiteral("All features")},
             {QStringLiteral("allSub"), QStringLiteral("As now, including features added later")},
             {QStringLiteral("some"), QStringLiteral("Only selected features")},
             {QStringLiteral("someSub"),
              QStringLiteral("This person only sees the buttons of the features you choose")},
             {QStringLiteral("lock"), QStringLiteral("Lock / unlock, give more time")},
             {QStringLiteral("rules"), QStringLiteral("Change rules (screen time, web filter, apps, schedules...)")},
             {QStringLiteral("location"), QStringLiteral("Location, Locate now, Find phone")},
             {QStringLiteral("chat"), QStringLiteral("Messages")},
             {QStringLiteral("call"), QStringLiteral("Calls, camera, talk through speaker")},
             {QStringLiteral("remote"), QStringLiteral("Remote control, get files")},
             {QStringLiteral("shots"), QStringLiteral("Screenshots")},
             {QStringLiteral("power"), QStringLiteral("Shut down / restart")},
             {QStringLiteral("devices"), QStringLiteral("Add / remove devices, uninstall code, app update")},
             {QStringLiteral("none"), QStringLiteral("Choose at least one feature")},
             {QStringLiteral("only"), QStringLiteral("Only: {list}")},
             {QStringLiteral("note"),
              QStringLiteral("Only hides buttons in the parent app: this person needs the latest app.")},
             {QStringLiteral("denied"), QStringLiteral("The family owner hasn't given you access to this feature.")},
         }},
        {QStringLiteral("vi"),
         {
             {QStringLiteral("title"), QStringLiteral("Những tính năng nào")},
             {QStringLiteral("all"), QStringLiteral("Tất cả tính năng")},
             {QStringLiteral("allSub"), QStringLiteral("Như hiện nay, kể cả các tính năng thêm sau này")},
             {QStringLiteral("some"), QStringLiteral("Chỉ các tính năng đã chọn")},
             {QStringLiteral("someSub"), QStringLiteral("Người này chỉ thấy nút của các tính năng bạn chọn")},
             {QStringLiteral("lock"), QStringLiteral("Khóa / mở khóa, cho thêm giờ")},
             {QStringLiteral("rules"),
              QStringLiteral("Thay đổi quy tắc (thời gian dùng máy, lọc web, ứng dụng, lịch...)")},
             {QStringLiteral("location"), QStringLiteral("Vị trí, Định vị ngay, Tìm điện thoại")},
             {QStringLiteral("chat"), QStringLiteral("Tin nhắn")},
             {QStringLiteral("call"), QStringLiteral("Gọi điện, camera, nói qua loa")},
             {QStringLiteral("remote"), QStringLiteral("Điều khiển từ xa, lấy tệp")},
             {QStringLiteral("shots"), QStringLiteral("Ảnh chụp màn hình")},
             {QStringLiteral("power"), QStringLiteral("Tắt máy / khởi động lại")},
             {QStringLiteral("devices"), QStringLiteral("Thêm / gỡ máy, mã gỡ cài đặt, cập nhật ứng dụng")},
             {QStringLiteral("none"), QStringLiteral("Hãy chọn ít nhất một tính năng")},
             {QStringLiteral("only"), QStringLiteral("Chỉ: {list}")},
             {QStringLiteral("note"),
              QStringLiteral("Chỉ ẩn nút trong ứng dụng của phụ huynh: người này cần bản ứng dụng mới nhất.")},
             {QStringLiteral("denied"), QStringLiteral("Chủ gia đình chưa cho bạn dùng tính năng này.")},
         }},
    };
    return table;
}
