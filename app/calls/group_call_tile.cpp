/*
 * Computes where group call tiles go and draws a single tile. The grid function is pure
 * arithmetic: it turns a tile count and an area into column and row counts and one rectangle per
 * tile. A tile positions its video view, letter avatar and name label by hand rather than through
 * a layout. setContent() decides what is visible, and both it and resizeEvent() end in place(),
 * which sets the geometry from the current size.
 */
#include "app/calls/group_call_tile.h"

#include "app/kit/app_theme.h"
#include "app/kit/letter_avatar.h"
#include "platform/webrtc/video_view.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

GroupCallTileGrid groupCallTileGrid(int tiles, int width, int height)
{
    constexpr int gap = 6;
    GroupCallTileGrid grid;
    const int n = std::max(0, tiles);
    const bool wide = width > height;
    if (n <= 1)
        grid.columns = 1;
    else if (n == 2)
        grid.columns = wide ? 2 : 1;
    else if (n <= 4)
        grid.columns = 2;
    else
        grid.columns = wide ? 3 : 2;
    // Rounds up, so 5 tiles in 3 columns give (5 + 2) / 3 = 2 rows. With no tiles the lower bound
    // of 1 keeps the division for h valid, and rects stays empty.
    grid.rows = std::max(1, (n + grid.columns - 1) / grid.columns);
    const int w = std::max(0, (width - (grid.columns - 1) * gap) / grid.columns);
    const int h = std::max(0, (height - (grid.rows - 1) * gap) / grid.rows);
    const int usedHeight = grid.rows * h + (grid.rows - 1) * gap;
    const int top = (height - usedHeight) / 2;
    for (int i = 0; i < n; ++i) {
        const int row = i / grid.columns;
        // A short last row is centred by its own width: 5 tiles in 1000 × 600 give w = 329, so the
        // second row holds 2 tiles, is 664 wide and starts at x = 168.
        const int inRow = std::min(grid.columns, n - row * grid.columns);
        const int rowWidth = inRow * w + (inRow - 1) * gap;
        const int left = (width - rowWidth) / 2;
        const int column = i % grid.columns;
        grid.rects << QRect(left + column * (w + gap), top + row * (h + gap), w, h);
    }
    return grid;
}

GroupCallTile::GroupCallTile(const QString &objectName, webrtc::VideoRenderer *renderer, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    // Without this attribute a QWidget subclass does not paint a style sheet background by itself.
    setAttribute(Qt::WA_StyledBackground);
    setStyleRole(this, QStringLiteral("callTile"));
    m_video = new webrtc::VideoView(renderer, this);
    m_video->setObjectName(QStringLiteral("gcall.tileVideo"));
    m_video->setCover(true);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("gcall.tileName"));
    setStyleRole(m_name, QStringLiteral("callText bold"));
    auto *shadow = new QGraphicsDropShadowEffect(m_name);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    m_name->setGraphicsEffect(shadow);
}

void GroupCallTile::setContent(const QString &name, const QString &avatarName, bool video, bool micOn, bool mirrored)
{
    m_video->setVisible(video);
    m_video->setMirrored(mirrored);
    if (!m_avatar || m_avatarName != avatarName) {
        // The letter is fixed at making: a name that arrives later makes a new one.
        delete m_avatar;
        m_avatarName = avatarName;
        m_avatar = new LetterAvatar(avatarName, 72, LetterAvatar::Shape::circle, this);
        m_avatar->setObjectName(QStringLiteral("gcall.tileAvatar"));
    }
    // A child made after its parent was shown stays hidden until it is shown explicitly, so this
    // also reveals a new avatar.
    m_avatar->setVisible(!video);
    const QString text = (micOn ? QString() : QStringLiteral("🔇 ")) + name;
    m_name->setToolTip(text);
    m_name->setText(m_name->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, width() - 20)));
    // Keeps the uncut text for resizeEvent(); eliding the label's own text again could not bring
    // letters back when the tile widens.
    m_name->setProperty("fullText", text);
    place();
    setVisible(true);
}

void GroupCallTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QString text = m_name->property("fullText").toString();
    m_name->setText(m_name->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, width() - 20)));
    place();
}

void GroupCallTile::place()
{
    m_video->setGeometry(rect());
    if (m_avatar)
        m_avatar->move((width() - m_avatar->width()) / 2, (height() - m_avatar->height()) / 2 - 8);
    const int lineHeight = m_name->sizeHint().height();
    m_name->setGeometry(10, height() - lineHeight - 8, std::max(0, width() - 20), lineHeight);
    // A newly made avatar starts on top of its siblings, so the label has to be raised after each
    // change.
    m_name->raise();
}
