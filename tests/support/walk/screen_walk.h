#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;

namespace tlmtest {

// What a parent would see wrong on one shown screen.
struct WalkFinding {
    QString kind;    // "unfit text", "outside parent", "overlap", "cut button", "same checked look", "untranslated",
                     // "outside window", "cut menu"
    QString widget;  // the widget's path of object names
    QString detail;  // the text concerned, sizes
};

// One screen as the walk saw it: where, and what it found.
struct WalkVisit {
    QString destination;
    int width = 0;
    QString language;
    QString theme;
    QList<WalkFinding> findings;
    bool skipped = false;  // the window could not be made this narrow
};

// The visible texts of a shown screen by widget path, to compare a
// language's run with the English one.
using ShownTexts = QMap<QString, QString>;

struct WalkOptions {
    // The English texts of the same destination at the same width, when the
    // run is in another language; empty for English runs.
    ShownTexts english;
    // A text that may read the same as in English (names, units, texts of
    // tables that hold English only).
    std::function<bool(const QString &text)> sameInEveryLanguage;
};

// Inspects every visible widget under `screen`: a label's text that neither
// fits nor is elided or wrapped, a child outside its parent's rect (scroll
// areas' contents aside), siblings of one layout that overlap, a button
// whose text is cut, a checkable control that renders the same checked and
// unchecked, and (with `options.english`) a text equal to its English one.
// A pop-up menu as `screen` is also checked to lie inside its window and
// to have the room its entries need.
QList<WalkFinding> inspectScreen(QWidget *screen, const WalkOptions &options = {});

// The visible label and button texts under `screen` by widget path.
ShownTexts shownTexts(QWidget *screen);

// The path of object names from `top` down to `widget` ("a/b/QLabel#2").
QString widgetPath(const QWidget *widget, const QWidget *top);

// Whether the two renders of a checkable control differ (checked against
// unchecked), the control left as it was.
bool checkedLooksDifferent(QWidget *control);

// The table: one line per visit with its findings, and the totals.
QString walkTable(const QList<WalkVisit> &visits);

} // namespace tlmtest
