#include "app/kit/section_column.h"

#include <QBoxLayout>
#include <QCoreApplication>

SectionColumn::SectionColumn(QBoxLayout *layout, QWidget *parent, int firstIndex)
    : m_layout(layout), m_parent(parent), m_firstIndex(firstIndex)
{
}

SectionColumn::~SectionColumn() = default;

void SectionColumn::setRetained(std::function<bool(const QString &key)> retain)
{
    m_retain = std::move(retain);
}

void SectionColumn::begin()
{
    ++s_openPasses;
    m_next.clear();
}

void SectionColumn::addSection(const QString &key, std::shared_ptr<InputsBase> inputs, Make make, Update update)
{
    m_next.append({key, std::move(inputs), std::move(make), std::move(update), nullptr, false, false});
}

void SectionColumn::end()
{
    QHash<QString, Section> previous;
    for (Section &section : m_shown)
        previous.insert(section.key, std::move(section));
    m_shown.clear();
    // A retained section named again comes back from the shelf.
    for (const Section &section : std::as_const(m_next)) {
        if (previous.contains(section.key))
            continue;
        auto away = m_away.find(section.key);
        if (away == m_away.end())
            continue;
        if (away->widget)
            previous.insert(section.key, std::move(*away));
        m_away.erase(away);
    }
    const int buildsBefore = m_builds;
    int restored = 0;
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
        // Back from the shelf: on the page again, shown as it was.
        const bool shelved = widget && old->shelved;
        if (shelved) {
            widget->setParent(m_parent);
            ++restored;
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
        if (shelved && !old->hidItself)
            widget->show();
        ++index;
        m_shown.append(std::move(section));
    }
    m_next.clear();
    bool changed = buildsBefore != m_builds || restored > 0;
    for (Section &section : previous) {
        if (!section.widget)
            continue;
        // One kept per key: a retained one that the page now shows built
        // anew goes.
        if (widget(section.key))
            drop(section.widget);
        else
            putAway(section);
        changed = true;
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

void SectionColumn::putAway(Section &section)
{
    if (!m_retain || !m_retain(section.key)) {
        drop(section.widget);
        return;
    }
    if (!m_shelf)
        m_shelf = std::make_unique<QWidget>();
    m_layout->removeWidget(section.widget);
    section.hidItself = section.widget->isHidden() && section.widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    section.shelved = true;
    section.widget->hide();
    section.widget->setParent(m_shelf.get());
    const QString key = section.key;
    m_away.insert(key, std::move(section));
}

void SectionColumn::drop(QWidget *widget)
{
    // Later: the widget may be the sender of the signal that led here.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}
