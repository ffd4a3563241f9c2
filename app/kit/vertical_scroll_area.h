#pragma once

class QScrollArea;
class QWidget;

// A frameless area that scrolls `content` vertically and fits its width.
QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent);
