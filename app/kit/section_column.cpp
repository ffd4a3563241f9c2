#include "app/kit/section_column.h"

#include <QBoxLayout>
#include <QCoreApplication>

SectionColumn::SectionColumn(QBoxLayout *layout, QWidget *parent, int firstIndex)
    : m_layout(layout), m_parent(parent), m_firstIndex(firstIndex)
{
}

SectionColumn::~SectionColumn() = default;

void SectionColumn::begin()
{
    ++s_openPasses;
    m_next.clear();
}

void SectionColumn::addSection(const QString &key, std::shared_ptr<InputsBase> inputs, Make make, Update update)
{
    m_next.append({key, std::move(inputs), std::move(make), std::move(update), nullptr});
}

void SectionColumn::end()
{
    QHash<QString, Section> previous;
    for (Section &section : m_shown)
        previous.insert(section.key, std::move(section));
    m_shown.clear();
    const int buildsBefore = m_builds;
    int index = m_firstIndex;
    for (Section &section : m_next) {
        auto old = previous.find(section.key);
        QWidget *widget = nullptr;
        if (old != previous.end() && old->widget) {
            const bool keptKind = !section.inputs && !old->inputs;
            const bool sameInputs = section.inputs && old->inputs && section.inputs->equals(*old->inputs);
            if (keptKind || sameInputs) {
                widget = old->widget;
                old->widget = nullptr;
            }
        }
        bool built = false;
        if (!widget) {
            widget = section.make(m_parent);
            built = true;
            ++m_builds;
        }
        if (section.update)
            section.update(widget);
        section.widget = widget;
        if (m_layout->indexOf(widget) != index) {
            m_layout->removeWidget(widget);
            m_layout->insertWidget(index, widget);
        }
        // A new widget of a shown page shows, unless it hid itself.
        if (built && m_parent->isVisible() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
        ++index;
        m_shown.append(std::move(section));
    }
    m_next.clear();
    bool changed = buildsBefore != m_builds;
    for (const Section &section : std::as_const(previous)) {
        if (section.widget) {
            drop(section.widget);
            changed = true;
        }
    }
    // New sections get their geometry now rather than at the next layout
    // pass, so that they can be used at once; once, when the outermost
    // pass ends (a section's own sections are laid out with it).
    --s_openPasses;
    s_changedInPass = s_changedInPass || changed;
    if (s_openPasses > 0)
        return;
    if (s_changedInPass && m_parent->isVisible())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    s_changedInPass = false;
}

QWidget *SectionColumn::widget(const QString &key) const
{
    for (const Section &section : m_shown) {
        if (section.key == key)
            return section.widget;
    }
    return nullptr;
}

void SectionColumn::drop(QWidget *widget)
{
    // Later: the widget may be the sender of the signal that led here.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}
