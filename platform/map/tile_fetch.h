#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// One tile download over the shared tile network. It ends with `loaded`
// or `failed`, or silently when cancelled (a tile that left the view, a
// new layer): a cancelled download is no tile error. When the network
// cannot be reached, the tile is read from the disk cache alone, however
// old it is.
class TileFetch : public QObject {
    Q_OBJECT
public:
    explicit TileFetch(const QUrl &url, QObject *parent = nullptr);
    ~TileFetch() override;

    void cancel();

Q_SIGNALS:
    void loaded(const QImage &tile);
    void failed();

private:
    void start(bool cacheOnly);
    void finish(bool cacheOnly);
    void dropReply();

    QUrl m_url;
    QPointer<QNetworkReply> m_reply;
};
