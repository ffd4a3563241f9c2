#pragma once

#include <QPointer>
#include <QWidget>

namespace webrtc {

class VideoRenderer;

// Paints a renderer's picture, scaled to fit (or to cover) the widget, on a
// black background; optionally mirrored (a front camera's own picture).
class VideoView : public QWidget {
    Q_OBJECT
public:
    explicit VideoView(VideoRenderer *renderer, QWidget *parent = nullptr);

    void setMirrored(bool on);
    void setCover(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<VideoRenderer> m_renderer;
    bool m_mirrored = false;
    bool m_cover = false;
};

} // namespace webrtc
