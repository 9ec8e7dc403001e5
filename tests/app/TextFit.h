#pragma once

#include <QStringList>

class QWidget;

// Finds the texts of a shown window that a person would see cut or covered: labels, buttons,
// group titles, list titles, tool bars that hide commands and selector entries whose text needs
// more room than the widget gives it, measured with the widget's own font. Each problem is
// described as "objectName: text (needs N, has M)".
namespace TextFit {

QStringList cutTexts(QWidget *window);

} // namespace TextFit
