/*
 * Draws the renderer's current picture whenever the widget repaints. Each frameChanged signal
 * schedules an update, and paintEvent() then reads the newest frame, so no picture is stored here.
 */
#include "platform/webrtc/video_view.h"

#include "platform/webrtc/video_renderer.h"

#include <QPainter>

namespace webrtc {

VideoView::VideoView(VideoRenderer *renderer, QWidget *parent) : QWidget(parent), m_renderer(renderer)
{
    // Qt then skips clearing the background, which is why paintEvent() has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (renderer)
        connect(renderer, &VideoRenderer::frameChanged, this, qOverload<>(&QWidget::update));
}

void VideoView::setMirrored(bool on)
{
    m_mirrored = on;
    update();
}

void VideoView::setCover(bool on)
{
    m_cover = on;
    update();
}

void VideoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_renderer || m_renderer->frame().isNull())
        return;
    const QImage frame = m_renderer->frame();
    // A 1280x720 picture in a 400x400 widget becomes 400x225 when fitted and 711x400 when
    // covering, with the sides cut off.
    const QSize size = frame.size().scaled(this->size(), m_cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_mirrored) {
        painter.translate(width(), 0);
        painter.scale(-1, 1);
        // The painter now flips x, so the target is flipped as well to land where it was: in a
        // width of 400, left 50 and right 149 become left 250.
        target.moveLeft(width() - target.right() - 1);
    }
    painter.drawImage(target, frame);
}

} // namespace webrtc
