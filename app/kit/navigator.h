#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedLayout;
class Screen;

// The one stack of what is on top of the window: full pages (pushed
// screens, the ring and call screens) and the overlays laid over them
// (dialogs, dialog-style screens, sheets), in the order they came. The
// top-most page is shown; the overlays that came after it stand above it,
// in their order, and those that came before it wait hidden beneath it.
// Whatever closes gives the layer under it back as it was: shown, above
// its barrier, with the focus it had. Opening a layer closes an open
// pop-up menu, so nothing stands above a newcomer.
//
// Notices (snack bars) take no keys: one stands above the layers that came
// before it and under those that came after it, so a dialog opened later
// dims it; a page pushed later leaves it above that page, but a ring or a
// call (pushOverAll) covers it.
//
// A layer may belong to a device: it closes when that device goes.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // Takes ownership and shows the screen as the top page, above every
    // layer open now.
    void push(Screen *screen);
    // The same for a ring or a call screen, which covers notices too.
    void pushOverAll(Screen *screen);
    int depth() const;
    Screen *top() const;
    // Closes every page above the first one and every overlay.
    void popToFirst();
    // Closes every layer that came after `layer` (the layer itself stays),
    // the newest first.
    void closeAbove(QWidget *layer);
    // Closes every layer that belongs to the device.
    void closeLayersOf(const QString &deviceId);
    // The devices open layers belong to.
    QStringList layerDevices() const;

    // An overlay laid over this navigator comes into the stack at its top,
    // and leaves it when it closes or goes away.
    void addOverlay(QWidget *overlay);
    void removeOverlay(QWidget *overlay);
    // A notice laid over this navigator, until it goes away.
    void addNotice(QWidget *notice);
    // The layers from the bottom (pages and overlays), live ones only.
    QList<QWidget *> layers() const;
    // The notices from the oldest.
    QList<QWidget *> notices() const;
    // The layer that takes keys and clicks now.
    QWidget *topLayer() const;
    // Gives the focus back to where it was in the top layer (after a cover
    // that hid the navigator).
    void restoreFocus();
    // The layer that holds `widget` (a page or an overlay), or none.
    QWidget *layerOf(const QWidget *widget) const;

    // The nearest navigator around a widget (none outside one).
    static Navigator *of(const QWidget *context);

    // Marks a widget that shows one device (a home tab's page): what is
    // opened from inside it belongs to that device. A page that follows
    // devices in place is marked again for each.
    static void setShownDevice(QWidget *widget, const QString &deviceId);
    // The device shown where `context` is: the nearest marked widget around
    // it, else the device of the layer that holds it; empty for none.
    static QString deviceShownAt(const QWidget *context);

    // While one lives, the layers that arrive belong to the device (an
    // empty id: to none, whatever holds the focus).
    class DeviceScope
    {
    public:
        explicit DeviceScope(const QString &deviceId);
        // The device shown where `context` is, unless an outer scope names
        // one already; with none shown it leaves the choice as it was.
        explicit DeviceScope(const QWidget *context);
        ~DeviceScope();
        DeviceScope(const DeviceScope &) = delete;
        DeviceScope &operator=(const DeviceScope &) = delete;

    private:
        std::optional<QString> m_outer;
    };

Q_SIGNALS:
    void pagesChanged();
    void layersChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    enum class Kind { page, pageOverAll, overlay, notice };
    struct Layer {
        QPointer<QWidget> widget;
        Kind kind = Kind::overlay;
        // The widget of the layer that had the focus last.
        QPointer<QWidget> focus;
        // The device it belongs to, if any.
        QString device;
        bool isPage() const { return kind == Kind::page || kind == Kind::pageOverAll; }
    };
    void pushAs(Screen *screen, Kind kind);
    void remove(Screen *screen);
    void arrive(QWidget *layer, Kind kind);
    void restack();
    // The newest layer that takes keys (not a notice), or none.
    const Layer *keyLayer() const;
    void giveFocusTo(const Layer &layer);
    void noteFocus(QWidget *now);
    QString arrivingDevice() const;
    QString deviceOfLayer(const QWidget *layer) const;
    static void closeLayer(QWidget *layer);

    QStackedLayout *m_stack = nullptr;
    QList<Layer> m_layers;
    QPointer<QWidget> m_shownTop;
};

// Gives the focus to the first field a person types into (a line, a text
// box, a number box) inside `within`, else to `within` itself.
void focusFirstField(QWidget *within);

// The root application's navigator; dialogs open over it.
Navigator *rootNavigator();
void setRootNavigator(Navigator *navigator);
