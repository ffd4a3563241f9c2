#pragma once

class QScrollArea;
class QWidget;

// A frameless area that scrolls `content` vertically and fits its width.
QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent);
// The same, asking for the whole content's height: a dialog-style page
// built on it opens as tall as the window allows, not at a default size.
QScrollArea *tallVerticalScrollArea(QWidget *content, QWidget *parent);
