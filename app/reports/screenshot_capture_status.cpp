#include "app/reports/screenshot_capture_status.h"

#include "app/l10n/text_tables.h"

std::optional<QString> captureStatusText(const ChildDevice &device)
{
    const std::optional<QString> &state = device.status.shotsState;
    if (!state)
        return std::nullopt;
    const TextTable &table = textTables::screenshots();
    const auto text = [&](const char *key, const QString &code = QString()) {
        return table.text(QLatin1String(key), {{QStringLiteral("code"), code}});
    };
    if (*state == QLatin1String("a11y"))
        return text("a11y");
    if (*state == QLatin1String("android"))
        return text("android");
    if (*state == QLatin1String("net"))
        return text("net");
    if (state->startsWith(QLatin1String("take:")))
        return text("take", state->mid(5));
    if (state->startsWith(QLatin1String("upload:"))) {
        const QString code = state->mid(7);
        return code == QLatin1String("403") ? text("uploadOff") : text("upload", code);
    }
    return std::nullopt; // "ok", "taken" and states not known here
}
