#include "app/devices/location_text.h"

#include "app/l10n/current_catalogue.h"

namespace {

// English and Vietnamese; other languages read the English texts.
const TextTable &locationTable()
{
    static const TextTable table{
        {QStringLiteral("en"),
         {
             {QStringLiteral("title"), QStringLiteral("Location")},
             {QStringLiteral("titleOf"), QStringLiteral("{child}’s location")},
             {QStringLiteral("locate"), QStringLiteral("Locate now")},
             {QStringLiteral("locating"), QStringLiteral("Finding location…")},
             {QStringLiteral("waiting"), QStringLiteral("Request sent. The device will send its location when it is online (a phone with the screen off may take a few minutes).")},
             {QStringLiteral("updated"), QStringLiteral("Updated {ago}")},
             {QStringLiteral("justNow"), QStringLiteral("just now")},
             {QStringLiteral("minAgo"), QStringLiteral("{n} min ago")},
             {QStringLiteral("hourAgo"), QStringLiteral("{n} h ago")},
             {QStringLiteral("dayAgo"), QStringLiteral("{n} days ago")},
             {QStringLiteral("src.gps"), QStringLiteral("GPS")},
             {QStringLiteral("src.network"), QStringLiteral("Wi-Fi / mobile network")},
             {QStringLiteral("src.wifi"), QStringLiteral("Wi-Fi")},
             {QStringLiteral("src.ip"), QStringLiteral("Internet (approximate)")},
             {QStringLiteral("acc"), QStringLiteral("±{m}")},
             {QStringLiteral("battery"), QStringLiteral("Battery {n}%")},
             {QStringLiteral("charging"), QStringLiteral("charging")},
             {QStringLiteral("none"), QStringLiteral("No location yet. On your child’s device, open Tarnevolt Lumenfold and turn on Location (choose \"Allow all the time\").")},
             {QStringLiteral("nonePc"), QStringLiteral("No location yet. Turn on Location services on the computer (Windows: Settings > Privacy > Location; Mac: System Settings > Privacy > Location Services).")},
             {QStringLiteral("off"), QStringLiteral("Location is off for this device.")},
             {QStringLiteral("turnOn"), QStringLiteral("Turn on location")},
             {QStringLiteral("enabled"), QStringLiteral("Allow viewing location")},
             {QStringLiteral("enabledSub"), QStringLiteral("Your child’s device always shows that you can see its location. Turning this off also deletes saved locations.")},
             {QStringLiteral("openMap"), QStringLiteral("Open map")},
             {QStringLiteral("directions"), QStringLiteral("Directions")},
             {QStringLiteral("share"), QStringLiteral("Share location")},
             {QStringLiteral("copyLink"), QStringLiteral("Copy link")},
             {QStringLiteral("copied"), QStringLiteral("Location link copied. Paste it into Zalo, Messenger or a text message.")},
             {QStringLiteral("shareText"), QStringLiteral("{child}'s location at {time} (±{m}):")},
             {QStringLiteral("myLocation"), QStringLiteral("My location")},
             {QStringLiteral("me"), QStringLiteral("You")},
             {QStringLiteral("fromMe"), QStringLiteral("~{m} from you")},
             {QStringLiteral("myLocationFailed"), QStringLiteral("Couldn't get your location. Allow Location for this app in Settings and try again.")},
             {QStringLiteral("history"), QStringLiteral("Location history")},
             {QStringLiteral("today"), QStringLiteral("Today")},
             {QStringLiteral("yesterday"), QStringLiteral("Yesterday")},
             {QStringLiteral("noHistory"), QStringLiteral("No locations on this day.")},
             {QStringLiteral("stay"), QStringLiteral("here {d}")},
             {QStringLiteral("keep"), QStringLiteral("History is kept for 7 days, then deleted.")},
             {QStringLiteral("failed"), QStringLiteral("Couldn’t send the request. Please try again.")},
         }},
        {QStringLiteral("vi"),
         {
             {QStringLiteral("title"), QStringLiteral("Vị trí")},
             {QStringLiteral("titleOf"), QStringLiteral("Vị trí của {child}")},
             {QStringLiteral("locate"), QStringLiteral("Định vị ngay")},
             {QStringLiteral("locating"), QStringLiteral("Đang tìm vị trí…")},
             {QStringLiteral("waiting"), QStringLiteral("Đã gửi yêu cầu. Thiết bị sẽ gửi vị trí khi có mạng (điện thoại tắt màn hình có thể mất vài phút).")},
             {QStringLiteral("updated"), QStringLiteral("Cập nhật {ago}")},
             {QStringLiteral("justNow"), QStringLiteral("vừa xong")},
             {QStringLiteral("minAgo"), QStringLiteral("{n} phút trước")},
             {QStringLiteral("hourAgo"), QStringLiteral("{n} giờ trước")},
             {QStringLiteral("dayAgo"), QStringLiteral("{n} ngày trước")},
             {QStringLiteral("src.gps"), QStringLiteral("GPS")},
             {QStringLiteral("src.network"), QStringLiteral("Wi-Fi / mạng di động")},
             {QStringLiteral("src.wifi"), QStringLiteral("Wi-Fi")},
             {QStringLiteral("src.ip"), QStringLiteral("Internet (ước lượng)")},
             {QStringLiteral("acc"), QStringLiteral("±{m}")},
             {QStringLiteral("battery"), QStringLiteral("Pin {n}%")},
             {QStringLiteral("charging"), QStringLiteral("đang sạc")},
             {QStringLiteral("none"), QStringLiteral("Chưa có vị trí. Trên máy của con, mở Tarnevolt Lumenfold và bật Vị trí (chọn \"Luôn cho phép\").")},
             {QStringLiteral("nonePc"), QStringLiteral("Chưa có vị trí. Hãy bật dịch vụ vị trí trên máy tính (Windows: Cài đặt > Quyền riêng tư > Vị trí; Mac: Cài đặt hệ thống > Quyền riêng tư > Dịch vụ định vị).")},
             {QStringLiteral("off"), QStringLiteral("Vị trí đang tắt cho thiết bị này.")},
             {QStringLiteral("turnOn"), QStringLiteral("Bật vị trí")},
             {QStringLiteral("enabled"), QStringLiteral("Cho phép xem vị trí")},
             {QStringLiteral("enabledSub"), QStringLiteral("Máy của con luôn hiện rằng bạn có thể xem vị trí. Tắt mục này cũng xóa các vị trí đã lưu.")},
             {QStringLiteral("openMap"), QStringLiteral("Mở bản đồ")},
             {QStringLiteral("directions"), QStringLiteral("Chỉ đường")},
             {QStringLiteral("share"), QStringLiteral("Chia sẻ vị trí")},
             {QStringLiteral("copyLink"), QStringLiteral("Chép liên kết")},
             {QStringLiteral("copied"), QStringLiteral("Đã chép liên kết vị trí. Dán vào Zalo, Messenger hoặc tin nhắn.")},
             {QStringLiteral("shareText"), QStringLiteral("Vị trí của {child} lúc {time} (±{m}):")},
             {QStringLiteral("myLocation"), QStringLiteral("Vị trí của tôi")},
             {QStringLiteral("me"), QStringLiteral("Bạn")},
             {QStringLiteral("fromMe"), QStringLiteral("cách bạn ~{m}")},
             {QStringLiteral("myLocationFailed"), QStringLiteral("Không lấy được vị trí của bạn. Hãy cho phép Vị trí cho ứng dụng này trong Cài đặt rồi thử lại.")},
             {QStringLiteral("history"), QStringLiteral("Lịch sử vị trí")},
             {QStringLiteral("today"), QStringLiteral("Hôm nay")},
             {QStringLiteral("yesterday"), QStringLiteral("Hôm qua")},
             {QStringLiteral("noHistory"), QStringLiteral("Không có vị trí nào trong ngày này.")},
             {QStringLiteral("stay"), QStringLiteral("ở đây {d}")},
             {QStringLiteral("keep"), QStringLiteral("Lịch sử được giữ 7 ngày rồi tự xóa.")},
             {QStringLiteral("failed"), QStringLiteral("Không gửi được yêu cầu. Vui lòng thử lại.")},
         }},
    };
    return table;
}

} // namespace

QString locationTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values)
{
    const TextTable &table = locationTable();
    QString text = key;
    const auto language = table.constFind(languageCode);
    if (language != table.constEnd() && language->contains(key)) {
        text = language->value(key);
    } else {
        const auto en = table.constFind(QStringLiteral("en"));
        if (en != table.constEnd() && en->contains(key))
            text = en->value(key);
    }
    return fillPlaceholders(text, values);
}

QString locationText(const QString &key, const PlaceholderValues &values)
{
    return locationTextIn(appLanguageCode(), key, values);
}
