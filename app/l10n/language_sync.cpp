#include "app/l10n/language_sync.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/l10n/current_catalogue.h"
#include "app/l10n/locale_name.h"
#include "app/l10n/lookup_catalogue.h"

namespace {

// The catalogue the widgets' locale loaded, kept while the language stays.
struct LoadedCatalogue {
    QString languageCode;
    std::shared_ptr<const S> catalogue;
};

LoadedCatalogue &loaded()
{
    static LoadedCatalogue instance;
    return instance;
}

bool rebuildPending = false;

QString supportedLanguageOf(const QLocale &locale)
{
    const QStringList &supported = supportedLanguageCodes();
    const QString own = LocaleName::of(locale).languageCode();
    if (supported.contains(own))
        return own;
    for (const QString &name : locale.uiLanguages()) {
        const QString code = LocaleName::parse(name).languageCode();
        if (supported.contains(code))
            return code;
    }
    return QStringLiteral("en");
}

void rebuildAfterLanguageChange(const QPointer<QWidget> &root)
{
    rebuildPending = false;
    if (root)
        markSubtreeForRebuild(root);
}

class LocaleWatcher : public QObject {
public:
    explicit LocaleWatcher(QWidget *root) : QObject(root), m_root(root) { root->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_root && event->type() == QEvent::LocaleChange)
            syncLanguageFromContext(m_root);
        return false;
    }

private:
    QWidget *m_root;
};

} // namespace

const S &catalogueOf(const QWidget *context)
{
    Q_ASSERT(context);
    LoadedCatalogue &cache = loaded();
    const QString code = supportedLanguageOf(context->locale());
    if (!cache.catalogue || cache.languageCode != code) {
        cache.catalogue = S::delegate.loadCatalogue(QLocale(code)).result();
        cache.languageCode = code;
    }
    return *cache.catalogue;
}

void syncLanguageFromContext(QWidget *root)
{
    catalogueOf(root);
    if (!publishCatalogue(loaded().catalogue) || rebuildPending)
        return;
    rebuildPending = true;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [root = QPointer<QWidget>(root)] { rebuildAfterLanguageChange(root); });
}

void installLanguageSync(QWidget *root)
{
    new LocaleWatcher(root);
    syncLanguageFromContext(root);
}

void markSubtreeForRebuild(QWidget *root)
{
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(root, &change);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == root || root->isAncestorOf(window) || window->windowType() == Qt::Desktop)
            continue;
        QEvent other(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &other);
    }
}
