/*
 * Writes and reads the theme-variant property of a widget's top-level window over Qt's own X11
 * connection. Both public functions first need that connection and an existing native window, and
 * stop quietly without either. The property name and its type are looked up as atoms on each call.
 */
#include "platform/window/title_bar_theme.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Null without a GUI application or when Qt runs on a platform other than X11. The connection
// belongs to Qt and must not be closed here.
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The top-level native window of the widget, 0 while it has none.
xcb_window_t nativeWindowOf(QWidget *widget)
{
    if (!widget)
        return 0;
    QWidget *top = widget->window();
    // windowHandle() does not create a window, unlike QWidget::winId(), so asking about an unshown
    // widget has no side effect.
    QWindow *window = top->windowHandle();
    return window ? xcb_window_t(window->winId()) : 0;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create the atom if it does not exist yet.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb replies are allocated with malloc and belong to the caller; freeing null is allowed.
    std::free(reply);
    return value;
}

constexpr const char *kVariant = "_GTK_THEME_VARIANT";
constexpr const char *kUtf8 = "UTF8_STRING";

} // namespace

void setTitleBarDark(QWidget *widget, bool dark)
{
    xcb_connection_t *connection = x11Connection();
    const xcb_window_t window = nativeWindowOf(widget);
    if (!connection || window == 0)
        return;
    const QByteArray value = dark ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
    // Format 8 means single bytes, so the length is the byte count: 4 for "dark", 5 for "light".
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, kVariant), atom(connection, kUtf8), 8,
                        uint32_t(value.size()), value.constData());
    // xcb buffers requests, so without the flush the change could wait until something else is
    // sent.
    xcb_flush(connection);
}

std::optional<QByteArray> titleBarThemeVariant(QWidget *widget)
{
    xcb_connection_t *connection = x11Connection();
    const xcb_window_t window = nativeWindowOf(widget);
    if (!connection || window == 0)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, atom(connection, kVariant), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<QByteArray> value;
    // A property that is not set comes back with format 0 and so gives no value. The bytes are
    // copied before the reply is freed.
    if (reply && reply->format == 8 && xcb_get_property_value_length(reply) > 0)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}
