#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class LetterAvatar;
class QLabel;

namespace webrtc {
class VideoRenderer;
class VideoView;
} // namespace webrtc

// Where n tiles go in a w × h area: 1 column for one tile; 2 side by side
// only when the area is wider than high; 2 columns for 3 or 4; from 5 on 3
// columns when wider than high, else 2. Rows as needed, 6 px gaps, each
// row's tiles centred.
struct GroupCallTileGrid {
    int columns = 1;
    int rows = 1;
    QList<QRect> rects;
};
GroupCallTileGrid groupCallTileGrid(int tiles, int width, int height);

// One participant's tile: the picture (filling the tile) or a letter
// avatar, and the name line at the bottom with a muted mark before it.
// Its video view stays for the tile's whole life.
class GroupCallTile : public QWidget {
    Q_OBJECT
public:
    GroupCallTile(const QString &objectName, webrtc::VideoRenderer *renderer, QWidget *parent);

    // name: as shown (suffix included); avatarName: whose letter.
    void setContent(const QString &name, const QString &avatarName, bool video, bool micOn, bool mirrored);
    webrtc::VideoView *videoView() const { return m_video; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    webrtc::VideoView *m_video;
    LetterAvatar *m_avatar = nullptr;
    QString m_avatarName;
    QLabel *m_name;
};
