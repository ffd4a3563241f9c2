#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;

// The sections of a page, in order, in a box layout: each pass names the
// sections the page shows now, each with the inputs it is built from. A
// section whose inputs are the same as in the last pass keeps its widget;
// one whose inputs differ is built anew in its place; a kept section
// (keep()) stays the same object and is updated in place; sections not
// named any more go away; a section added with its shape and an update is
// kept while its shape stays and given its values on every pass. Inputs
// are any value with ==, e.g. a std::tuple.
class SectionColumn
{
public:
    using Make = std::function<QWidget *(QWidget *parent)>;
    using Update = std::function<void(QWidget *widget)>;

    // Sections go into `layout` from `firstIndex` on, before whatever the
    // layout holds after them (a stretch).
    SectionColumn(QBoxLayout *layout, QWidget *parent, int firstIndex = 0);
    ~SectionColumn();

    void begin();
    template<typename T>
    void add(const QString &key, const T &inputs, Make make)
    {
        addSection(key, std::make_shared<Inputs<T>>(inputs), std::move(make), {});
    }
    // Built anew when `shape` differs from the last pass's, else kept; given
    // its values by `update` on every pass (the first too).
    template<typename T>
    void add(const QString &key, const T &shape, Make make, Update update)
    {
        addSection(key, std::make_shared<Inputs<T>>(shape), std::move(make), std::move(update));
    }
    // Built once, then updated by `update` on every pass (the first too).
    void keep(const QString &key, Make make, Update update)
    {
        addSection(key, nullptr, std::move(make), std::move(update));
    }
    void end();

    // Sections whose key `retain` holds are, when a pass no longer names
    // them, taken out of the page and kept (one per key) rather than
    // deleted: named again with the same inputs (or kept, or with the same
    // shape), they come back updated instead of being built anew. Meant for
    // a small fixed set of keys, so that what is kept stays bounded.
    void setRetained(std::function<bool(const QString &key)> retain);

    QWidget *widget(const QString &key) const;
    // Sections built by the passes so far (a measure of what was touched).
    int builds() const { return m_builds; }

private:
    struct InputsBase {
        virtual ~InputsBase() = default;
        virtual bool equals(const InputsBase &other) const = 0;
    };
    template<typename T>
    struct Inputs : InputsBase {
        explicit Inputs(T v) : value(std::move(v)) {}
        bool equals(const InputsBase &other) const override
        {
            const auto *same = dynamic_cast<const Inputs<T> *>(&other);
            return same && same->value == value;
        }
        T value;
    };
    struct Section {
        QString key;
        std::shared_ptr<InputsBase> inputs;
        Make make;
        Update update;
        QPointer<QWidget> widget;
        // On the shelf (retained, not on the page); hidden by itself then.
        bool shelved = false;
        bool hidItself = false;
    };

    void addSection(const QString &key, std::shared_ptr<InputsBase> inputs, Make make, Update update);
    static void drop(QWidget *widget);
    // Drops the section, or keeps it out of the page when it is retained.
    void putAway(Section &section);


    QBoxLayout *m_layout;
    QWidget *m_parent;
    int m_firstIndex;
    QList<Section> m_shown;
    QList<Section> m_next;
    std::function<bool(const QString &)> m_retain;
    // Retained sections not on the page, under a widget never shown.
    std::unique_ptr<QWidget> m_shelf;
    QHash<QString, Section> m_away;
    int m_builds = 0;
    // Passes begun and not ended, of every column (a section's own
    // sections run inside its column's pass), and whether one of them
    // changed what is shown. UI thread only.
    inline static int s_openPasses = 0;
    inline static bool s_changedInPass = false;
};
