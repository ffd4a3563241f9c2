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
    };

    void addSection(const QString &key, std::shared_ptr<InputsBase> inputs, Make make, Update update);
    static void drop(QWidget *widget);

    QBoxLayout *m_layout;
    QWidget *m_parent;
    int m_firstIndex;
    QList<Section> m_shown;
    QList<Section> m_next;
    int m_builds = 0;
    // Passes begun and not ended, of every column (a section's own
    // sections run inside its column's pass), and whether one of them
    // changed what is shown. UI thread only.
    inline static int s_openPasses = 0;
    inline static bool s_changedInPass = false;
};
