// The in-place building blocks: a keyed list model turns a new list into
// the fewest row changes, a widget list follows it keeping its widgets,
// a section column keeps the sections whose inputs stayed, and a
// component applies changes without building again.
#include "app/kit/component.h"
#include "app/kit/device_list_model.h"
#include "app/kit/keyed_list_model.h"
#include "app/kit/model_widget_list.h"
#include "app/kit/section_column.h"
#include "app/l10n/language_sync.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct Item {
    QString id;
    QString value;
    bool operator==(const Item &) const = default;
};

// "a=1 b=2": items by id with a value.
QList<Item> items(const QString &text)
{
    // Skipping empty parts makes an empty text an empty list rather than one nameless item.
    // pair.value(1) gives an empty string when there is no equals sign.
    QList<Item> list;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char('='));
        list.append({pair.at(0), pair.value(1)});
    }
    return list;
}

QString text(const QList<Item> &list)
{
    QStringList parts;
    for (const Item &item : list)
        parts << item.id + QLatin1Char('=') + item.value;
    return parts.join(QLatin1Char(' '));
}

// Keys rows by id and shows the value as display text. Other roles, KeyRole among them, and
// display requests with an invalid index go to the base class.
class ItemModel : public KeyedListModel<Item>
{
public:
    ItemModel() : KeyedListModel<Item>([](const Item &i) { return i.id; }) {}
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && checkIndex(index, CheckIndexOption::IndexIsValid))
            return at(index.row()).value;
        return KeyedListModel<Item>::data(index, role);
    }
};

// Counts builds apart from applies, so a test can tell content made anew from content just brought
// up to date.
class CountingComponent : public Component
{
public:
    int builds = 0;
    int applies = 0;

protected:
    void setupContent() override
    {
        ++builds;
        new QVBoxLayout(body());
    }
    void apply() override { ++applies; }
};

// Components three deep, each built by the one around it, as the pages of
// the app nest; every build is counted under its depth.
class NestedComponent : public Component
{
public:
    NestedComponent(int depth, QHash<int, int> &builds, QWidget *parent = nullptr)
        : Component(parent), m_depth(depth), m_builds(builds) {}

protected:
    void setupContent() override
    {
        ++m_builds[m_depth];
        auto *layout = new QVBoxLayout(body());
        // Depth 3 ends the chain. The child is made under the body this build fills, so rebuilding
        // one depth makes new components for those inside it.
        if (m_depth < 3)
            layout->addWidget(new NestedComponent(m_depth + 1, m_builds, body()));
    }

private:
    int m_depth;
    // One hash is shared by reference through the whole chain, including components made during a
    // rebuild, so it has to outlive them. The tests declare it ahead of the widgets, so it is
    // destroyed after them.
    QHash<int, int> &m_builds;
};

// Counts the events of one type that reach the watched object.
class EventCounter : public QObject
{
public:
    EventCounter(QEvent::Type type, int &count) : m_type(type), m_count(count) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++m_count;
        // False lets the event go on to the watched object; true would swallow it.
        return false;
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

// A component that hosts a page it keeps, as the sign-in gate hosts the
// signed-in app.
class PageHost : public Component
{
public:
    // Lets a language pass leave this host's content in place; a direct rebuild still runs
    // setupContent.
    explicit PageHost(QWidget *page) : m_page(page) { setKeepsContentOnLanguageChange(true); }
    int builds = 0;

protected:
    void setupContent() override
    {
        ++builds;
        auto *layout = new QVBoxLayout(body());
        // On a second build this takes the kept page out of the old body and into the new one, so
        // it does not go away with the content being replaced.
        m_page->setParent(body());
        layout->addWidget(m_page);
    }

private:
    QWidget *m_page;
};

ChildDevice device(const QString &id, const QString &child)
{
    ChildDevice d;
    d.id = id;
    d.name = id + QStringLiteral(" device");
    d.childName = child;
    return d;
}

} // namespace

class TestInPlace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyedRows_data();
    void keyedRows();
    void widgetListKeepsRows();
    void deviceListFollowsCurrent();
    void sectionsKeepWhatDidNotChange();
    void componentAppliesWithoutBuilding();
    void fieldKeepsFocusAndCaret();
    void reTextingBuildsEachComponentOnce();
    void hostKeepsItsPageAcrossALanguageChange();
};

// The four numbers count signals, one for each row touched, so emptying a list of two is two
// removals. A reorder is counted in moves: reversing a b c takes two, c to the front and then b
// ahead of a.
void TestInPlace::keyedRows_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("changed");
    QTest::newRow("same list") << "a=1 b=2" << "a=1 b=2" << "a=1 b=2" << 0 << 0 << 0 << 0;
    QTest::newRow("one value changes") << "a=1 b=2 c=3" << "a=1 b=9 c=3" << "a=1 b=9 c=3" << 0 << 0 << 0 << 1;
    QTest::newRow("new first row") << "a=1 b=2" << "n=0 a=1 b=2" << "n=0 a=1 b=2" << 1 << 0 << 0 << 0;
    QTest::newRow("middle row goes") << "a=1 b=2 c=3" << "a=1 c=3" << "a=1 c=3" << 0 << 1 << 0 << 0;
    QTest::newRow("last row moves first") << "a=1 b=2 c=3" << "c=3 a=1 b=2" << "c=3 a=1 b=2" << 0 << 0 << 1 << 0;
    QTest::newRow("reversed") << "a=1 b=2 c=3" << "c=3 b=2 a=1" << "c=3 b=2 a=1" << 0 << 0 << 2 << 0;
    QTest::newRow("empty to rows") << "" << "a=1 b=2" << "a=1 b=2" << 2 << 0 << 0 << 0;
    QTest::newRow("rows to empty") << "a=1 b=2" << "" << "" << 0 << 2 << 0 << 0;
    // The later a=7 is dropped: row a keeps its 1, without a change signal.
    QTest::newRow("repeated key keeps the first") << "a=1" << "a=1 b=2 a=7" << "a=1 b=2" << 1 << 0 << 0 << 0;
    // Worked through: a and c go, two removals; d moves ahead of b, one move; x comes in between,
    // one insert; b turns from 2 to 5, one change.
    QTest::newRow("all at once") << "a=1 b=2 c=3 d=4" << "d=4 x=0 b=5" << "d=4 x=0 b=5" << 1 << 2 << 1 << 1;
}

void TestInPlace::keyedRows()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(items(from));
    // The spies are made after the first list is set, so they count just the step from one list to
    // the other.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setItems(items(to));
    QCOMPARE(text(model.items()), expected);
    QTEST(int(inserted.size()), "inserted");
    QTEST(int(removed.size()), "removed");
    QTEST(int(moved.size()), "moved");
    QTEST(int(changed.size()), "changed");
    // A model reset could also end in the right list, but it makes views drop their selection and
    // state, so none is allowed.
    QCOMPARE(reset.size(), 0);
}

void TestInPlace::widgetListKeepsRows()
{
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(items("a=1 b=2 c=3"));
    int made = 0;
    // The first callback makes a row's widget and the second updates an existing one. The cast is
    // valid because the first makes nothing but labels; naming them by key lets the test find a
    // row whatever its position.
    ModelWidgetList list(
        &model,
        [&](const QModelIndex &index, QWidget *parent) {
            ++made;
            auto *label = new QLabel(index.data().toString(), parent);
            label->setObjectName(index.data(ItemModel::KeyRole).toString());
            return label;
        },
        [](QWidget *row, const QModelIndex &index) { static_cast<QLabel *>(row)->setText(index.data().toString()); });
    QCOMPARE(made, 3);
    QWidget *a = list.rowWidget(0);
    QWidget *c = list.rowWidget(2);
    // Rows a and c must keep their widgets though order and value change, b goes and n is new, so
    // just one more widget is made, four in all.
    model.setItems(items("c=3 a=5 n=0"));
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.rowWidget(0), c);
    QCOMPARE(list.rowWidget(1), a);
    QCOMPARE(static_cast<QLabel *>(a)->text(), QStringLiteral("5"));
    QCOMPARE(list.rowWidget(2)->objectName(), QStringLiteral("n"));
    QCOMPARE(made, 4);
    QVERIFY(!list.findChild<QLabel *>(QStringLiteral("b")));
    for (int i = 0; i < list.count(); ++i)
        QCOMPARE(list.rowsLayout()->indexOf(list.rowWidget(i)), i);
}

void TestInPlace::deviceListFollowsCurrent()
{
    DeviceListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A child's name comes ahead of the device name, and an empty one leaves the device name alone
    // without the dot.
    model.setDevices({device("pc", "Minh"), device("phone", "")}, QStringLiteral("pc"));
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("Minh · pc device"));
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("phone device"));
    QCOMPARE(model.currentRow(), 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Same devices, other current id: pc loses the mark and phone gains it, so two rows change.
    model.setDevices({device("pc", "Minh"), device("phone", "")}, QStringLiteral("phone"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(model.index(0).data(DeviceListModel::CurrentRole).toBool(), false);
    QCOMPARE(model.index(1).data(DeviceListModel::CurrentRole).toBool(), true);
    // The current device removed: no current row.
    model.setDevices({device("pc", "Minh")}, std::nullopt);
    QCOMPARE(model.currentRow(), -1);
}

// add takes an input value and builds its section again when that value differs from the last
// pass; keep builds once and runs its update callback in each pass. A key not named between begin
// and end loses its section. The three passes go through these cases, with builds() counting the
// sections made.
void TestInPlace::sectionsKeepWhatDidNotChange()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    // The stretch stays last: sections go in ahead of it, and it counts as one of the column's
    // items.
    column->addStretch(1);
    SectionColumn sections(column, &page);
    int updates = 0;
    auto pass = [&](const QString &title, int count, bool withNote) {
        sections.begin();
        sections.add(QStringLiteral("title"), title, [title](QWidget *parent) { return new QLabel(title, parent); });
        if (withNote)
            sections.add(QStringLiteral("note"), true, [](QWidget *parent) { return new QLabel(QStringLiteral("note"), parent); });
        sections.keep(
            QStringLiteral("count"), [](QWidget *parent) { return new QLabel(parent); },
            [&updates, count](QWidget *w) {
                ++updates;
                static_cast<QLabel *>(w)->setNum(count);
            });
        sections.end();
    };
    pass(QStringLiteral("Hello"), 1, false);
    QWidget *title = sections.widget(QStringLiteral("title"));
    QWidget *count = sections.widget(QStringLiteral("count"));
    QCOMPARE(sections.builds(), 2);
    pass(QStringLiteral("Hello"), 2, true);
    QCOMPARE(sections.widget(QStringLiteral("title")), title);
    QCOMPARE(sections.widget(QStringLiteral("count")), count);
    QCOMPARE(static_cast<QLabel *>(count)->text(), QStringLiteral("2"));
    QCOMPARE(sections.builds(), 3);
    QCOMPARE(column->indexOf(sections.widget(QStringLiteral("note"))), 1);
    QCOMPARE(column->indexOf(count), 2);
    pass(QStringLiteral("Bye"), 2, false);
    QVERIFY(sections.widget(QStringLiteral("title")) != title);
    QCOMPARE(static_cast<QLabel *>(sections.widget(QStringLiteral("title")))->text(), QStringLiteral("Bye"));
    QVERIFY(!sections.widget(QStringLiteral("note")));
    QCOMPARE(column->count(), 3); // two sections and the stretch
    QCOMPARE(updates, 3);
}

void TestInPlace::componentAppliesWithoutBuilding()
{
    CountingComponent component;
    component.refresh(); // not built yet: builds when shown
    QCOMPARE(component.builds, 0);
    component.show();
    QCOMPARE(component.builds, 1);
    QCOMPARE(component.applies, 1);
    component.refresh();
    component.refresh();
    QCOMPARE(component.builds, 1);
    // One apply from show and one from each refresh after it; the refresh ahead of show left none
    // behind.
    QCOMPARE(component.applies, 3);
    // A rebuild is followed by an apply as well, so both counters go up by one.
    component.rebuild();
    QCOMPARE(component.builds, 2);
    QCOMPARE(component.applies, 4);
}

void TestInPlace::fieldKeepsFocusAndCaret()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    column->addStretch(1);
    SectionColumn sections(column, &page);
    // The label above the field is built again in each pass and another comes in below it, so the
    // field has neighbours changing on both sides while it must stay untouched.
    auto pass = [&](int count) {
        sections.begin();
        sections.add(QStringLiteral("count"), count, [count](QWidget *parent) { return new QLabel(QString::number(count), parent); });
        sections.keep(
            QStringLiteral("field"), [](QWidget *parent) { return new QLineEdit(parent); }, [](QWidget *) {});
        if (count > 1)
            sections.add(QStringLiteral("more"), count, [](QWidget *parent) { return new QLabel(QStringLiteral("more"), parent); });
        sections.end();
    };
    pass(1);
    page.show();
    // Focus belongs to a widget in the active window, so without this wait the focusWidget check
    // below could fail.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto *field = static_cast<QLineEdit *>(sections.widget(QStringLiteral("field")));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Minh's laptop"));
    // Puts the caret after "Minh", away from the end where typing leaves it, so a caret that was
    // reset would show.
    field->setCursorPosition(4);
    pass(2);
    pass(3);
    QCOMPARE(sections.widget(QStringLiteral("field")), field);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), QStringLiteral("Minh's laptop"));
    QCOMPARE(field->cursorPosition(), 4);
}

void TestInPlace::reTextingBuildsEachComponentOnce()
{
    QHash<int, int> builds;
    QWidget window;
    new QVBoxLayout(&window);
    window.layout()->addWidget(new NestedComponent(1, builds, &window));
    window.show();
    QCOMPARE(builds, (QHash<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    // One pass builds every depth once: the inner components the outer
    // build made read the new texts already, and the content it replaced
    // (a window of its own until it is deleted) is not built again.
    markSubtreeForRebuild(&window);
    QCOMPARE(builds, (QHash<int, int>{{1, 2}, {2, 2}, {3, 2}}));
    markSubtreeForRebuild(&window);
    QCOMPARE(builds, (QHash<int, int>{{1, 3}, {2, 3}, {3, 3}}));
    // Outside a pass (a translator installed) the event builds as before.
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers before it returns. The search looks at direct children first, so it finds
    // the outermost component.
    QCoreApplication::sendEvent(window.findChild<NestedComponent *>(), &change);
    QVERIFY(builds.value(1) == 4 && builds.value(3) >= 4);
}

void TestInPlace::hostKeepsItsPageAcrossALanguageChange()
{
    QHash<int, int> builds;
    auto *page = new NestedComponent(1, builds);
    PageHost host(page);
    host.show();
    QCOMPARE(host.builds, 1);
    QWidget *parentBefore = page->parentWidget();
    int parentChanges = 0;
    EventCounter counter(QEvent::ParentChange, parentChanges);
    // Installed after the first build, so the move of the page into the host is not counted.
    page->installEventFilter(&counter);
    // The page stays where it is and re-texts itself, every depth once.
    markSubtreeForRebuild(&host);
    QCOMPARE(host.builds, 1);
    QCOMPARE(page->parentWidget(), parentBefore);
    QCOMPARE(parentChanges, 0);
    QCOMPARE(builds, (QHash<int, int>{{1, 2}, {2, 2}, {3, 2}}));
    // Other rebuilds of the host still build it anew around the same page.
    host.rebuild();
    QCOMPARE(host.builds, 2);
    // One level up is the host's body and two levels up the host, so the page has moved into the
    // new body and was not deleted with the old one.
    QCOMPARE(page->parentWidget()->parentWidget(), &host);
}

QTEST_MAIN(TestInPlace)
#include "tst_in_place.moc"
