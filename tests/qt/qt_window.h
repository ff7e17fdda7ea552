// Finds the Qt widgets behind a form, so that tests read back what a user would see.
#pragma once

#include "components/form.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

namespace testing_support {

inline QMainWindow* WindowOf(components::TForm& form)
{
    return dynamic_cast<QMainWindow*>(form.Peer());
}

// The client widget's children in stacking order, the lowest first.
inline QList<QWidget*> ControlsOf(components::TForm& form)
{
    return WindowOf(form)->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

template <typename Widget>
Widget* ControlAt(components::TForm& form, int left, int top)
{
    for (QWidget* widget : ControlsOf(form)) {
        if (widget->pos() == QPoint(left, top))
            return dynamic_cast<Widget*>(widget);
    }
    return nullptr;
}

// The command entry `command` in the menu bar's entry `title`.
inline QAction* MenuEntry(QMainWindow* window, const QString& title, const QString& command)
{
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() == title && top->menu()) {
            for (QAction* action : top->menu()->actions()) {
                if (action->text() == command)
                    return action;
            }
        }
    }
    return nullptr;
}

} // namespace testing_support
