#pragma once

class QWidget;

// The page shown while the identity state loads: the logo, 72 pixels,
// centred on an empty page.
QWidget *createLoadingPage(QWidget *parent = nullptr);
